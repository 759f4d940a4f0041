// Scenes: the first scene, fades pushed on the stack, the notice when a fade-in has finished,
// and the release of the scenes beneath once a fade is over.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "tests/engine/support/PictureFolder.h"

namespace q2d {
namespace {

int g_liveScreens = 0;

// A screen as the game builds them: a layer alone in a new scene, with one button.
class Screen : public Layer {
  public:
    static RefPtr<Scene> makeScene(const std::string& picture, std::function<void()> onPress,
                                   Screen** out = nullptr) {
        RefPtr<Scene> scene = Scene::create();
        RefPtr<Screen> layer = makeInitialised<Screen>();
        layer->picture_ = picture;
        layer->onPress_ = std::move(onPress);
        layer->build();
        if (out)
            *out = layer.get();
        scene->addChild(layer);
        return scene;
    }
    Screen() { ++g_liveScreens; }
    ~Screen() override { --g_liveScreens; }

    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        ++entered;
        enteredAt = Director::getInstance().totalTime();
    }
    int entered = 0;
    double enteredAt = -1;

  private:
    void build() {
        addChild(Sprite::create(picture_));
        auto item = MenuItemSprite::create(Sprite::create("button.png"), nullptr, nullptr,
                                           [this](MenuItem*) {
                                               if (onPress_)
                                                   onPress_();
                                           });
        item->setPosition(512, 384);
        addChild(Menu::createWithItems({item}));
    }
    std::string picture_;
    std::function<void()> onPress_;
};

class SceneTest : public ::testing::Test {
  protected:
    test::PictureFolder pics;
    std::unique_ptr<Harness> h;
    void SetUp() override {
        g_liveScreens = 0;
        pics.add("first.png", 1024, 768);
        pics.add("second.png", 1024, 768);
        pics.add("button.png", 200, 80);
        Harness::Options o;
        o.resourceRoot = pics.root();
        h = std::make_unique<Harness>(o);
    }
};

TEST_F(SceneTest, ButtonSwitchesWithAOneSecondFadeAndTheOldSceneIsReleased) {
    Screen* second = nullptr;
    auto toSecond = [&] {
        Director::getInstance().pushScene(
            TransitionFade::create(1.0, Screen::makeScene("second.png", nullptr, &second)));
    };
    Screen* first = nullptr;
    h->runScene(Screen::makeScene("first.png", toSecond, &first));
    EXPECT_EQ(first->entered, 1);  // the first scene has no fade: the notice comes at once
    EXPECT_TRUE(h->drew("first.png"));

    h->touchDown({512, 384});
    h->step();
    h->touchUp({512, 384});  // pushes the fade; it starts with the next frame
    const double start = h->time();
    ASSERT_NE(second, nullptr);
    h->step();
    EXPECT_TRUE(Director::getInstance().isInTransition());
    h->advance(0.25 - Harness::kFrame);  // first half: the old scene under a darkening cover
    EXPECT_TRUE(h->drew("first.png"));
    EXPECT_FALSE(h->drew("second.png"));
    auto cover = std::find_if(h->lastFrame().draws.begin(), h->lastFrame().draws.end(),
                              [](const DrawRecord& d) { return d.kind == DrawRecord::Fill; });
    ASSERT_NE(cover, h->lastFrame().draws.end());
    EXPECT_NEAR(cover->opacity, 128, 3);
    h->advance(0.5);  // second half: the new scene under a lightening cover
    EXPECT_TRUE(h->drew("second.png"));
    EXPECT_FALSE(h->drew("first.png"));
    EXPECT_EQ(second->entered, 0);
    EXPECT_EQ(g_liveScreens, 2);

    h->advance(0.25);
    EXPECT_FALSE(Director::getInstance().isInTransition());
    EXPECT_EQ(h->runningScene(), second->parent());
    EXPECT_EQ(second->entered, 1);
    EXPECT_NEAR(second->enteredAt - start, 1.0, 1e-6);
    EXPECT_EQ(g_liveScreens, 1);  // the first screen has been freed
    EXPECT_EQ(Director::getInstance().sceneStackSize(), 1u);
    EXPECT_TRUE(h->drew("second.png"));
}

TEST_F(SceneTest, FinishedSwitchDropsThePicturesOnlyTheOldScreenShowed) {
    TextureCache& cache = Director::getInstance().textureCache();
    pics.add("soon.png", 40, 40);
    h->runScene(Screen::makeScene("first.png", nullptr));
    cache.prefetch("soon.png");  // announced for later: kept until used
    Director::getInstance().pushScene(
        TransitionFade::create(1.0, Screen::makeScene("second.png", nullptr)));
    h->advance(0.5);
    EXPECT_TRUE(cache.contains("first.png"));  // still on screen during the fade
    h->advance(0.6);
    ASSERT_FALSE(Director::getInstance().isInTransition());
    EXPECT_FALSE(cache.contains("first.png"));
    EXPECT_TRUE(cache.contains("second.png"));
    EXPECT_TRUE(cache.contains("button.png"));  // both screens show it
    EXPECT_TRUE(cache.contains("soon.png"));
}

TEST_F(SceneTest, InputIsIgnoredDuringAFade) {
    int presses = 0;
    std::function<void()> again;
    again = [&] {
        ++presses;
        Director::getInstance().pushScene(
            TransitionFade::create(2.0, Screen::makeScene("second.png", again)));
    };
    h->runScene(Screen::makeScene("first.png", again));
    h->tap({512, 384});
    EXPECT_EQ(presses, 1);
    h->advance(1.0);
    h->tap({512, 384});
    EXPECT_EQ(presses, 1);
    h->advance(1.0);
    h->tap({512, 384});
    EXPECT_EQ(presses, 2);
}

TEST_F(SceneTest, ASecondTapInTheFrameThatAskedForAChangeIsIgnored) {
    int presses = 0;
    auto press = [&] {
        ++presses;
        Director::getInstance().pushScene(
            TransitionFade::create(1.0, Screen::makeScene("second.png", nullptr)));
    };
    h->runScene(Screen::makeScene("first.png", press));
    h->touchDown({512, 384});
    h->touchUp({512, 384});
    h->touchDown({512, 384});  // same frame: the change has not started yet
    h->touchUp({512, 384});
    h->releaseKey(KeyCode::Back);
    EXPECT_EQ(presses, 1);
    h->advance(1.0);
    EXPECT_EQ(g_liveScreens, 1);
}

TEST_F(SceneTest, MemoryStaysFlatAcrossManySwitches) {
    std::function<void()> next;
    next = [&] {
        Director::getInstance().pushScene(
            TransitionFade::create(1.0, Screen::makeScene("second.png", next)));
    };
    h->runScene(Screen::makeScene("first.png", next));
    for (int i = 0; i < 50; ++i) {
        h->tap({512, 384});
        h->advance(1.0);
        ASSERT_EQ(g_liveScreens, 1) << "after switch " << i;
        ASSERT_EQ(Director::getInstance().sceneStackSize(), 1u);
    }
    EXPECT_EQ(Director::getInstance().eventDispatcher().listenerCount(), 1u);  // one menu
}

TEST_F(SceneTest, ASceneAddedToTheRunningSceneHearsItsEntryAtOnce) {
    Screen* base = nullptr;
    h->runScene(Screen::makeScene("first.png", nullptr, &base));
    Screen* overlay = nullptr;
    RefPtr<Scene> popup = Screen::makeScene("second.png", nullptr, &overlay);
    EXPECT_EQ(overlay->entered, 0);
    base->addChild(popup);
    EXPECT_EQ(overlay->entered, 1);
    EXPECT_TRUE(overlay->isRunning());
    h->step();
    // Drawn over the screen beneath.
    const auto& draws = h->lastFrame().draws;
    auto first =
        std::find_if(draws.begin(), draws.end(), [](auto& d) { return d.name == "first.png"; });
    auto second =
        std::find_if(draws.begin(), draws.end(), [](auto& d) { return d.name == "second.png"; });
    ASSERT_NE(second, draws.end());
    EXPECT_LT(first - draws.begin(), second - draws.begin());
}

TEST_F(SceneTest, ASecondChangeAskedForInTheSameFrameWins) {
    h->runScene(Screen::makeScene("first.png", nullptr));
    Director::getInstance().pushScene(
        TransitionFade::create(1.0, Screen::makeScene("first.png", nullptr)));
    Director::getInstance().pushScene(
        TransitionFade::create(1.0, Screen::makeScene("second.png", nullptr)));
    h->advance(1.0);
    EXPECT_TRUE(h->drew("second.png"));
    EXPECT_EQ(g_liveScreens, 1);
}

TEST_F(SceneTest, PausedEngineFreezesTheFadeUntilResumed) {
    h->runScene(Screen::makeScene("first.png", nullptr));
    Director::getInstance().pushScene(
        TransitionFade::create(1.0, Screen::makeScene("second.png", nullptr)));
    h->step();
    Director::getInstance().pause();
    h->advance(3.0);
    EXPECT_TRUE(Director::getInstance().isInTransition());
    Director::getInstance().resume();
    h->advance(1.0);
    EXPECT_FALSE(Director::getInstance().isInTransition());
}

// A fade that builds the next screen at its middle: the old screen and its pictures have gone
// before the new one is built, so the two never live at once; what shows is the same fade.
TEST_F(SceneTest, AFadeBuiltAtTheMiddleReleasesTheOldScreenFirst) {
    TextureCache& cache = Director::getInstance().textureCache();
    Screen* second = nullptr;
    int builds = 0, livingAtBuild = -1;
    bool firstPictureAtBuild = true;
    h->runScene(Screen::makeScene("first.png", nullptr));
    Director::getInstance().pushScene(TransitionFade::createBuiltAtMiddle(1.0, [&] {
        ++builds;
        livingAtBuild = g_liveScreens;
        firstPictureAtBuild = cache.contains("first.png");
        return Screen::makeScene("second.png", nullptr, &second);
    }));
    const double start = h->time();
    h->advance(0.25);
    EXPECT_EQ(builds, 0);  // first half: the old screen under a darkening cover
    EXPECT_TRUE(h->drew("first.png"));
    h->advance(0.5);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(livingAtBuild, 0);
    EXPECT_FALSE(firstPictureAtBuild);
    EXPECT_TRUE(h->drew("second.png"));
    EXPECT_FALSE(h->drew("first.png"));
    EXPECT_EQ(g_liveScreens, 1);
    h->advance(0.3);
    ASSERT_FALSE(Director::getInstance().isInTransition());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(h->runningScene(), second->parent());
    EXPECT_EQ(second->entered, 1);
    // The middle was held no longer than a frame or two: nothing was left to decode.
    EXPECT_NEAR(second->enteredAt - start, 1.0, 2.5 * Harness::kFrame);
    EXPECT_EQ(Director::getInstance().sceneStackSize(), 1u);
    EXPECT_EQ(builds, 1);
}

// Under the full colour, the old screen goes in one frame and the new one is built in the next:
// no frame both frees a screen and makes one.
TEST_F(SceneTest, AFadeBuiltAtTheMiddleFreesAndBuildsInSeparateFrames) {
    int builds = 0;
    h->runScene(Screen::makeScene("first.png", nullptr));
    Director::getInstance().pushScene(TransitionFade::createBuiltAtMiddle(1.0, [&] {
        ++builds;
        return Screen::makeScene("second.png", nullptr);
    }));
    for (int frame = 0; frame < 120 && g_liveScreens > 0; ++frame)
        h->advance(Harness::kFrame);
    ASSERT_EQ(g_liveScreens, 0);
    EXPECT_EQ(builds, 0);
    h->advance(Harness::kFrame);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(g_liveScreens, 1);
}

// Cut short before its middle (another change asked for), the fade still builds its screen once
// and leaves exactly one screen alive; a builder that fails leaves an empty scene, never none.
TEST_F(SceneTest, AFadeBuiltAtTheMiddleCutShortOrFailingLeavesOneScene) {
    int builds = 0;
    h->runScene(Screen::makeScene("first.png", nullptr));
    Director::getInstance().pushScene(TransitionFade::createBuiltAtMiddle(1.0, [&] {
        ++builds;
        return Screen::makeScene("second.png", nullptr);
    }));
    h->advance(0.2);
    Director::getInstance().pushScene(
        TransitionFade::createBuiltAtMiddle(1.0, [&]() -> RefPtr<Scene> { return nullptr; }));
    h->advance(1.2);
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(Director::getInstance().isInTransition());
    ASSERT_NE(h->runningScene(), nullptr);
    EXPECT_EQ(g_liveScreens, 0);
    EXPECT_EQ(Director::getInstance().sceneStackSize(), 1u);
}

}  // namespace
}  // namespace q2d
