#pragma once
// The key-value settings store: integers under text keys, kept in one small text file.
//
// Until open() names a file the store lives in memory only. flush() always writes the whole
// store (even when nothing changed) and does so durably: a temporary file beside the real one
// is written and synced, renamed over the real one, and the folder is synced, so a crash at any
// moment leaves either the old or the new file, never a mix. A file that cannot be parsed is
// renamed aside to "<name>.corrupt-<n>" (never over an earlier one), one log line names both
// paths, and the store starts empty.
//
// File format (UTF-8 text, '\n' line ends):
//   quillory-settings 1
//   <key>=<value>          one line per entry, keys sorted; the key is escaped, see below
//   end <number of entries>
// Keys: every byte outside '!'..'~' and the bytes '%' and '=' are written as %XX (two upper
// case hex digits), so any key text round-trips. Values: decimal int, optional leading '-'.
// The "end" line makes a cut-off file detectable. Files larger than kMaxFileBytes are refused.
//
// Main thread only.

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace q2d {

class SettingsStore {
  public:
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static constexpr size_t kMaxKeyBytes = 1024;

    static SettingsStore& getInstance();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Binds the store to `filePath` and replaces the values in memory with the file's (none
    // when the file does not exist yet). A temporary file left by an interrupted flush is
    // removed. Returns false when the path is empty, or when an existing file could not be read
    // or was corrupt (it is moved aside and the store starts empty, still bound to the path).
    bool open(const std::string& filePath);

    // The value under `key`, or `defaultValue` when there is none.
    int getInteger(const std::string& key, int defaultValue = 0) const;
    // Keys longer than kMaxKeyBytes are refused with a log line.
    void setInteger(const std::string& key, int value);

    // Writes every value to the file, durably (see above). Returns false, with one log line,
    // when the store has no file or the write failed; the values in memory are kept either way.
    bool flush();

    // Runs on the main thread after each flush attempt, told whether the file was written (a
    // platform that keeps its files elsewhere, such as a browser's storage, copies them then).
    using FlushHook = std::function<void(bool written)>;
    void setFlushHook(FlushHook hook);

    // Forgets the values and the file without writing anything, as a restarted process would
    // see it before open(). For tests.
    void resetForTests();

    bool isOpen() const { return !filePath_.empty(); }
    // The bound file, empty before open().
    const std::string& filePath() const { return filePath_; }

    // The file text for a set of values, and its reverse (for the store's own use and tests).
    // parse() returns false and names the problem in `error`.
    static std::string serialize(const std::map<std::string, int>& values);
    static bool parse(const std::string& text, std::map<std::string, int>& out, std::string& error);

  private:
    SettingsStore() = default;

    void moveAside(const std::string& problem);
    bool writeFile();

    std::map<std::string, int> values_;
    std::string filePath_;
    bool warnedNoFile_ = false;
    FlushHook flushHook_;
};

}  // namespace q2d
