#include "overlays/GameOverPopUp.h"

#include <cstdio>
#include <string>

#include "audio/ZTAudioManager.h"
#include "engine/actions/Action.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Menu.h"
#include "shell/DesignFrame.h"
#include "shell/GameState.h"
#include "shell/SavedProgress.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/ZTResourceHelper.h"
#include "shell/catalogue/AssetCatalogue.h"

namespace {
constexpr float kCountStepSeconds = 0.02f;
// Star k starts its flight kStarDelay x k seconds after the entry; each flight lasts
// kStarFlight seconds.
constexpr double kStarDelay = 0.5;
constexpr double kStarFlight = 0.5;
// A star starts as a tenth of its own picture, whatever the screen.
constexpr float kStarStartScale = 0.1f;
// An empty socket: the star's picture darkened to the panel's shadow and mostly see-through.
const q2d::Color3B kSocketTint{150, 96, 34};
constexpr uint8_t kSocketOpacity = 96;

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = assets::kLevelCount;

std::string clockText(int minutes, int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}
}  // namespace

// The engine drops the layer's listeners with the node itself.
GameOverPopUp::~GameOverPopUp() = default;

bool GameOverPopUp::init() {
    if (!Layer::init()) {
        return false;
    }
    makeUI();
    if (currentLevel == 1) {
        q2d::Platform::reviewPromptShow(true);
    }
    keyListener = listenForKeyReleases(*this);
    return true;
}

void GameOverPopUp::makeUI() {
    // The dimmer, alone in its menu beneath everything: it takes the touches that miss the
    // three buttons, so nothing of the finished level can be touched any more.
    q2d::RefPtr<q2d::MenuItemSprite> dimmer =
        dimmerButton(pressHandler(this, &GameOverPopUp::touchStopperPressed));
    touchStopperBtn = dimmer.get();
    addMenu(*this, {dimmer});

    panel = addDesignPicture(*this, assets::kLevelCompletePanel, 512, 409);

    q2d::RefPtr<q2d::MenuItemSprite> back =
        designButton(assets::kLevelCompleteBackButton, 390, 258,
                     pressHandler(this, &GameOverPopUp::backBtnPressed));
    backBtn = back.get();
    q2d::RefPtr<q2d::MenuItemSprite> next = designButton(
        assets::kNextLevelButton, 641, 258, pressHandler(this, &GameOverPopUp::nextBtnPressed));
    nextBtn = next.get();
    q2d::RefPtr<q2d::MenuItemSprite> restart = designButton(
        assets::kRestartButton, 510, 238, pressHandler(this, &GameOverPopUp::restartBtnPressed));
    restartBtn = restart.get();
    addMenu(*this, {back, next, restart});

    star1Target = designPoint(412, 475);
    star2Target = designPoint(616, 477);
    star3Target = designPoint(516, 506);
    addStarSockets();

    q2d::Sprite** stars[3] = {&star1, &star2, &star3};
    for (int i = 0; i < 3; ++i) {
        q2d::RefPtr<q2d::Sprite> star = q2d::Sprite::create(assets::awardStar(i + 1));
        star->setPosition(designPoint(512, 400));
        star->setScale(kStarStartScale);
        star->setCascadeOpacityEnabled(true);
        star->setOpacity(0);
        *stars[i] = star.get();
        addChild(star);
    }

    scoreLabel = addDesignLabel(*this, "0", panelFontSize(), 413, 355, q2d::Color3B::black());
    timeLabel = addDesignLabel(*this, clockText(currentMin, currentSec), panelFontSize(), 642, 355,
                               q2d::Color3B::black());
}

// The stars' targets stretch with the screen's width while the panel keeps its shape, so no
// place painted into the panel's art suits every screen. The empty sockets are the stars' own
// pictures, dark and faint, laid on the panel where each star comes to rest on this screen: an
// unearned star leaves its socket empty, an earned one covers it exactly.
void GameOverPopUp::addStarSockets() {
    const q2d::Vec2 targets[3] = {star1Target, star2Target, star3Target};
    const q2d::Vec2 middle = panel->position();
    const q2d::Size size = panel->contentSize();
    const float scale = panel->scale();
    for (int i = 0; i < 3; ++i) {
        q2d::RefPtr<q2d::Sprite> socket = q2d::Sprite::create(assets::awardStar(i + 1));
        socket->setPosition((targets[i].x - middle.x) / scale + size.width * 0.5f,
                            (targets[i].y - middle.y) / scale + size.height * 0.5f);
        socket->setColor(kSocketTint);
        socket->setOpacity(kSocketOpacity);
        panel->addChild(socket);
    }
}

void GameOverPopUp::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    schedule(&GameOverPopUp::scoreAnim, kCountStepSeconds);
    showStars();
}

void GameOverPopUp::scoreAnim(float /*delta*/) {
    counter += 1;
    // A final score of 0 or less is never met by a counter that starts at 1: then the label
    // shows the final score at the first step and the count stops there.
    if (counter > currentScore) {
        counter = currentScore;
    }
    scoreLabel->setString(std::to_string(counter));
    if (counter == currentScore) {
        unschedule(&GameOverPopUp::scoreAnim);
    }
}

void GameOverPopUp::showStars() {
    const int stars = starsofCurrentLevel();
    showStarAnim(stars);
    saveStarofCurrentLevel(stars);
}

int GameOverPopUp::starsofCurrentLevel() {
    if (currentScore == 100 && currentMin == 0 && currentSec <= 30) {
        return 3;
    }
    if (currentScore >= 77 && currentScore <= 100) {
        return 2;
    }
    return 1;
}

void GameOverPopUp::showStarAnim(int stars) {
    if (stars < 1 || stars > 3) {
        return;
    }
    void (GameOverPopUp::*const shows[3])() = {&GameOverPopUp::showStar1, &GameOverPopUp::showStar2,
                                               &GameOverPopUp::showStar3};
    for (int k = 1; k <= stars; ++k) {
        auto show = shows[k - 1];
        runAction(
            q2d::Sequence::create({q2d::DelayTime::create(kStarDelay * k),
                                   q2d::CallFunc::create([this, show] { (this->*show)(); })}));
    }
}

void GameOverPopUp::playStarAnim(q2d::Sprite* star, q2d::Vec2 target) {
    star->runAction(q2d::Spawn::create({q2d::FadeIn::create(kStarFlight),
                                        q2d::MoveTo::create(kStarFlight, target),
                                        q2d::ScaleTo::create(kStarFlight, designScale() * 1)}));
}

void GameOverPopUp::showStar1() {
    playStarAnim(star1, star1Target);
}
void GameOverPopUp::showStar2() {
    playStarAnim(star2, star2Target);
}
void GameOverPopUp::showStar3() {
    playStarAnim(star3, star3Target);
}

void GameOverPopUp::saveStarofCurrentLevel(int stars) {
    q2d::SettingsStore& store = q2d::SettingsStore::getInstance();
    const std::string key = levelStarKey(currentLevel);
    // The best count of a level never goes down, not even against another copy of the game
    // saving meanwhile; an equal one is written (and flushed) again. A count outside 0..3 from
    // a damaged file reads as the nearest valid one.
    if (store.getIntegerInRange(key, 0, 3) > stars) {
        return;
    }
    store.setInteger(key, stars, q2d::SettingsStore::Merge::KeepHighest);
    store.flush();
}

void GameOverPopUp::touchStopperPressed(q2d::MenuItem* /*sender*/) {}

void GameOverPopUp::backBtnPressed(q2d::MenuItem* /*sender*/) {
    ZTAudioManager::getSharedInstance()->buttonTapSound();
    ZTResourceHelper::getSharedInstance()->ChangeSceneTo(buildScreen(Screen::MainMenu));
}

void GameOverPopUp::nextBtnPressed(q2d::MenuItem* /*sender*/) {
    ZTAudioManager::getSharedInstance()->buttonTapSound();
    currentLevel += 1;
    changeLevel();
}

void GameOverPopUp::restartBtnPressed(q2d::MenuItem* /*sender*/) {
    ZTAudioManager::getSharedInstance()->buttonTapSound();
    changeLevel();
}

void GameOverPopUp::changeLevel() {
    // The level on screen goes, pictures and all, before the next one is built.
    const Screen next = currentLevel >= kFirstLevel && currentLevel <= kLastLevel
                            ? Screen::Gameplay
                            : Screen::MoreGames;
    ZTResourceHelper::getSharedInstance()->ChangeSceneToBuilt([next] { return buildScreen(next); });
}

void GameOverPopUp::onKeyReleased(q2d::KeyCode key, q2d::Event* /*event*/) {
    if (key != q2d::KeyCode::Back) {
        return;
    }
    backBtnPressed(nullptr);
}
