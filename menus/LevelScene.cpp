/*
 * Builds the level-select layer and starts the level the player picks. Buttons and stars are
 * placed on one strip node, which pendingStrip owns until the scroll view takes it, so the build
 * steps depend on the order init gives them. The star counts come from SettingsStore during that
 * build. A press writes the shared currentLevel and then pushes a fade that builds the gameplay
 * screen midway.
 */
#include "menus/LevelScene.h"

#include "audio/ZTAudioManager.h"
#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/services/SettingsStore.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "shell/DesignFrame.h"
#include "shell/GameState.h"
#include "shell/SavedProgress.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/ZTResourceHelper.h"
#include "shell/catalogue/AssetCatalogue.h"

namespace {
constexpr double kLevelFadeSeconds = 2.0;

// The levels stand in columns of two, odd levels in the top row, even ones below, on a strip
// 400 design units wide per column (2000 for five columns).
constexpr int kColumns = (LevelScene::kLevelCount + 1) / 2;

// Level n sits in column (n + 1) / 2.
q2d::Vec2 levelButtonPosition(int level, q2d::Size strip) {
    // Integer division pairs the levels: 1 and 2 both give column 1, 9 and 10 both give column 5.
    const int column = (level + 1) / 2;
    // Centre of the column, counted in half columns from the left. On a strip 2000 wide with five
    // columns a half column is 200, so level 3, in column 2, lands at 200 * 3 = 600.
    const float x = strip.width / (2 * kColumns) * static_cast<float>(2 * column - 1);
    const float y = (level % 2 == 1) ? strip.height * 0.25f * 3 : strip.height * 0.25f;
    return {x, y};
}
}  // namespace

// makeStar reads the button positions set by makeUI, setStars needs the sprites from makeStar, and
// makeScrollView gives the finished strip away, so it follows all three.
bool LevelScene::init() {
    if (!Layer::init()) {
        return false;
    }
    makeUI();
    makeStar();
    setStars();
    makeScrollView();
    showInstruction();

    listenForKeyReleases(*this);
    return true;
}

void LevelScene::makeUI() {
    ZTResourceHelper* helper = ZTResourceHelper::getSharedInstance();

    addFullScreenPicture(*this, assets::kPlainBackground);
    addDesignPicture(*this, assets::kLevelSelectTitle, 512, 700);

    q2d::RefPtr<q2d::MenuItemSprite> back = designButton(
        assets::kBackButton, 100, 700, pressHandler(this, &LevelScene::backBtnPressed));
    backBtn = back.get();
    addMenu(*this, {back});

    q2d::RefPtr<q2d::Node> levelStrip = q2d::Node::create();
    // The height of 550 design units matches the 550 / 768 of the screen height that
    // makeScrollView gives the viewport.
    levelStrip->setContentSize(q2d::Size(designPoint(400.0f * kColumns, 550)));
    levelStrip->setAnchorPoint({0, 0});
    strip = levelStrip.get();

    const q2d::Size stripSize = strip->contentSize();
    std::vector<q2d::RefPtr<q2d::MenuItem>> items;
    items.reserve(kLevelCount);
    for (int n = 1; n <= kLevelCount; ++n) {
        const q2d::Vec2 pos = levelButtonPosition(n, stripSize);
        // The handler captures n by value, so each button keeps its own level after the loop has
        // moved on.
        q2d::RefPtr<q2d::MenuItemSprite> item =
            helper->nodeButtonS(assets::levelSelectButton(n).c_str(), designScale() * 1, pos.x,
                                pos.y, [this, n](q2d::MenuItem*) { openLevel(n); });
        levelBtns[n - 1] = item.get();
        items.push_back(item);
    }
    addMenu(*strip, std::move(items))->setContentSize(stripSize);
    // The strip has no parent yet and the local reference ends here; without this second one the
    // node would be destroyed and the bare strip pointer left dangling.
    pendingStrip = levelStrip;
}

// Each star takes its button's position and starts with the picture for a count of 0, which
// setStars then replaces. The local array owns the sprites until the strip takes them, as
// starImages holds bare pointers only.
void LevelScene::makeStar() {
    ZTResourceHelper* helper = ZTResourceHelper::getSharedInstance();
    std::array<q2d::RefPtr<q2d::Sprite>, kLevelCount> stars;
    for (int n = 1; n <= kLevelCount; ++n) {
        const q2d::Vec2 pos = levelBtns[n - 1]->position();
        stars[n - 1] =
            helper->spriteNode(assets::levelStars(0).c_str(), designScale() * 1, pos.x, pos.y);
        starImages[n - 1] = stars[n - 1].get();
    }
    for (auto& star : stars) {
        strip->addChild(star);
    }
}

void LevelScene::setStars() {
    for (int n = 1; n <= kLevelCount; ++n) {
        starImages[n - 1]->setTexture(StarImageforStar(starForLevel(n)));
    }
}

// The content size is read through the bare strip pointer because the move in the same call may
// already have emptied pendingStrip: the order in which arguments are evaluated is not fixed.
void LevelScene::makeScrollView() {
    const q2d::Size vs = visibleSize();
    scroll =
        addSideScroller(*this, std::move(pendingStrip), q2d::Size(vs.width, vs.height * 550 / 768),
                        strip->contentSize(), designPoint(512, 350), {0.5f, 0.5f});
}

// The hint starts fully transparent, so it stays unseen through the first second's delay. It then
// fades in for 1 second, holds for 4 and fades out for 1, ending 7 seconds after the start; it
// remains a child of the layer, invisible.
void LevelScene::showInstruction() {
    q2d::RefPtr<q2d::Label> hint =
        q2d::Label::create(assets::kSwipeHintText, assets::kGameFont, designScale() * 40);
    hint->setPosition(designPoint(512, 350));
    hint->setColor(q2d::Color3B::white());
    hint->setOpacity(0);
    addChild(hint);
    hint->runAction(q2d::Sequence::create({
        q2d::DelayTime::create(1),
        q2d::FadeIn::create(1),
        q2d::DelayTime::create(4),
        q2d::FadeOut::create(1),
    }));
}

// Out-of-range counts are treated differently here and in starForLevel: a 5 passed in gives the
// picture for 0, while a saved 5 has already been read as 3.
std::string LevelScene::StarImageforStar(int stars) {
    return assets::levelStars(stars < 1 || stars > 3 ? 0 : stars);
}

int LevelScene::starForLevel(int level) {
    // A count outside 0..3 from a damaged file reads as the nearest valid one.
    return q2d::SettingsStore::getInstance().getIntegerInRange(levelStarKey(level), 0, 3);
}

// currentLevel must be set before this call, since the builder captures nothing and receives no
// level number. It runs around one second into the two-second fade, not during this call.
void LevelScene::loadLevel() {
    // The level is built at the fade's middle, once this screen has gone: its pictures then
    // decode while the screen is black, not while this one fades out (where decoding delayed
    // frames of the fade), and the two screens' pictures never live at once.
    q2d::Director::getInstance().pushScene(q2d::TransitionFade::createBuiltAtMiddle(
        kLevelFadeSeconds, [] { return buildScreen(Screen::Gameplay); }));
}

q2d::MenuItemSprite* LevelScene::levelButton(int level) const {
    return (level >= 1 && level <= kLevelCount) ? levelBtns[level - 1] : nullptr;
}

q2d::Sprite* LevelScene::starImage(int level) const {
    return (level >= 1 && level <= kLevelCount) ? starImages[level - 1] : nullptr;
}

void LevelScene::openLevel(int level) {
    ZTAudioManager::getSharedInstance()->buttonTapSound();
    currentLevel = level;
    loadLevel();
}

// Unlike the gameplay screen in loadLevel, the main menu is built in full before the change of
// scene is requested.
void LevelScene::backBtnPressed(q2d::MenuItem* /*sender*/) {
    ZTAudioManager::getSharedInstance()->buttonTapSound();
    ZTResourceHelper::getSharedInstance()->ChangeSceneTo(buildScreen(Screen::MainMenu));
}

// The per-level entries, each the same as a press of that level's button.
void LevelScene::level1BtnPressed(q2d::MenuItem*) {
    openLevel(1);
}
void LevelScene::level2BtnPressed(q2d::MenuItem*) {
    openLevel(2);
}
void LevelScene::level3BtnPressed(q2d::MenuItem*) {
    openLevel(3);
}
void LevelScene::level4BtnPressed(q2d::MenuItem*) {
    openLevel(4);
}
void LevelScene::level5BtnPressed(q2d::MenuItem*) {
    openLevel(5);
}
void LevelScene::level6BtnPressed(q2d::MenuItem*) {
    openLevel(6);
}
void LevelScene::level7BtnPressed(q2d::MenuItem*) {
    openLevel(7);
}
void LevelScene::level8BtnPressed(q2d::MenuItem*) {
    openLevel(8);
}
void LevelScene::level9BtnPressed(q2d::MenuItem*) {
    openLevel(9);
}
void LevelScene::level10BtnPressed(q2d::MenuItem*) {
    openLevel(10);
}

// The null sender is fine because backBtnPressed ignores its argument.
void LevelScene::onKeyReleased(q2d::KeyCode key, q2d::Event* /*event*/) {
    if (key != q2d::KeyCode::Back) {
        return;
    }
    backBtnPressed(nullptr);
}
