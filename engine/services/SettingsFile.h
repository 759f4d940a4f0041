#pragma once
// The settings store's file on disk: its text, and the locked read-merge-write of a save.
//
// Text (UTF-8, one entry a line):
//   quillory-settings 1
//   <key>=<value>          keys sorted; every byte outside '!'..'~' and the bytes '%' and '='
//                          are written as %XX (two upper case hex digits), so any key
//                          round-trips; the value is a decimal int with an optional '-'
//   end <number of entries>
// The "end" line makes a cut-off file detectable. Reading is forgiving where it can be: a
// byte-order mark, UTF-16 with its byte-order mark, CRLF or lone CR line ends, blank lines and
// spaces around a line or its '=' are read, and so is a value written "+3", "3.0" or too large
// for an int (the nearest int; a fraction rounds); a line that cannot be read is skipped and
// named, and the rest is kept. Only a file with
// nothing readable in it (or one larger than kMaxFileBytes, or the header of another version)
// is given up as a whole, and then it is moved aside, never deleted.
//
// A save (save()) holds advisory locks on the data folder and on "<file>.lock" for the whole
// read-merge-write, so copies of the game sharing one data folder take turns: each reads what
// the others saved, merges its own values into it and writes the result. The lock is waited
// for a bounded time only; a lock file that cannot be used (another user's, a link, a pipe)
// leaves the folder's lock in charge. Reading (load()) never waits for the lock.
// The new text goes into a temporary file of its own ("<file>.tmp-<pid>-<n>", created
// exclusively), which is synced, renamed over the file and the folder synced: a crash leaves
// the old file or the new one, never a mix. Temporary files exist only while their writer holds
// the lock, so one found by a writer holding the lock is a leftover of a crash and is removed.
//
// A file that exists but cannot be read (no permission, an I/O error, a loop of links, a
// folder or a pipe in its place) is never written over: load() and save() say why and leave
// it. A file that is a symbolic link is read and written through to the file it points at; the
// link stays as it is.
//
// Any thread. Nothing here logs: problems come back as lines of text for the caller to log.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace q2d {

class SettingsFile {
  public:
    using Values = std::map<std::string, int>;

    static constexpr size_t kMaxFileBytes = 1u << 20;
    static constexpr size_t kMaxKeyBytes = 1024;

    // --- text --------------------------------------------------------------------------------
    static std::string serialize(const Values& values);

    struct Parsed {
        Values values;
        // One line per problem: a skipped line ("line 4: value is not an integer: 'k=x'"),
        // a missing or wrong end line. Empty for a file written by serialize().
        std::vector<std::string> problems;
        // Something was read: the header or at least one entry. When false the text is given
        // up as a whole (`problems` then says why).
        bool readable = false;
    };
    static Parsed parse(std::string_view text);

    // --- disk --------------------------------------------------------------------------------
    enum class State {
        Absent,      // nothing there yet (a first run)
        Read,        // `values` holds what was read
        Unreadable,  // it exists but cannot be read; `notes` says why; leave it alone
    };
    struct Loaded {
        State state = State::Absent;
        Values values;
        // Lines for the log: why it cannot be read, the lines skipped, a file moved aside.
        std::vector<std::string> notes;
        // When Unreadable: why, in a few words ("Permission denied", "it is a folder").
        std::string problem;
    };
    // Reads the file at `path` without waiting for the lock (the file is only ever replaced
    // whole). A file with nothing
    // readable is moved aside to "<file>.corrupt-<n>" (never over an earlier copy) and reads as
    // Absent; when it cannot be moved it reads as Unreadable, so nothing ever replaces it.
    static Loaded load(const std::string& path);

    struct Saved {
        bool written = false;
        Values merged;  // what the file now holds, when written
        std::vector<std::string> notes;
        bool lockBusy = false;  // not written because another copy held the lock all along
    };
    struct SaveOptions {
        // How long the lock is waited for before the save gives up (lockBusy).
        std::chrono::milliseconds lockWait{2000};
        // Set by another thread to give up waiting at once (the process is ending).
        const std::atomic<bool>* cancel = nullptr;
    };
    // The durable read-merge-write described above: `merge` gets the values on disk (empty
    // when there is no file) and returns the values to write. Nothing is written, and `notes`
    // says why, when the file cannot be read, the lock cannot be had or a step fails.
    static Saved save(const std::string& path, const std::function<Values(const Values&)>& merge,
                      const SaveOptions& options);
    static Saved save(const std::string& path, const std::function<Values(const Values&)>& merge) {
        return save(path, merge, SaveOptions{});
    }
};

}  // namespace q2d
