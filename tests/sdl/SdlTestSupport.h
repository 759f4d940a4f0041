#pragma once
// Shared pieces of the SDL back-end tests: an offscreen back end of a small visible size whose
// frame is read back pixel by pixel, pictures made in memory, a throw-away folder and sound
// files written on the spot.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlTextureLoader.h"
#include "engine/render/Texture.h"

namespace q2d {

// A copy of a frame's pixels (ARGB8888 rows; compare without the alpha byte).
inline std::vector<uint32_t> pixelsOf(SDL_Surface* s) {
    std::vector<uint32_t> out(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        std::copy(row, row + s->w, out.begin() + static_cast<std::ptrdiff_t>(y) * s->w);
    }
    return out;
}

inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

namespace sdltest {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Channel-wise comparison with a tolerance (SDL's blending rounds its own way).
inline ::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected,
                                            int tolerance, bool withAlpha = false) {
    auto off = [&](uint8_t a, uint8_t e) { return std::abs(int(a) - int(e)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        (withAlpha && off(actual.a, expected.a))) {
        return ::testing::AssertionFailure()
               << "colour (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
               << ", " << int(actual.a) << ") is not within " << tolerance << " of ("
               << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ", "
               << int(expected.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

// A folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "q2d-sdl-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data()))
            root_ = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& name) const { return root_ + "/" + name; }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::string p = path(name);
        if (FILE* f = std::fopen(p.c_str(), "wb")) {
            if (!bytes.empty())
                std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return p;
    }
    std::string write(const std::string& name, const std::string& text) const {
        return write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

  private:
    std::string root_;
};

// A mono 16-bit WAV file holding a sine tone.
inline std::vector<uint8_t> wavTone(double seconds, int rate = 22050) {
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> out;
    out.reserve(44 + samples * 2);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    u32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        const double v = std::sin(2.0 * std::numbers::pi * 440.0 * i / rate) * 8000.0;
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

// An MPEG-1 Layer III stream of silent frames (128 kbit/s, 44.1 kHz, 1152 samples a frame):
// a frame header followed by all-zero side information and main data is a valid frame that
// decodes to silence, so no encoder is needed to make one.
inline std::vector<uint8_t> silentMp3(int frames) {
    constexpr size_t kFrameBytes = 417;  // 144 * 128000 / 44100, no padding
    std::vector<uint8_t> out;
    for (int f = 0; f < frames; ++f) {
        const uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x64};
        out.insert(out.end(), header, header + 4);
        out.insert(out.end(), kFrameBytes - 4, 0);
    }
    return out;
}

// An offscreen SDL back end of a small visible size; draws go straight to its renderer.
class OffscreenTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;

    std::unique_ptr<SdlBackend> sdl;

    virtual SdlOptions options() const {
        SdlOptions o;
        o.offscreen = true;
        o.width = kWidth;
        o.height = kHeight;
        o.audio = false;
        return o;
    }

    void SetUp() override {
        sdl = std::make_unique<SdlBackend>(options());
        ASSERT_TRUE(sdl->start());
        const Size s = sdl->openView("test", ContextAttributes{});
        ASSERT_EQ(s, Size(kWidth, kHeight));
        ASSERT_NE(sdl->frameSurface(), nullptr);
    }

    void TearDown() override { sdl.reset(); }

    Renderer& renderer() { return sdl->renderer(); }

    // A picture made in memory; every pixel `color` unless `pixels` gives them (RGBA rows).
    RefPtr<Texture> picture(int w, int h, Color4B color, std::vector<uint8_t> pixels = {}) {
        Image img;
        img.width = w;
        img.height = h;
        if (pixels.empty()) {
            for (int i = 0; i < w * h; ++i)
                pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
        }
        img.rgba = std::move(pixels);
        LoadedTexture lt;
        std::string error;
        EXPECT_TRUE(sdl->textures().loadImage(img, lt, error)) << error;
        return adopt(new Texture("picture", std::move(lt), false));
    }

    void beginFrame(Color4B clear = Color4B(0, 0, 0, 255)) {
        renderer().beginFrame(Size(kWidth, kHeight), clear);
    }

    // An axis-aligned quad covering a world rectangle.
    void quad(const Texture& t, const Rect& r, Color4B color = Color4B(255, 255, 255, 255),
              BlendFunc blend = BlendFunc::normal()) {
        const Vec2 corners[4] = {
            {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
        renderer().drawQuad(t, corners, color, blend, "quad");
    }

    // The pixel whose lower-left corner is the world point (x, y).
    Color4B worldPixel(int x, int y) { return sdl->pixelAt(x, kHeight - 1 - y); }
};

}  // namespace sdltest
}  // namespace q2d
