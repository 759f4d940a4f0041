#include "engine/services/SettingsStore.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

// A browser build without threads (or any build asked to do without) saves in the foreground.
#if defined(QUILLORY_NO_THREADS) || (defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
#define Q2D_SETTINGS_THREADS 0
#else
#define Q2D_SETTINGS_THREADS 1
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#endif

namespace q2d {

namespace {

constexpr const char* kTag = "settings";
// Lines about one file's damage that open() logs before it sums up the rest.
constexpr size_t kMaxLoggedProblems = 10;

}  // namespace

#if Q2D_SETTINGS_THREADS

// One thread that performs saves one after another. A save asked for while another waits is
// merged into the waiting one: the newer values are a superset of the older ones' changes,
// since changes are forgotten only once a save has written them.
class SettingsStore::Writer {
  public:
    Writer() : thread_([this] { run(); }) {}
    ~Writer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();  // after the waiting save, if any
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void submit(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (waiting_)
                job.requests += waiting_->requests;
            waiting_ = std::move(job);
        }
        wake_.notify_all();
    }

    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return !waiting_ && !busy_; });
    }
    // The same for at most `seconds`; false when saves are still under way then.
    bool waitFor(double seconds) {
        std::unique_lock<std::mutex> lock(mutex_);
        return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                              [this] { return !waiting_ && !busy_; });
    }
    // Makes the save under way give up waiting for the lock, and the waiting one fail at once.
    void cancel() { cancel_ = true; }

    std::vector<Result> takeResults() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Result> out;
        out.swap(done_);
        return out;
    }

  private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return waiting_ || stop_; });
            if (!waiting_)
                return;
            Job job = std::move(*waiting_);
            waiting_.reset();
            busy_ = true;
            lock.unlock();
            Result result = perform(job, &cancel_);
            lock.lock();
            // Another copy of the game held the lock throughout: the same save is tried again a
            // few times, unless a newer one (which carries all of it) is waiting or the process
            // is ending.
            for (int tries = 1;
                 result.saved.lockBusy && tries < kLockTries && !waiting_ && !stop_ && !cancel_;
                 ++tries) {
                lock.unlock();
                result = perform(job, &cancel_);
                lock.lock();
            }
            done_.push_back(std::move(result));
            busy_ = false;
            idle_.notify_all();
        }
    }

    static constexpr int kLockTries = 5;
    std::atomic<bool> cancel_{false};

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> waiting_;
    bool busy_ = false;
    bool stop_ = false;
    std::vector<Result> done_;
    std::thread thread_;  // last: starts once everything above exists
};

#else

class SettingsStore::Writer {};

#endif

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore() : background_(Q2D_SETTINGS_THREADS != 0) {}

SettingsStore::~SettingsStore() {
#if Q2D_SETTINGS_THREADS
    // The process ends: the last save still lands. Nothing can be told to the main thread now,
    // so what went wrong goes straight to stderr.
    if (writer_) {
        writer_->wait();
        for (const Result& r : writer_->takeResults()) {
            for (const std::string& note : r.saved.notes)
                std::fprintf(stderr, "%s: %s\n", kTag, note.c_str());
        }
        writer_.reset();
    }
#endif
}

std::string SettingsStore::serialize(const std::map<std::string, int>& values) {
    return SettingsFile::serialize(values);
}

bool SettingsStore::parse(const std::string& text, std::map<std::string, int>& out,
                          std::string& error) {
    SettingsFile::Parsed parsed = SettingsFile::parse(text);
    out = std::move(parsed.values);
    if (parsed.problems.empty())
        return true;
    error = parsed.problems.front();
    return false;
}

bool SettingsStore::open(const std::string& filePath) {
    waitForSaves();
    ++epoch_;
    saver_ = nullptr;
    // A save over the file size limit (ulimit -f) fails with EFBIG and says so, instead of the
    // signal ending the process midway through its temporary file.
    std::signal(SIGXFSZ, SIG_IGN);
    values_.clear();
    changes_.clear();
    warnedNoFile_ = false;
    filePath_ = filePath;
    if (filePath.empty()) {
        logLine(kTag, "no settings file given; keeping settings in memory only");
        return false;
    }
    SettingsFile::Loaded loaded = SettingsFile::load(filePath_);
    if (loaded.state == SettingsFile::State::Unreadable) {
        std::string line;
        for (const std::string& note : loaded.notes)
            line += (line.empty() ? "" : "; ") + note;
        logLine(kTag, line + "; playing on without it, and nothing is saved over it");
        return false;
    }
    for (size_t i = 0; i < loaded.notes.size() && i < kMaxLoggedProblems; ++i)
        logLine(kTag, loaded.notes[i]);
    if (loaded.notes.size() > kMaxLoggedProblems) {
        logLine(kTag, "settings file '" + filePath_ +
                          "': " + std::to_string(loaded.notes.size() - kMaxLoggedProblems) +
                          " more problems like these");
    }
    values_ = std::move(loaded.values);
    return loaded.notes.empty();
}

int SettingsStore::getInteger(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

int SettingsStore::getIntegerInRange(const std::string& key, int low, int high,
                                     int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    return std::min(std::max(it->second, low), high);
}

void SettingsStore::setInteger(const std::string& key, int value, Merge merge) {
    if (key.size() > kMaxKeyBytes) {
        logLine(kTag, "refused a settings key of " + std::to_string(key.size()) +
                          " bytes (at most " + std::to_string(kMaxKeyBytes) + ")");
        return;
    }
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted)
        it->second = merge == Merge::KeepHighest ? std::max(it->second, value) : value;
    changes_[key] = Change{merge, nextSerial_++};
}

void SettingsStore::setFlushHook(FlushHook hook) {
    flushHook_ = std::move(hook);
}

void SettingsStore::setBackgroundSaves(bool on) {
    waitForSaves();  // a foreground save must not overtake one still on the writer
    background_ = on && Q2D_SETTINGS_THREADS != 0;
}

bool SettingsStore::flush() {
    if (!isOpen()) {
        if (!warnedNoFile_) {
            logLine(kTag, "no settings file is open; settings are kept in memory only");
            warnedNoFile_ = true;
        }
        Result none;
        none.saved.written = false;
        apply(std::move(none));
        return false;
    }
    if (saver_) {
        PendingSave pending{values_, {}};
        for (const auto& [key, change] : changes_)
            pending.changed.emplace(key, change.merge);
        // The outcome comes later, on the main thread; the store may be reopened meanwhile.
        saver_(std::move(pending),
               [this, changes = changes_, epoch = epoch_](SettingsFile::Saved saved) {
                   if (epoch != epoch_)
                       return;
                   Result result;
                   result.changes = changes;
                   result.saved = std::move(saved);
                   apply(std::move(result));
               });
        return true;
    }
    Job job{filePath_, values_, changes_, 1};
#if Q2D_SETTINGS_THREADS
    if (background_) {
        if (!writer_)
            writer_ = std::make_unique<Writer>();
        writer_->submit(std::move(job));
        return true;
    }
#endif
    Result result = perform(job, nullptr);
    const bool written = result.saved.written;
    apply(std::move(result));
    return written;
}

SettingsStore::Result SettingsStore::perform(const Job& job, const std::atomic<bool>* cancel) {
    Result result;
    result.changes = job.changes;
    result.requests = job.requests;
    PendingSave pending{job.values, {}};
    for (const auto& [key, change] : job.changes)
        pending.changed.emplace(key, change.merge);
    result.saved = SettingsFile::save(
        job.path, [&pending](const SettingsFile::Values& disk) { return mergeInto(disk, pending); },
        SettingsFile::SaveOptions{.lockWait = kLockWait, .cancel = cancel});
    return result;
}

SettingsFile::Values SettingsStore::mergeInto(const SettingsFile::Values& stored,
                                              const PendingSave& save) {
    SettingsFile::Values out = stored;
    for (const auto& [key, value] : save.values) {
        const auto change = save.changed.find(key);
        if (change == save.changed.end()) {
            out.emplace(key, value);  // the stored value stands; kept when there is none
            continue;
        }
        auto [it, inserted] = out.try_emplace(key, value);
        if (!inserted)
            it->second = change->second == Merge::KeepHighest ? std::max(it->second, value) : value;
    }
    return out;
}

bool SettingsStore::openMedium(const std::string& name, const std::string* text, Saver saver) {
    waitForSaves();
    ++epoch_;
    values_.clear();
    changes_.clear();
    warnedNoFile_ = false;
    filePath_ = name;
    saver_ = std::move(saver);
    if (!text)
        return true;
    SettingsFile::Parsed parsed = SettingsFile::parse(*text);
    for (size_t i = 0; i < parsed.problems.size() && i < kMaxLoggedProblems; ++i)
        logLine(kTag, name + ": " + parsed.problems[i]);
    if (parsed.problems.size() > kMaxLoggedProblems) {
        logLine(kTag, name + ": " + std::to_string(parsed.problems.size() - kMaxLoggedProblems) +
                          " more problems like these");
    }
    values_ = std::move(parsed.values);
    return parsed.problems.empty();
}

void SettingsStore::apply(Result result) {
    for (const std::string& note : result.saved.notes)
        logLine(kTag, note);
    const bool written = result.saved.written;
    if (written) {
        for (const auto& [key, value] : result.saved.merged) {
            const auto now = changes_.find(key);
            if (now == changes_.end()) {
                values_[key] = value;  // what this copy or another saved
                continue;
            }
            const auto carried = result.changes.find(key);
            if (carried != result.changes.end() && carried->second.serial == now->second.serial) {
                values_[key] = value;
                changes_.erase(now);
            } else if (now->second.merge == Merge::KeepHighest) {
                // Set again since this save began: the newer value waits for the next save,
                // but a value that never falls takes the saved one if that is higher.
                values_[key] = std::max(values_[key], value);
            }
        }
    }
    lastWritten_ = written;
    if (flushHook_) {
        const FlushHook hook = flushHook_;  // the hook may replace itself
        for (int i = 0; i < result.requests; ++i)
            hook(written);
    }
}

void SettingsStore::poll() {
#if Q2D_SETTINGS_THREADS
    if (!writer_ || polling_)
        return;
    polling_ = true;
    for (Result& r : writer_->takeResults())
        apply(std::move(r));
    polling_ = false;
#endif
}

bool SettingsStore::waitForSaves() {
#if Q2D_SETTINGS_THREADS
    if (writer_) {
        writer_->wait();
        poll();
    }
#endif
    return lastWritten_;
}

bool SettingsStore::finishSaves(double seconds) {
#if Q2D_SETTINGS_THREADS
    if (writer_ && !writer_->waitFor(seconds)) {
        writer_->cancel();
        logLine(kTag, "the last save did not finish within " + std::to_string(int(seconds)) +
                          " s; ending without it (the settings file keeps what it held)");
        // The save under way now gives up its wait for the lock within moments.
        writer_->wait();
        writer_->takeResults();  // their lines would only repeat the one above
        writer_.reset();
        return false;
    }
#else
    (void)seconds;
#endif
    return waitForSaves();
}

void SettingsStore::resetForTests() {
    waitForSaves();
    ++epoch_;
    saver_ = nullptr;
    values_.clear();
    changes_.clear();
    filePath_.clear();
    warnedNoFile_ = false;
    lastWritten_ = true;
    background_ = Q2D_SETTINGS_THREADS != 0;
    flushHook_ = nullptr;
}

}  // namespace q2d
