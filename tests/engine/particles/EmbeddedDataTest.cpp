/*
 * Checks how a picture carried as text inside a particle definition is turned back into bytes. The
 * tests climb the chain in order: base64 text to bytes, inflating under a byte cap, and then
 * decodeEmbeddedPicture, which joins the two and also takes an uncompressed PNG. A failed decode
 * returns an empty optional and leaves its reason in the caller's error string. Most refusal
 * tables look for a fragment of that reason, so rewording a message can fail a test here.
 */
#include "engine/particles/EmbeddedData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/particles/ParticleTestData.h"

using namespace particles_test;

namespace {

std::vector<uint8_t> toVector(std::string_view s) {
    return {s.begin(), s.end()};
}

// Varied, not very compressible content.
std::vector<uint8_t> sampleBytes(size_t n) {
    std::vector<uint8_t> v(n);
    // The fixed seed gives the same bytes in each run. Unsigned arithmetic wraps by definition,
    // and bits 16 to 23 are taken because the low bits of such a generator repeat after short
    // periods.
    uint32_t x = 7;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return v;
}

TEST(Base64, DecodesStandardVectors) {
    struct Case {
        const char* text;
        const char* decoded;
    };
    // Four characters carry three bytes, a tail of two carries one more and a tail of three
    // carries two. So "Zm9vYg" gives 3 + 1 = 4 bytes even without its padding.
    const std::vector<Case> cases = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"},
        {"Zm9vYg", "foob"},  // padding left out
        {"Zm9vYmE", "fooba"},
        {" Zm9v\r\n\tYmFy \n", "foobar"},  // line breaks as editors write them
        {"Zm9vYg=\n=", "foob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto out = q2d::decodeBase64(c.text, 1024, error);
        ASSERT_TRUE(out) << error;
        EXPECT_EQ(*out, toVector(c.decoded));
    }
}

TEST(Base64, RoundTripsBinaryOfEveryLength) {
    const auto data = sampleBytes(300);
    // Steps of 7 leave remainders 0, 1, 2 by three in turn, so each form of padding comes up. The
    // last length tried is 294.
    for (size_t n = 0; n <= data.size(); n += 7) {
        const std::span<const uint8_t> part(data.data(), n);
        std::string error;
        const auto out = q2d::decodeBase64(base64(part), 1024, error);
        ASSERT_TRUE(out) << error;
        EXPECT_EQ(*out, std::vector<uint8_t>(part.begin(), part.end())) << n;
    }
}

TEST(Base64, RefusesGarbage) {
    struct Case {
        std::string text;
        size_t cap;
        const char* reason;
    };
    // The ample cap of 100 makes malformed rows fail for their form, not their size. In the size
    // rows "Zm9vYmFy" holds 6 bytes against 5, and 4000 characters hold 3000 bytes against 2000.
    // The row with a zero byte passes its length, since the string would otherwise end there.
    const std::vector<Case> cases = {
        {"Zm9v!", 100, "invalid character at offset 4"},
        {"Zm9v-_", 100, "invalid character"},
        {"Zg=a", 100, "after its '=' padding"},
        {"Z", 100, "middle of a byte"},
        {"Zm9vY", 100, "middle of a byte"},
        {"Zg===", 100, "misplaced '=' padding"},
        {"Zm9v=", 100, "misplaced '=' padding"},
        {"====", 100, "misplaced '=' padding"},
        {std::string("Zm\0v", 4), 100, "invalid character"},
        {"Zm9vYmFy", 5, "larger than 5 bytes"},
        {"Zm9vYg==", 3, "larger than 3 bytes"},
        {std::string(4000, 'A'), 2000, "larger than 2000 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        std::string error;
        EXPECT_FALSE(q2d::decodeBase64(c.text, c.cap, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Inflate, RoundTripsGzipAndZlib) {
    const auto data = sampleBytes(100000);
    for (bool gzip : {true, false}) {
        SCOPED_TRACE(gzip ? "gzip" : "zlib");
        const auto packed = compress(data, gzip);
        EXPECT_TRUE(q2d::looksCompressed(packed));
        std::string error;
        // The cap is inclusive: output of exactly data.size() bytes is accepted.
        const auto out = q2d::inflateBounded(packed, data.size(), error);
        ASSERT_TRUE(out) << error;
        EXPECT_EQ(*out, data);
        // One byte short of the real size is too much.
        EXPECT_FALSE(q2d::inflateBounded(packed, data.size() - 1, error));
        EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    }
}

TEST(Inflate, RefusesBrokenStreams) {
    const auto packed = compress(sampleBytes(5000), true);
    std::vector<uint8_t> corrupt = packed;
    // XOR with a nonzero value is certain to change the byte. Damage in the middle leaves the gzip
    // header intact, so the fault has to be noticed further into the stream.
    corrupt[corrupt.size() / 2] ^= 0xff;
    corrupt[corrupt.size() / 2 + 1] ^= 0x55;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The fixed part of a gzip header is 10 bytes. The row without its last byte still has all its
    // compressed data and lacks just the end of the trailer, yet must be refused.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"header only", {packed.begin(), packed.begin() + 10}},
        {"cut in half", {packed.begin(), packed.begin() + packed.size() / 2}},
        {"last byte missing", {packed.begin(), packed.end() - 1}},
        {"corrupt", corrupt},
        {"not compressed", toVector("plain text, no header")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(q2d::inflateBounded(c.bytes, 1u << 20, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Inflate, CompressionBombStopsAtTheCap) {
    // 64 MiB of zeros packs into some 64 KiB; inflating must stop at the cap.
    const auto& bomb = compressionBomb();
    // Holds the premise of the test: the packed input is itself far below the cap, so the refusal
    // has to come from the inflated size.
    ASSERT_LT(bomb.size(), 1u << 20);
    std::string error;
    EXPECT_FALSE(q2d::inflateBounded(bomb, q2d::kMaxEmbeddedPictureBytes, error));
    EXPECT_NE(error.find("larger than 4194304 bytes"), std::string::npos) << error;
}

TEST(EmbeddedPicture, AcceptsCompressedOrPlainPng) {
    const auto png = makePng(5, 3);
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"gzip", base64(compress(png, true))},
        {"zlib", base64(compress(png, false))},
        {"plain png", base64(png)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto out = q2d::decodeEmbeddedPicture(c.text, error);
        ASSERT_TRUE(out) << error;
        EXPECT_EQ(*out, png);
    }
}

TEST(EmbeddedPicture, RefusesWhatIsNotAPicture) {
    const std::vector<uint8_t> empty;
    const auto packedPng = compress(makePng(4, 4), true);
    struct Case {
        const char* name;
        std::string text;
        size_t cap;
        const char* reason;
    };
    // Whitespace is valid base64 for zero bytes, so that row reaches the emptiness check, while
    // "====" already fails on padding. The 8000 characters stand for 6000 bytes, above their cap
    // of 1000.
    const std::vector<Case> cases = {
        {"not base64", "***", 1024, "invalid character"},
        {"empty after decoding", "====", 1024, "padding"},
        {"only whitespace", " \n ", 1024, "empty"},
        {"plain text", base64(toVector("hello, not a picture")), 1024, "neither gzip/zlib"},
        {"gzip of nothing", base64(compress(empty, true)), 1024, "inflates to nothing"},
        {"truncated gzip", base64(std::span<const uint8_t>(packedPng).first(20)), 1024,
         "truncated"},
        {"bomb", base64(compressionBomb()), q2d::kMaxEmbeddedPictureBytes, "larger than"},
        {"text beyond cap", std::string(8000, 'A'), 1000, "larger than 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(q2d::decodeEmbeddedPicture(c.text, error, c.cap));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
