#pragma once
// The key-value settings store: integers under text keys, kept in one small text file (its
// format and the way a save reaches the disk are SettingsFile's).
//
// Until open() names a file the store lives in memory only. A flush saves every value, durably:
// a crash at any moment leaves the old file or the new one. Copies of the game sharing one data
// folder do not lose each other's values: a save reads the file under a lock and merges into
// it. Keys this process set since its last save go in by the rule they were set with (see
// Merge); every other key keeps what is on disk, so values saved by another copy are kept (and
// read back here once the save is done). A file that exists but cannot be read is never written
// over; each save then fails with a log line.
//
// Saves run off the frame on a writer thread of their own, in the order they were asked for
// (flushes asked for while one is being written are written together, once). The hook and the
// log lines of a finished save come on the main thread, from poll(), which the director calls
// every frame, or from waitForSaves(), which a process calls before it ends. Where there are no
// threads (a browser build without them) or setBackgroundSaves(false) is in force, a flush
// writes at once. The end of a process waits for its last save a bounded time (finishSaves()).
//
// Instead of a file the store may be bound to a medium that answers later (openMedium(): a
// browser's storage), which merges each save by the same rules; waitForSaves() cannot wait
// for those, and their outcome arrives when the medium answers.
//
// Main thread only, the writer thread aside.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/services/SettingsFile.h"

namespace q2d {

class SettingsStore {
  public:
    static constexpr size_t kMaxFileBytes = SettingsFile::kMaxFileBytes;
    static constexpr size_t kMaxKeyBytes = SettingsFile::kMaxKeyBytes;

    // How a key set here meets the file's value for it when saved.
    enum class Merge {
        Replace,      // this process's value replaces the file's
        KeepHighest,  // the higher of the two is kept, here and in the file: for a best score
                      // or a count that never falls, when another copy of the game may have
                      // saved a higher one meanwhile
    };

    static SettingsStore& getInstance();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Binds the store to `filePath` and replaces the values in memory with the file's (none
    // when the file does not exist yet). Waits for the saves still under way first. Returns
    // false, with log lines saying why, when the path is empty or the file could not be read
    // as a whole: damaged lines are skipped (the rest is kept); a file with nothing readable
    // is moved aside and the store starts empty; a file that cannot be read at all is left as
    // it is and the store starts empty, still bound to the path.
    bool open(const std::string& filePath);

    // What a save carries to a medium other than a file: every value held here, and the keys
    // set since they were last saved, each with its rule.
    struct PendingSave {
        SettingsFile::Values values;
        std::map<std::string, Merge> changed;
    };
    // The store's merge of a save into what its medium holds (the file's values, or another
    // medium's): a changed key by its rule, any other key as stored (this copy's value where
    // nothing is stored).
    static SettingsFile::Values mergeInto(const SettingsFile::Values& stored,
                                          const PendingSave& save);
    // A medium that answers later (a browser's storage): it stores the save, merged by
    // mergeInto() with what it holds, as one step no other writer can come between, and then
    // calls `done` once, on the main thread, with what it now holds (or, when nothing was
    // stored, with notes saying why).
    using SaveDone = std::function<void(SettingsFile::Saved saved)>;
    using Saver = std::function<void(PendingSave save, SaveDone done)>;
    // Binds the store to such a medium, named `name` in log lines, instead of a file: the values
    // in memory become those of `text` (the medium's content, in the file's format; none for
    // a first run), and every flush goes to `saver`. Returns false, with log lines, when `text`
    // has damaged lines (they are skipped).
    bool openMedium(const std::string& name, const std::string* text, Saver saver);
    // Whether values were set since the last save that stored them.
    bool hasUnsavedChanges() const { return !changes_.empty(); }

    // The value under `key`, or `defaultValue` when there is none.
    int getInteger(const std::string& key, int defaultValue = 0) const;
    // The same, brought to the nearest of low..high when it lies outside: a value from a file
    // the game did not write itself always reads as one the game can use.
    int getIntegerInRange(const std::string& key, int low, int high, int defaultValue = 0) const;
    // Keys longer than kMaxKeyBytes are refused with a log line. With Merge::KeepHighest a value
    // lower than the one held leaves it as it is.
    void setInteger(const std::string& key, int value, Merge merge = Merge::Replace);

    // Saves every value to the file (see above). Returns false, with one log line, when the
    // save is known to have failed: at once when the store has no file, or when saving in the
    // foreground; a background save returns true and reports its outcome later (a log line on
    // failure, the hook, waitForSaves()). The values in memory are kept either way.
    bool flush();

    // Called on the main thread once for every flush(), after the save that carried it has
    // completed; `written` is true when the file on disk now holds the new content. A back end
    // whose storage needs a step of its own after a write (a browser's persistent store) hangs
    // it here. One hook at a time; an empty one removes it.
    using FlushHook = std::function<void(bool written)>;
    void setFlushHook(FlushHook hook);

    // Hands the outcome of finished background saves to the main thread: their log lines, the
    // values other copies of the game saved, the hook. Cheap when there is nothing to hand.
    void poll();
    // Blocks until every save asked for so far is on disk or has failed, then polls. Returns
    // whether the last save was written (true when there was none).
    bool waitForSaves();
    // For the end of a process: waits for the saves as waitForSaves() does, but for at most
    // `seconds`; past that the save under way is given up (it leaves the file as it was; a
    // save never writes over the file until it is complete) with one log line, and the result
    // is false.
    bool finishSaves(double seconds);

    // Saves on the writer thread (the default where threads exist) or at once, in flush().
    void setBackgroundSaves(bool on);
    bool backgroundSaves() const { return background_; }

    // Waits for the saves under way, then forgets the values, the file and the flush hook, as a
    // restarted process would see it before open(). For tests.
    void resetForTests();

    bool isOpen() const { return !filePath_.empty(); }
    // The bound file, empty before open().
    const std::string& filePath() const { return filePath_; }

    // The file text for a set of values, and its reverse. parse() returns true only when the
    // whole text reads without a problem; otherwise `error` names the first one and `out`
    // holds the entries that could be read.
    static std::string serialize(const std::map<std::string, int>& values);
    static bool parse(const std::string& text, std::map<std::string, int>& out, std::string& error);

  private:
    // A key set here and not yet saved: how it merges, and when it was set (a later set
    // outdates a save that carried an earlier one).
    struct Change {
        Merge merge = Merge::Replace;
        uint64_t serial = 0;
    };
    using Changes = std::map<std::string, Change>;
    struct Job {
        std::string path;
        SettingsFile::Values values;
        Changes changes;
        int requests = 1;  // the flush() calls this save answers
    };
    struct Result {
        Changes changes;
        int requests = 1;
        SettingsFile::Saved saved;
    };
    class Writer;

    SettingsStore();
    ~SettingsStore();

    // How long one try of a save waits for another copy of the game to let go of the lock.
    static constexpr std::chrono::milliseconds kLockWait{2000};

    static Result perform(const Job& job, const std::atomic<bool>* cancel);
    void apply(Result result);

    SettingsFile::Values values_;
    Changes changes_;
    uint64_t nextSerial_ = 1;
    std::string filePath_;
    bool warnedNoFile_ = false;
    bool lastWritten_ = true;
    bool background_;
    [[maybe_unused]] bool polling_ = false;  // read only where saves run on a thread
    FlushHook flushHook_;
    Saver saver_;
    uint64_t epoch_ = 0;  // counts open()s: a medium's late answer to an earlier one is dropped
    std::unique_ptr<Writer> writer_;
};

}  // namespace q2d
