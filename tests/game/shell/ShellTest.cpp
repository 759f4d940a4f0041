// The design frame, the widget factory and the sound service.
#include <gtest/gtest.h>

#include "audio/ZTAudioManager.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "shell/DesignFrame.h"
#include "shell/ScreenParts.h"
#include "shell/ZTResourceHelper.h"
#include "tests/engine/support/PictureFolder.h"
#include "tests/game/support/GameHarness.h"

namespace {

using game_test::GameHarness;

TEST(DesignFrame, StretchesWithTheVisibleSize) {
    // One row per screen size, with what the 1024 x 768 design frame must become on it: where its
    // centre lands, the uniform scale, and the stretch of a background on each axis.
    struct Case {
        q2d::Size visible;
        q2d::Vec2 point;  // designPoint(512, 384)
        float scale;
        float bgX, bgY;
    };
    // The last row is the one with uneven stretch: 1280 / 1024 = 1.25 across and 768 / 768 = 1
    // down, so the centre goes to (512 * 1.25, 384) = (640, 384), while the uniform scale lies
    // midway, (1.25 + 1) / 2 = 1.125. In the first two rows both axes agree, so they could not
    // tell a mean from either axis alone.
    const Case cases[] = {
        {{1024, 768}, {512, 384}, 1.0f, 1.0f, 1.0f},
        {{2048, 1536}, {1024, 768}, 2.0f, 2.0f, 2.0f},
        {{1280, 768}, {640, 384}, 1.125f, 1.25f, 1.0f},
    };
    for (const Case& c : cases) {
        // A new harness for each row, since the visible size is given when it is built; the free
        // functions below take no size and answer for the harness now alive.
        GameHarness game(c.visible);
        SCOPED_TRACE(std::to_string(c.visible.width) + "x" + std::to_string(c.visible.height));
        EXPECT_EQ(designPoint(512, 384), c.point);
        EXPECT_FLOAT_EQ(designScale(), c.scale);
        EXPECT_FLOAT_EQ(backgroundScaleX(), c.bgX);
        EXPECT_FLOAT_EQ(backgroundScaleY(), c.bgY);
    }
}

// A full-screen picture covers the visible area exactly whatever its pixels: one painted at
// twice the density is drawn as 1024 x 768 points too, with all of its pixels.
TEST(DesignFrame, FullScreenPicturesOfAnyDensityCoverTheVisibleArea) {
    q2d::test::PictureFolder pics;
    struct Picture {
        const char* file;
        int w, h;
    };
    // The sizes cover the design size, twice its density, and 1500 x 1000, whose 3:2 shape differs
    // from 4:3 and so needs a different scale on each axis. At 2400 x 1080 that picture is
    // stretched by 1.6 across and 1.08 down.
    const Picture pictures[] = {
        {"bg.png", 1024, 768}, {"bg2x.png", 2048, 1536}, {"bg-odd.png", 1500, 1000}};
    for (const Picture& p : pictures) {
        pics.add(p.file, p.w, p.h);
    }
    const q2d::Size sizes[] = {{1024, 768}, {1280, 720}, {2400, 1080}};
    for (const q2d::Size visible : sizes) {
        q2d::Harness::Options o;
        o.visibleSize = visible;
        // Pictures are looked up in the temporary folder, which is declared outside the loop so
        // that it outlives each harness reading from it.
        o.resourceRoot = pics.root();
        q2d::Harness h(o);
        auto scene = q2d::Scene::create();
        auto layer = q2d::Layer::create();
        for (const Picture& p : pictures) {
            // All three lie on one layer, one over another; each is still drawn, so a single frame
            // is enough to check them by name.
            addFullScreenPicture(*layer, p.file);
        }
        scene->addChild(layer);
        h.runScene(scene);
        for (const Picture& p : pictures) {
            SCOPED_TRACE(std::string(p.file) + " at " + std::to_string(int(visible.width)) + "x" +
                         std::to_string(int(visible.height)));
            auto d = h.draw(p.file);
            ASSERT_TRUE(d.has_value());
            EXPECT_NEAR(d->worldRect.minX(), 0, 1e-3);
            EXPECT_NEAR(d->worldRect.minY(), 0, 1e-3);
            EXPECT_NEAR(d->worldRect.size.width, visible.width, 1e-2);
            EXPECT_NEAR(d->worldRect.size.height, visible.height, 1e-2);
            // The texture keeps the picture's own pixel size, which shows that the fit comes from
            // scaling the sprite and not from shrinking the image.
            EXPECT_EQ(d->textureSize, q2d::Size(float(p.w), float(p.h)));
        }
    }
}

// Gives each test an empty layer in a scene of its own, and a callback that records presses. Touch
// positions and widget positions are in the same coordinates, so a button placed at (300, 300) is
// pressed by touching (300, 300).
class WidgetFactory : public ::testing::Test {
  protected:
    GameHarness game;
    q2d::Layer* layer = nullptr;
    int presses = 0;
    q2d::MenuItem* pressedWith = nullptr;
    static constexpr const char* kPicture = "Final_Images/Mainscreen/playbtn.png";
    static constexpr const char* kOther = "Final_Images/Mainscreen/morebtn.png";

    void SetUp() override {
        q2d::RefPtr<q2d::Scene> scene = q2d::Scene::create();
        q2d::RefPtr<q2d::Layer> l = q2d::Layer::create();
        // A bare pointer is enough here: the scene holds the layer as its child, and the director
        // holds the scene once it is pushed.
        layer = l.get();
        scene->addChild(l);
        q2d::Director::getInstance().pushScene(scene);
        game.step();
    }
    // Buttons sharing this callback add to the same count, and only the last one pressed is
    // remembered. The lambda keeps a bare pointer to the fixture, so it must not be called after
    // the test ends.
    ZTResourceHelper::Callback counting() {
        return [this](q2d::MenuItem* item) {
            ++presses;
            pressedWith = item;
        };
    }
    // Leaves the finger down and runs a frame, because draw records describe the last frame and
    // would otherwise still show the button at rest. The caller has to lift the finger itself.
    void hold(q2d::Vec2 p) {
        game.touchDown(p);
        game.step();
    }
};

TEST_F(WidgetFactory, ButtonDarkensWhilePressedAndCallsOnceWithItself) {
    auto item =
        ZTResourceHelper::getSharedInstance()->nodeButtonS(kPicture, 1.0f, 300, 300, counting());
    q2d::MenuItem* raw = item.get();
    layer->addChild(q2d::Menu::createWithItems({item}));
    hold({300, 300});
    ASSERT_TRUE(game.draw(kPicture));
    // Half of full brightness, 255 / 2 rounded up, on the same picture: this button was given no
    // separate one for the pressed state.
    EXPECT_EQ(game.draw(kPicture)->tint, q2d::Color3B(128, 128, 128));
    game.touchUp({300, 300});
    game.step();
    EXPECT_EQ(game.draw(kPicture)->tint, q2d::Color3B(255, 255, 255));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(pressedWith, raw);

    // A finger that slides off before it lifts presses nothing.
    hold({300, 300});
    game.touchMove({600, 600});
    game.touchUp({600, 600});
    game.step();
    // Sliding off must also undo the darkening, not just withhold the press.
    EXPECT_EQ(game.draw(kPicture)->tint, q2d::Color3B(255, 255, 255));
    EXPECT_EQ(presses, 1);
}

TEST_F(WidgetFactory, DistinctPressedPictureShowsUntinted) {
    auto* helper = ZTResourceHelper::getSharedInstance();
    layer->addChild(q2d::Menu::createWithItems(
        {helper->nodeButtonMS(kPicture, kOther, nullptr, 1.0f, 300, 300, counting()),
         helper->nodeButtonMS(kPicture, kPicture, kPicture, 1.0f, 700, 300, counting())}));
    hold({300, 300});
    ASSERT_TRUE(game.draw(kOther));
    EXPECT_EQ(game.draw(kOther)->tint, q2d::Color3B(255, 255, 255));
    game.touchUp({300, 300});
    // No frame is run after the first button is released; the one inside this hold shows both
    // changes, so the draws below include the first button back on its normal picture.
    hold({700, 300});  // the same picture in all three places: no change while pressed
    for (const auto& d : game.draws(kPicture))
        EXPECT_EQ(d.tint, q2d::Color3B(255, 255, 255));
    game.touchUp({700, 300});
    EXPECT_EQ(presses, 2);
}

TEST_F(WidgetFactory, SpriteAndButtonOfTheSameScaleAndPlaceCoverTheSameArea) {
    auto* helper = ZTResourceHelper::getSharedInstance();
    layer->addChild(helper->spriteNode(kPicture, 0.75f, 400, 500));
    layer->addChild(
        q2d::Menu::createWithItems({helper->nodeButtonS(kPicture, 0.75f, 400, 500, nullptr)}));
    game.step();
    const auto draws = game.draws(kPicture);
    ASSERT_EQ(draws.size(), 2u);
    // Compared exactly, not within a tolerance: both widgets must arrive at the same rectangle
    // from the same scale and position. The midpoint check then shows that the position given is
    // the centre, not a corner.
    EXPECT_EQ(draws[0].worldRect, draws[1].worldRect);
    EXPECT_FLOAT_EQ(draws[0].worldRect.midX(), 400);
}

TEST_F(WidgetFactory, ChangeSceneToFadesForOneSecondAndOpenAppAsksThePlatform) {
    q2d::RefPtr<q2d::Scene> next = q2d::Scene::create();
    q2d::Scene* raw = next.get();
    ZTResourceHelper::getSharedInstance()->ChangeSceneTo(next);
    game.step();
    EXPECT_TRUE(q2d::Director::getInstance().isInTransition());
    // One frame of the fade has already run in the step above, so this brings the total to exactly
    // one second. A fade even a frame longer would still have the transition running here.
    game.advance(1.0 - q2d::Harness::kFrame);
    EXPECT_EQ(game.runningScene(), raw);

    ZTResourceHelper::getSharedInstance()->openApp("https://example.org/game");
    ZTResourceHelper::getSharedInstance()->openApp("javascript:alert(1)");
    int opened = 0;
    // Other kinds of platform call are skipped, so only attempts to open an address count.
    for (const auto& c : game.platformCalls()) {
        if (c.kind == q2d::PlatformCall::OpenURL) {
            ++opened;
            EXPECT_EQ(c.url, "https://example.org/game");
        }
    }
    EXPECT_EQ(opened, 1);  // anything but a web link never reaches the platform
}

TEST(AudioManager, EachRequestPlaysItsFileAndMutingSetsBothVolumes) {
    GameHarness game;
    ZTAudioManager* audio = ZTAudioManager::getSharedInstance();
    // The member pointer lets one loop make every request and check it the same way.
    struct Case {
        void (ZTAudioManager::*request)();
        q2d::AudioCall::Kind kind;
        const char* file;
    };
    // A wrong object and a button tap share one sound file. Paths are compared exactly, so the
    // case of each extension counts.
    const Case cases[] = {
        {&ZTAudioManager::playBG, q2d::AudioCall::PlayMusic, "Sounds/MainScreen.mp3"},
        {&ZTAudioManager::playGamePlaySound, q2d::AudioCall::PlayMusic, "Sounds/GamePlay.mp3"},
        {&ZTAudioManager::buttonTapSound, q2d::AudioCall::PlayEffect, "Sounds/ClickSound.MP3"},
        {&ZTAudioManager::hintAvailable, q2d::AudioCall::PlayEffect, "Sounds/HintsAvailable.MP3"},
        {&ZTAudioManager::hintUsed, q2d::AudioCall::PlayEffect, "Sounds/HintClicked.MP3"},
        {&ZTAudioManager::correctObjectSound, q2d::AudioCall::PlayEffect, "Sounds/ObjClicked.MP3"},
        {&ZTAudioManager::wrongObjectSound, q2d::AudioCall::PlayEffect, "Sounds/ClickSound.MP3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Counting from here leaves out whatever was played earlier, and the check after the
        // request fails if it makes no call or more than one.
        const size_t before = game.audioCalls().size();
        (audio->*c.request)();
        ASSERT_EQ(game.audioCalls().size(), before + 1);
        const q2d::AudioCall& call = game.audioCalls().back();
        EXPECT_EQ(call.kind, c.kind);
        std::string expected = QUILLORY_TEST_ASSETS;
        expected.append("/").append(c.file);
        EXPECT_EQ(call.path, expected);
        // Holds for the music tracks as well as the effects.
        EXPECT_FALSE(call.loop);
        if (c.kind == q2d::AudioCall::PlayEffect) {
            EXPECT_FLOAT_EQ(call.pitch, 1.0f);
            EXPECT_FLOAT_EQ(call.pan, 0.0f);
            EXPECT_FLOAT_EQ(call.gain, 1.0f);
        }
    }
    // The value both picks the request and is the volume expected from it: 0 for muting, 1 for
    // unmuting. Muting comes first, so the second round starts from silence.
    for (float v : {0.0f, 1.0f}) {
        const size_t before = game.audioCalls().size();
        if (v == 0.0f) {
            audio->muteAudio();
        } else {
            audio->unMuteAudio();
        }
        // Each request makes two calls in a fixed order, music volume and then effects volume,
        // which the indexes below rely on.
        ASSERT_EQ(game.audioCalls().size(), before + 2);
        EXPECT_EQ(game.audioCalls()[before].kind, q2d::AudioCall::SetMusicVolume);
        EXPECT_EQ(game.audioCalls()[before + 1].kind, q2d::AudioCall::SetEffectsVolume);
        EXPECT_FLOAT_EQ(game.audioCalls()[before].volume, v);
        EXPECT_FLOAT_EQ(game.audioCalls()[before + 1].volume, v);
    }
}

}  // namespace
