#include "engine/services/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"

namespace q2d {

namespace {

constexpr const char* kTag = "settings";
constexpr std::string_view kHeader = "quillory-settings 1";
constexpr std::string_view kEndPrefix = "end ";
constexpr int kMaxCorruptCopies = 1000;

bool isPlainKeyByte(unsigned char c) {
    return c >= '!' && c <= '~' && c != '%' && c != '=';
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
        if (key.size() > SettingsStore::kMaxKeyBytes)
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

std::string errnoText(int err) {
    return std::strerror(err);
}

std::string folderOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Writes all of `data` to `fd`; false with errno set on failure.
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

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore store;
    return store;
}

std::string SettingsStore::serialize(const std::map<std::string, int>& values) {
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

bool SettingsStore::parse(const std::string& text, std::map<std::string, int>& out,
                          std::string& error) {
    out.clear();
    if (text.empty()) {
        error = "empty file";
        return false;
    }
    if (text.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    if (text.find('\0') != std::string::npos) {
        error = "contains a NUL byte";
        return false;
    }
    if (text.compare(0, kHeader.size(), kHeader) != 0 || text.size() == kHeader.size() ||
        text[kHeader.size()] != '\n') {
        error = "bad header line";
        return false;
    }
    if (text.back() != '\n') {
        error = "cut off (no line end at the end)";
        return false;
    }
    size_t pos = kHeader.size() + 1;
    size_t lineNumber = 1;
    bool sawEnd = false;
    std::string key;
    while (pos < text.size()) {
        const size_t eol = text.find('\n', pos);
        const std::string_view line(text.data() + pos, eol - pos);
        pos = eol + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (sawEnd) {
            error = where + "text after the end line";
            return false;
        }
        if (line.starts_with(kEndPrefix)) {
            int count = -1;
            if (!parseInt(line.substr(kEndPrefix.size()), count) || count < 0 ||
                static_cast<size_t>(count) != out.size()) {
                error = where + "end line does not match the " + std::to_string(out.size()) +
                        " entries read";
                return false;
            }
            sawEnd = true;
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            error = where + "no '=' in entry";
            return false;
        }
        if (!unescapeKey(line.substr(0, eq), key)) {
            error = where + "badly escaped or overlong key";
            return false;
        }
        int value = 0;
        if (!parseInt(line.substr(eq + 1), value)) {
            error = where + "value is not an integer";
            return false;
        }
        if (!out.emplace(key, value).second) {
            error = where + "key appears twice";
            return false;
        }
    }
    if (!sawEnd) {
        error = "cut off (no end line)";
        return false;
    }
    return true;
}

bool SettingsStore::open(const std::string& filePath) {
    values_.clear();
    warnedNoFile_ = false;
    filePath_ = filePath;
    if (filePath.empty()) {
        logLine(kTag, "no settings file given; keeping settings in memory only");
        return false;
    }

    std::error_code ec;
    const std::string temp = filePath_ + ".tmp";
    if (std::filesystem::exists(std::filesystem::symlink_status(temp, ec))) {
        // Left by a save that was interrupted before its rename: the real file is the truth.
        if (std::filesystem::remove(temp, ec)) {
            logLine(kTag, "removed '" + temp + "' left by an interrupted save");
        }
    }

    const auto status = std::filesystem::status(filePath_, ec);
    if (!std::filesystem::exists(status))
        return true;  // first run: nothing saved yet
    if (!std::filesystem::is_regular_file(status)) {
        logLine(kTag, "settings file '" + filePath_ + "' is not a regular file; starting empty");
        return false;
    }
    const auto size = std::filesystem::file_size(filePath_, ec);
    if (ec) {
        logLine(kTag, "cannot read settings file '" + filePath_ + "': " + ec.message() +
                          "; starting empty");
        return false;
    }
    if (size > kMaxFileBytes) {
        moveAside("larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return false;
    }
    std::ifstream in(filePath_, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in || (size > 0 && !in.read(text.data(), static_cast<std::streamsize>(size)))) {
        logLine(kTag, "cannot read settings file '" + filePath_ + "'; starting empty");
        return false;
    }
    std::map<std::string, int> loaded;
    std::string problem;
    if (!parse(text, loaded, problem)) {
        moveAside(problem);
        return false;
    }
    values_ = std::move(loaded);
    return true;
}

void SettingsStore::moveAside(const std::string& problem) {
    const std::string head = "settings file '" + filePath_ + "' is corrupt (" + problem + "); ";
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        const std::string target = filePath_ + ".corrupt-" + std::to_string(n);
        // link() never replaces an existing file, so an earlier copy is never lost.
        if (::link(filePath_.c_str(), target.c_str()) == 0) {
            ::unlink(filePath_.c_str());
            logLine(kTag, head + "moved it to '" + target + "'; starting empty");
            return;
        }
        if (errno == EEXIST)
            continue;
        // Some file systems have no hard links: fall back to a checked rename.
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec)) &&
            ::rename(filePath_.c_str(), target.c_str()) == 0) {
            logLine(kTag, head + "moved it to '" + target + "'; starting empty");
            return;
        }
        if (errno == EEXIST)
            continue;
        logLine(kTag, head + "cannot move it to '" + target + "' (" + errnoText(errno) +
                          "); starting empty, the next save replaces it");
        return;
    }
    logLine(kTag, head +
                      "too many earlier copies beside it; starting empty, the next save "
                      "replaces it");
}

int SettingsStore::getInteger(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::setInteger(const std::string& key, int value) {
    if (key.size() > kMaxKeyBytes) {
        logLine(kTag, "refused a settings key of " + std::to_string(key.size()) +
                          " bytes (at most " + std::to_string(kMaxKeyBytes) + ")");
        return;
    }
    values_[key] = value;
}

void SettingsStore::setFlushHook(FlushHook hook) {
    flushHook_ = std::move(hook);
}

bool SettingsStore::flush() {
    const bool written = writeFile();
    if (flushHook_)
        flushHook_(written);
    return written;
}

bool SettingsStore::writeFile() {
    if (!isOpen()) {
        if (!warnedNoFile_) {
            logLine(kTag, "no settings file is open; settings are kept in memory only");
            warnedNoFile_ = true;
        }
        return false;
    }
    const std::string text = serialize(values_);
    const std::string fail = "cannot save settings to '" + filePath_ + "': ";
    if (text.size() > kMaxFileBytes) {
        logLine(kTag, fail + "they would take more than " + std::to_string(kMaxFileBytes) +
                          " bytes; kept in memory");
        return false;
    }

    const std::string temp = filePath_ + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logLine(kTag, fail + "cannot create '" + temp + "': " + errnoText(errno));
        return false;
    }
    const char* step = nullptr;
    if (!writeAll(fd, text)) {
        step = "write";
    } else if (::fsync(fd) != 0) {
        step = "sync";
    }
    int err = errno;
    if (::close(fd) != 0 && step == nullptr) {
        step = "close";
        err = errno;
    }
    if (step != nullptr) {
        ::unlink(temp.c_str());
        logLine(kTag, fail + step + " of '" + temp + "' failed: " + errnoText(err));
        return false;
    }
    if (::rename(temp.c_str(), filePath_.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        logLine(kTag, fail + "rename of '" + temp + "' failed: " + errnoText(err));
        return false;
    }
    // Make the rename itself durable.
    const std::string folder = folderOf(filePath_);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        logLine(kTag, fail + "cannot open folder '" + folder + "' to sync it: " + errnoText(errno));
        return false;
    }
    // Some file systems cannot sync a folder (EINVAL); the rename is then as durable as it gets.
    const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;
    err = errno;
    ::close(dirFd);
    if (!synced) {
        logLine(kTag, fail + "sync of folder '" + folder + "' failed: " + errnoText(err));
        return false;
    }
    return true;
}

void SettingsStore::resetForTests() {
    values_.clear();
    filePath_.clear();
    warnedNoFile_ = false;
}

}  // namespace q2d
