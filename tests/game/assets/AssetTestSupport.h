/*
 * Lets tests start built programs and examine the bytes they write. Paths come from compile-time
 * macros; a ScratchDir, once its ok() is true, supplies the folder that runProgram redirects
 * output into, and it must outlive the call. Bytes loaded by readBytes can go straight to the PNG
 * decoder or the MP3 frame walker, which work purely in memory. Failures come back as values
 * rather than test assertions: an exit code of -1, an empty optional or an empty vector, so
 * callers must check them.
 */
#pragma once
// Helpers for the tests of the generated assets: where the build put its programs, running
// them, a scratch copy of the resource root, and readers for the two binary formats whose
// insides the tests look at (PNG pixels, MP3 frames).

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace asset_test {

namespace fs = std::filesystem;

// The build's resource root, and the programs the build writes beside it.
inline fs::path assetRoot() {
    // The QUILLORY_TEST_ macros are not defined here, so a target including this header must
    // define them all, even for helpers it never calls.
    return fs::path(QUILLORY_TEST_ASSETS);
}
inline fs::path buildDir() {
    return assetRoot().parent_path();
}
inline fs::path gameExecutable() {
    return fs::path(QUILLORY_TEST_GAME);
}
inline fs::path generatorExecutable() {
    return fs::path(QUILLORY_TEST_ASSETGEN);
}
inline fs::path reviewSheetExecutable() {
    return fs::path(QUILLORY_TEST_REVIEW_SHEET);
}
// The generator's two font inputs, as the build gives them.
inline fs::path generatorFont() {
    return fs::path(QUILLORY_TEST_FONT);
}
inline fs::path generatorEmoji() {
    return fs::path(QUILLORY_TEST_EMOJI);
}

inline std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    // Stream buffer iterators keep whitespace bytes, which formatted reading would skip. A file
    // that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
inline void writeBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "quillory-assets-XXXXXX").string();
        // mkdtemp replaces the X characters inside pattern itself, so the real name is known only
        // afterwards. On failure path_ stays empty, which ok() reports.
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) {
            // The error_code overload keeps a failed removal from throwing a filesystem error out
            // of the destructor.
            fs::remove_all(path_, ec);
        }
    }
    // A copy would own the same folder, and the first one destroyed would delete it under the
    // other.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }
    bool ok() const { return !path_.empty(); }

  private:
    fs::path path_;
};

struct RunResult {
    // Stays -1 when the program could not be started or was ended by a signal.
    int exitCode = -1;
    std::string out;
    std::string err;
    // The lines of standard output, without their line ends.
    std::vector<std::string> lines() const {
        std::vector<std::string> v;
        std::istringstream in(out);
        // A final line end adds no empty entry: "a\nb\n" gives "a" and "b", and empty output gives
        // no lines.
        for (std::string l; std::getline(in, l);) {
            v.push_back(l);
        }
        return v;
    }
};

// Runs a program (no shell) with its output captured through files in `scratch`.
inline RunResult runProgram(const fs::path& program, const std::vector<std::string>& args,
                            const fs::path& scratch) {
    RunResult r;
    const std::string outPath = (scratch / "run.out").string();
    const std::string errPath = (scratch / "run.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both files are truncated on each run, so runs sharing a scratch folder must follow one
    // another, not overlap.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // argv needs writable, null-terminated strings. Its pointers refer into this vector, which
    // must not change once they are taken.
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(all.size() + 1);
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        r.err = "cannot start " + program.string();
        return r;
    }
    int status = 0;
    // The output files are read only after the program has ended, so what it wrote is complete.
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::vector<uint8_t> out = readBytes(outPath), err = readBytes(errPath);
    r.out.assign(out.begin(), out.end());
    r.err.assign(err.begin(), err.end());
    return r;
}

// ---- PNG -------------------------------------------------------------------------------------

struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> px;  // RGBA rows, top to bottom
    // Does no bounds check. With width 10, pixel (3, 2) is number 23 and starts at byte 92.
    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Decodes an 8-bit RGBA, non-interlaced PNG (what the generator writes); nothing otherwise.
inline std::optional<Rgba> decodeRgbaPng(const std::vector<uint8_t>& d) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (d.size() < 8 || !std::equal(sig, sig + 8, d.begin())) {
        return std::nullopt;
    }
    auto be32 = [&](size_t p) {
        return (uint32_t{d[p]} << 24) | (uint32_t{d[p + 1]} << 16) | (uint32_t{d[p + 2]} << 8) |
               d[p + 3];
    };
    Rgba img;
    std::vector<uint8_t> z;
    // The 12 bytes are a chunk's length, type and CRC fields, four each, so a chunk without data
    // still fits.
    for (size_t p = 8; p + 12 <= d.size();) {
        const uint32_t len = be32(p);
        const std::string type(d.begin() + p + 4, d.begin() + p + 8);
        if (p + 12 + len > d.size()) {
            return std::nullopt;
        }
        const size_t data = p + 8;
        if (type == "IHDR") {
            img.width = static_cast<int>(be32(data));
            img.height = static_cast<int>(be32(data + 4));
            // Bit depth 8, colour type 6 (RGBA) and no interlacing; the four-byte pixel steps
            // below depend on this.
            if (d[data + 8] != 8 || d[data + 9] != 6 || d[data + 12] != 0) {
                return std::nullopt;
            }
        } else if (type == "IDAT") {
            // The IDAT chunks together hold one zlib stream, so they are joined in file order
            // before inflating.
            z.insert(z.end(), d.begin() + data, d.begin() + data + len);
        } else if (type == "IEND") {
            break;
        }
        p += 12 + len;
    }
    // Also catches a file without IHDR, whose sizes are still 0, and bounds the allocations below.
    if (img.width <= 0 || img.height <= 0 || img.width > 8192 || img.height > 8192) {
        return std::nullopt;
    }
    const size_t stride = static_cast<size_t>(img.width) * 4;
    // Each row carries one filter byte ahead of its pixels. The inflated size must match exactly,
    // so too little or too much data is refused.
    std::vector<uint8_t> raw((stride + 1) * img.height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, z.data(), static_cast<uLong>(z.size())) != Z_OK ||
        rawSize != raw.size()) {
        return std::nullopt;
    }
    img.px.assign(stride * img.height, 0);
    for (int y = 0; y < img.height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* in = &raw[y * (stride + 1) + 1];
        uint8_t* row = &img.px[y * stride];
        const uint8_t* up = y > 0 ? &img.px[(y - 1) * stride] : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            // Neighbours are the already rebuilt bytes to the left, above and above left, four
            // bytes apart for the same channel. This is why rows go top down and bytes left to
            // right; outside the picture they count as 0.
            const int a = i >= 4 ? row[i - 4] : 0;
            const int b = up ? up[i] : 0;
            const int c = (up && i >= 4) ? up[i - 4] : 0;
            int pred = 0;
            switch (filter) {
                case 0:
                    pred = 0;
                    break;
                case 1:
                    pred = a;
                    break;
                case 2:
                    pred = b;
                    break;
                case 3:
                    pred = (a + b) / 2;
                    break;
                case 4: {
                    // Paeth: picks the neighbour closest to a + b - c, ties going to a, then b.
                    // For a = 10, b = 20, c = 15 the estimate is 15, so c is chosen.
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                              pc = std::abs(p - c);
                    pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                    break;
                }
                default:
                    return std::nullopt;
            }
            // The sum wraps modulo 256, as the filters require: 250 + 10 gives 4.
            row[i] = static_cast<uint8_t>(in[i] + pred);
        }
    }
    return img;
}

// ---- MP3 -------------------------------------------------------------------------------------

// The byte offsets of the MPEG-1 layer III frames of a file without tags, walked from the
// start (the generator writes exactly such files); empty if the walk fails.
inline std::vector<size_t> mp3FrameOffsets(const std::vector<uint8_t>& d) {
    static const int kbps[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                 112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[4] = {44100, 48000, 32000, 0};
    std::vector<size_t> offsets;
    size_t p = 0;
    while (p + 4 <= d.size()) {
        // The mask ignores the lowest bit, which tells whether a CRC follows, so 0xFA and 0xFB
        // both pass.
        if (d[p] != 0xFF || (d[p + 1] & 0xFE) != 0xFA) {  // sync, MPEG-1, layer III
            return {};
        }
        const int br = kbps[d[p + 2] >> 4], rate = rates[(d[p + 2] >> 2) & 3];
        if (br == 0 || rate == 0) {
            return {};
        }
        offsets.push_back(p);
        // The frame length in bytes, rounded down, plus the padding bit: 128 kbps at 44100 Hz
        // gives 417, or 418 when padded.
        p += static_cast<size_t>(144000 * br / rate + ((d[p + 2] >> 1) & 1));
    }
    // The last frame must end exactly at the end of the data; a cut-off frame or stray trailing
    // bytes give an empty result.
    return p == d.size() ? offsets : std::vector<size_t>{};
}

}  // namespace asset_test
