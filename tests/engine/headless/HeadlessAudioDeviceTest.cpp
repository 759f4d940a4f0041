// The recording audio device keeps a bounded record: a game left running keeps only the latest
// calls, in order, and counts the ones it forgot.
#include "engine/backends/headless/HeadlessAudioDevice.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessAudioDeviceTest, LongRunKeepsTheLatestCallsInOrderAndCountsTheRest) {
    q2d::HeadlessAudioDevice audio;
    constexpr size_t kKept = q2d::HeadlessAudioDevice::kKeptCalls;
    const size_t total = 5 * kKept + 7;
    unsigned last = 0;
    for (size_t i = 0; i < total; ++i)
        last = audio.playEffect("/sounds/tap.mp3", false, 1.0f, 0.0f, 1.0f);
    audio.setMusicVolume(0.5f);

    const auto& calls = audio.calls();
    ASSERT_GE(calls.size(), kKept);
    ASSERT_LE(calls.size(), 2 * kKept);
    EXPECT_EQ(audio.forgottenCalls() + calls.size(), total + 1);
    // The newest call last, the effects before it in the order they were played.
    EXPECT_EQ(calls.back().kind, q2d::AudioCall::SetMusicVolume);
    const q2d::AudioCall& newestEffect = calls[calls.size() - 2];
    EXPECT_EQ(newestEffect.handle, last);
    for (size_t i = 1; i + 1 < calls.size(); ++i)
        EXPECT_EQ(calls[i].handle, calls[i - 1].handle + 1) << "at " << i;
    // The state a real device reports is not affected by what the record forgot.
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.5f);
    EXPECT_EQ(audio.playEffect("/sounds/tap.mp3", false, 1.0f, 0.0f, 1.0f), last + 1);
}

}  // namespace
