/*
 * Runs picture loads on worker threads and hands each result back through its job. A submitted job
 * is queued, then marked Running under the lock by whichever thread claims it, a worker or the one
 * calling take(); run() marks it Done and wakes the waiters. One mutex in the shared block guards
 * the queue, the running count and the jobs' states and results, while the loader itself is called
 * unlocked. Jobs hold that block by shared pointer, so they may outlive the decoder.
 */
#include "engine/render/PictureDecoder.h"

#include <algorithm>
#include <chrono>

namespace q2d {

DecodeJob::DecodeJob(std::shared_ptr<Shared> shared, TextureLoader& loader, std::string fullPath)
    : shared_(std::move(shared)), loader_(&loader), fullPath_(std::move(fullPath)) {}

void DecodeJob::run() {
    // The load fills locals without the lock, so other jobs can be queued and decoded meanwhile;
    // the members are written only once the lock is held.
    LoadedTexture made;
    std::string error;
    const bool ok = loader_->loadFile(fullPath_, made, error);
    std::lock_guard<std::mutex> lock(shared_->mutex);
    ok_ = ok;
    result_ = std::move(made);
    error_ = std::move(error);
    state_ = State::Done;
    // Pairs with the increment made by whoever set Running; stop() waits for this count to reach
    // zero.
    --shared_->running;
    shared_->done.notify_all();
}

bool DecodeJob::hasRun() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return state_ == State::Done || state_ == State::Dropped;
}

bool DecodeJob::take(LoadedTexture& out, std::string& error) {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    if (state_ == State::Queued) {
        // Not started: decode it here rather than wait for its turn.
        auto& q = shared_->queue;
        // Leaving the queue and turning Running happen under one hold of the lock, so no worker
        // can claim the same job.
        q.erase(
            std::remove_if(q.begin(), q.end(), [this](const auto& j) { return j.get() == this; }),
            q.end());
        state_ = State::Running;
        ++shared_->running;
        lock.unlock();
        run();
        lock.lock();
    }
    shared_->done.wait(lock, [this] { return state_ != State::Running; });
    if (state_ == State::Dropped) {
        error = "the picture decoder was stopped before it decoded the file";
        return false;
    }
    out = std::move(result_);
    error = std::move(error_);
    return ok_;
}

void DecodeJob::abandon() {
    LoadedTexture unwanted;
    {
        std::unique_lock<std::mutex> lock(shared_->mutex);
        if (state_ == State::Queued) {
            state_ = State::Dropped;  // the worker that meets it skips it
            return;
        }
        shared_->done.wait(lock, [this] { return state_ != State::Running; });
        unwanted = std::move(result_);
    }
    // `unwanted` is destroyed here, on the caller's (drawing) thread, outside the lock.
}

int PictureDecoder::defaultWorkers() {
    const unsigned cores = std::thread::hardware_concurrency();
    // The core count is 0 when the platform cannot tell, which gives one worker; 3 cores also give
    // one, 4 give two.
    return cores >= 4 ? 2 : 1;
}

PictureDecoder::PictureDecoder(int workers)
    : shared_(std::make_shared<DecodeJob::Shared>()), workers_(std::max(1, workers)) {}

PictureDecoder::~PictureDecoder() {
    stop();
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        // Set under the mutex so that a worker between testing its wait condition and falling
        // asleep cannot miss the wake-up.
        shared_->stopping = true;
    }
    shared_->wake.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void PictureDecoder::startWorkers() {
    while (static_cast<int>(threads_.size()) < workers_)
        threads_.emplace_back([this] { work(); });
}

std::shared_ptr<DecodeJob> PictureDecoder::submit(TextureLoader& loader, std::string fullPath) {
    // The constructor is private and open to this class as a friend, which make_shared is not.
    std::shared_ptr<DecodeJob> job(new DecodeJob(shared_, loader, std::move(fullPath)));
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->queue.push_back(job);
    }
    startWorkers();
    shared_->wake.notify_one();
    return job;
}

void PictureDecoder::stop() {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    for (auto& job : shared_->queue)
        job->state_ = DecodeJob::State::Dropped;
    shared_->queue.clear();
    shared_->done.notify_all();
    // The stopping flag stays false here, so the threads live on and submit() can be used again
    // afterwards.
    shared_->done.wait(lock, [this] { return shared_->running == 0; });
}

void PictureDecoder::waitForProgress(double seconds) {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    if (shared_->queue.empty() && shared_->running == 0)
        return;  // nothing under way
    // Every finished decode wakes the waiters (a spurious wake-up only ends the wait early).
    shared_->done.wait_for(lock, std::chrono::duration<double>(seconds));
}

void PictureDecoder::work() {
    DecodeJob::Shared& s = *shared_;
    for (;;) {
        std::shared_ptr<DecodeJob> job;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.wake.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
            if (s.stopping)
                return;
            job = std::move(s.queue.front());
            s.queue.pop_front();
            if (job->state_ != DecodeJob::State::Queued)
                continue;  // abandoned while it waited
            job->state_ = DecodeJob::State::Running;
            ++s.running;
        }
        job->run();
        // The job may now be the picture's alone; its result (if not yet taken) stays in it
        // and is destroyed by the picture, on the drawing thread.
    }
}

}  // namespace q2d
