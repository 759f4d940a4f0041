// The zlib part the engine core uses, for the web build (see zlib/zlib.h), on stb_image's
// inflater. Streams are checked as zlib checks them: the header, then the checksum and (gzip)
// the length in the trailer, so a cut-off or damaged stream is refused rather than half used.

#include <stb_image.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "zlib.h"

namespace {

// The largest output accepted; the core's own caps are far smaller.
constexpr size_t kWebInflateLimit = 64u << 20;
// The first output buffer tried; it doubles until the stream fits or the limit is reached.
constexpr size_t kFirstGuess = 64u << 10;

struct Decoded {
    int windowBits = 15;
    std::vector<uint8_t> bytes;
    size_t handedOut = 0;
    bool decoded = false;
};

uint32_t crcTableEntry(uint32_t n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    return c;
}

const uint32_t* crcTable() {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t n = 0; n < 256; ++n)
            table[n] = crcTableEntry(n);
        made = true;
    }
    return table;
}

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Raw deflate data into `out`, growing the buffer until it fits. False when the data is
// corrupt or inflates beyond the limit (`tooLarge` tells which).
bool inflateRaw(const uint8_t* in, size_t length, std::vector<uint8_t>& out, bool& tooLarge) {
    tooLarge = false;
    for (size_t size = kFirstGuess;; size *= 2) {
        if (size > kWebInflateLimit)
            size = kWebInflateLimit;
        out.resize(size);
        const int n = stbi_zlib_decode_noheader_buffer(
            reinterpret_cast<char*>(out.data()), static_cast<int>(size),
            reinterpret_cast<const char*>(in), static_cast<int>(length));
        if (n >= 0) {
            out.resize(static_cast<size_t>(n));
            return true;
        }
        // stb says only "failed": corrupt data and a full buffer look alike, so the buffer
        // grows to the limit before the data is called corrupt.
        if (size == kWebInflateLimit) {
            tooLarge = true;
            return false;
        }
    }
}

// Where the deflate data of a gzip member starts (RFC 1952), or 0 for a bad header.
size_t gzipDataStart(const uint8_t* p, size_t n) {
    if (n < 18 || p[0] != 0x1f || p[1] != 0x8b || p[2] != 8)
        return 0;
    const uint8_t flags = p[3];
    size_t at = 10;
    if (flags & 0x04) {  // extra field
        if (at + 2 > n)
            return 0;
        at += 2 + (size_t(p[at]) | size_t(p[at + 1]) << 8);
    }
    for (uint8_t bit : {uint8_t(0x08), uint8_t(0x10)}) {  // file name, comment
        if (flags & bit) {
            while (at < n && p[at] != 0)
                ++at;
            ++at;
        }
    }
    if (flags & 0x02)  // header checksum
        at += 2;
    return at + 8 <= n ? at : 0;
}

bool zlibHeaderOk(const uint8_t* p, size_t n) {
    return n >= 6 && (p[0] & 0x0f) == 8 && (p[0] >> 4) <= 7 &&
           ((unsigned(p[0]) << 8) | p[1]) % 31 == 0 && (p[1] & 0x20) == 0;  // no preset dictionary
}

int fail(z_streamp strm, int code, const char* why) {
    strm->msg = why;
    return code;
}

// Decodes the whole stream held in next_in/avail_in into the state.
int decodeAll(z_streamp strm, Decoded& d) {
    const uint8_t* in = strm->next_in;
    const size_t n = strm->avail_in;
    const bool gzip = n >= 2 && in[0] == 0x1f && in[1] == 0x8b;
    const bool acceptGzip = d.windowBits >= 16 + 8;
    const bool acceptZlib = d.windowBits < 16 + 8 || d.windowBits >= 32 + 8;
    if (n < 2)
        return fail(strm, Z_BUF_ERROR, "unexpected end of stream");
    bool tooLarge = false;
    if (gzip && acceptGzip) {
        const size_t start = gzipDataStart(in, n);
        if (start == 0)
            return fail(strm, n < 18 ? Z_BUF_ERROR : Z_DATA_ERROR, "incorrect header check");
        if (!inflateRaw(in + start, n - start - 8, d.bytes, tooLarge))
            return fail(strm, tooLarge ? Z_MEM_ERROR : Z_DATA_ERROR,
                        tooLarge ? "output too large" : "invalid compressed data");
        const uint8_t* trailer = in + n - 8;
        if (crc32(0, d.bytes.data(), static_cast<uInt>(d.bytes.size())) != le32(trailer))
            return fail(strm, Z_DATA_ERROR, "incorrect data check");
        if (static_cast<uint32_t>(d.bytes.size()) != le32(trailer + 4))
            return fail(strm, Z_DATA_ERROR, "incorrect length check");
    } else if (!gzip && acceptZlib) {
        if (!zlibHeaderOk(in, n))
            return fail(strm, n < 6 ? Z_BUF_ERROR : Z_DATA_ERROR, "incorrect header check");
        if (!inflateRaw(in + 2, n - 6, d.bytes, tooLarge))
            return fail(strm, tooLarge ? Z_MEM_ERROR : Z_DATA_ERROR,
                        tooLarge ? "output too large" : "invalid compressed data");
        if (adler32(1, d.bytes.data(), static_cast<uInt>(d.bytes.size())) != be32(in + n - 4))
            return fail(strm, Z_DATA_ERROR, "incorrect data check");
    } else {
        return fail(strm, Z_DATA_ERROR, "incorrect header check");
    }
    strm->total_in += n;
    strm->next_in += n;
    strm->avail_in = 0;
    d.decoded = true;
    return Z_OK;
}

}  // namespace

extern "C" {

int inflateInit2(z_streamp strm, int windowBits) {
    if (!strm)
        return Z_STREAM_ERROR;
    Decoded* d = new (std::nothrow) Decoded;
    if (!d)
        return Z_MEM_ERROR;
    d->windowBits = windowBits;
    strm->state = d;
    strm->msg = nullptr;
    strm->total_in = strm->total_out = 0;
    return Z_OK;
}

int inflate(z_streamp strm, int /*flush*/) {
    if (!strm || !strm->state)
        return Z_STREAM_ERROR;
    Decoded& d = *static_cast<Decoded*>(strm->state);
    if (!d.decoded) {
        const int rc = decodeAll(strm, d);
        if (rc != Z_OK)
            return rc;
    }
    const size_t left = d.bytes.size() - d.handedOut;
    const size_t give = left < strm->avail_out ? left : strm->avail_out;
    if (give > 0)
        std::memcpy(strm->next_out, d.bytes.data() + d.handedOut, give);
    d.handedOut += give;
    strm->next_out += give;
    strm->avail_out -= static_cast<uInt>(give);
    strm->total_out += give;
    return d.handedOut == d.bytes.size() ? Z_STREAM_END : Z_OK;
}

int inflateEnd(z_streamp strm) {
    if (!strm || !strm->state)
        return Z_STREAM_ERROR;
    delete static_cast<Decoded*>(strm->state);
    strm->state = nullptr;
    return Z_OK;
}

uLong crc32(uLong crc, const Bytef* buf, uInt len) {
    if (!buf)
        return 0;
    const uint32_t* table = crcTable();
    uint32_t c = static_cast<uint32_t>(crc) ^ 0xFFFFFFFFu;
    for (uInt i = 0; i < len; ++i)
        c = table[(c ^ buf[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uLong adler32(uLong adler, const Bytef* buf, uInt len) {
    if (!buf)
        return 1;
    uint32_t a = adler & 0xFFFF, b = (adler >> 16) & 0xFFFF;
    for (uInt i = 0; i < len; ++i) {
        a = (a + buf[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

}  // extern "C"
