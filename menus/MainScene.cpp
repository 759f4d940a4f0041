#include "menus/MainScene.h"

#include "audio/ZTAudioManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Platform.h"
#include "engine/ui/Menu.h"
#include "shell/AssetCatalogue.h"
#include "shell/DesignFrame.h"
#include "shell/GameState.h"
#include "shell/SceneWithLayer.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/ZTResourceHelper.h"

namespace {
// The sound switch's states: 0 while the sound is on, 1 while it is off.
constexpr size_t kSoundOff = 1;
}  // namespace

q2d::RefPtr<q2d::Scene> MainScene::createScene() {
    return sceneWithLayer<MainScene>();
}

// The engine drops the layer's listeners with the node itself.
MainScene::~MainScene() = default;

bool MainScene::init() {
    if (!Layer::init()) {
        return false;
    }
    q2d::Platform::setKeepScreenOn(true);
    makeUI();
    ZTAudioManager::getSharedInstance()->playBG();

    keyListener = listenForKeyReleases(
        *this, [this](q2d::KeyCode key, q2d::Event* event) { onKeyReleased(key, event); });
    return true;
}

void MainScene::makeUI() {
    ZTResourceHelper* helper = ZTResourceHelper::getSharedInstance();

    addFullScreenPicture(*this, assets::kMainMenuBackground);

    q2d::RefPtr<q2d::Sprite> title = q2d::Sprite::create(assets::kMainMenuTitle);
    const q2d::Vec2 titlePos = designPoint(305, 240);
    title->setPosition(titlePos);
    title->setScale(designScale() * 1);
    addChild(title);

    const q2d::Vec2 playPos = designPoint(755, 302);
    q2d::RefPtr<q2d::MenuItemSprite> play =
        helper->nodeButtonS(assets::kPlayButton, designScale() * 1, playPos.x, playPos.y,
                            [this](q2d::MenuItem* sender) { playBtnPressed(sender); });
    playBtn = play.get();

    const q2d::Vec2 morePos = designPoint(755, 210);
    q2d::RefPtr<q2d::MenuItemSprite> more =
        helper->nodeButtonS(assets::kMoreGamesButton, designScale() * 1, morePos.x, morePos.y,
                            [this](q2d::MenuItem* sender) { moreBtnPressed(sender); });
    moreBtn = more.get();

    const q2d::Vec2 soundPos = designPoint(60, 715);
    q2d::RefPtr<q2d::MenuItemSprite> offStateButton =
        helper->nodeButtonS(assets::kSoundSwitchWhileOff, designScale() * 1, soundPos.x, soundPos.y,
                            [](q2d::MenuItem*) {});
    q2d::RefPtr<q2d::MenuItemSprite> onStateButton =
        helper->nodeButtonS(assets::kSoundSwitchWhileOn, designScale() * 1, soundPos.x, soundPos.y,
                            [](q2d::MenuItem*) {});
    q2d::RefPtr<q2d::MenuItemToggle> toggle =
        q2d::MenuItemToggle::create({onStateButton, offStateButton},
                                    [this](q2d::MenuItem* sender) { soundBtnPressed(sender); });
    soundBtn = toggle.get();
    soundBtn->setPosition(soundPos);

    q2d::RefPtr<q2d::Menu> menu = q2d::Menu::createWithItems({play, more, toggle});
    menu->setPosition(designPoint(0, 0));
    addChild(menu);

    if (isMute) {
        soundBtn->setSelectedIndex(kSoundOff);
    }
}

void MainScene::playBtnPressed(q2d::MenuItem* /*sender*/) {
    ZTAudioManager::getSharedInstance()->buttonTapSound();
    ZTResourceHelper::getSharedInstance()->ChangeSceneTo(screens::levelSelect());
}

void MainScene::moreBtnPressed(q2d::MenuItem* /*sender*/) {
    ZTAudioManager::getSharedInstance()->buttonTapSound();
    ZTResourceHelper::getSharedInstance()->ChangeSceneTo(screens::moreGames());
}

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

void MainScene::onKeyReleased(q2d::KeyCode key, q2d::Event* /*event*/) {
    if (key != q2d::KeyCode::Back) {
        return;
    }
    q2d::Director::getInstance().end();
    q2d::Platform::terminateProcess(0);
}
