#include "overlays/PausePopover.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "shell/DesignFrame.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/ZTResourceHelper.h"
#include "shell/catalogue/AssetCatalogue.h"

namespace {
// The way home fades for one second, like every other change of screen.
constexpr double kHomeFadeSeconds = 1.0;
}  // namespace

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

    q2d::RefPtr<q2d::MenuItemSprite> dimmer =
        dimmerButton(pressHandler(this, &PausePopover::touchStopper));
    addDesignPicture(*this, assets::kPausedTitle, 512, 600, 2);
    q2d::RefPtr<q2d::MenuItemSprite> resume = helper->nodeButtonS(
        assets::kResumeButton, designScale() * 1, vs.width * 0.25f, vs.height * 300 / 768,
        pressHandler(this, &PausePopover::resumeBtnPressed));
    q2d::RefPtr<q2d::MenuItemSprite> home = helper->nodeButtonS(
        assets::kHomeButton, designScale() * 1, vs.width * 0.25f * 3, vs.height * 300 / 768,
        pressHandler(this, &PausePopover::homeBtnPressed));
    addMenu(*this, {dimmer, resume, home}, 1)->setAnchorPoint({0, 0});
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
    director.pushScene(
        q2d::TransitionFade::create(kHomeFadeSeconds, buildScreen(Screen::MainMenu)));
}
