#include "overlays/PausePopover.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "shell/AssetCatalogue.h"
#include "shell/DesignFrame.h"
#include "shell/SceneWithLayer.h"
#include "shell/ScreenRegistry.h"
#include "shell/ZTResourceHelper.h"

namespace {
// The way home fades for one second, like every other change of screen.
constexpr double kHomeFadeSeconds = 1.0;
}  // namespace

q2d::RefPtr<q2d::Scene> PausePopover::createScene() {
    return sceneWithLayer<PausePopover>();
}

bool PausePopover::init() {
    if (!Layer::init()) {
        return false;
    }
    makeUI();
    // Timers and actions stand still from here on; drawing and input go on.
    q2d::Director::getInstance().pause();
    return true;
}

void PausePopover::makeUI() {
    ZTResourceHelper* helper = ZTResourceHelper::getSharedInstance();
    const q2d::Size vs = visibleSize();

    // The dimmer is a tiny dark picture stretched by the visible height: it covers the screen
    // and takes every touch that misses the two buttons.
    q2d::RefPtr<q2d::MenuItemSprite> dimmer =
        helper->nodeButtonS(assets::kDimmer, vs.height, vs.width * 0.5f, vs.height * 0.5f,
                            [this](q2d::MenuItem* sender) { touchStopper(sender); });

    q2d::RefPtr<q2d::Sprite> title = q2d::Sprite::create(assets::kPausedTitle);
    title->setPosition(designPoint(512, 600));
    title->setScale(designScale() * 1);
    addChild(title, 2);

    q2d::RefPtr<q2d::MenuItemSprite> resume = helper->nodeButtonS(
        assets::kResumeButton, designScale() * 1, vs.width * 0.25f, vs.height * 300 / 768,
        [this](q2d::MenuItem* sender) { resumeBtnPressed(sender); });

    q2d::RefPtr<q2d::MenuItemSprite> home = helper->nodeButtonS(
        assets::kHomeButton, designScale() * 1, vs.width * 0.25f * 3, vs.height * 300 / 768,
        [this](q2d::MenuItem* sender) { homeBtnPressed(sender); });

    q2d::RefPtr<q2d::Menu> menu = q2d::Menu::createWithItems({dimmer, resume, home});
    menu->setContentSize(vs);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

void PausePopover::touchStopper(q2d::MenuItem* /*sender*/) {}

void PausePopover::resumeBtnPressed(q2d::MenuItem* /*sender*/) {
    q2d::Director& director = q2d::Director::getInstance();
    director.resume();
    // The emptied layer stays under the gameplay; it draws nothing and takes no touch. The menu
    // whose callback this is keeps itself alive until its touch handling has returned.
    removeAllChildren(true);
    director.purgeCachedData();
}

void PausePopover::homeBtnPressed(q2d::MenuItem* /*sender*/) {
    q2d::Director& director = q2d::Director::getInstance();
    // Resume first, or the fade itself would stand still.
    director.resume();
    director.pushScene(q2d::TransitionFade::create(kHomeFadeSeconds, screens::mainMenu()));
}
