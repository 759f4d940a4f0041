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
// byte-order mark, CRLF line ends, blank lines and spaces around a line or its '=' are read;
// a line that cannot be read is skipped and named, and the rest is kept. Only a file with
// nothing readable in it (or one larger than kMaxFileBytes, or the header of another version)
// is given up as a whole, and then it is moved aside, never deleted.
//
// A save (save()) holds an advisory lock on "<file>.lock" for the whole read-merge-write, so
// copies of the game sharing one data folder take turns: each reads what the others saved,
// merges its own values into it and writes the result. The new text goes into a temporary file
// of its own ("<file>.tmp-<pid>-<n>", created exclusively), which is synced, renamed over the
// file and the folder synced: a crash leaves the old file or the new one, never a mix.
// Temporary files exist only while their writer holds the lock, so one found by a writer
// holding the lock is a leftover of a crash and is removed.
//
// A file that exists but cannot be read (no permission, an I/O error, a loop of links, a
// folder or a pipe in its place) is never written over: load() and save() say why and leave
// it. A file that is a symbolic link is read and written through to the file it points at; the
// link stays as it is.
//
// Any thread. Nothing here logs: problems come back as lines of text for the caller to log.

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
    // Reads the file at `path` under the lock when the lock can be had (it cannot in a folder
    // the process may not write; the file is then read as it stands). A file with nothing
    // readable is moved aside to "<file>.corrupt-<n>" (never over an earlier copy) and reads as
    // Absent; when it cannot be moved it reads as Unreadable, so nothing ever replaces it.
    static Loaded load(const std::string& path);

    struct Saved {
        bool written = false;
        Values merged;  // what the file now holds, when written
        std::vector<std::string> notes;
    };
    // The durable read-merge-write described above: `merge` gets the values on disk (empty
    // when there is no file) and returns the values to write. Nothing is written, and `notes`
    // says why, when the file cannot be read, the lock cannot be had or a step fails.
    static Saved save(const std::string& path, const std::function<Values(const Values&)>& merge);
};

}  // namespace q2d
