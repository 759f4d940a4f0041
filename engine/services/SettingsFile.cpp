#include "engine/services/SettingsFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <string>
#include <system_error>
#include <thread>

namespace q2d {

namespace {

constexpr std::string_view kHeader = "quillory-settings 1";
constexpr std::string_view kHeaderPrefix = "quillory-settings ";
constexpr std::string_view kEndPrefix = "end ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kMaxCorruptCopies = 1000;
constexpr int kMaxLinkHops = 40;
constexpr size_t kQuotedLineBytes = 60;

std::string errnoText(int err) {
    return std::generic_category().message(err);
}

bool isPlainKeyByte(unsigned char c) {
    return c >= '!' && c <= '~' && c != '%' && c != '=';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

void appendEscapedKey(std::string& out, const std::string& key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if (isPlainKeyByte(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
}

bool unescapeKey(std::string_view text, std::string& key) {
    key.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size())
                return false;
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            key += static_cast<char>((hi << 4) | lo);
            i += 2;
        } else if (isPlainKeyByte(c)) {
            key += static_cast<char>(c);
        } else {
            return false;
        }
        if (key.size() > SettingsFile::kMaxKeyBytes)
            return false;
    }
    return true;
}

// Strict decimal: optional '-', digits only, the whole text, within int range.
bool parseInt(std::string_view text, int& value) {
    if (text.empty() || text.front() == '+')
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// A value as a person may have typed it: an optional sign ('+' too), digits, and a fraction
// after a '.' ("3.0"), the whole text. A fraction rounds to the nearest whole number (halves
// away from zero) and a number beyond the int range reads as the nearest int, so that a count
// kept in range by its reader still reads as the nearest valid one.
bool parseValue(std::string_view text, int& value) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    if (whole.empty() || (dot != std::string_view::npos && fraction.empty()))
        return false;
    auto digits = [](std::string_view s) {
        for (char c : s) {
            if (c < '0' || c > '9')
                return false;
        }
        return true;
    };
    if (!digits(whole) || !digits(fraction))
        return false;
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (char c : whole) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kLimit) {
            magnitude = kLimit;
            break;
        }
    }
    if (!fraction.empty() && fraction.front() >= '5')
        ++magnitude;
    const long long signedValue = negative ? -magnitude : magnitude;
    value = static_cast<int>(std::clamp<long long>(signedValue, INT_MIN, INT_MAX));
    return true;
}

// The text of a file saved as UTF-16 (with its byte-order mark) as UTF-8; a unit that is not
// part of a valid character becomes U+FFFD.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? static_cast<char32_t>((a << 8) | b)
                         : static_cast<char32_t>((b << 8) | a);
    };
    auto append = [&out](char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                append(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        append(c >= 0xD800 && c < 0xE000 ? char32_t{0xFFFD} : c);
    }
    return out;
}

// Where the line that starts at `pos` ends, and where the next one starts: a line ends at
// "\n", "\r\n" or a lone "\r" (as old Mac editors write).
size_t lineEnd(std::string_view text, size_t pos, size_t& next) {
    const size_t eol = text.find_first_of("\r\n", pos);
    if (eol == std::string_view::npos) {
        next = text.size();
        return text.size();
    }
    next = eol + 1;
    if (text[eol] == '\r' && next < text.size() && text[next] == '\n')
        ++next;
    return eol;
}

// A damaged line as a log can show it: printable ASCII as it is, other bytes as \xNN, cut short.
std::string quoteLine(std::string_view line) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (char ch : line.substr(0, kQuotedLineBytes)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= ' ' && c <= '~' && c != '\\') {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    out += line.size() > kQuotedLineBytes ? "'..." : "'";
    return out;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string describeType(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a regular file";
}

// Where `path` really is: the file itself, or the end of the chain of links it starts.
struct Target {
    bool ok = false;
    std::string path;
    std::string error;  // when !ok: why nobody can tell what is at `path`
};

Target resolveTarget(const std::string& path) {
    Target t;
    t.path = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(t.path.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                t.ok = true;  // nothing there (yet): it is created here
                return t;
            }
            t.error = errnoText(errno);
            return t;
        }
        if (!S_ISLNK(st.st_mode)) {
            t.ok = true;
            return t;
        }
        if (hops == kMaxLinkHops) {
            t.error = errnoText(ELOOP);
            return t;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(t.path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size()) {
            t.error = n < 0 ? errnoText(errno) : std::string("unusable link text");
            return t;
        }
        link.resize(static_cast<size_t>(n));
        t.path = link.front() == '/' ? link : folderOf(t.path) + "/" + link;
    }
}

// Closes a descriptor when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and says whether the close went well (errno set when not).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Takes an advisory lock on `fd`, waiting up to `wait` (none: one try) and giving up early
// when `cancel` is set. 0 when held, otherwise the errno of the last try (EWOULDBLOCK: busy).
int lockWithin(int fd, std::chrono::milliseconds wait, const std::atomic<bool>* cancel) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        const int err = errno;
        if (err == EINTR)
            continue;
        if (err != EWOULDBLOCK)
            return err;
        if (Clock::now() >= deadline || (cancel && cancel->load()))
            return EWOULDBLOCK;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool locksUnsupported(int err) {
    return err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL;
}

// The locks of one settings file, held while this lives: first the folder's own (every copy of
// this version takes it, whatever the state of the lock file), then "<file>.lock", which earlier
// versions take. Neither open can block (a pipe in the lock file's place), and neither lock is
// waited for longer than asked. A lock file that cannot be used (another user's, a link, not a
// regular file) leaves the folder's lock alone in charge, with one line saying so.
class FileLock {
  public:
    FileLock(const std::string& target, std::chrono::milliseconds wait,
             const std::atomic<bool>* cancel) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + wait;
        const std::string folder = folderOf(target);
        folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        bool folderHeld = false;
        if (folder_ >= 0) {
            const int err = lockWithin(folder_, wait, cancel);
            if (err == EWOULDBLOCK) {
                busy = true;
                error = "another copy of the game holds the lock of folder '" + folder + "'";
                return;
            }
            folderHeld = err == 0;
            if (err != 0 && !locksUnsupported(err)) {
                error = "cannot lock folder '" + folder + "': " + errnoText(err);
                return;
            }
        }
        const std::string path = target + ".lock";
        file_ = ::open(path.c_str(),
                       O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
        std::string unusable;
        struct stat st {};
        if (file_ < 0) {
            const int err = errno;
            unusable = err == ELOOP    ? std::string("it is a symbolic link")
                       : err == EISDIR ? std::string("it is a folder")
                                       : errnoText(err);
            struct stat there {};
            if (::lstat(path.c_str(), &there) != 0 && errno == ENOENT && folderHeld) {
                held = true;  // it cannot be made here (a folder only to be read): no one
                return;       // else saves here either, and the save itself says why it fails
            }
        } else if (::fstat(file_, &st) != 0 || !S_ISREG(st.st_mode)) {
            unusable = "it is " + describeType(st.st_mode);
            ::close(file_);
            file_ = -1;
        }
        if (!unusable.empty()) {
            if (!folderHeld) {
                error = "cannot use the lock file '" + path + "' (" + unusable + ")";
                return;
            }
            lockFileNote = "the lock file '" + path + "' cannot be used (" + unusable +
                           "); saving under the folder's lock alone";
            held = true;
            return;
        }
        const auto left =
            std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                     std::chrono::milliseconds(0));
        const int err = lockWithin(file_, left, cancel);
        if (err == 0) {
            held = true;
        } else if (err == EWOULDBLOCK) {
            busy = true;
            error = "another copy of the game holds the lock file '" + path + "'";
        } else if (locksUnsupported(err)) {
            // A file system without advisory locks: go on as the only writer there can be.
            held = folderHeld;
            unsupported = !folderHeld;
        } else {
            error = "cannot lock '" + path + "': " + errnoText(err);
        }
    }
    ~FileLock() {
        if (file_ >= 0)
            ::close(file_);  // releases the lock
        if (folder_ >= 0)
            ::close(folder_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held = false;
    bool unsupported = false;  // the file system has no advisory locks
    bool busy = false;         // another copy held it for longer than the wait
    std::string error;
    std::string lockFileNote;  // the lock file could not be used, though the folder's lock is held

  private:
    int folder_ = -1;
    int file_ = -1;
};

// What reading the target gave.
struct RawRead {
    enum Kind { Absent, Text, TooLarge, Unreadable } kind = Absent;
    std::string text;
    std::string error;
};

RawRead readTarget(const std::string& target) {
    RawRead r;
    // O_NONBLOCK: a pipe in the file's place must not block the opening.
    Fd fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return r;
        r.kind = RawRead::Unreadable;
        r.error = errnoText(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        r.kind = RawRead::Unreadable;
        r.error = errnoText(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.kind = RawRead::Unreadable;
        r.error = "it is " + describeType(st.st_mode);
        return r;
    }
    if (static_cast<unsigned long long>(st.st_size) > SettingsFile::kMaxFileBytes) {
        r.kind = RawRead::TooLarge;
        return r;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            r.kind = RawRead::Unreadable;
            r.error = errnoText(errno);
            return r;
        }
        if (n == 0)
            break;
        r.text.append(buffer, static_cast<size_t>(n));
        if (r.text.size() > SettingsFile::kMaxFileBytes) {
            r.kind = RawRead::TooLarge;  // it grew while being read
            return r;
        }
    }
    r.kind = RawRead::Text;
    return r;
}

// Moves a file given up as a whole out of the way; false (with `note` saying why) when it
// cannot be moved, so that it is not written over.
bool moveAside(const std::string& target, const std::string& problem, std::string& note) {
    const std::string head = "settings file '" + target + "' is corrupt (" + problem + "); ";
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        const std::string aside = target + ".corrupt-" + std::to_string(n);
        // link() never replaces an existing file, so an earlier copy is never lost.
        if (::link(target.c_str(), aside.c_str()) == 0) {
            ::unlink(target.c_str());
            note = head + "moved it to '" + aside + "'; starting empty";
            return true;
        }
        if (errno == EEXIST)
            continue;
        // Some file systems have no hard links: a rename to a name seen to be free (the lock
        // keeps other copies of the game from taking it meanwhile).
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0)
            continue;
        if (errno == ENOENT && ::rename(target.c_str(), aside.c_str()) == 0) {
            note = head + "moved it to '" + aside + "'; starting empty";
            return true;
        }
        note = head + "cannot move it to '" + aside + "' (" + errnoText(errno) +
               "); it is left as it is and nothing is saved over it";
        return false;
    }
    note = head +
           "too many earlier copies beside it; it is left as it is and nothing is saved "
           "over it";
    return false;
}

// What follows "<file>.tmp" in the name of a save's temporary file: "-<pid>-<n>", or nothing
// (the one fixed name earlier versions used).
bool isTemporaryName(std::string_view rest) {
    if (rest.empty())
        return true;
    int dashes = 0;
    bool digit = false;
    for (char c : rest) {
        if (c == '-') {
            if (dashes > 0 && !digit)
                return false;
            ++dashes;
            digit = false;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            return false;
        }
    }
    return rest.front() == '-' && dashes == 2 && digit;
}

// Removes the temporary files of saves that died before their rename. Only called with the
// lock held: a live writer's temporary file exists only while that writer holds the lock.
void removeLeftovers(const std::string& target, std::vector<std::string>& notes) {
    const std::string folder = folderOf(target);
    const std::string prefix = baseNameOf(target) + ".tmp";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix))
            continue;
        if (!isTemporaryName(name.substr(prefix.size())))
            continue;
        const std::string path = folder + "/" + std::string(name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        if (::unlink(path.c_str()) == 0)
            notes.push_back("removed '" + path + "' left by an interrupted save");
    }
    ::closedir(dir);
}

// Reads and parses the target; gives up a file with nothing readable by moving it aside.
SettingsFile::Loaded loadTarget(const std::string& target, bool mayMoveAside) {
    SettingsFile::Loaded out;
    RawRead raw = readTarget(target);
    if (raw.kind == RawRead::Absent)
        return out;
    if (raw.kind == RawRead::Unreadable) {
        out.state = SettingsFile::State::Unreadable;
        out.problem = "it exists but cannot be read (" + raw.error + ")";
        out.notes.push_back("settings file '" + target + "' exists but cannot be read (" +
                            raw.error + ")");
        return out;
    }
    SettingsFile::Parsed parsed;
    if (raw.kind == RawRead::TooLarge) {
        parsed.problems.push_back("larger than " + std::to_string(SettingsFile::kMaxFileBytes) +
                                  " bytes");
    } else {
        parsed = SettingsFile::parse(raw.text);
    }
    if (!parsed.readable) {
        std::string note;
        if (mayMoveAside && moveAside(target, parsed.problems.front(), note)) {
            out.notes.push_back(note);
            return out;  // Absent now
        }
        if (!mayMoveAside)
            note = "settings file '" + target + "' is corrupt (" + parsed.problems.front() +
                   ") and cannot be moved aside now; nothing is saved over it";
        out.state = SettingsFile::State::Unreadable;
        out.problem = "it is corrupt and cannot be moved aside";
        out.notes.push_back(note);
        return out;
    }
    out.state = SettingsFile::State::Read;
    out.values = std::move(parsed.values);
    for (const std::string& p : parsed.problems)
        out.notes.push_back("settings file '" + target + "': " + p);
    return out;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::atomic<unsigned> g_tempCounter{0};
// An unusable lock file is said once a process, not at every save.
std::atomic<bool> g_lockFileNoted{false};

}  // namespace

std::string SettingsFile::serialize(const Values& values) {
    std::string out;
    out.reserve(32 + values.size() * 24);
    out += kHeader;
    out += '\n';
    for (const auto& [key, value] : values) {
        appendEscapedKey(out, key);
        out += '=';
        out += std::to_string(value);
        out += '\n';
    }
    out += kEndPrefix;
    out += std::to_string(values.size());
    out += '\n';
    return out;
}

SettingsFile::Parsed SettingsFile::parse(std::string_view text) {
    Parsed p;
    if (text.size() > kMaxFileBytes) {
        p.problems.push_back("larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return p;
    }
    // A file an editor saved as UTF-16 reads as the same text in UTF-8.
    const bool littleEndian = text.starts_with(std::string_view("\xFF\xFE", 2));
    if (littleEndian || text.starts_with(std::string_view("\xFE\xFF", 2))) {
        const std::string converted = utf16ToUtf8(text, !littleEndian);
        Parsed again = parse(converted);
        if (text.size() % 2 != 0)
            again.problems.push_back("a stray byte at the end of the UTF-16 text");
        return again;
    }
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    if (trim(text).empty()) {
        p.problems.push_back("empty file");
        return p;
    }
    bool header = false;
    bool sawEnd = false;
    bool first = true;  // the first line with anything on it: where the header belongs
    size_t pos = 0;
    std::string key;
    for (size_t number = 1; pos < text.size(); ++number) {
        size_t next = 0;
        const size_t eol = lineEnd(text, pos, next);
        const std::string_view line = trim(text.substr(pos, eol - pos));
        pos = next;
        const std::string where = "line " + std::to_string(number) + ": ";
        auto skip = [&](const char* why) {
            p.problems.push_back(where + why + ", skipped: " + quoteLine(line));
        };
        if (line.empty())
            continue;
        const bool isFirst = first;
        first = false;
        if (isFirst && line != kHeader && !line.starts_with(kHeaderPrefix) &&
            line.find('=') != std::string_view::npos)
            p.problems.push_back(where + "no header line");
        if (line.find('\0') != std::string_view::npos) {
            skip("contains a NUL byte");
            continue;
        }
        if (line == kHeader) {
            if (isFirst)
                header = true;
            else
                skip("header line out of place");
            continue;
        }
        if (isFirst && line.starts_with(kHeaderPrefix)) {
            // Written by another version: read as this one, it could mean something else.
            p.problems.push_back("written by another version (header " + quoteLine(line) + ")");
            p.values.clear();
            return p;
        }
        if (line.starts_with(kEndPrefix)) {
            int count = -1;
            if (!parseInt(trim(line.substr(kEndPrefix.size())), count) || count < 0) {
                skip("end line without a count");
            } else if (static_cast<size_t>(count) != p.values.size() && p.problems.empty()) {
                // Lines gone missing (with skipped lines the count cannot match anyway).
                p.problems.push_back(where + "the end line counts " + std::to_string(count) +
                                     " entries but " + std::to_string(p.values.size()) +
                                     " were read before it");
            }
            sawEnd = true;
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            skip(isFirst ? "no header line and no '=' in it" : "no '=' in the entry");
            continue;
        }
        if (!unescapeKey(trim(line.substr(0, eq)), key)) {
            skip("badly escaped or overlong key");
            continue;
        }
        int value = 0;
        if (!parseValue(trim(line.substr(eq + 1)), value)) {
            skip("value is not an integer");
            continue;
        }
        if (!p.values.emplace(key, value).second) {
            skip("the key appears before");
            continue;
        }
    }
    p.readable = header || !p.values.empty();
    if (!p.readable) {
        if (p.problems.empty())
            p.problems.push_back("nothing readable");
        return p;
    }
    if (!sawEnd)
        p.problems.push_back("no end line: the file may be cut off after " +
                             std::to_string(p.values.size()) + " entries");
    return p;
}

SettingsFile::Loaded SettingsFile::load(const std::string& path) {
    const Target target = resolveTarget(path);
    if (!target.ok) {
        Loaded out;
        out.state = State::Unreadable;
        out.notes.push_back("cannot tell what is at settings file '" + path + "': " + target.error);
        return out;
    }
    // One try at the lock, no wait: the file is only ever replaced whole, so it reads as one
    // save or another without the lock. Moving a damaged file aside needs it (another copy
    // could be saving); without it that is left to the next save.
    FileLock lock(target.path, std::chrono::milliseconds(0), nullptr);
    return loadTarget(target.path, lock.held || lock.unsupported);
}

SettingsFile::Saved SettingsFile::save(const std::string& path,
                                       const std::function<Values(const Values&)>& merge,
                                       const SaveOptions& options) {
    Saved out;
    const std::string fail = "cannot save settings to '" + path + "': ";
    const Target target = resolveTarget(path);
    if (!target.ok) {
        out.notes.push_back(fail + "cannot tell what is there (" + target.error + ")");
        return out;
    }
    FileLock lock(target.path, options.lockWait, options.cancel);
    if (!lock.error.empty()) {
        out.lockBusy = lock.busy;
        out.notes.push_back(fail + lock.error);
        return out;
    }
    if (!lock.lockFileNote.empty() && !g_lockFileNoted.exchange(true))
        out.notes.push_back(lock.lockFileNote);
    if (lock.held)
        removeLeftovers(target.path, out.notes);

    Loaded disk = loadTarget(target.path, true);
    if (disk.state == State::Unreadable) {
        out.notes.push_back(fail + disk.problem + "; it is left as it is");
        return out;
    }
    if (disk.state == State::Read && !disk.notes.empty()) {
        // The lines open() named one by one; here one line says they are gone with this save.
        std::string note = "saving over " + disk.notes.front();
        if (disk.notes.size() > 1)
            note += " (and " + std::to_string(disk.notes.size() - 1) + " more problems)";
        out.notes.push_back(note + "; what could not be read is dropped");
    } else {
        for (std::string& note : disk.notes)
            out.notes.push_back(std::move(note));  // a file moved aside
    }
    Values merged = merge(disk.values);
    const std::string text = serialize(merged);
    if (text.size() > kMaxFileBytes) {
        out.notes.push_back(fail + "they would take more than " + std::to_string(kMaxFileBytes) +
                            " bytes; kept in memory");
        return out;
    }

    // Keep the permissions the file had; a new one gets the usual ones.
    struct stat old {};
    const bool existed = ::stat(target.path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    std::string temp;
    int created = -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target.path + ".tmp-" + std::to_string(::getpid()) + "-" +
               std::to_string(g_tempCounter.fetch_add(1));
        created = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (created >= 0 || errno != EEXIST)
            break;
    }
    if (created < 0) {
        out.notes.push_back(fail + "cannot create '" + temp + "': " + errnoText(errno));
        return out;
    }
    Fd fd(created);
    const char* step = nullptr;
    if (existed && ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
        step = "chmod";
    } else if (!writeAll(fd.get(), text)) {
        step = "write";
    } else if (::fsync(fd.get()) != 0) {
        step = "sync";
    }
    int err = errno;
    if (!fd.close() && step == nullptr) {
        step = "close";
        err = errno;
    }
    if (step != nullptr) {
        ::unlink(temp.c_str());
        out.notes.push_back(fail + step + " of '" + temp + "' failed: " + errnoText(err));
        return out;
    }
    if (::rename(temp.c_str(), target.path.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        out.notes.push_back(fail + "rename of '" + temp + "' failed: " + errnoText(err));
        return out;
    }
    // Make the rename itself durable.
    const std::string folder = folderOf(target.path);
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        out.notes.push_back(fail + "cannot open folder '" + folder +
                            "' to sync it: " + errnoText(errno));
        return out;
    }
    // Some file systems cannot sync a folder (EINVAL); the rename is then as durable as it gets.
    if (::fsync(dir.get()) != 0 && errno != EINVAL) {
        out.notes.push_back(fail + "sync of folder '" + folder + "' failed: " + errnoText(errno));
        return out;
    }
    out.written = true;
    out.merged = std::move(merged);
    return out;
}

}  // namespace q2d
