/*
 * Turns single colour-font glyphs into posed item pictures with a soft shadow. EmojiFont renders a
 * code point through SDL_ttf, converts the surface to premultiplied floats, trims it to its ink
 * and caches the result. poseAngle derives a turn from how that ink is spread; itemPicture takes
 * such an angle, measures the turned ink with posedInk to choose a scale, and has transformed turn
 * and scale in one resampling. Every canvas created here has density 1, so its units and pixels
 * coincide. SDL_ttf must be initialised before an EmojiFont is built.
 */
#include "tools/assetgen/Items.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cmath>

namespace assetgen {

namespace {

// The colour font carries one bitmap strike; asking for it gives the sharpest glyphs.
constexpr int kEmojiStrike = 109;
// Alpha must exceed this to count as ink, so faint fringes don't widen a box: 5/255 (0.0196) is
// ignored, 6/255 (0.0235) counts.
constexpr float kInkAlpha = 0.02f;

// The box is half-open in whole pixels: a lone inked pixel (3, 5) gives {3, 5, 4, 6}, so x1 - x0
// is the width.
Box inkBox(const Canvas& c) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            if (c.pixel(x, y)[3] > kInkAlpha) {
                b = unite(b, Box{float(x), float(y), float(x + 1), float(y + 1)});
            }
        }
    }
    // Still inverted means no ink was found; callers recognise the zero box by x1 <= x0.
    if (b.x1 < b.x0) {
        return {0, 0, 0, 0};
    }
    return b;
}

// Expects a box with non-negative corners, since only the right and bottom edges are checked
// against the source. The result is at least 1x1.
Canvas cropped(const Canvas& c, Box b) {
    const int x0 = static_cast<int>(b.x0), y0 = static_cast<int>(b.y0);
    const int w = std::max(1, static_cast<int>(b.x1) - x0);
    const int h = std::max(1, static_cast<int>(b.y1) - y0);
    Canvas out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x0 + x < c.width() && y0 + y < c.height()) {
                out.setPixel(x, y, c.pixel(x0 + x, y0 + y));
            }
        }
    }
    return out;
}

// Bilinear sample of premultiplied values; outside is transparent.
std::array<float, 4> sample(const Canvas& src, float sx, float sy) {
    // Pixel centres lie at half coordinates. After the shift, sx = 2.5 becomes 2.0, so column 2
    // gets the whole horizontal weight; 3.0 becomes 2.5 and shares it equally between columns 2
    // and 3.
    sx -= 0.5f;
    sy -= 0.5f;
    // floor, not a plain cast, so that -0.3 lands in column -1 with tx = 0.7; truncating to 0
    // would give a negative weight.
    const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
    const float tx = sx - ix, ty = sy - iy;
    std::array<float, 4> out{};
    const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    const int px[4] = {ix, ix + 1, ix, ix + 1};
    const int py[4] = {iy, iy, iy + 1, iy + 1};
    for (int k = 0; k < 4; ++k) {
        if (px[k] < 0 || py[k] < 0 || px[k] >= src.width() || py[k] >= src.height() ||
            w[k] == 0.0f) {
            continue;
        }
        const float* p = src.pixel(px[k], py[k]);
        for (int ch = 0; ch < 4; ++ch) {
            out[static_cast<size_t>(ch)] += p[ch] * w[k];
        }
    }
    return out;
}

}  // namespace

// The caller keeps ownership of `surface`; only the converted copy is freed here.
std::optional<Canvas> canvasFromSurface(SDL_Surface* surface) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        return std::nullopt;
    }
    Canvas c(argb->w, argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, which is in bytes and may exceed 4 * w because of padding.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const uint32_t v = row[x];
            const float a = static_cast<float>((v >> 24) & 0xff) / 255.0f;
            // SDL colours are straight, while setPixel stores premultiplied values, so the
            // channels are multiplied by alpha here.
            const float p[4] = {static_cast<float>((v >> 16) & 0xff) / 255.0f * a,
                                static_cast<float>((v >> 8) & 0xff) / 255.0f * a,
                                static_cast<float>(v & 0xff) / 255.0f * a, a};
            c.setPixel(x, y, p);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return c;
}

EmojiFont::EmojiFont(const std::string& path) {
    // A failed open leaves font_ null; has() then answers false and glyph() returns nullopt.
    font_ = TTF_OpenFont(path.c_str(), kEmojiStrike);
}

EmojiFont::~EmojiFont() {
    if (font_) {
        TTF_CloseFont(font_);
    }
}

bool EmojiFont::has(uint32_t codepoint) {
    std::lock_guard<std::mutex> lock(mutex_);
    return font_ && TTF_GlyphIsProvided32(font_, codepoint) != 0;
}

// The lock is held through lookup, rendering and insertion, as the font and the cache are shared
// between callers. Only successes are cached, so a missing or blank glyph is tried again on each
// call.
std::optional<Canvas> EmojiFont::glyph(uint32_t codepoint) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = cache_.find(codepoint); it != cache_.end()) {
        return it->second;
    }
    if (!font_ || TTF_GlyphIsProvided32(font_, codepoint) == 0) {
        return std::nullopt;
    }
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
    if (!s) {
        return std::nullopt;
    }
    std::optional<Canvas> full = canvasFromSurface(s);
    SDL_FreeSurface(s);
    if (!full) {
        return std::nullopt;
    }
    const Box ink = inkBox(*full);
    if (ink.x1 <= ink.x0) {
        return std::nullopt;  // a blank glyph is as good as a missing one
    }
    Canvas trimmed = cropped(*full, ink);
    cache_.emplace(codepoint, trimmed);
    return trimmed;
}

// Returns radians, positive being clockwise on screen. Tilt turns the glyph as drawn; the other
// kinds first bring its long axis to horizontal (Flat) or vertical, then add the pose's degrees.
float poseAngle(const Canvas& glyph, const Pose& pose) {
    const float extra = pose.degrees * kPi / 180.0f;
    if (pose.kind == Pose::Tilt) {
        return extra;
    }
    // The long axis of the ink, weighted by coverage.
    double sw = 0, sx = 0, sy = 0;
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            const double a = glyph.pixel(x, y)[3];
            sw += a;
            sx += a * x;
            sy += a * y;
        }
    }
    if (sw <= 0) {
        return extra;
    }
    const double mx = sx / sw, my = sy / sw;
    double cxx = 0, cyy = 0, cxy = 0;
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            const double a = glyph.pixel(x, y)[3];
            cxx += a * (x - mx) * (x - mx);
            cyy += a * (y - my) * (y - my);
            cxy += a * (x - mx) * (y - my);
        }
    }
    // Principal axis from the second moments. Ink along the falling diagonal has cxx = cyy and cxy
    // > 0, so atan2 gives 90° and the axis is 45°: Flat then turns by -45°, an upright pose by
    // +45°.
    const float axis = static_cast<float>(0.5 * std::atan2(2 * cxy, cxx - cyy));
    float turn = (pose.kind == Pose::Flat ? 0.0f : kPi / 2) - axis;
    // An axis has no direction, so half turns are dropped to get the smallest turn, in (-90°,
    // 90°]. An axis of -60° made upright gives 150°, which becomes -30°. The extra degrees are
    // added afterwards and are not folded.
    while (turn > kPi / 2) {
        turn -= kPi;
    }
    while (turn <= -kPi / 2) {
        turn += kPi;
    }
    return turn + extra;
}

InkSize posedInk(const Canvas& glyph, float angle) {
    // The turned centres of every inked pixel.
    const float c = std::cos(angle), s = std::sin(angle);
    const float hw = glyph.width() * 0.5f, hh = glyph.height() * 0.5f;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            if (glyph.pixel(x, y)[3] <= kInkAlpha) {
                continue;
            }
            // Turned about the canvas centre with the same formula as in transformed.
            const float px = x + 0.5f - hw, py = y + 0.5f - hh;
            const float rx = px * c - py * s, ry = px * s + py * c;
            x0 = std::min(x0, rx);
            x1 = std::max(x1, rx);
            y0 = std::min(y0, ry);
            y1 = std::max(y1, ry);
        }
    }
    if (x1 < x0) {
        return {1, 1};
    }
    // Centres lie one pixel closer together than outer edges, hence the + 1: a single pixel
    // measures 1x1.
    return {x1 - x0 + 1.0f, y1 - y0 + 1.0f};
}

// `scale` must be positive, since it is divided by. The result is trimmed to its ink, so its size
// and centre depend on the picture.
Canvas transformed(const Canvas& src, float angle, float scale, bool mirror) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float hw = src.width() * 0.5f, hh = src.height() * 0.5f;
    // Corners of the turned source, to size the result.
    float ex = 0, ey = 0;
    for (V2 p : {V2{-hw, -hh}, V2{hw, -hh}, V2{-hw, hh}, V2{hw, hh}}) {
        ex = std::max(ex, std::fabs(p.x * c - p.y * s));
        ey = std::max(ey, std::fabs(p.x * s + p.y * c));
    }
    // The extra 4 pixels leave about 2 on each side for the soft edge of the bilinear filter.
    const int w = static_cast<int>(std::ceil(2 * ex * scale)) + 4;
    const int h = static_cast<int>(std::ceil(2 * ey * scale)) + 4;
    Canvas out(w, h);
    // Subsamples per axis grow as the picture shrinks, so source pixels aren't skipped: scale 1
    // gives 2, 0.5 gives 3, 0.25 gives 6, the cap.
    const int n = std::clamp(static_cast<int>(std::ceil(1.5f / scale)), 2, 6);
    const float inv = 1.0f / static_cast<float>(n * n);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::array<float, 4> acc{};
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    // Back from the result to the source: unscale, unturn, unmirror.
                    const float dx = (x + (i + 0.5f) / n - w * 0.5f) / scale;
                    const float dy = (y + (j + 0.5f) / n - h * 0.5f) / scale;
                    float ux = dx * c + dy * s;
                    const float uy = -dx * s + dy * c;
                    // Undone last here, so the glyph is mirrored in its own frame before it is
                    // turned.
                    if (mirror) {
                        ux = -ux;
                    }
                    const auto v = sample(src, ux + hw, uy + hh);
                    for (size_t ch = 0; ch < 4; ++ch) {
                        acc[ch] += v[ch];
                    }
                }
            }
            for (float& v : acc) {
                v *= inv;
            }
            out.setPixel(x, y, acc.data());
        }
    }
    const Box ink = inkBox(out);
    if (ink.x1 <= ink.x0) {
        return Canvas(1, 1);
    }
    return cropped(out, ink);
}

Canvas itemPicture(const Canvas& glyph, float angle, bool mirror, int inkW, int inkH, int pad,
                   float unit) {
    const InkSize ref = posedInk(glyph, angle);
    // The smaller ratio keeps the proportions: ink of 100x50 for a 60x60 area gives min(0.6, 1.2)
    // = 0.6.
    const float scale = std::min(static_cast<float>(inkW) / std::max(1.0f, ref.w),
                                 static_cast<float>(inkH) / std::max(1.0f, ref.h));
    const Canvas art = transformed(glyph, angle, scale, mirror);
    Canvas thing(inkW + 2 * pad, inkH + 2 * pad);
    thing.draw(art, (thing.width() - art.width()) * 0.5f, (thing.height() - art.height()) * 0.5f,
               1.0f);
    // The shadow of the thing's own outline, as if lit from the upper left.
    Canvas out(thing.width(), thing.height());
    // Margin 0 adds no room around the canvas, so `pad` has to hold the blur and the offset. With
    // unit = 10 the blur radius is 8 and the shift is (6, 10) pixels.
    Mask m = thing.alphaMask(0.0f);
    m.blur(0.8f * unit);
    m.x0 += static_cast<int>(std::lround(0.6f * unit));
    m.y0 += static_cast<int>(std::lround(1.0f * unit));
    out.fillMask(m, hex(0x1a1008, 0.38f));
    // Drawn after the shadow, so that the shadow shows only around the thing and through its
    // translucent parts.
    out.draw(thing, 0, 0, 1.0f);
    return out;
}

}  // namespace assetgen
