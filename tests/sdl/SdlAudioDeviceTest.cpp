// Sound through SDL_mixer on SDL's dummy audio driver (which plays in real time without a
// sound card): music replaces music, loop flags hold, effects overlap, volumes map onto the
// mixer's scale, files decode once, and a missing device or file is quiet after one line.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/base/Log.h"
#include "tests/sdl/SdlTestSupport.h"

namespace q2d {
namespace {

using namespace std::chrono_literals;

// Waits (up to a generous bound) for a condition that real-time playback will bring about.
template <class Pred>
bool eventually(Pred pred, std::chrono::milliseconds limit = 3000ms) {
    // A steady clock measures the limit, so a change of the system's wall time can neither cut the
    // wait short nor stretch it.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (pred())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    // One last look after the deadline: a condition that came true during the final 10 ms sleep
    // still counts.
    return pred();
}

// Every test gets a device of its own, opened on a fresh SDL, plus two tones in a temporary
// folder. The device reads those files by path, so the folder is declared first and is therefore
// destroyed last.
class SdlAudioDeviceTest : public ::testing::Test {
  protected:
    sdltest::TempFolder dir;
    std::string shortTone, longTone;
    std::unique_ptr<SdlAudioDevice> audio;

    void SetUp() override {
        // Only SDL's event part is started here; the sound side is left to open(). A failure ends
        // SetUp before the device exists, which TearDown allows for, since resetting an empty
        // unique_ptr does nothing.
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // The 50 ms tone ends well inside the 3 second bound of eventually(). The 5 second one is
        // meant to outlast a whole test, so checks that something is still playing do not hang on
        // timing.
        shortTone = dir.write("short.wav", sdltest::wavTone(0.05));
        longTone = dir.write("long.wav", sdltest::wavTone(5.0));
        audio = std::make_unique<SdlAudioDevice>();
        LogCapture quiet;
        if (!audio->open())
            FAIL() << "SDL's dummy audio driver did not open";
    }
    void TearDown() override {
        // The device goes before SDL_Quit, so that it can close its sound while SDL is still
        // running.
        audio.reset();
        SDL_Quit();
    }
};

TEST_F(SdlAudioDeviceTest, MusicWithoutLoopPlaysOnceAndLoopingMusicGoesOn) {
    audio->playMusic(shortTone, false);
    EXPECT_TRUE(audio->isMusicPlaying());
    // Polls rather than sleeping a fixed time: the test goes on as soon as the track ends and
    // fails only after 3 seconds.
    EXPECT_TRUE(eventually([&] { return !audio->isMusicPlaying(); }))
        << "a 50 ms track never ended";

    // If the loop flag were ignored, this track would be over after about 50 ms, long before the
    // check that follows the 300 ms sleep.
    audio->playMusic(shortTone, true);
    std::this_thread::sleep_for(300ms);  // six times the track's length
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(SdlAudioDeviceTest, NewTrackReplacesTheOldAndPurgeKeepsOnlyThePlayingOne) {
    const std::string other = dir.write("other.wav", sdltest::wavTone(5.0));
    audio->playMusic(longTone, true);
    audio->playMusic(other, true);
    EXPECT_TRUE(audio->isMusicPlaying());
    // Replacing a track stops it but keeps its decoded form, so both stay cached until purge() is
    // called.
    EXPECT_EQ(audio->cachedMusicCount(), 2u);
    audio->purge();
    EXPECT_EQ(audio->cachedMusicCount(), 1u);
    EXPECT_TRUE(audio->isMusicPlaying());  // the kept one is the one still playing
    audio->playMusic(other, true);         // decoded already: nothing new is cached
    EXPECT_EQ(audio->cachedMusicCount(), 1u);
    // With no track playing, purge() has nothing to spare and the count falls from 1 to 0.
    audio->stopMusic();
    audio->purge();
    EXPECT_EQ(audio->cachedMusicCount(), 0u);
}

TEST_F(SdlAudioDeviceTest, EffectsOverlapAndStopOneByOne) {
    const unsigned a = audio->playEffect(longTone, false, 1.0f, 0.0f, 1.0f);
    const unsigned b = audio->playEffect(longTone, false, 1.0f, 0.0f, 1.0f);
    // Handle 0 means that nothing was started, so real handles are never 0. The test stops here in
    // that case, as the checks below need two live effects.
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(audio->playingEffectCount(), 2);
    EXPECT_EQ(audio->cachedEffectCount(), 1u);  // one decode for both
    audio->stopEffect(a);
    EXPECT_FALSE(audio->isEffectPlaying(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    audio->stopEffect(a);  // stopping twice, or an unknown handle, does nothing
    audio->stopEffect(12345);
    EXPECT_TRUE(audio->isEffectPlaying(b));
}

TEST_F(SdlAudioDeviceTest, LoopingEffectOutlastsItsSoundAndOneShotEnds) {
    // Both effects come from the same 50 ms file with the same settings, so the loop flag alone
    // can make one outlast the other.
    const unsigned once = audio->playEffect(shortTone, false, 1.0f, 0.0f, 1.0f);
    const unsigned loop = audio->playEffect(shortTone, true, 1.0f, 0.0f, 1.0f);
    ASSERT_NE(once, 0u);
    ASSERT_NE(loop, 0u);
    EXPECT_TRUE(eventually([&] { return !audio->isEffectPlaying(once); }));
    EXPECT_TRUE(audio->isEffectPlaying(loop));
    audio->stopEffect(loop);
    EXPECT_FALSE(audio->isEffectPlaying(loop));
}

TEST_F(SdlAudioDeviceTest, MoreEffectsThanChannelsDropTheExtraOnesQuietly) {
    // The long tone keeps each channel busy until the loop is done, so the call after it finds
    // none free. That call must return 0 and must not cut off an effect already playing, which is
    // why the count stays at kEffectChannels.
    for (int i = 0; i < SdlAudioDevice::kEffectChannels; ++i)
        ASSERT_NE(audio->playEffect(longTone, false, 1.0f, 0.0f, 1.0f), 0u) << i;
    EXPECT_EQ(audio->playEffect(longTone, false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(audio->playingEffectCount(), SdlAudioDevice::kEffectChannels);
}

// A volume as the game gives it and the whole mixer step it must become.
struct VolumeCase {
    float volume;
    int mixer;  // on the 0..MIX_MAX_VOLUME scale
};

TEST_F(SdlAudioDeviceTest, VolumesMapOntoTheMixerScaleAndGainScalesEachEffect) {
    // The scale has 128 steps, so 0.5 gives 64. Values outside 0..1 are clamped: 2.0 ends at 128
    // and -1.0 at 0.
    const VolumeCase cases[] = {{0.0f, 0}, {0.5f, 64}, {1.0f, 128}, {2.0f, 128}, {-1.0f, 0}};
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.volume);
        audio->setMusicVolume(c.volume);
        // Passing -1 asks the mixer for its volume without changing it.
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer);
        // The getter reports the clamped volume and not the one passed in: after 2.0 it gives 128
        // / 128 = 1.0.
        EXPECT_FLOAT_EQ(audio->musicVolume(), float(c.mixer) / MIX_MAX_VOLUME);
    }
    audio->setEffectsVolume(0.5f);
    ASSERT_NE(audio->playEffect(longTone, false, 1.0f, 0.0f, 0.5f), 0u);
    // Finds the volume of the one effect this test plays, whichever channel it landed on. The -1
    // for no playing channel matches no expected volume, so an effect that ended early fails the
    // check.
    auto playingChannelVolume = [] {
        for (int ch = 0; ch < SdlAudioDevice::kEffectChannels; ++ch)
            if (Mix_Playing(ch))
                return Mix_Volume(ch, -1);
        return -1;
    };
    // 128 * 0.5 * 0.5 = 32. The gain belongs to the effect and is kept, so raising the effects
    // volume to 1.0 below gives 128 * 0.5 = 64.
    EXPECT_EQ(playingChannelVolume(), 32);  // gain 0.5 of effects volume 0.5
    audio->setEffectsVolume(1.0f);          // applies to what is playing already
    EXPECT_EQ(playingChannelVolume(), 64);
    audio->setEffectsVolume(0.0f);  // sound off: still playing, silently
    EXPECT_EQ(playingChannelVolume(), 0);
    EXPECT_EQ(audio->playingEffectCount(), 1);
}

TEST_F(SdlAudioDeviceTest, PurgeFreesEffectsThatAreNotPlaying) {
    const std::string other = dir.write("other.wav", sdltest::wavTone(5.0));
    const unsigned playing = audio->playEffect(longTone, false, 1.0f, 0.0f, 1.0f);
    const unsigned stopped = audio->playEffect(other, false, 1.0f, 0.0f, 1.0f);
    // Stopping an effect leaves its decoded sound in the cache, hence the count of 2 on the next
    // line.
    audio->stopEffect(stopped);
    EXPECT_EQ(audio->cachedEffectCount(), 2u);
    // The sound still in use has to survive: the mixer plays straight from the decoded chunk, so
    // freeing it would end the effect checked below.
    audio->purge();
    EXPECT_EQ(audio->cachedEffectCount(), 1u);
    EXPECT_TRUE(audio->isEffectPlaying(playing));
}

TEST_F(SdlAudioDeviceTest, BadSoundFilesAreReportedOnceAndPlayNothing) {
    // Two ways to fail: this file exists but holds nothing that decodes, while the next path has
    // no file at all.
    const std::string garbage = dir.write("noise.MP3", std::string(1000, 'x'));
    const std::string missing = dir.path("absent.MP3");
    LogCapture log;
    // Nine calls fail on two paths, yet only two lines may be logged. The missing file is asked
    // for both as effect and as music, so one report has to cover both uses.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio->playEffect(garbage, false, 1.0f, 0.0f, 1.0f), 0u);
        EXPECT_EQ(audio->playEffect(missing, false, 1.0f, 0.0f, 1.0f), 0u);
        audio->playMusic(missing, false);
    }
    EXPECT_FALSE(audio->isMusicPlaying());
    ASSERT_EQ(log.lines().size(), 2u);  // one per file
    EXPECT_TRUE(log.contains("noise.MP3"));
    EXPECT_TRUE(log.contains("absent.MP3"));
}

TEST_F(SdlAudioDeviceTest, Mp3DecodesAsEffectAndPlaysAsMusic) {
    if (!audio->canDecodeMp3())
        GTEST_SKIP() << "this SDL_mixer was built without an MP3 decoder";
    // Two seconds of silent frames, written in the game's own upper-case spelling.
    const std::string mp3 = dir.write("Tone.MP3", sdltest::silentMp3(77));
    // Loaded through the mixer directly, because the test needs the chunk's byte length.
    // Mix_LoadWAV converts to the format of the opened device, so the length is in output bytes
    // and not in MP3 bytes.
    Mix_Chunk* decoded = Mix_LoadWAV(mp3.c_str());
    ASSERT_NE(decoded, nullptr) << Mix_GetError();
    // About two seconds of output samples (the mixer's format decides the bytes per second).
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The call returns 0 when no device is open; the rate and channels would then stay 0 and the
    // division below would be by zero.
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    // Bytes divided by bytes per second. With 16-bit stereo at 44100 Hz that is 44100 * 2 * 2 =
    // 176400 bytes for each second.
    const double seconds =
        double(decoded->alen) / (rate * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    // 77 frames of 1152 samples are 88704 samples, or about 2.01 seconds at 44100 Hz. The
    // tolerance leaves room for what decoding and resampling add or drop at the ends.
    EXPECT_NEAR(seconds, 77 * 1152 / 44100.0, 0.1);
    Mix_FreeChunk(decoded);

    EXPECT_NE(audio->playEffect(mp3, false, 1.0f, 0.0f, 1.0f), 0u);
    audio->playMusic(mp3, false);
    EXPECT_TRUE(audio->isMusicPlaying());
}

#ifdef QUILLORY_TEST_ASSETS
// The generated game sounds are real MP3 that this mixer decodes, as long as their purpose.
TEST_F(SdlAudioDeviceTest, GameSoundsDecodeAtTheirLengths) {
    if (!audio->canDecodeMp3())
        GTEST_SKIP() << "this SDL_mixer was built without an MP3 decoder";
    // The bounds are loose on purpose: music must run for 45 to 90 seconds, and clicks and hints
    // must be audible but no longer than a second.
    const struct {
        const char* file;
        double minSeconds, maxSeconds;
    } sounds[] = {
        {"Sounds/MainScreen.mp3", 45, 90},    {"Sounds/GamePlay.mp3", 45, 90},
        {"Sounds/ClickSound.MP3", 0.05, 1.0}, {"Sounds/HintsAvailable.MP3", 0.1, 1.0},
        {"Sounds/HintClicked.MP3", 0.1, 1.0}, {"Sounds/ObjClicked.MP3", 0.1, 1.0},
    };
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The output format belongs to the open device and not to a file, so one query serves every
    // sound in the loop.
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    for (const auto& s : sounds) {
        std::string path = QUILLORY_TEST_ASSETS;
        path.append("/").append(s.file);
        Mix_Chunk* decoded = Mix_LoadWAV(path.c_str());
        ASSERT_NE(decoded, nullptr) << s.file << ": " << Mix_GetError();
        const double seconds =
            double(decoded->alen) / (rate * channels * (SDL_AUDIO_BITSIZE(format) / 8));
        EXPECT_GE(seconds, s.minSeconds) << s.file;
        EXPECT_LE(seconds, s.maxSeconds) << s.file;
        Mix_FreeChunk(decoded);
    }
}
#endif

// A plain TEST without the fixture, whose SetUp would already have opened a working device.
TEST(SdlAudioSilentTest, WithoutADeviceEveryCallIsANoOpAfterOneLine) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    sdltest::TempFolder dir;
    const std::string tone = dir.write("tone.wav", sdltest::wavTone(1.0));
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string at once, because the setenv below may invalidate the pointer getenv
    // returned.
    const std::string previous = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "q2d-no-such-driver", 1);
    LogCapture log;
    {
        // The inner block destroys the device before the log is counted, so the single line also
        // covers its destructor.
        SdlAudioDevice audio;
        EXPECT_FALSE(audio.open());
        EXPECT_FALSE(audio.isOpen());
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(audio.playEffect(tone, false, 1.0f, 0.0f, 1.0f), 0u);
            audio.playMusic(tone, true);
            audio.stopEffect(1);
            audio.purge();
        }
        EXPECT_FALSE(audio.isMusicPlaying());
        audio.setMusicVolume(0.25f);  // remembered all the same
        // 0.25 is exactly step 32 of 128, so the value comes back the same whether or not it is
        // rounded to the mixer's scale.
        EXPECT_FLOAT_EQ(audio.musicVolume(), 0.25f);
    }
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("sound is off"));
    // The environment is shared by the whole process: left as it is, later tests would ask for the
    // driver that does not exist. A variable that was not set is removed again rather than set to
    // an empty text.
    if (saved)
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    SDL_Quit();
}

}  // namespace
}  // namespace q2d
