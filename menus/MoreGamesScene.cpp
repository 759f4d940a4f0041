/*
 * Builds the page of promoted games and sends each press to its store page. makeUI collects the
 * poster paths first, then creates one button per path and wires it through the handler table. The
 * handlers all end in openGame, which looks up the link by game number and passes it to the
 * resource helper. Game numbers start at 1, array slots at 0.
 */
#include "menus/MoreGamesScene.h"

#include "audio/ZTAudioManager.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "shell/DesignFrame.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/ZTResourceHelper.h"
#include "shell/catalogue/AssetCatalogue.h"

namespace {
using Handler = void (MoreGamesScene::*)(q2d::MenuItem*);
// Entry i - 1 serves game i, so the order must match the posters and the store links. If
// kGameCount grows, add a handler here as well: missing entries would be null member pointers.
constexpr Handler kGameHandlers[MoreGamesScene::kGameCount] = {
    &MoreGamesScene::moreGames1Pressed,
    &MoreGamesScene::moreGames2Pressed,
    &MoreGamesScene::moreGames3Pressed,
};

// buttonImage returns a reference, so its out-of-range answer must be an object that outlives the
// call.
const std::string kNoImage;
}  // namespace

bool MoreGamesScene::init() {
    if (!Layer::init()) {
        return false;
    }
    makeUI();

    listenForKeyReleases(*this);
    return true;
}

void MoreGamesScene::makeUI() {
    ZTResourceHelper* helper = ZTResourceHelper::getSharedInstance();
    const q2d::Size vs = visibleSize();

    addFullScreenPicture(*this, assets::kPlainBackground);
    addDesignPicture(*this, assets::kMoreGamesTitle, 512, 700);
    addMenu(*this, {designButton(assets::kBackButton, 60, 700,
                                 pressHandler(this, &MoreGamesScene::backBtnPressed))});

    // Must come before the button loop, which reads the paths from buttonImages.
    makeButtonImg();

    q2d::RefPtr<q2d::Node> strip = q2d::Node::create();
    strip->setContentSize(q2d::Size(designPoint(1655, 450)));
    strip->setAnchorPoint({0, 0.5f});
    strip->setPosition(0, vs.height * 0.5f);

    const q2d::Size stripSize = strip->contentSize();
    std::vector<q2d::RefPtr<q2d::MenuItem>> items;
    items.reserve(kGameCount);
    for (int i = 1; i <= kGameCount; ++i) {
        // Centres of three equal columns, at 1/6, 3/6 and 5/6 of the width; for a width of 1655
        // that is about 276, 827.5 and 1379. The 6 is twice the number of buttons and has to
        // change with kGameCount.
        const float x = stripSize.width / 6 * static_cast<float>(2 * i - 1);
        const float y = stripSize.height * 0.5f;
        q2d::RefPtr<q2d::MenuItemSprite> item =
            helper->nodeButtonS(buttonImages[i - 1].c_str(), designScale() * 1, x, y,
                                pressHandler(this, kGameHandlers[i - 1]));
        gameBtns[i - 1] = item.get();
        items.push_back(item);
    }
    addMenu(*strip, std::move(items))->setContentSize(stripSize);

    // The viewport and the scroll content share this height, so the content exceeds the view in
    // width only. The strip is created and handed over within this method, so no member has to
    // keep it alive as in LevelScene.
    const float viewHeight = vs.height * 600 / 768;
    scroll = addSideScroller(*this, strip, q2d::Size(vs.width, viewHeight),
                             q2d::Size(stripSize.width, viewHeight), {0, 0}, {0, 0});
}

void MoreGamesScene::makeButtonImg() {
    for (int i = 0; i < kGameCount; ++i) {
        buttonImages[i] = assets::promoPoster(i + 1);
    }
}

const char* MoreGamesScene::storeLink(int game) {
    switch (game) {
        case 1:
            return more_games_config::kStoreLink1;
        case 2:
            return more_games_config::kStoreLink2;
        case 3:
            return more_games_config::kStoreLink3;
        default:
            return nullptr;
    }
}

q2d::MenuItemSprite* MoreGamesScene::gameButton(int game) const {
    return (game >= 1 && game <= kGameCount) ? gameBtns[game - 1] : nullptr;
}

const std::string& MoreGamesScene::buttonImage(int game) const {
    return (game >= 1 && game <= kGameCount) ? buttonImages[game - 1] : kNoImage;
}

// The handlers pass only 1 to 3, so storeLink does not return null here.
void MoreGamesScene::openGame(int game) {
    ZTAudioManager::getSharedInstance()->buttonTapSound();
    ZTResourceHelper::getSharedInstance()->openApp(storeLink(game));
}

void MoreGamesScene::moreGames1Pressed(q2d::MenuItem*) {
    openGame(1);
}
void MoreGamesScene::moreGames2Pressed(q2d::MenuItem*) {
    openGame(2);
}
void MoreGamesScene::moreGames3Pressed(q2d::MenuItem*) {
    openGame(3);
}

void MoreGamesScene::backBtnPressed(q2d::MenuItem* /*sender*/) {
    ZTAudioManager::getSharedInstance()->buttonTapSound();
    ZTResourceHelper::getSharedInstance()->ChangeSceneTo(buildScreen(Screen::MainMenu));
}

void MoreGamesScene::onKeyReleased(q2d::KeyCode key, q2d::Event* /*event*/) {
    if (key != q2d::KeyCode::Back) {
        return;
    }
    backBtnPressed(nullptr);
}
