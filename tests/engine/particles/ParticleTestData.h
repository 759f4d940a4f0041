/*
 * Makes test input as plain strings and byte vectors, with no files involved. PlistText gathers
 * key and value pairs through chained calls and str() wraps them in the document frame. The zlib
 * helpers turn bytes into gzip or zlib streams, which makePng uses for its pixel data and
 * compressionBomb for its cached block of zeros. Byte results can go through base64 to be placed
 * inside property-list text.
 */
#pragma once
// Builders for the particle tests: property-list text, compressed and base64 data, and small
// valid PNG pictures, all made in memory.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace particles_test {

// A view into the string's own storage, so that storage must outlive the span.
inline std::span<const uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// A property list in the layout particle editors export. Values are given as XML.
class PlistText {
  public:
    PlistText& real(const std::string& key, const std::string& v) {
        return raw(key, "<real>" + v + "</real>");
    }
    PlistText& integer(const std::string& key, const std::string& v) {
        return raw(key, "<integer>" + v + "</integer>");
    }
    PlistText& string(const std::string& key, const std::string& v) {
        return raw(key, "<string>" + v + "</string>");
    }
    // The other setters end here. Key and value go in verbatim, with no escaping or checking, so a
    // caller can write malformed values on purpose, and must write &amp; itself where valid text
    // is wanted. Pairs keep call order, and a key given twice appears twice.
    PlistText& raw(const std::string& key, const std::string& valueXml) {
        body_ += "\t<key>" + key + "</key>\n\t" + valueXml + "\n";
        return *this;
    }
    std::string str() const {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n<dict>\n" +
               body_ + "</dict>\n</plist>\n";
    }

  private:
    std::string body_;
};

// windowBits 15 + 16 = gzip wrapper, 15 = zlib wrapper.
inline std::vector<uint8_t> compress(std::span<const uint8_t> in, bool gzip) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    // deflateBound is the worst-case output size for these settings, so the single Z_FINISH call
    // below can complete without a loop.
    std::vector<uint8_t> out(deflateBound(&zs, static_cast<uLong>(in.size())) + 64);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    // total_out is read and the stream is freed before the check, so the throw does not leak
    // zlib's state.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}

// A gzip stream of `count` zero bytes, made without holding them all in memory.
inline std::vector<uint8_t> gzipOfZeros(size_t count) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
    const std::vector<uint8_t> zeros(1u << 20, 0);
    std::vector<uint8_t> out;
    std::vector<uint8_t> chunk(1u << 16);
    size_t left = count;
    // Running the body at least once lets a count of 0 still reach Z_FINISH and give a complete,
    // empty gzip stream.
    do {
        const size_t n = std::min(left, zeros.size());
        zs.next_in = const_cast<Bytef*>(zeros.data());
        zs.avail_in = static_cast<uInt>(n);
        left -= n;
        // Z_FINISH goes with the last block alone, as it writes the trailer and ends the stream.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = chunk.data();
            zs.avail_out = static_cast<uInt>(chunk.size());
            deflate(&zs, flush);
            // avail_out is the unused tail of the chunk, so just the filled part is copied. A
            // completely full chunk may mean more output is waiting, hence another pass.
            out.insert(out.end(), chunk.begin(), chunk.end() - zs.avail_out);
        } while (zs.avail_out == 0);
    } while (left > 0);
    deflateEnd(&zs);
    return out;
}

// 64 MiB of zeros gzipped (about 64 KiB): far past every cap, made once per test run.
inline const std::vector<uint8_t>& compressionBomb() {
    static const std::vector<uint8_t> bomb = gzipOfZeros(64u << 20);
    return bomb;
}

inline std::string base64(std::span<const uint8_t> in) {
    static const char* kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Three bytes become four characters: "Man" is 0x4D616E, split into 19, 22, 5, 46, giving
    // "TWFu". Writing i + 2 < size, not i < size - 2, avoids unsigned wraparound on short input.
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte left over: "M" gives "TQ==".
    if (i + 1 == in.size()) {
        const uint32_t v = uint32_t{in[i]} << 16;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        // Two bytes left over: "Ma" gives "TWE=".
        const uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// A valid RGBA PNG of the given size, every pixel white and opaque.
inline std::vector<uint8_t> makePng(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // PNG stores its integers with the high byte first.
    auto u32 = [](std::vector<uint8_t>& v, uint32_t x) {
        v.push_back(static_cast<uint8_t>(x >> 24));
        v.push_back(static_cast<uint8_t>(x >> 16));
        v.push_back(static_cast<uint8_t>(x >> 8));
        v.push_back(static_cast<uint8_t>(x));
    };
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        // The length counts the data alone, while the CRC covers the type and the data but not the
        // length.
        u32(png, static_cast<uint32_t>(data.size()));
        std::vector<uint8_t> typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        png.insert(png.end(), typed.begin(), typed.end());
        u32(png, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    };
    std::vector<uint8_t> ihdr;
    u32(ihdr, width);
    u32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    chunk("IHDR", ihdr);
    // Each row is a filter byte plus four bytes per pixel, so a 2 x 3 picture gives 3 * 9 = 27
    // bytes before compression.
    std::vector<uint8_t> rows;
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back(0);  // filter: none
        rows.insert(rows.end(), static_cast<size_t>(width) * 4, 255);
    }
    // PNG requires the zlib wrapper here; a gzip stream would make the picture invalid.
    chunk("IDAT", compress(rows, false));
    chunk("IEND", {});
    return png;
}

}  // namespace particles_test
