#include "gameplay/GamePlayScene.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "audio/ZTAudioManager.h"
#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Menu.h"
#include "gameplay/LevelPositions.h"
#include "overlays/GameOverPopUp.h"
#include "overlays/PausePopover.h"
#include "shell/DesignFrame.h"
#include "shell/GameState.h"
#include "shell/SceneWithLayer.h"
#include "shell/ScreenParts.h"
#include "shell/ZTResourceHelper.h"

namespace {

// Set by the first back-key release that opens a pause overlay and never cleared in the life
// of the process, so only that first release pauses. It only records that this happened and is
// never dereferenced (the overlay it points at may be long gone).
q2d::Scene* g_pauseOverlaySlot = nullptr;

constexpr const char* kFont = "fonts/arial.ttf";
constexpr const char* kHintFull = "Final_Images/Gameplay/ui/HintsBtn/HintsBtn_60.png";
constexpr const char* kHintEmpty = "Final_Images/Gameplay/ui/HintsBtn/HintsBtn_1.png";
constexpr const char* kSlotTags[4] = {"1", "2", "3", "4"};
constexpr const char* kSuffixes[10] = {"1.png", "2.png", "3.png", "4.png", "5.png",
                                       "6.png", "7.png", "8.png", "9.png", "10.png"};

// Tray slots in design units.
constexpr q2d::Vec2 kSlotDesign[4] = {{453, 40}, {562, 40}, {668, 40}, {778, 40}};

// "%i" templates with the level number in both places.
std::string levelPath(const char* format, int level) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, level, level);
    return buf;
}

std::string joined(const std::string& prefix, const char* suffix) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s%s", prefix.c_str(), suffix);
    return buf;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scene and process state

q2d::RefPtr<q2d::Scene> GamePlayScene::createScene() {
    return sceneWithLayer<GamePlayScene>();
}

void GamePlayScene::resetProcessState() {
    g_pauseOverlaySlot = nullptr;
}

GamePlayScene::~GamePlayScene() = default;

// ---------------------------------------------------------------------------------------------
// Building

bool GamePlayScene::init() {
    if (!Layer::init()) {
        return false;
    }
    objectNameandThumbPos();
    makeUI();
    startEventListner();
    GameOverPopUp::preparePictures();
    return true;
}

void GamePlayScene::objectNameandThumbPos() {
    thumbPrefix = levelPath("Final_Images/Gameplay/level_%i/Level_%i_Thumb_", currentLevel);
    btnPrefix = levelPath("Final_Images/Gameplay/level_%i/Level_%i_Btn_", currentLevel);
    bgImage = levelPath("Final_Images/Gameplay/level_%i/Level_%i_BG.png", currentLevel);
    for (int k = 0; k < 4; ++k) {
        slotPos[k] = designPoint(kSlotDesign[k].x, kSlotDesign[k].y);
    }
}

void GamePlayScene::makeUI() {
    ZTResourceHelper* helper = ZTResourceHelper::getSharedInstance();
    const float half = designScale() * 0.5f;

    const q2d::Vec2 pausePos = designPoint(311, 40);
    auto pause =
        helper->nodeButtonS("Final_Images/Gameplay/ui/PauseBtn.png", half, pausePos.x, pausePos.y,
                            [this](q2d::MenuItem* sender) { pauseBtnPressed(sender); });
    pauseBtn = pause.get();

    const q2d::Vec2 hintPos = designPoint(967, 59);
    auto hint = helper->nodeButtonMS(kHintFull, kHintEmpty, kHintFull, half, hintPos.x, hintPos.y,
                                     [this](q2d::MenuItem* sender) { hintBtnPressed(sender); });
    hintBtn = hint.get();

    auto menu = q2d::Menu::createWithItems({hint, pause});
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    menu->setContentSize(visibleSize());
    addChild(menu, 0);

    auto meter = q2d::Sprite::create(kHintEmpty);
    meter->setPosition(hintPos);
    meter->setScale(half);
    hintMeter = meter.get();
    addChild(meter, 0);

    const float fontSize = designScale() * 0.5f * 30;
    auto time = q2d::Label::create("00:00", kFont, fontSize);
    time->setPosition(designPoint(167, 94));
    time->setColor({255, 255, 255});
    timeLabel = time.get();
    addChild(time, 0);

    auto score = q2d::Label::create("0", kFont, fontSize);
    score->setPosition(designPoint(167, 37));
    score->setColor({255, 255, 255});
    scoreLabel = score.get();
    addChild(score, 0);

    loadLevel(currentLevel);
}

void GamePlayScene::loadLevel(int level) {
    switch (level) {
        case 1:
            Level1Assets();
            break;
        case 2:
            Level2Assets();
            break;
        case 3:
            Level3Assets();
            break;
        case 4:
            Level4Assets();
            break;
        case 5:
            Level5Assets();
            break;
        case 6:
            Level6Assets();
            break;
        case 7:
            Level7Assets();
            break;
        case 8:
            Level8Assets();
            break;
        case 9:
            Level9Assets();
            break;
        case 10:
            Level10Assets();
            break;
        default:
            Level1Assets();
            break;
    }
}

void GamePlayScene::Level1Assets() {
    buildLevel(kLevelPositions[0]);
}
void GamePlayScene::Level2Assets() {
    buildLevel(kLevelPositions[1]);
}
void GamePlayScene::Level3Assets() {
    buildLevel(kLevelPositions[2]);
}
void GamePlayScene::Level4Assets() {
    buildLevel(kLevelPositions[3]);
}
void GamePlayScene::Level5Assets() {
    buildLevel(kLevelPositions[4]);
}
void GamePlayScene::Level6Assets() {
    buildLevel(kLevelPositions[5]);
}
void GamePlayScene::Level7Assets() {
    buildLevel(kLevelPositions[6]);
}
void GamePlayScene::Level8Assets() {
    buildLevel(kLevelPositions[7]);
}
void GamePlayScene::Level9Assets() {
    buildLevel(kLevelPositions[8]);
}
void GamePlayScene::Level10Assets() {
    buildLevel(kLevelPositions[9]);
}

void GamePlayScene::buildLevel(const q2d::Vec2 (&positions)[10]) {
    using Handler = void (GamePlayScene::*)(q2d::MenuItem*);
    static constexpr Handler kHandlers[10] = {
        &GamePlayScene::obj1BtnPressed, &GamePlayScene::obj2BtnPressed,
        &GamePlayScene::obj3BtnPressed, &GamePlayScene::obj4BtnPressed,
        &GamePlayScene::obj5BtnPressed, &GamePlayScene::obj6BtnPressed,
        &GamePlayScene::obj7BtnPressed, &GamePlayScene::obj8BtnPressed,
        &GamePlayScene::obj9BtnPressed, &GamePlayScene::obj10BtnPressed};

    const q2d::Size vs = visibleSize();
    const float half = designScale() * 0.5f;
    ZTResourceHelper* helper = ZTResourceHelper::getSharedInstance();

    // The background fills the visible area, behind everything else.
    bgSprite = addFullScreenPicture(*this, bgImage, -1);

    // The same picture pressed, released or disabled: an object never gives itself away.
    std::vector<q2d::RefPtr<q2d::MenuItem>> items;
    for (int i = 0; i < 10; ++i) {
        btnImages[i] = joined(btnPrefix, kSuffixes[i]);
        const q2d::Vec2 p = designPoint(positions[i].x, positions[i].y);
        const char* image = btnImages[i].c_str();
        const Handler handler = kHandlers[i];
        auto btn = helper->nodeButtonMS(
            image, image, image, half, p.x, p.y,
            [this, handler](q2d::MenuItem* sender) { (this->*handler)(sender); });
        objBtns[i] = btn.get();
        items.push_back(btn);
    }
    // Items are tested from the last added: where two objects overlap the higher number wins.
    auto menu = q2d::Menu::createWithItems(std::move(items));
    menu->setContentSize(vs);
    menu->setPosition(0, 0);
    addChild(menu, 0);

    for (int i = 0; i < 10; ++i) {
        thumbImages[i] = joined(thumbPrefix, kSuffixes[i]);
    }
    // Objects 1 to 4 start wanted, in the tray.
    for (int k = 0; k < 4; ++k) {
        auto thumb = q2d::Sprite::create(thumbImages[k]);
        thumb->setPosition(slotPos[k]);
        thumb->setScale(half);
        thumb->setName(kSlotTags[k]);
        thumbs[k] = thumb.get();
        addChild(thumb, 0);
        slotFree[k] = false;
    }
    // Objects 5 to 10 wait: their thumbnails are there but transparent.
    for (int i = 4; i < 10; ++i) {
        auto thumb = q2d::Sprite::create(thumbImages[i]);
        thumb->setScale(half);
        thumb->setOpacity(0);
        thumbs[i] = thumb.get();
        addChild(thumb, 0);
    }
    for (int i = 4; i < 10; ++i) {
        objBtns[i]->setEnabled(false);
    }
}

void GamePlayScene::startEventListner() {
    q2d::EventDispatcher& dispatcher = q2d::Director::getInstance().eventDispatcher();

    auto touch = q2d::TouchListener::create();
    touch->onTouchBegan = [this](q2d::Touch* t, q2d::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](q2d::Touch* t, q2d::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](q2d::Touch* t, q2d::Event* e) { onTouchEnded(t, e); };
    dispatcher.addListenerWithSceneGraphPriority(touch, this);

    listenForKeyReleases(*this, [this](q2d::KeyCode k, q2d::Event* e) { onKeyReleased(k, e); });
}

void GamePlayScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    setStats();
}

void GamePlayScene::setStats() {
    q2d::Director& director = q2d::Director::getInstance();
    if (director.isPaused()) {
        director.resume();
    }
    hintInterval = 0.5f;
    hintStep = 1;
    hintReady = false;
    elapsedSec = 0;
    currentScore = 0;
    currentMin = 0;
    currentSec = 0;
    gameStat = 0;
    scoreLabel->setString("0");
    timeLabel->setString("00:00");
    unscheduleAllCallbacks();
    ZTAudioManager::getSharedInstance()->playGamePlaySound();
    schedule(&GamePlayScene::hintTimeCalculator, hintInterval);
    schedule(&GamePlayScene::timeCalculator, 1.0f);
    schedule(&GamePlayScene::upDateLabel, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Input

bool GamePlayScene::onTouchBegan(q2d::Touch* touch, q2d::Event*) {
    // Only touches that no enabled button took arrive here.
    const q2d::Vec2 p = touch->location();
    const q2d::Size vs = visibleSize();
    const q2d::Rect bottomBand(0, 0, vs.width, vs.height / 100 * 13);
    const q2d::Rect topBand(0, vs.height / 100 * 92, vs.width, vs.height / 100 * 30);
    if (!bottomBand.containsPoint(p) && !topBand.containsPoint(p)) {
        minusFiveLocation(p);
    }
    return true;
}

void GamePlayScene::onTouchMoved(q2d::Touch*, q2d::Event*) {}

void GamePlayScene::onTouchEnded(q2d::Touch*, q2d::Event*) {}

void GamePlayScene::onKeyReleased(q2d::KeyCode key, q2d::Event*) {
    if (key != q2d::KeyCode::Back) {
        return;
    }
    // After the tenth find the back key belongs to the level-complete overlay.
    if (levelComplete()) {
        return;
    }
    // One pause overlay at a time; a release over a shown one does not use up the slot.
    if (pauseOverlayShown()) {
        return;
    }
    if (g_pauseOverlaySlot) {
        return;
    }
    q2d::RefPtr<q2d::Scene> overlay = PausePopover::createScene();
    g_pauseOverlaySlot = overlay.get();
    addChild(overlay);
}

void GamePlayScene::pauseBtnPressed(q2d::MenuItem*) {
    addChild(PausePopover::createScene());
}

// ---------------------------------------------------------------------------------------------
// Find rules

void GamePlayScene::obj1BtnPressed(q2d::MenuItem*) {
    findObject(1);
}
void GamePlayScene::obj2BtnPressed(q2d::MenuItem*) {
    findObject(2);
}
void GamePlayScene::obj3BtnPressed(q2d::MenuItem*) {
    findObject(3);
}
void GamePlayScene::obj4BtnPressed(q2d::MenuItem*) {
    findObject(4);
}
void GamePlayScene::obj5BtnPressed(q2d::MenuItem*) {
    findObject(5);
}
void GamePlayScene::obj6BtnPressed(q2d::MenuItem*) {
    findObject(6);
}
void GamePlayScene::obj7BtnPressed(q2d::MenuItem*) {
    findObject(7);
}
void GamePlayScene::obj8BtnPressed(q2d::MenuItem*) {
    findObject(8);
}
void GamePlayScene::obj9BtnPressed(q2d::MenuItem*) {
    findObject(9);
}
void GamePlayScene::obj10BtnPressed(q2d::MenuItem*) {
    findObject(10);
}

void GamePlayScene::findObject(int n) {
    const int i = n - 1;
    // A found object's button is disabled, so the menu cannot press it twice; a direct second
    // call must not count the find again either (its thumbnail is gone by then).
    if (objFound[i]) {
        return;
    }
    objFound[i] = true;
    FindTagAndNillBool(thumbs[i] ? thumbs[i]->name() : std::string());
    loadNextObject();
    objectSelected(objBtns[i], thumbs[i]);
    thumbs[i] = nullptr;  // removed from the layer and released by objectSelected
    plusTenAtLocation(objBtns[i]->position());
    checkGameStat();
}

void GamePlayScene::FindTagAndNillBool(std::string tag) {
    for (int k = 0; k < 4; ++k) {
        if (tag == kSlotTags[k]) {
            slotFree[k] = true;
            return;
        }
    }
}

void GamePlayScene::loadNextObject() {
    for (int m = 5; m <= 10; ++m) {
        if (!objLoaded[m - 5]) {
            objBtns[m - 1]->setEnabled(true);
            assignPosToObject(thumbs[m - 1]);
            objLoaded[m - 5] = true;
            return;
        }
    }
}

void GamePlayScene::assignPosToObject(q2d::Sprite* thumbnail) {
    if (!thumbnail) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        if (!slotFree[k]) {
            continue;
        }
        thumbnail->setCascadeOpacityEnabled(true);
        thumbnail->setOpacity(0);
        // 50 screen points below the slot, whatever the screen size.
        thumbnail->setPosition(slotPos[k].x, slotPos[k].y - 50);
        thumbnail->setName(kSlotTags[k]);
        thumbnail->setVisible(true);
        thumbnail->runAction(q2d::FadeIn::create(0.3));
        thumbnail->runAction(q2d::MoveTo::create(0.5, slotPos[k]));
        slotFree[k] = false;
        return;
    }
}

void GamePlayScene::objectSelected(q2d::MenuItemSprite* button, q2d::Sprite* thumbnail) {
    auto sparkle = q2d::ParticleSystem::create("Particles/TouchParticle.plist");
    sparkle->setPosition(button->position());
    addChild(sparkle);

    button->setEnabled(false);
    button->setCascadeOpacityEnabled(true);
    if (thumbnail) {
        thumbnail->removeFromParent(true);
    }
    const float ds = designScale();
    button->runAction(
        q2d::Sequence::create({q2d::ScaleTo::create(0.3, ds * 0.75f),
                               q2d::ScaleTo::create(0.3, ds * 0.375f), q2d::FadeOut::create(0.3)}));
}

namespace {
// The floating "+10" / "-5": rises 15 points, then fades out, and stays in the layer.
void floatScore(q2d::Node* layer, q2d::Vec2 p, const char* text, q2d::Color3B color) {
    auto label = q2d::Label::create(text, kFont, designScale() * 0.5f * 30);
    label->setPosition(p);
    label->setColor(color);
    label->runAction(q2d::Sequence::create(
        {q2d::MoveTo::create(0.3, {p.x, p.y + 15}), q2d::FadeOut::create(0.3)}));
    layer->addChild(label);
}
}  // namespace

void GamePlayScene::plusTenAtLocation(q2d::Vec2 point) {
    currentScore += 10;
    ZTAudioManager::getSharedInstance()->correctObjectSound();
    floatScore(this, point, "+10", {255, 255, 0});
}

void GamePlayScene::minusFiveLocation(q2d::Vec2 point) {
    currentScore -= 5;
    ZTAudioManager::getSharedInstance()->wrongObjectSound();
    floatScore(this, point, "-5", {255, 0, 0});
}

void GamePlayScene::checkGameStat() {
    gameStat += 1;
    if (gameStat == 10) {
        unscheduleAllCallbacks();
        addChild(GameOverPopUp::createScene());
    }
}

bool GamePlayScene::pauseOverlayShown() const {
    // Each overlay sits alone in the scene node added to this layer; a resumed one is empty.
    for (const auto& child : children()) {
        auto* scene = dynamic_cast<q2d::Scene*>(child.get());
        if (!scene) {
            continue;
        }
        for (const auto& inner : scene->children()) {
            auto* overlay = dynamic_cast<PausePopover*>(inner.get());
            if (overlay && overlay->isShown()) {
                return true;
            }
        }
    }
    return false;
}

bool GamePlayScene::levelComplete() const {
    for (bool found : objFound) {
        if (!found) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Hint meter and clock

void GamePlayScene::hintTimeCalculator(float) {
    hintBtn->setEnabled(false);
    hintMeter->setVisible(true);
    hintStep += 1;
    char buf[96];
    std::snprintf(buf, sizeof buf, "Final_Images/Gameplay/ui/HintsBtn/HintsBtn_%i.png", hintStep);
    hintImage = buf;
    hintMeter->setTexture(hintImage);
    if (hintStep == 60) {
        hintReady = true;
        hintBtn->setEnabled(true);
        hintMeter->setVisible(false);
        ZTAudioManager::getSharedInstance()->hintAvailable();
        unschedule(&GamePlayScene::hintTimeCalculator);
        hintStep = 1;
    }
}

void GamePlayScene::hintBtnPressed(q2d::MenuItem*) {
    if (!hintReady) {
        return;
    }
    showHint();
    ZTAudioManager::getSharedInstance()->hintUsed();
    schedule(&GamePlayScene::hintTimeCalculator, hintInterval);
}

void GamePlayScene::showHint() {
    for (int i = 0; i < 10; ++i) {
        if (!objFound[i]) {
            showHintAtObject(objBtns[i]);
            return;
        }
    }
}

void GamePlayScene::showHintAtObject(q2d::MenuItem* button) {
    auto glow = q2d::ParticleSystem::create("Particles/Hint_ZT.plist");
    addChild(glow);
    glow->setPosition(button->position());
    auto sparks = q2d::ParticleSystem::create("Particles/Hint_ZT_.plist");
    sparks->setPosition(button->position());
    addChild(sparks);
}

void GamePlayScene::timeCalculator(float) {
    elapsedSec += 1;
    currentSec = elapsedSec % 60;
    currentMin = elapsedSec / 60;  // past 59 after an hour: the clock never starts over
}

void GamePlayScene::upDateLabel(float) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%i", currentScore);
    scoreLabel->setString(buf);
    std::snprintf(buf, sizeof buf, "%02d:%02d", currentMin, currentSec);
    timeLabel->setString(buf);
}
