#include "menus/MoreGamesScene.h"

#include "audio/ZTAudioManager.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "shell/AssetCatalogue.h"
#include "shell/DesignFrame.h"
#include "shell/SceneWithLayer.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/ZTResourceHelper.h"

namespace {
using Handler = void (MoreGamesScene::*)(q2d::MenuItem*);
constexpr Handler kGameHandlers[MoreGamesScene::kGameCount] = {
    &MoreGamesScene::moreGames1Pressed,
    &MoreGamesScene::moreGames2Pressed,
    &MoreGamesScene::moreGames3Pressed,
};

const std::string kNoImage;
}  // namespace

q2d::RefPtr<q2d::Scene> MoreGamesScene::createScene() {
    return sceneWithLayer<MoreGamesScene>();
}

bool MoreGamesScene::init() {
    if (!Layer::init()) {
        return false;
    }
    makeUI();

    listenForKeyReleases(
        *this, [this](q2d::KeyCode key, q2d::Event* event) { onKeyReleased(key, event); });
    return true;
}

void MoreGamesScene::makeUI() {
    ZTResourceHelper* helper = ZTResourceHelper::getSharedInstance();
    const q2d::Size vs = visibleSize();

    addFullScreenPicture(*this, assets::kPlainBackground);

    q2d::RefPtr<q2d::Sprite> title = q2d::Sprite::create(assets::kMoreGamesTitle);
    title->setPosition(designPoint(512, 700));
    title->setScale(designScale() * 1);
    addChild(title);

    const q2d::Vec2 backPos = designPoint(60, 700);
    q2d::RefPtr<q2d::MenuItemSprite> back =
        helper->nodeButtonS(assets::kBackButton, designScale() * 1, backPos.x, backPos.y,
                            [this](q2d::MenuItem* sender) { backBtnPressed(sender); });
    q2d::RefPtr<q2d::Menu> backMenu = q2d::Menu::createWithItems({back});
    backMenu->setContentSize(vs);
    backMenu->setPosition(0, 0);
    addChild(backMenu);

    makeButtonImg();

    q2d::RefPtr<q2d::Node> strip = q2d::Node::create();
    strip->setContentSize(q2d::Size(designPoint(1655, 450)));
    strip->setAnchorPoint({0, 0.5f});
    strip->setPosition(0, vs.height * 0.5f);

    const q2d::Size stripSize = strip->contentSize();
    std::vector<q2d::RefPtr<q2d::MenuItem>> items;
    items.reserve(kGameCount);
    for (int i = 1; i <= kGameCount; ++i) {
        const float x = stripSize.width / 6 * static_cast<float>(2 * i - 1);
        const float y = stripSize.height * 0.5f;
        const Handler handler = kGameHandlers[i - 1];
        q2d::RefPtr<q2d::MenuItemSprite> item = helper->nodeButtonS(
            buttonImages[i - 1].c_str(), designScale() * 1, x, y,
            [this, handler](q2d::MenuItem* sender) { (this->*handler)(sender); });
        gameBtns[i - 1] = item.get();
        items.push_back(item);
    }
    q2d::RefPtr<q2d::Menu> promoMenu = q2d::Menu::createWithItems(std::move(items));
    promoMenu->setContentSize(stripSize);
    promoMenu->setPosition(0, 0);
    strip->addChild(promoMenu);

    const float viewHeight = vs.height * 600 / 768;
    q2d::RefPtr<q2d::ScrollView> view = q2d::ScrollView::create(q2d::Size(vs.width, viewHeight));
    view->setPosition(0, 0);
    view->setAnchorPoint({0, 0});
    view->setDirection(q2d::ScrollDirection::Horizontal);
    view->setBounceEnabled(true);
    view->setTouchEnabled(true);
    view->setScrollSize(q2d::Size(stripSize.width, viewHeight));
    view->container()->addChild(strip);
    scroll = view.get();
    addChild(view);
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
    ZTResourceHelper::getSharedInstance()->ChangeSceneTo(screens::mainMenu());
}

void MoreGamesScene::onKeyReleased(q2d::KeyCode key, q2d::Event* /*event*/) {
    if (key != q2d::KeyCode::Back) {
        return;
    }
    backBtnPressed(nullptr);
}
