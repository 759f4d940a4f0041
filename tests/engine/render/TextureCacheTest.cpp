// Pictures decoded in the background: a screen gets its pictures' sizes at once and their
// pixels later, a picture needed early is decoded on the spot, a bad file still ends as one
// placeholder and one log line, what a decode made is only destroyed on the drawing thread, and
// prefetched pictures survive purges until they are used.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/base/FileSystem.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/TextureCache.h"

namespace q2d {
namespace {

// Where the pictures a loader made were destroyed.
struct Deaths {
    std::mutex mutex;
    std::vector<std::thread::id> threads;
};

class FakeHandle : public TextureHandle {
  public:
    explicit FakeHandle(Deaths& deaths) : deaths_(deaths) {}
    ~FakeHandle() override {
        std::lock_guard<std::mutex> lock(deaths_.mutex);
        deaths_.threads.push_back(std::this_thread::get_id());
    }
    void prepare() override { ++prepared; }
    int prepared = 0;

  private:
    Deaths& deaths_;
};

// A loader that decodes off the drawing thread. Decodes of files with "hold" in their names wait
// at a gate while it is closed; files named "broken..." fail; every "*.png" has the size 64 x 32
// in its "header".
class GatedLoader : public TextureLoader {
  public:
    bool probeFile(const std::string& path, int& w, int& h) override {
        if (path.find(".png") == std::string::npos)
            return false;
        w = 64;
        h = 32;
        return true;
    }
    bool loadsOffMainThread() const override { return true; }
    bool loadFile(const std::string& path, LoadedTexture& out, std::string& error) override {
        std::unique_lock<std::mutex> lock(mutex_);
        decodedOn_[path] = std::this_thread::get_id();
        ++started_;
        changed_.notify_all();
        if (path.find("hold") != std::string::npos)
            changed_.wait(lock, [this] { return open_; });
        if (path.find("broken") != std::string::npos) {
            error = "not a picture";
            return false;
        }
        out.handle = std::make_unique<FakeHandle>(deaths);
        out.pixelWidth = 64;
        out.pixelHeight = 32;
        ++finished_;
        return true;
    }
    bool loadMemory(std::span<const uint8_t>, LoadedTexture& out, std::string&) override {
        out.handle = std::make_unique<FakeHandle>(deaths);
        return true;
    }
    bool loadImage(const Image& image, LoadedTexture& out, std::string&) override {
        out.handle = std::make_unique<FakeHandle>(deaths);
        out.pixelWidth = image.width;
        out.pixelHeight = image.height;
        return true;
    }

    void close() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits until `n` decodes have started.
    void awaitStarted(int n) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return started_ >= n; });
    }
    int started() {
        std::lock_guard<std::mutex> lock(mutex_);
        return started_;
    }
    // Decodes that have returned a picture.
    int finished() {
        std::lock_guard<std::mutex> lock(mutex_);
        return finished_;
    }
    std::thread::id decodedOn(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return decodedOn_[path];
    }

    Deaths deaths;

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int started_ = 0;
    int finished_ = 0;
    std::map<std::string, std::thread::id> decodedOn_;
};

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless.install();
        Backend b = headless.interfaces();
        b.textures = &loader;
        installBackend(b);
    }
    void TearDown() override {
        loader.open();
        uninstallBackend();
    }
    // Hands pictures over as they arrive, for five seconds at most; returns how many are left.
    static size_t finishAllArrivals(TextureCache& cache) {
        size_t left = 1;
        for (int i = 0; i < 500 && left > 0; ++i)
            left = cache.finishArrivals(1.0, 0.01);
        return left;
    }

    HeadlessBackend headless;
    GatedLoader loader;
    const std::thread::id self = std::this_thread::get_id();
};

TEST_F(TextureCacheTest, PictureComesBackAtOnceWithItsSizeAndItsPixelsAreDecodedElsewhere) {
    TextureCache cache;
    loader.close();
    RefPtr<Texture> t = cache.load("level/hold-background.png");
    EXPECT_EQ(t->contentSize(), Size(64, 32));
    EXPECT_FALSE(t->isDecoded());
    loader.awaitStarted(1);
    EXPECT_NE(loader.decodedOn(FileSystem::fullPath("level/hold-background.png")), self);
    loader.open();
    auto* handle = dynamic_cast<FakeHandle*>(t->handle());
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(t->isDecoded());
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_EQ(handle->prepared, 1);  // handed to the renderer as it arrived
    EXPECT_EQ(cache.load("level/hold-background.png"), t);
    EXPECT_EQ(cache.decodeCount(), 1u);
}

TEST_F(TextureCacheTest, PictureNeededBeforeItsTurnIsDecodedOnTheSpot) {
    PictureDecoder decoder(1);
    loader.close();
    auto busy = decoder.submit(loader, "/hold-busy.png");  // keeps the one worker busy
    loader.awaitStarted(1);
    auto wanted = decoder.submit(loader, "/wanted.png");
    LoadedTexture out;
    std::string error;
    EXPECT_TRUE(wanted->take(out, error)) << error;
    EXPECT_NE(out.handle, nullptr);
    EXPECT_EQ(loader.decodedOn("/wanted.png"), self);
    loader.open();
    EXPECT_TRUE(busy->take(out, error));
    EXPECT_NE(loader.decodedOn("/hold-busy.png"), self);
    EXPECT_EQ(loader.started(), 2);  // the worker did not decode the taken one again
}

// While a change of screen holds for the new screen's pictures: those that have arrived are
// handed to the renderer, the others are neither decoded on the drawing thread nor waited for
// beyond the wait given, and the count left falls to none once they arrive.
TEST_F(TextureCacheTest, ArrivalsAreFinishedAndTheRestNeitherDecodedHereNorAwaited) {
    TextureCache cache;
    loader.close();
    RefPtr<Texture> ready = cache.load("level/ready.png");
    RefPtr<Texture> held = cache.load("level/hold-background.png");
    loader.awaitStarted(2);
    for (int i = 0; i < 1000 && !ready->isReady(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(ready->isReady());
    EXPECT_EQ(cache.decodesUnderWay(), 1u);
    EXPECT_EQ(cache.finishArrivals(1.0, 0.001), 1u);
    EXPECT_TRUE(ready->isDecoded());
    EXPECT_FALSE(held->isDecoded());
    // Nothing arrived: the call waits its time, then returns without the picture.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(cache.finishArrivals(1.0, 0.02), 1u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(held->isDecoded());
    loader.open();
    EXPECT_EQ(finishAllArrivals(cache), 0u);
    EXPECT_TRUE(held->isDecoded());
    EXPECT_NE(loader.decodedOn(FileSystem::fullPath("level/hold-background.png")), self);
    auto* handle = dynamic_cast<FakeHandle*>(held->handle());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->prepared, 1);
}

// The pictures waited for are those still wanted: one dropped before it was handed over is
// forgotten, and one dropped and asked for again is counted once and handed over once.
TEST_F(TextureCacheTest, ArrivalsCountEachWantedPictureOnce) {
    TextureCache cache;
    for (const char* path : {"level/hold-again.png", "level/dropped.png"}) {
        RefPtr<Texture> early = cache.load(path);
        for (int i = 0; i < 1000 && !early->isReady(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(early->isReady());
    }
    cache.purgeUnused();  // neither was handed over
    loader.close();
    RefPtr<Texture> again = cache.load("level/hold-again.png");
    EXPECT_EQ(cache.finishArrivals(1.0, 0.0), 1u);
    loader.open();
    EXPECT_EQ(finishAllArrivals(cache), 0u);
    ASSERT_TRUE(again->isDecoded());
    auto* handle = dynamic_cast<FakeHandle*>(again->handle());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->prepared, 1);
}

// A picture announced ahead of its screen (the level-complete panel, say) goes to the renderer
// in the first frame after its pixels arrive, not in the frame that first draws it; a frame
// before they arrive neither waits for them nor decodes them itself.
TEST_F(TextureCacheTest, TheFrameLoopHandsOverAnnouncedPicturesAsTheyArrive) {
    Director& director = Director::getInstance();
    TextureCache& cache = director.textureCache();
    cache.clear();
    loader.close();
    cache.prefetch("overlay/hold-panel.png");
    loader.awaitStarted(1);
    RefPtr<Texture> panel = cache.load("overlay/hold-panel.png");  // held here, never drawn
    director.mainLoop(1.0 / 60.0);
    EXPECT_FALSE(panel->isDecoded());
    loader.open();
    for (int i = 0; i < 1000 && !panel->isReady(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(panel->isReady());
    EXPECT_FALSE(panel->isDecoded());
    director.mainLoop(1.0 / 60.0);
    EXPECT_TRUE(panel->isDecoded());
    EXPECT_NE(loader.decodedOn(FileSystem::fullPath("overlay/hold-panel.png")), self);
    auto* handle = dynamic_cast<FakeHandle*>(panel->handle());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->prepared, 1);
    panel = nullptr;
    cache.clear();
}

TEST_F(TextureCacheTest, BrokenFileBecomesAPlaceholderWithOneLogLineWhenFirstNeeded) {
    TextureCache cache;
    LogCapture log;
    RefPtr<Texture> t = cache.load("broken.png");
    EXPECT_EQ(t->contentSize(), Size(64, 32));
    EXPECT_TRUE(t->isPlaceholder());
    ASSERT_NE(t->handle(), nullptr);
    EXPECT_TRUE(t->isPlaceholder());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("broken.png"));
    EXPECT_TRUE(log.contains("not a picture"));
    EXPECT_EQ(cache.load("broken.png"), t);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(TextureCacheTest, WhatADecodeMadeIsDestroyedOnTheDrawingThreadEvenIfNobodyWantedIt) {
    TextureCache cache;
    loader.close();
    RefPtr<Texture> t = cache.load("level/hold-gone.png");
    loader.awaitStarted(1);
    t.reset();
    // Let the decode finish a moment after the cache drops the picture, which then waits.
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        loader.open();
    });
    cache.purgeUnused();
    opener.join();
    EXPECT_FALSE(cache.contains("level/hold-gone.png"));
    std::lock_guard<std::mutex> lock(loader.deaths.mutex);
    ASSERT_EQ(loader.deaths.threads.size(), 1u);
    EXPECT_EQ(loader.deaths.threads[0], self);
}

TEST_F(TextureCacheTest, StoppingDropsTheDecodesNotYetStarted) {
    LogCapture log;
    PictureDecoder decoder(1);
    loader.close();
    auto running = decoder.submit(loader, "/hold-running.png");
    loader.awaitStarted(1);
    auto waiting = decoder.submit(loader, "/hold-waiting.png");
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        loader.open();
    });
    decoder.stop();  // waits for the running decode
    opener.join();
    LoadedTexture out;
    std::string error;
    EXPECT_TRUE(running->take(out, error));
    EXPECT_FALSE(waiting->take(out, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(loader.started(), 1);
}

// stop() returns only once no worker is inside a loader: the owner may take the loader (and the
// back end) away right after it. While a decode is held at the gate, stop() must still be
// waiting; once the decode returns, so does stop().
TEST_F(TextureCacheTest, StopWaitsForTheDecodeInProgress) {
    PictureDecoder decoder(1);
    loader.close();
    auto running = decoder.submit(loader, "/hold-running.png");
    loader.awaitStarted(1);
    std::atomic<bool> stopped{false};
    std::atomic<int> finishedWhenStopped{-1};
    std::thread stopper([&] {
        decoder.stop();
        finishedWhenStopped = loader.finished();
        stopped = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(stopped) << "stop() returned while a worker was still decoding";
    loader.open();
    stopper.join();
    EXPECT_EQ(finishedWhenStopped, 1);
    LoadedTexture out;
    std::string error;
    EXPECT_TRUE(running->take(out, error)) << error;
}

TEST_F(TextureCacheTest, PrefetchedPictureSurvivesPurgesUntilItIsUsed) {
    TextureCache cache;
    cache.prefetch("overlay/panel.png");
    cache.purgeUnused();
    ASSERT_TRUE(cache.contains("overlay/panel.png"));
    {
        RefPtr<Texture> used = cache.load("overlay/panel.png");
        cache.purgeUnused();
        EXPECT_TRUE(cache.contains("overlay/panel.png"));  // in use
    }
    cache.purgeUnused();
    EXPECT_FALSE(cache.contains("overlay/panel.png"));  // used, then left behind
    EXPECT_EQ(cache.decodeCount(), 1u);
}

}  // namespace
}  // namespace q2d
