/*
 * Turns the base64 text of an inline picture into picture bytes: the text is decoded, the leading
 * bytes are examined, and the data is inflated unless it is already a PNG. A failing stage returns
 * nullopt with the reason in `error`. Decoding and inflating each compare the coming size with
 * maxBytes before they append, so neither result ever holds more than the cap.
 */
#include "engine/particles/EmbeddedData.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

namespace q2d {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// 0..63 for alphabet characters, -1 for anything else.
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isBase64Space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool startsWithPng(std::span<const uint8_t> bytes) {
    return bytes.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

}  // namespace

// Gathers six bits per character and writes three bytes for every four characters. For "TWFu" the
// values 19, 22, 5 and 46 build 0x4D616E, which goes out as 4D 61 6E, "Man". Empty or
// all-whitespace text succeeds with an empty vector.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text, size_t maxBytes,
                                                 std::string& error) {
    std::vector<uint8_t> out;
    // Reserve from the text length (an upper bound of the output), but never beyond the cap.
    out.reserve(std::min(maxBytes, text.size() / 4 * 3 + 3));
    uint32_t accumulator = 0;
    int pending = 0;  // six-bit groups collected in `accumulator`
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isBase64Space(c))
            continue;
        // Padding is only counted here; whether the count fits is judged after the loop, when the
        // number of leftover characters is known.
        if (c == '=') {
            ++padding;
            continue;
        }
        const int v = base64Value(c);
        if (v < 0) {
            error = "base64 text has an invalid character at offset " + std::to_string(i);
            return std::nullopt;
        }
        if (padding > 0) {
            error = "base64 text continues after its '=' padding";
            return std::nullopt;
        }
        accumulator = (accumulator << 6) | static_cast<uint32_t>(v);
        if (++pending == 4) {
            if (out.size() + 3 > maxBytes) {
                error = "base64 data is larger than " + std::to_string(maxBytes) + " bytes";
                return std::nullopt;
            }
            out.push_back(static_cast<uint8_t>(accumulator >> 16));
            out.push_back(static_cast<uint8_t>(accumulator >> 8));
            out.push_back(static_cast<uint8_t>(accumulator));
            accumulator = 0;
            pending = 0;
        }
    }
    // A single leftover character carries six bits, too few for a byte. Two give one byte and
    // three give two.
    if (pending == 1) {
        error = "base64 text ends in the middle of a byte";
        return std::nullopt;
    }
    // Padding must complete the last group of four. "TQ==" has 2 characters and 2 signs and
    // passes; "TQ=" adds up to 3 and "TWFu=" to 1, so both fail.
    if (padding > 2 || (padding > 0 && pending + padding != 4)) {
        error = "base64 text has misplaced '=' padding";
        return std::nullopt;
    }
    if (pending > 1) {
        const size_t extra = static_cast<size_t>(pending - 1);
        if (out.size() + extra > maxBytes) {
            error = "base64 data is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        // Shifts a short group to where a full one would lie, so the same byte positions apply.
        // "TWE=" leaves three characters with the value 0x13584; shifted by 6 that is 0x4D6100,
        // and the bytes 4D and 61 are written.
        accumulator <<= 6 * (4 - pending);
        out.push_back(static_cast<uint8_t>(accumulator >> 16));
        if (pending == 3)
            out.push_back(static_cast<uint8_t>(accumulator >> 8));
    }
    return out;
}

// Judges the first two bytes only, so true does not promise that the rest inflates. For the common
// zlib start 78 9C, the low half of 0x78 is 8, the high half is 7, and 0x789C is 30876, or 31
// times 996.
bool looksCompressed(std::span<const uint8_t> bytes) {
    if (bytes.size() < 2)
        return false;
    if (bytes[0] == 0x1f && bytes[1] == 0x8b)
        return true;  // gzip
    // zlib: deflate method, window at most 32 KiB, header checksum.
    return (bytes[0] & 0x0f) == 8 && (bytes[0] >> 4) <= 7 &&
           ((static_cast<unsigned>(bytes[0]) << 8) | bytes[1]) % 31 == 0;
}

std::optional<std::vector<uint8_t>> inflateBounded(std::span<const uint8_t> compressed,
                                                   size_t maxBytes, std::string& error) {
    if (compressed.empty()) {
        error = "compressed data is empty";
        return std::nullopt;
    }
    // zlib counts its input in a uInt, so a larger size would be cut short by the cast below.
    if (compressed.size() > std::numeric_limits<uInt>::max()) {
        error = "compressed data is too large";
        return std::nullopt;
    }
    // The zeroed structure makes zlib use its default allocators. Once inflateInit2 succeeds, each
    // way out has to call inflateEnd, or zlib's internal state leaks.
    z_stream zs{};
    // 15 + 32: largest window, gzip or zlib header detected automatically.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        error = "cannot start the decompressor";
        return std::nullopt;
    }
    zs.next_in = const_cast<Bytef*>(compressed.data());
    zs.avail_in = static_cast<uInt>(compressed.size());

    std::vector<uint8_t> out;
    std::array<uint8_t, 16384> chunk;
    int rc = Z_OK;
    // Each pass offers an empty chunk, so at most 16384 bytes are inflated before the cap is
    // checked again. An output of 40000 bytes needs at least three passes.
    while (rc != Z_STREAM_END) {
        zs.next_out = chunk.data();
        zs.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            // zlib returns this when it can make no progress. The chunk was empty, so what it
            // lacks is input.
            if (rc == Z_BUF_ERROR) {
                error = "compressed data is truncated";
            } else {
                error = std::string("compressed data is corrupt (") +
                        (zs.msg ? zs.msg : "zlib error " + std::to_string(rc)) + ")";
            }
            return std::nullopt;
        }
        const size_t produced = chunk.size() - zs.avail_out;
        // Checked before the append, so an output of exactly maxBytes is accepted and one byte
        // more is refused.
        if (out.size() + produced > maxBytes) {
            inflateEnd(&zs);
            error = "inflated data would be larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(produced));
        if (rc == Z_OK && produced == 0 && zs.avail_in == 0) {
            // No input left and no progress: the stream stops before its end.
            inflateEnd(&zs);
            error = "compressed data is truncated";
            return std::nullopt;
        }
    }
    inflateEnd(&zs);
    return out;
}

std::optional<std::vector<uint8_t>> decodeEmbeddedPicture(std::string_view base64Text,
                                                          std::string& error, size_t maxBytes) {
    std::string why;
    auto raw = decodeBase64(base64Text, maxBytes, why);
    if (!raw) {
        error = why;
        return std::nullopt;
    }
    if (raw->empty()) {
        error = "embedded picture is empty";
        return std::nullopt;
    }
    // Tested before the compression check, so a plain PNG is returned as decoded. Only its
    // signature is examined here, not the picture behind it.
    if (startsWithPng(*raw))
        return raw;
    if (!looksCompressed(*raw)) {
        error = "embedded picture is neither gzip/zlib data nor a PNG";
        return std::nullopt;
    }
    // The cap applies afresh to the inflated size, separately from the decoded size checked above.
    auto inflated = inflateBounded(*raw, maxBytes, why);
    if (!inflated) {
        error = why;
        return std::nullopt;
    }
    if (inflated->empty()) {
        error = "embedded picture inflates to nothing";
        return std::nullopt;
    }
    return inflated;
}

}  // namespace q2d
