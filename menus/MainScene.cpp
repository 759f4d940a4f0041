/*
 * Lays out the main menu, starts its music and answers its buttons. The mute state lives in the
 * shared isMute, not in the layer: makeUI copies it into the sound toggle when the screen is
 * built, and a press carries the toggle's new state back to isMute and on to the audio manager.
 * Play and more games change the scene through the resource helper.
 */
#include "menus/MainScene.h"

#include "audio/ZTAudioManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Platform.h"
#include "engine/ui/Menu.h"
#include "shell/DesignFrame.h"
#include "shell/GameState.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/ZTResourceHelper.h"
#include "shell/catalogue/AssetCatalogue.h"

namespace {
// The sound switch's states: 0 while the sound is on, 1 while it is off.
constexpr size_t kSoundOff = 1;
}  // namespace

// The engine drops the layer's listeners with the node itself.
MainScene::~MainScene() = default;

bool MainScene::init() {
    if (!Layer::init()) {
        return false;
    }
    q2d::Platform::setKeepScreenOn(true);
    makeUI();
    ZTAudioManager::getSharedInstance()->playBG();

    keyListener = listenForKeyReleases(*this);
    return true;
}

void MainScene::makeUI() {
    addFullScreenPicture(*this, assets::kMainMenuBackground);
    addDesignPicture(*this, assets::kMainMenuTitle, 305, 240);

    q2d::RefPtr<q2d::MenuItemSprite> play =
        designButton(assets::kPlayButton, 755, 302, pressHandler(this, &MainScene::playBtnPressed));
    playBtn = play.get();
    q2d::RefPtr<q2d::MenuItemSprite> more = designButton(
        assets::kMoreGamesButton, 755, 210, pressHandler(this, &MainScene::moreBtnPressed));
    moreBtn = more.get();

    // The switch's two states are buttons of their own that do nothing; the toggle presses.
    q2d::RefPtr<q2d::MenuItemSprite> offStateButton =
        designButton(assets::kSoundSwitchWhileOff, 60, 715, [](q2d::MenuItem*) {});
    q2d::RefPtr<q2d::MenuItemSprite> onStateButton =
        designButton(assets::kSoundSwitchWhileOn, 60, 715, [](q2d::MenuItem*) {});
    // The order of this list sets the state numbers: the on picture is 0 and the off picture is 1,
    // which kSoundOff relies on. Swapping them would reverse the switch.
    q2d::RefPtr<q2d::MenuItemToggle> toggle = q2d::MenuItemToggle::create(
        {onStateButton, offStateButton}, pressHandler(this, &MainScene::soundBtnPressed));
    soundBtn = toggle.get();
    soundBtn->setPosition(designPoint(60, 715));

    addMenu(*this, {play, more, toggle});

    // A new toggle shows state 0, sound on, so only a mute chosen earlier has to be restored.
    if (isMute) {
        soundBtn->setSelectedIndex(kSoundOff);
    }
}

void MainScene::playBtnPressed(q2d::MenuItem* /*sender*/) {
    ZTAudioManager::getSharedInstance()->buttonTapSound();
    ZTResourceHelper::getSharedInstance()->ChangeSceneTo(buildScreen(Screen::LevelSelect));
}

void MainScene::moreBtnPressed(q2d::MenuItem* /*sender*/) {
    ZTAudioManager::getSharedInstance()->buttonTapSound();
    ZTResourceHelper::getSharedInstance()->ChangeSceneTo(buildScreen(Screen::MoreGames));
}

// The tap sound is requested before the new state is applied: the press that mutes still asks for
// it with the sound on, and the press that unmutes asks while the audio is muted.
void MainScene::soundBtnPressed(q2d::MenuItem* /*sender*/) {
    ZTAudioManager* audio = ZTAudioManager::getSharedInstance();
    audio->buttonTapSound();
    if (soundBtn->selectedIndex() == kSoundOff) {
        isMute = true;
        audio->muteAudio();
    } else {
        isMute = false;
        audio->unMuteAudio();
    }
}

// Back quits from here, whereas on the level select and the more-games page it returns to this
// menu.
void MainScene::onKeyReleased(q2d::KeyCode key, q2d::Event* /*event*/) {
    if (key != q2d::KeyCode::Back) {
        return;
    }
    q2d::Director::getInstance().end();
    q2d::Platform::terminateProcess(0);
}
