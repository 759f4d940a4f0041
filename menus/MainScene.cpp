#include "menus/MainScene.h"

#include "audio/ZTAudioManager.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Platform.h"
#include "engine/ui/Menu.h"
#include "menus/LevelScene.h"
#include "menus/MoreGamesScene.h"
#include "shell/DesignFrame.h"
#include "shell/GameState.h"
#include "shell/SceneWithLayer.h"
#include "shell/ScreenParts.h"
#include "shell/ZTResourceHelper.h"

namespace {
constexpr const char* kBackground = "Final_Images/Mainscreen/MainScreenBG.png";
constexpr const char* kTitle = "Final_Images/Mainscreen/MainScreenTital.png";
constexpr const char* kPlayImage = "Final_Images/Mainscreen/playbtn.png";
constexpr const char* kMoreImage = "Final_Images/Mainscreen/morebtn.png";
// The toggle shows the picture ending in "Off" while the sound is on (state 0), and the one
// ending in "On" while it is off (state 1).
constexpr const char* kSoundOnStateImage = "Final_Images/Mainscreen/SoundBtnOff.png";
constexpr const char* kSoundOffStateImage = "Final_Images/Mainscreen/SoundBtnOn.png";
constexpr size_t kSoundOn = 0;
constexpr size_t kSoundOff = 1;
}  // namespace

q2d::RefPtr<q2d::Scene> MainScene::createScene() {
    return sceneWithLayer<MainScene>();
}

void MainScene::preparePictures() {
    q2d::TextureCache& cache = q2d::Director::getInstance().textureCache();
    for (const char* picture :
         {kBackground, kTitle, kPlayImage, kMoreImage, kSoundOnStateImage, kSoundOffStateImage}) {
        cache.prefetch(picture);
    }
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

    addFullScreenPicture(*this, kBackground);

    q2d::RefPtr<q2d::Sprite> title = q2d::Sprite::create(kTitle);
    const q2d::Vec2 titlePos = designPoint(305, 240);
    title->setPosition(titlePos);
    title->setScale(designScale() * 1);
    addChild(title);

    const q2d::Vec2 playPos = designPoint(755, 302);
    q2d::RefPtr<q2d::MenuItemSprite> play =
        helper->nodeButtonS(kPlayImage, designScale() * 1, playPos.x, playPos.y,
                            [this](q2d::MenuItem* sender) { playBtnPressed(sender); });
    playBtn = play.get();

    const q2d::Vec2 morePos = designPoint(755, 210);
    q2d::RefPtr<q2d::MenuItemSprite> more =
        helper->nodeButtonS(kMoreImage, designScale() * 1, morePos.x, morePos.y,
                            [this](q2d::MenuItem* sender) { moreBtnPressed(sender); });
    moreBtn = more.get();

    const q2d::Vec2 soundPos = designPoint(60, 715);
    q2d::RefPtr<q2d::MenuItemSprite> offStateButton = helper->nodeButtonS(
        kSoundOffStateImage, designScale() * 1, soundPos.x, soundPos.y, [](q2d::MenuItem*) {});
    q2d::RefPtr<q2d::MenuItemSprite> onStateButton = helper->nodeButtonS(
        kSoundOnStateImage, designScale() * 1, soundPos.x, soundPos.y, [](q2d::MenuItem*) {});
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
    ZTResourceHelper::getSharedInstance()->ChangeSceneTo(LevelScene::createScene());
}

void MainScene::moreBtnPressed(q2d::MenuItem* /*sender*/) {
    ZTAudioManager::getSharedInstance()->buttonTapSound();
    ZTResourceHelper::getSharedInstance()->ChangeSceneTo(MoreGamesScene::createScene());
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
