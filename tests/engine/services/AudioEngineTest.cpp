/*
 * Checks the audio engine by making calls on its shared instance and reading back what a recording
 * device received. The fixture installs a headless back end for each test, so a call runs from the
 * engine through the installed back end into the device's list of calls, where its kind, path,
 * numbers and handle can be compared. The tests cover the cleaning of bad numbers, the single
 * music channel, effect handles, refused empty paths and an engine left with no device behind it.
 * The engine is reached through one instance, while the device belongs to the fixture.
 */
#include "engine/services/AudioEngine.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/base/FileSystem.h"
#include "engine/base/Log.h"

using q2d::AudioCall;
using q2d::AudioEngine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class AudioEngineTest : public ::testing::Test {
  protected:
    // The fixed root makes full paths predictable: "Sounds/MainMenu.mp3" must reach the device as
    // "/res/Sounds/MainMenu.mp3". The old root is kept because it is global and other tests in the
    // same process use it.
    void SetUp() override {
        oldRoot_ = q2d::FileSystem::resourceRoot();
        q2d::FileSystem::setResourceRoot("/res");
        headless_ = std::make_unique<q2d::HeadlessBackend>();
        headless_->install();
    }
    void TearDown() override {
        headless_.reset();
        q2d::FileSystem::setResourceRoot(oldRoot_);
    }
    static AudioEngine& audio() { return AudioEngine::getInstance(); }
    // Dereferences headless_, so neither this nor calls() may be used once a test has reset it.
    q2d::HeadlessAudioDevice& device() { return headless_->audio(); }
    const std::vector<AudioCall>& calls() { return device().calls(); }

    std::unique_ptr<q2d::HeadlessBackend> headless_;
    std::string oldRoot_;
};

TEST_F(AudioEngineTest, VolumesAreClampedBeforeReachingTheDevice) {
    struct Case {
        float given;
        float expected;
    };
    // Finite values are clamped to 0..1 and the infinities go to the nearer end, but NaN has no
    // nearer end and must become 0, which is silence.
    const std::vector<Case> cases = {
        {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {-0.5f, 0.0f},
        {1.5f, 1.0f}, {kNaN, 0.0f},   {kInf, 1.0f}, {-kInf, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // Each case starts with an empty list, so index 0 is its music call and index 1 its
        // effects call.
        device().clearCalls();
        audio().setBackgroundMusicVolume(c.given);
        audio().setEffectsVolume(c.given);
        ASSERT_EQ(calls().size(), 2u);
        EXPECT_EQ(calls()[0].kind, AudioCall::SetMusicVolume);
        EXPECT_EQ(calls()[0].volume, c.expected);
        EXPECT_EQ(calls()[1].kind, AudioCall::SetEffectsVolume);
        EXPECT_EQ(calls()[1].volume, c.expected);
        // The getters must report the clamped value, not the one given: after 1.5 they return 1.
        EXPECT_EQ(audio().getBackgroundMusicVolume(), c.expected);
        EXPECT_EQ(audio().getEffectsVolume(), c.expected);
    }
}

TEST_F(AudioEngineTest, VolumesStartAtFull) {
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio().getEffectsVolume(), 1.0f);
}

TEST_F(AudioEngineTest, EffectParametersArePassedOn) {
    const unsigned first = audio().playEffect("Sounds/ObjClicked.MP3");
    const unsigned second = audio().playEffect("Sounds/HintClicked.MP3", true, 1.5f, -0.5f, 0.25f);
    ASSERT_EQ(calls().size(), 2u);

    const AudioCall& a = calls()[0];
    EXPECT_EQ(a.kind, AudioCall::PlayEffect);
    EXPECT_EQ(a.path, "/res/Sounds/ObjClicked.MP3");
    EXPECT_FALSE(a.loop);
    EXPECT_EQ(a.pitch, 1.0f);
    EXPECT_EQ(a.pan, 0.0f);
    EXPECT_EQ(a.gain, 1.0f);
    EXPECT_EQ(a.handle, first);

    const AudioCall& b = calls()[1];
    EXPECT_EQ(b.path, "/res/Sounds/HintClicked.MP3");
    EXPECT_TRUE(b.loop);
    EXPECT_EQ(b.pitch, 1.5f);
    EXPECT_EQ(b.pan, -0.5f);
    EXPECT_EQ(b.gain, 0.25f);
    EXPECT_EQ(b.handle, second);

    // 0 is what playEffect returns when nothing was played, so a real handle must differ from it.
    EXPECT_NE(first, 0u);
    EXPECT_GT(second, first);

    audio().stopEffect(second);
    ASSERT_EQ(calls().size(), 3u);
    EXPECT_EQ(calls()[2].kind, AudioCall::StopEffect);
    EXPECT_EQ(calls()[2].handle, second);
}

// Unlike a volume, an infinite pan is not clamped to an end but centred at 0. A NaN pitch becomes
// the normal 1, and a NaN gain becomes 0, so the effect is still sent but silent.
TEST_F(AudioEngineTest, NonFiniteEffectParametersFallBackToHarmlessValues) {
    audio().playEffect("Sounds/ClickSound.MP3", false, kNaN, kInf, kNaN);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].pitch, 1.0f);
    EXPECT_EQ(calls()[0].pan, 0.0f);
    EXPECT_EQ(calls()[0].gain, 0.0f);
}

TEST_F(AudioEngineTest, OneMusicChannelANewTrackReplacesTheOld) {
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("Sounds/MainMenu.mp3", false);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("Sounds/GamePlay.mp3", true);
    EXPECT_EQ(device().musicPath(), "/res/Sounds/GamePlay.mp3");
    EXPECT_TRUE(device().musicLoops());
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    // Three calls in all: the second track replaces the first without a StopMusic between them,
    // and asking whether music plays records nothing.
    ASSERT_EQ(calls().size(), 3u);
    EXPECT_EQ(calls()[0].kind, AudioCall::PlayMusic);
    EXPECT_EQ(calls()[0].path, "/res/Sounds/MainMenu.mp3");
    EXPECT_FALSE(calls()[0].loop);
    EXPECT_EQ(calls()[1].kind, AudioCall::PlayMusic);
    EXPECT_EQ(calls()[2].kind, AudioCall::StopMusic);
}

TEST_F(AudioEngineTest, TrackThatEndsByItselfStopsPlaying) {
    audio().playBackgroundMusic("Sounds/MainMenu.mp3", false);
    // The track ends on the device's side, with no stop call made through the engine, so the
    // engine's answer has to follow the device.
    device().finishMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, EmptyPathsPlayNothingAndSaySo) {
    q2d::LogCapture log;
    audio().playBackgroundMusic("", false);
    EXPECT_EQ(audio().playEffect(""), 0u);
    EXPECT_TRUE(calls().empty());
    // One line for the refused music and one for the refused effect.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AudioEngineTest, PurgeIsForwarded) {
    audio().purge();
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].kind, AudioCall::Purge);
}

TEST_F(AudioEngineTest, WithoutABackendNothingHappens) {
    // From here on only the engine's own answers can be checked. TearDown resets the pointer
    // again, which does nothing on an empty one.
    headless_.reset();  // leaves an empty back end installed
    audio().setBackgroundMusicVolume(0.5f);
    audio().setEffectsVolume(2.0f);
    audio().playBackgroundMusic("Sounds/MainMenu.mp3", true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().playEffect("Sounds/ClickSound.MP3"), 0u);
    audio().stopEffect(1);
    audio().purge();
    // Volumes are still clamped and remembered with no device to receive them: 0.5 is kept and 2.0
    // becomes 1.
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(audio().getEffectsVolume(), 1.0f);
    // The fixture does not restore volumes, so the music volume is put back to full here; the
    // effects volume is already 1.
    audio().setBackgroundMusicVolume(1.0f);
}

}  // namespace
