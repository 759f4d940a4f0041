#pragma once
// Decodes picture files on background threads, so that building a screen never waits for its
// pictures: the screen is built with their sizes (read from the files' headers) and the pixels
// arrive while the fade into it plays. A picture needed before its turn is decoded at once on
// the thread that needs it; one being decoded is waited for.
//
// A decoded picture is allocated on a worker and freed on the drawing thread; how the process's
// allocator copes with that is the application's choice (the game's main makes it), not the
// engine's.
//
// Only loaders that say loadsOffMainThread() are used here. What a decode makes (the back end's
// handle) is only ever destroyed on the drawing thread: by the picture that waits for it, or by
// the decoder's owner once no picture wants it.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/Backend.h"

namespace q2d {

class PictureDecoder;

// One picture file to decode. Shared by the picture that waits for it and the decoder's queue.
class DecodeJob {
  public:
    enum class State { Queued, Running, Done, Dropped };
    // Blocks until the decode has run (on this thread when no worker has started it) and
    // hands over its result. False, with the loader's reason, when the file could not be
    // decoded or the decoder was shut down before it ran.
    bool take(LoadedTexture& out, std::string& error);
    // The picture no longer wants the result: a queued decode is skipped, a running one is
    // waited for and its result destroyed here.
    void abandon();
    // The decode has run (or will never run): take() returns without waiting.
    bool hasRun() const;

  private:
    friend class PictureDecoder;
    struct Shared;
    DecodeJob(std::shared_ptr<Shared> shared, TextureLoader& loader, std::string fullPath);
    void run();  // the caller holds no lock

    std::shared_ptr<Shared> shared_;
    TextureLoader* loader_;
    std::string fullPath_;
    State state_ = State::Queued;
    bool ok_ = false;
    LoadedTexture result_;
    std::string error_;
};

class PictureDecoder {
  public:
    // `workers` background threads, started with the first job.
    explicit PictureDecoder(int workers = defaultWorkers());
    // Drops what is still queued and joins the threads.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    std::shared_ptr<DecodeJob> submit(TextureLoader& loader, std::string fullPath);
    // Drops the queued jobs (their pictures become placeholders if they are ever drawn) and
    // waits for the running ones: after this no worker calls a loader.
    void stop();
    // Waits until some decode finishes, or `seconds` pass.
    void waitForProgress(double seconds);

    // Up to two, fewer on machines with few cores; at least one.
    static int defaultWorkers();

  private:
    void work();
    void startWorkers();

    std::shared_ptr<DecodeJob::Shared> shared_;
    std::vector<std::thread> threads_;
    int workers_;
};

struct DecodeJob::Shared {
    std::mutex mutex;
    std::condition_variable wake;  // workers: a job was queued or the decoder stops
    std::condition_variable done;  // waiters: a job finished
    std::deque<std::shared_ptr<DecodeJob>> queue;
    int running = 0;
    bool stopping = false;
};

}  // namespace q2d
