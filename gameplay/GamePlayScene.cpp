#include "gameplay/GamePlayScene.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "audio/ZTAudioManager.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Menu.h"
#include "gameplay/FixedStrip.h"
#include "gameplay/ZoomView.h"
#include "shell/DesignFrame.h"
#include "shell/GameState.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/ZTResourceHelper.h"
#include "shell/catalogue/AssetCatalogue.h"
#include "shell/catalogue/LevelTable.h"

namespace {

// Set by the first back-key release that opens a pause overlay and never cleared in the life
// of the process, so only that first release pauses. It only records that this happened and is
// never dereferenced (the overlay it points at may be long gone).
q2d::Scene* g_pauseOverlaySlot = nullptr;

constexpr const char* kSlotTags[4] = {"1", "2", "3", "4"};
// The name of the scene nodes of the pause overlays this layer adds, which tells them from the
// level-complete overlay's.
constexpr const char* kPauseOverlay = "pause overlay";

// Tray slots in design units.
constexpr q2d::Vec2 kSlotDesign[4] = {{453, 40}, {562, 40}, {668, 40}, {778, 40}};

// How far inside the play area the view brings an object that a hint sparkles at.
constexpr float kRevealMargin = 80.0f;

// The shelf that the level pictures paint along their bottom edge, under the tray, the clock,
// the score and the buttons: its height in design units, its shadow included.
constexpr float kShelfTop = 108.0f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scene and process state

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
    if (!assets::findLevel(currentLevel)) {
        q2d::logLine("gameplay", "there is no level " + std::to_string(currentLevel) +
                                     " (the game has " + std::to_string(assets::kLevelCount) +
                                     "): nothing is built");
        return false;
    }
    objectNameandThumbPos();
    makeUI();
    startEventListner();
    prefetchPictures(assets::levelCompletePictures());
    return true;
}

void GamePlayScene::objectNameandThumbPos() {
    thumbPrefix = assets::levelThumbnailPrefix(currentLevel);
    btnPrefix = assets::levelObjectPrefix(currentLevel);
    bgImage = assets::levelBackground(currentLevel);
    for (int k = 0; k < 4; ++k) {
        slotPos[k] = designPoint(kSlotDesign[k].x, kSlotDesign[k].y);
    }
}

void GamePlayScene::makeUI() {
    // The zoomable scene first, so that the display draws over it and takes its taps first;
    // loadLevel fills it.
    auto view = ZoomView::create(visibleSize());
    zoomView = view.get();
    zoomView->setGate([this] { return viewInteractive(); });
    addChild(view, 0);
    // The shelf, painted into the level picture, stays as at 1x over the zoomed scene.
    const float shelfTop = designPoint(0, kShelfTop).y;
    zoomView->setFixedBottom(shelfTop);
    auto strip = FixedStrip::create(*zoomView, {0, 0, visibleSize().width, shelfTop});
    shelf = strip.get();
    addChild(strip, 0);

    ZTResourceHelper* helper = ZTResourceHelper::getSharedInstance();
    const float half = designScale() * 0.5f;

    const q2d::Vec2 pausePos = designPoint(311, 40);
    auto pause = helper->nodeButtonS(assets::kPauseButton, half, pausePos.x, pausePos.y,
                                     pressHandler(this, &GamePlayScene::pauseBtnPressed));
    pauseBtn = pause.get();

    const q2d::Vec2 hintPos = designPoint(967, 59);
    const std::string full = assets::hintMeter(assets::kHintMeterSteps);
    const std::string empty = assets::hintMeter(1);
    auto hint = helper->nodeButtonMS(full.c_str(), empty.c_str(), full.c_str(), half, hintPos.x,
                                     hintPos.y, pressHandler(this, &GamePlayScene::hintBtnPressed));
    hintBtn = hint.get();

    addMenu(*this, {hint, pause})->setAnchorPoint({0, 0});

    auto meter = q2d::Sprite::create(empty);
    meter->setPosition(hintPos);
    meter->setScale(half);
    hintMeter = meter.get();
    addChild(meter, 0);

    const float fontSize = hudFontSize();
    timeLabel = addDesignLabel(*this, "00:00", fontSize, 167, 94, q2d::Color3B::white());
    scoreLabel = addDesignLabel(*this, "0", fontSize, 167, 37, q2d::Color3B::white());

    loadLevel(currentLevel);
}

bool GamePlayScene::loadLevel(int level) {
    const assets::LevelEntry* entry = assets::findLevel(level);
    if (!entry) {
        return false;
    }
    buildLevel(*entry);
    return true;
}

// The per-level entries: each builds its row of the level table.
void GamePlayScene::Level1Assets() {
    loadLevel(1);
}
void GamePlayScene::Level2Assets() {
    loadLevel(2);
}
void GamePlayScene::Level3Assets() {
    loadLevel(3);
}
void GamePlayScene::Level4Assets() {
    loadLevel(4);
}
void GamePlayScene::Level5Assets() {
    loadLevel(5);
}
void GamePlayScene::Level6Assets() {
    loadLevel(6);
}
void GamePlayScene::Level7Assets() {
    loadLevel(7);
}
void GamePlayScene::Level8Assets() {
    loadLevel(8);
}
void GamePlayScene::Level9Assets() {
    loadLevel(9);
}
void GamePlayScene::Level10Assets() {
    loadLevel(10);
}

void GamePlayScene::buildLevel(const assets::LevelEntry& level) {
    // One named handler per object: the tray and the find rules are built for this many.
    static_assert(assets::kObjectsPerLevel == 10);
    using Handler = void (GamePlayScene::*)(q2d::MenuItem*);
    static constexpr Handler kHandlers[assets::kObjectsPerLevel] = {
        &GamePlayScene::obj1BtnPressed, &GamePlayScene::obj2BtnPressed,
        &GamePlayScene::obj3BtnPressed, &GamePlayScene::obj4BtnPressed,
        &GamePlayScene::obj5BtnPressed, &GamePlayScene::obj6BtnPressed,
        &GamePlayScene::obj7BtnPressed, &GamePlayScene::obj8BtnPressed,
        &GamePlayScene::obj9BtnPressed, &GamePlayScene::obj10BtnPressed};
    const auto& positions = level.positions;

    const float half = designScale() * 0.5f;
    ZTResourceHelper* helper = ZTResourceHelper::getSharedInstance();

    // The background fills the visible area, behind everything else.
    bgSprite = addFullScreenPicture(*zoomView, bgImage, -1);
    addFullScreenPicture(*shelf, bgImage);  // the same picture, decoded once

    // The same picture pressed, released or disabled: an object never gives itself away.
    std::vector<q2d::RefPtr<q2d::MenuItem>> items;
    for (int i = 0; i < 10; ++i) {
        btnImages[i] = assets::levelObject(currentLevel, i + 1);
        const q2d::Vec2 p = designPoint(positions[i].x, positions[i].y);
        const char* image = btnImages[i].c_str();
        auto btn = helper->nodeButtonMS(image, image, image, half, p.x, p.y,
                                        pressHandler(this, kHandlers[i]));
        objBtns[i] = btn.get();
        items.push_back(btn);
    }
    // Items are tested from the last added: where two objects overlap the higher number wins.
    addMenu(*zoomView, std::move(items));

    for (int i = 0; i < 10; ++i) {
        thumbImages[i] = assets::levelThumbnail(currentLevel, i + 1);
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

    listenForKeyReleases(*this);
}

void GamePlayScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    setStats();
    preparedSoFar_ = 0;
    schedule(&GamePlayScene::prepareAhead);
}

// What the first find, hint and count would otherwise load in their own frames: the effects'
// definitions and pictures, and the digits of the clock, the score, the floating points and
// the panel's count, each a first time through the font's hinting. One a frame, so that none of
// these frames, nor the fade's, grows by all of them.
void GamePlayScene::prepareAhead(float /*delta*/) {
    switch (preparedSoFar_++) {
        case 0:
            q2d::ParticleSystem::prepare(assets::kFindEffect);
            break;
        case 1:
            q2d::ParticleSystem::prepare(assets::kHintGlowEffect);
            break;
        case 2:
            q2d::ParticleSystem::prepare(assets::kHintSparkEffect);
            break;
        case 3:
            q2d::Label::prepareGlyphs(assets::kGameFont, hudFontSize(), "0123456789:+-");
            break;
        case 4:
            q2d::Label::prepareGlyphs(assets::kGameFont, panelFontSize(), "0123456789:");
            break;
        default:
            unschedule(&GamePlayScene::prepareAhead);
            break;
    }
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
    zoomView->reset();
    ZTAudioManager::getSharedInstance()->playGamePlaySound();
    schedule(&GamePlayScene::hintTimeCalculator, hintInterval);
    schedule(&GamePlayScene::timeCalculator, 1.0f);
    schedule(&GamePlayScene::upDateLabel, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Input

bool GamePlayScene::onTouchBegan(q2d::Touch*, q2d::Event*) {
    // Only touches that no enabled button took arrive here. Whether one is a tap is known only
    // when it ends: until then it may still become a drag or a pinch.
    return true;
}

void GamePlayScene::onTouchMoved(q2d::Touch*, q2d::Event*) {}

void GamePlayScene::onTouchEnded(q2d::Touch* touch, q2d::Event*) {
    // A tap that no button took. The bands are parts of the screen, whatever the zoom.
    const q2d::Vec2 p = touch->startLocation();
    const q2d::Size vs = visibleSize();
    const q2d::Rect bottomBand(0, 0, vs.width, vs.height / 100 * 13);
    const q2d::Rect topBand(0, vs.height / 100 * 92, vs.width, vs.height / 100 * 30);
    if (!bottomBand.containsPoint(p) && !topBand.containsPoint(p)) {
        minusFiveLocation(p);
    }
}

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
    g_pauseOverlaySlot = addPauseOverlay();
}

void GamePlayScene::pauseBtnPressed(q2d::MenuItem*) {
    addPauseOverlay();
}

q2d::Scene* GamePlayScene::addPauseOverlay() {
    q2d::RefPtr<q2d::Scene> overlay = buildScreen(Screen::PauseOverlay);
    q2d::Scene* added = overlay.get();
    addChild(std::move(overlay), 0, kPauseOverlay);
    return added;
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
    plusTenAtLocation(zoomView->toScreen(objBtns[i]->position()));
    checkGameStat();
}

// The tag comes by value, a copy of the thumbnail's name, as the find rules hand it over.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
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
    auto sparkle = q2d::ParticleSystem::create(assets::kFindEffect);
    sparkle->setPosition(button->position());
    zoomView->addChild(sparkle);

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
// The floating "+10" / "-5" over the screen point `at`: rises 15 points, then fades out, and
// stays in the view, zooming and panning with the scene.
void floatScore(ZoomView* view, q2d::Vec2 at, const char* text, q2d::Color3B color) {
    const q2d::Vec2 p = view->toView(at);
    auto label = q2d::Label::create(text, assets::kGameFont, hudFontSize());
    label->setPosition(p);
    label->setColor(color);
    label->runAction(q2d::Sequence::create(
        {q2d::MoveTo::create(0.3, {p.x, p.y + 15}), q2d::FadeOut::create(0.3)}));
    view->addChild(label);
}
}  // namespace

void GamePlayScene::plusTenAtLocation(q2d::Vec2 point) {
    currentScore += 10;
    ZTAudioManager::getSharedInstance()->correctObjectSound();
    floatScore(zoomView, point, "+10", {255, 255, 0});
}

void GamePlayScene::minusFiveLocation(q2d::Vec2 point) {
    currentScore -= 5;
    ZTAudioManager::getSharedInstance()->wrongObjectSound();
    floatScore(zoomView, point, "-5", {255, 0, 0});
}

void GamePlayScene::checkGameStat() {
    gameStat += 1;
    if (gameStat == 10) {
        unscheduleAllCallbacks();
        // The panel now covers the level, as the pause overlay does: a touch of any pointer
        // still held on the pause or hint button must not press it when it lifts.
        q2d::Director::getInstance().eventDispatcher().cancelAllTouches();
        addChild(buildScreen(Screen::LevelComplete));
    }
}

bool GamePlayScene::pauseOverlayShown() const {
    // Each pause overlay is a layer alone in the scene node added under kPauseOverlay. Resume
    // empties the layer, and an emptied one shows nothing.
    for (const auto& child : children()) {
        if (child->name() != kPauseOverlay) {
            continue;
        }
        for (const auto& overlay : child->children()) {
            if (!overlay->children().empty()) {
                return true;
            }
        }
    }
    return false;
}

bool GamePlayScene::viewInteractive() const {
    // A pause overlay pauses the engine loop; the level-complete overlay comes with the tenth
    // find.
    return !q2d::Director::getInstance().isPaused() && !pauseOverlayShown() && !levelComplete();
}

q2d::Rect GamePlayScene::playArea() const {
    // From the top of the bottom band to the foot of the top band (onTouchEnded).
    const q2d::Size vs = visibleSize();
    const float bottom = vs.height / 100 * 13;
    return {0, bottom, vs.width, vs.height / 100 * 92 - bottom};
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
    hintImage = assets::hintMeter(hintStep);
    hintMeter->setTexture(hintImage);
    if (hintStep == assets::kHintMeterSteps) {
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
    auto glow = q2d::ParticleSystem::create(assets::kHintGlowEffect);
    zoomView->addChild(glow);
    glow->setPosition(button->position());
    auto sparks = q2d::ParticleSystem::create(assets::kHintSparkEffect);
    sparks->setPosition(button->position());
    zoomView->addChild(sparks);
    // Zoomed in elsewhere, the player would not see the sparkle: the view glides to show it.
    zoomView->reveal(button->position(), playArea(), kRevealMargin);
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
