// The main menu as a player meets it: what it shows, how the sound switch behaves, where its
// buttons lead, and what the keys do.

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "menus/LevelScene.h"
#include "menus/MainScene.h"
#include "menus/MoreGamesScene.h"
#include "shell/DesignFrame.h"
#include "shell/GameState.h"
#include "tests/game/menus/MenuTestSupport.h"

using game_test::GameHarness;
using namespace menus_test;

namespace {

// Starts the game at its main menu and checks it through GameHarness: the drawn pictures, the
// recorded audio and platform calls, and the scene that runs after a tap or key. The sound switch
// is followed through the global isMute, the toggle's index and the device volumes, which have to
// agree, also in a menu built anew after a visit elsewhere. Tests that count sounds take a mark in
// the list of audio calls first and look only at what comes after it, because the menu starts its
// track as soon as it opens.
constexpr const char* kSoundOnPicture = "Final_Images/Mainscreen/SoundBtnOff.png";
// The file names run opposite to the constants: SoundBtnOff.png is what shows while the sound is
// on (index 0, isMute false), and SoundBtnOn.png while it is off. Swapping them to match their
// names would break the checks.
constexpr const char* kSoundOffPicture = "Final_Images/Mainscreen/SoundBtnOn.png";

// A function and not a constant, because designPoint converts for the current screen; call it only
// once a GameHarness exists.
q2d::Vec2 soundSwitch() {
    return designPoint(60, 715);
}
q2d::Vec2 playButton() {
    return designPoint(755, 302);
}
q2d::Vec2 moreButton() {
    return designPoint(755, 210);
}

// The fade of a change of screen in progress, if any.
const q2d::TransitionScene* runningFade(const GameHarness& game) {
    // The cast gives null when an ordinary scene is running, so a null result means that no change
    // of screen is under way.
    return dynamic_cast<const q2d::TransitionScene*>(game.runningScene());
}

}  // namespace

TEST(MainMenu, FreshStartShowsTheSwitchAtSoundOnAndIsAudible) {
    GameHarness game;
    ASSERT_TRUE(game.launched);
    MainScene* menu = game.runningLayer<MainScene>();
    ASSERT_NE(menu, nullptr);

    EXPECT_TRUE(seenAt(game, kSoundOnPicture));
    EXPECT_FALSE(seenAt(game, kSoundOffPicture));
    // Index 0 is the sound-on state and index 1 the sound-off state.
    EXPECT_EQ(menu->soundToggle()->selectedIndex(), 0u);
    EXPECT_FALSE(isMute);

    // The volumes are full without any volume call having been made: an unmuted menu leaves the
    // device at its defaults.
    const q2d::HeadlessAudioDevice& audio = game.backend().audio();
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
    EXPECT_EQ(timesPlayed(game, 0, q2d::AudioCall::SetMusicVolume, ""), 0);
    EXPECT_EQ(timesPlayed(game, 0, q2d::AudioCall::SetEffectsVolume, ""), 0);

    // The menu track starts once, not looping.
    EXPECT_EQ(timesPlayed(game, 0, q2d::AudioCall::PlayMusic, kMenuMusic), 1);
    EXPECT_TRUE(endsWith(audio.musicPath(), kMenuMusic));
    EXPECT_FALSE(audio.musicLoops());
}

TEST(MainMenu, KeepsTheScreenAwake) {
    GameHarness game;
    const auto calls = platformCalls(game, q2d::PlatformCall::KeepScreenOn);
    // Checked before back(), which must not be called on an empty vector. Only the last call
    // matters, as it decides the state the device is left in.
    ASSERT_FALSE(calls.empty());
    EXPECT_TRUE(calls.back().flag);
    EXPECT_TRUE(game.backend().platform().keepScreenOn());
}

// Every picture of the menu at its place in the design frame, on a screen that is not
// 1024 x 768 so that a position given in raw points would show.
TEST(MainMenu, LaysItselfOutInTheDesignFrame) {
    GameHarness game({1280, 800});
    struct Case {
        const char* picture;
        q2d::Vec2 centre;
        q2d::Vec2 scale;  // horizontal, vertical
    };
    // The background is stretched to cover the screen; the rest keeps its proportions.
    const q2d::Vec2 uniform{designScale(), designScale()};
    const Case cases[] = {
        {"Final_Images/Mainscreen/MainScreenBG.png", {640, 400}, {1280.0f / 1024, 800.0f / 768}},
        {"Final_Images/Mainscreen/MainScreenTital.png", designPoint(305, 240), uniform},
        {"Final_Images/Mainscreen/playbtn.png", designPoint(755, 302), uniform},
        {"Final_Images/Mainscreen/morebtn.png", designPoint(755, 210), uniform},
        {kSoundOnPicture, designPoint(60, 715), uniform},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        std::optional<q2d::DrawRecord> d = game.draw(c.picture);
        ASSERT_TRUE(d);
        EXPECT_NEAR_POINT(centreOf(d->worldRect), c.centre, 0.01f);
        EXPECT_NEAR(d->worldRect.size.width, d->textureSize.width * c.scale.x, 0.01f);
        EXPECT_NEAR(d->worldRect.size.height, d->textureSize.height * c.scale.y, 0.01f);
    }

    // Back to front: background, title, then the menu's play, more and sound switch.
    const char* order[] = {"Final_Images/Mainscreen/MainScreenBG.png",
                           "Final_Images/Mainscreen/MainScreenTital.png",
                           "Final_Images/Mainscreen/playbtn.png",
                           "Final_Images/Mainscreen/morebtn.png", kSoundOnPicture};
    // Comparing each picture with the one before it is enough, since the order carries over along
    // the chain; the loop starts at 1 so that i - 1 is valid.
    for (size_t i = 1; i < std::size(order); ++i) {
        std::optional<q2d::DrawRecord> behind = game.draw(order[i - 1]);
        std::optional<q2d::DrawRecord> front = game.draw(order[i]);
        ASSERT_TRUE(behind && front) << order[i];
        EXPECT_LT(behind->order, front->order) << order[i - 1] << " before " << order[i];
    }
}

TEST(MainMenu, TheSwitchMutesAfterItsTapSound) {
    GameHarness game;
    const size_t mark = game.audioCalls().size();
    game.tap(soundSwitch());

    const std::vector<q2d::AudioCall> heard = audioSince(game, mark);
    // Exactly three calls, in this order. The tap sound has to come first: once the effects volume
    // is 0 it could not be heard. The size is asserted so that the indexing below stays in range.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].kind, q2d::AudioCall::PlayEffect);
    EXPECT_TRUE(endsWith(heard[0].path, kTapSound));
    EXPECT_EQ(heard[1].kind, q2d::AudioCall::SetMusicVolume);
    EXPECT_FLOAT_EQ(heard[1].volume, 0.0f);
    EXPECT_EQ(heard[2].kind, q2d::AudioCall::SetEffectsVolume);
    EXPECT_FLOAT_EQ(heard[2].volume, 0.0f);

    EXPECT_TRUE(isMute);
    EXPECT_TRUE(seenAt(game, kSoundOffPicture));
    EXPECT_FALSE(seenAt(game, kSoundOnPicture));
    // Muting only silences: the menu track is not stopped or started again.
    EXPECT_EQ(timesPlayed(game, mark, q2d::AudioCall::StopMusic, ""), 0);
    EXPECT_EQ(timesPlayed(game, mark, q2d::AudioCall::PlayMusic, ""), 0);
}

TEST(MainMenu, HoldingTheSwitchDarkensItWithoutSwitching) {
    GameHarness game;
    game.touchDown(soundSwitch());
    // A frame has to be drawn with the finger down before the draw record can show the darker
    // tint.
    game.step();
    std::optional<q2d::DrawRecord> held = game.draw(kSoundOnPicture);
    ASSERT_TRUE(held);
    // 128 out of 255 on each channel is about half brightness.
    EXPECT_EQ(held->tint, (q2d::Color3B{128, 128, 128}));
    EXPECT_FALSE(isMute);
    // Switching happens on release: isMute is still false while the switch is held and true only
    // after this.
    game.touchUp(soundSwitch());
    game.step();
    EXPECT_TRUE(isMute);
}

TEST(MainMenu, TheSwitchStateOutlivesAVisitToTheLevelSelect) {
    GameHarness game;
    game.tap(soundSwitch());
    ASSERT_TRUE(isMute);

    game.tap(playButton());
    // Lets the 1-second fade finish, so that the back tap below reaches the level select.
    game.advance(1.1);
    ASSERT_NE(game.runningLayer<LevelScene>(), nullptr);
    // Taken after the level select has opened, so the taps on the switch and on play are left out
    // of the counts.
    const size_t beforeBack = game.audioCalls().size();
    game.tap(designPoint(100, 700));  // back
    game.advance(1.1);
    MainScene* second = game.runningLayer<MainScene>();
    ASSERT_NE(second, nullptr);
    // Restoring the switch does not call its handler: the back button's tap sound is the only
    // one, and no volume is set again.
    EXPECT_EQ(timesPlayed(game, beforeBack, q2d::AudioCall::PlayEffect, kTapSound), 1);
    EXPECT_EQ(timesPlayed(game, beforeBack, q2d::AudioCall::SetMusicVolume, ""), 0);
    EXPECT_EQ(timesPlayed(game, beforeBack, q2d::AudioCall::SetEffectsVolume, ""), 0);

    // The new menu shows "sound off" without having switched anything itself.
    EXPECT_EQ(second->soundToggle()->selectedIndex(), 1u);
    EXPECT_TRUE(seenAt(game, kSoundOffPicture));
    EXPECT_TRUE(isMute);
    EXPECT_FLOAT_EQ(game.backend().audio().musicVolume(), 0.0f);

    const size_t mark = game.audioCalls().size();
    game.tap(soundSwitch());
    EXPECT_FALSE(isMute);
    EXPECT_TRUE(seenAt(game, kSoundOnPicture));
    const std::vector<q2d::AudioCall> heard = audioSince(game, mark);
    // Switching back on makes the same three calls in the same order as muting, with both volumes
    // going to 1.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_TRUE(endsWith(heard[0].path, kTapSound));
    EXPECT_EQ(heard[1].kind, q2d::AudioCall::SetMusicVolume);
    EXPECT_FLOAT_EQ(heard[1].volume, 1.0f);
    EXPECT_EQ(heard[2].kind, q2d::AudioCall::SetEffectsVolume);
    EXPECT_FLOAT_EQ(heard[2].volume, 1.0f);
}

TEST(MainMenu, PlayFadesToTheLevelSelectInOneSecondWhileTheMusicGoesOn) {
    GameHarness game;
    const size_t mark = game.audioCalls().size();
    game.tap(playButton());
    EXPECT_EQ(timesPlayed(game, mark, q2d::AudioCall::PlayEffect, kTapSound), 1);

    const q2d::TransitionScene* fade = runningFade(game);
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->duration(), 1.0);
    // The level select exists as soon as the fade starts, unlike the gameplay scene, which is
    // built only at the middle of its fade.
    EXPECT_NE(dynamic_cast<LevelScene*>(fade->inScene()->children().front().get()), nullptr);

    // 0.9 seconds is still inside the 1-second fade; the further 0.2 makes 1.1 and takes it past
    // the end.
    game.advance(0.9);
    EXPECT_EQ(game.runningLayer<LevelScene>(), nullptr) << "still fading";
    game.advance(0.2);
    EXPECT_NE(game.runningLayer<LevelScene>(), nullptr);

    // The menu track was neither replaced nor stopped.
    EXPECT_EQ(timesPlayed(game, mark, q2d::AudioCall::PlayMusic, ""), 0);
    EXPECT_EQ(timesPlayed(game, mark, q2d::AudioCall::StopMusic, ""), 0);
    EXPECT_TRUE(game.backend().audio().isMusicPlaying());
    EXPECT_TRUE(endsWith(game.backend().audio().musicPath(), kMenuMusic));
}

TEST(MainMenu, MoreFadesToTheMoreGamesPage) {
    GameHarness game;
    const size_t mark = game.audioCalls().size();
    game.tap(moreButton());
    EXPECT_EQ(timesPlayed(game, mark, q2d::AudioCall::PlayEffect, kTapSound), 1);
    // Asserted first, because the next line dereferences the result of the same call.
    ASSERT_NE(runningFade(game), nullptr);
    EXPECT_DOUBLE_EQ(runningFade(game)->duration(), 1.0);
    game.advance(1.1);
    EXPECT_NE(game.runningLayer<MoreGamesScene>(), nullptr);
    EXPECT_EQ(timesPlayed(game, mark, q2d::AudioCall::PlayMusic, ""), 0);
}

TEST(MainMenu, EachVisitAsksForTheMenuTrackAgain) {
    GameHarness game;
    game.tap(moreButton());
    game.advance(1.1);
    // Taken on the more-games page, so only the track started by the second menu is counted, not
    // the one from the launch.
    const size_t mark = game.audioCalls().size();
    game.key(q2d::KeyCode::Back);  // back to a new main menu
    game.advance(1.1);
    ASSERT_NE(game.runningLayer<MainScene>(), nullptr);
    EXPECT_EQ(timesPlayed(game, mark, q2d::AudioCall::PlayMusic, kMenuMusic), 1);
}

TEST(MainMenu, TheBackKeyEndsTheGameAtOnce) {
    GameHarness game;
    const size_t mark = game.audioCalls().size();
    game.key(q2d::KeyCode::Back);

    // Looked up straight after the key, with no time advanced: the game ends without a fade and
    // exactly once, with status 0.
    const auto ends = platformCalls(game, q2d::PlatformCall::Terminate);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].status, 0);
    EXPECT_TRUE(q2d::Director::getInstance().isEnding());
    // Nothing is played and nothing is saved on the way out.
    EXPECT_TRUE(audioSince(game, mark).empty());
}

TEST(MainMenu, OtherKeysDoNothing) {
    const q2d::KeyCode keys[] = {q2d::KeyCode::Enter, q2d::KeyCode::Space, q2d::KeyCode::Backspace,
                                 q2d::KeyCode::Menu,  q2d::KeyCode::Home,  q2d::KeyCode::A,
                                 q2d::KeyCode::F1,    q2d::KeyCode::Other};
    for (q2d::KeyCode key : keys) {
        SCOPED_TRACE(static_cast<int>(key));
        // Each key gets a game of its own, so a key that did end the game or change the screen
        // could not affect the next one.
        GameHarness game;
        MainScene* menu = game.runningLayer<MainScene>();
        const size_t mark = game.audioCalls().size();
        game.key(key);
        // Longer than the 1-second fade, so a change of screen would have been completed and
        // runningLayer would no longer return the same menu.
        game.advance(1.1);
        EXPECT_TRUE(platformCalls(game, q2d::PlatformCall::Terminate).empty());
        EXPECT_FALSE(q2d::Director::getInstance().isEnding());
        EXPECT_TRUE(audioSince(game, mark).empty());
        EXPECT_EQ(game.runningLayer<MainScene>(), menu);
    }
}
