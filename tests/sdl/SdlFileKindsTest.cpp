// Every file the SDL back end opens (music, effects, fonts, pictures) must be a regular file: a
// FIFO in a file's place is refused at once with one log line, never waited on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/backends/sdl/SdlFontRasterizer.h"
#include "engine/base/Log.h"
#include "tests/sdl/SdlTestSupport.h"

namespace q2d {
namespace {

using namespace std::chrono_literals;

class SdlFileKindsTest : public sdltest::OffscreenTest {
  protected:
    void SetUp() override {
        sdltest::OffscreenTest::SetUp();
        LogCapture quiet;
        audio = std::make_unique<SdlAudioDevice>();
        ASSERT_TRUE(audio->open()) << "SDL's dummy audio driver did not open";
    }
    void TearDown() override {
        audio.reset();
        sdltest::OffscreenTest::TearDown();
    }

    // Runs `load` on a helper thread. If it is still waiting after two seconds, the FIFO gets
    // a writer that leaves at once, so the waiting reader sees the end and the test can fail
    // instead of hanging.
    bool returnsAtOnce(const std::string& fifo, const std::function<void()>& load) {
        std::future<void> done = std::async(std::launch::async, load);
        if (done.wait_for(2s) == std::future_status::ready)
            return true;
        while (done.wait_for(50ms) != std::future_status::ready) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        return false;
    }

    sdltest::TempFolder dir;
    std::unique_ptr<SdlAudioDevice> audio;
};

TEST_F(SdlFileKindsTest, AFifoInAFilesPlaceIsRefusedAtOnce) {
    struct Case {
        const char* what;
        // Tries the FIFO twice; returns the error given, if the reader gives one.
        std::function<std::string(const std::string& fifo)> tryTwice;
    };
    const Case cases[] = {
        {"music",
         [&](const std::string& fifo) {
             audio->playMusic(fifo, true);
             audio->playMusic(fifo, true);
             return std::string();
         }},
        {"effect",
         [&](const std::string& fifo) {
             audio->playEffect(fifo, false, 1.0f, 0.0f, 1.0f);
             audio->playEffect(fifo, false, 1.0f, 0.0f, 1.0f);
             return std::string();
         }},
        {"font",
         [&](const std::string& fifo) {
             LoadedTexture lt;
             Size points;
             std::string error;
             sdl->fonts().render(fifo, 20, "12:34", lt, points, error);
             return error;
         }},
        {"picture",
         [&](const std::string& fifo) {
             LoadedTexture lt;
             std::string error;
             sdl->textures().loadFile(fifo, lt, error);
             return error;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fifo = dir.path(std::string(c.what) + ".pipe");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        LogCapture log;
        std::string error;
        if (!returnsAtOnce(fifo, [&] { error = c.tryTwice(fifo); })) {
            ADD_FAILURE() << "waited on the FIFO";
            continue;
        }
        if (error.empty()) {
            ASSERT_EQ(log.lines().size(), 1u);
            error = log.lines().front();
        }
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    EXPECT_FALSE(audio->isMusicPlaying());
}

}  // namespace
}  // namespace q2d
