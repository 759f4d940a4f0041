/*
 * Measures and draws one line of text with stb_truetype. Both measure() and render() start with
 * layout(), which gets the font from face(), decodes the text and walks a pen along the line in
 * pixels. measure() stops at the size, while render() adds each glyph to a coverage map and turns
 * that into a white texture. At the end both divide pixels by the density the layout used, so at
 * one density they report the same size in points.
 */
#include "engine/backends/web/WebFontRasterizer.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/Backend.h"
#include "engine/backends/web/WebGlContext.h"
#include "engine/backends/web/WebTexture.h"

namespace q2d {

namespace {

// Largest text picture, as on the desktop: wide enough for any line on screen, bounded in
// memory.
constexpr int kMaxTextSide = 16384;
constexpr long kMaxTextPixels = 16L << 20;

// UTF-8 to code points; a broken sequence becomes U+FFFD.
std::vector<int> codepointsOf(const std::string& text) {
    std::vector<int> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = s[i];
        // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0xA9 matches nothing and gives 0.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shifted mask strips the length bits from the lead byte. For 0xC3 0xA9 it keeps 3,
        // and the loop makes (3 << 6) | 0x29 = 0xE9.
        int cp = length == 1 ? int(c) : int(c & (0x7F >> length));
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            ok = ok && (s[i + k] >> 6) == 2;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only its lead byte is skipped, since the next byte may start a
        // good character: 0xC3 followed by 'A' gives U+FFFD and then 'A'.
        i += ok ? length : 1;
    }
    return out;
}

}  // namespace

// One cached font file. stb_truetype keeps a pointer into the bytes it was given, so the buffer
// must stay unchanged for as long as info is used. The ascent and descent are in font units and
// need scaling.
struct WebFontRasterizer::Face {
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0;
    std::string error;  // set when the file is unusable (not retried)
};

WebFontRasterizer::WebFontRasterizer(std::shared_ptr<WebGlContext> context)
    : context_(std::move(context)) {}

// Defined here because destroying the cached faces needs the complete Face type.
WebFontRasterizer::~WebFontRasterizer() = default;

// Loads a font on first use and keeps failures too, so a bad file gives the same error again
// without being read until the cache is emptied. The pointer belongs to the cache: a later call
// for a new path may empty it, so use the pointer before asking for another face.
WebFontRasterizer::Face* WebFontRasterizer::face(const std::string& path, std::string& error) {
    auto it = faces_.find(path);
    if (it == faces_.end()) {
        if (faces_.size() >= kMaxOpenFonts)
            faces_.clear();
        auto f = std::make_unique<Face>();
        std::string why;
        if (auto bytes = assetFiles().read(path, kMaxFontFileBytes, why); !bytes) {
            f->error = why == "file not found" ? "font file not found" : "font file " + why;
        } else {
            f->bytes = std::move(*bytes);
            const int offset = stbtt_GetFontOffsetForIndex(f->bytes.data(), 0);
            int lineGap = 0;
            if (offset < 0 || !stbtt_InitFont(&f->info, f->bytes.data(), offset)) {
                f->error = "not a usable font file";
                f->bytes.clear();
            } else {
                stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &lineGap);
            }
        }
        it = faces_.emplace(path, std::move(f)).first;
    }
    if (!it->second->error.empty()) {
        error = it->second->error;
        return nullptr;
    }
    return it->second.get();
}

bool WebFontRasterizer::layout(const std::string& path, float fontSize, const std::string& text,
                               float& density, Layout& out, Face*& f, std::string& error) {
    // The finite test is needed for NaN, which would pass both comparisons.
    if (!std::isfinite(fontSize) || fontSize < 1.0f || fontSize > kMaxFontSize) {
        error = "font size out of range (1 to " + std::to_string(static_cast<int>(kMaxFontSize)) +
                " points)";
        return false;
    }
    if (text.size() > kMaxTextBytes) {
        error = "text longer than " + std::to_string(kMaxTextBytes) + " bytes";
        return false;
    }
    f = face(path, error);
    if (!f)
        return false;
    density = context_->pixelDensity();
    // The size is rounded to whole pixels: 12 points at density 2.5 are 30 pixels per em.
    const int pixels = std::max(1, static_cast<int>(std::lround(fontSize * density)));
    const float scale = stbtt_ScaleForMappingEmToPixels(&f->info, static_cast<float>(pixels));
    const int ascent = static_cast<int>(std::ceil(f->ascent * scale));
    const int descent = static_cast<int>(std::ceil(f->descent * scale));  // zero or negative
    out = Layout{};
    out.scale = scale;
    out.baseline = ascent;
    out.height = std::max(1, ascent - descent);
    out.codepoints = codepointsOf(text);
    float pen = 0.0f, left = 0.0f, right = 0.0f;
    for (size_t i = 0; i < out.codepoints.size(); ++i) {
        const int cp = out.codepoints[i];
        // Kerning moves the pen before its position is stored, so penX already includes it. Like
        // the advance, it comes in font units and is scaled.
        if (i > 0)
            pen += scale * stbtt_GetCodepointKernAdvance(&f->info, out.codepoints[i - 1], cp);
        out.penX.push_back(pen);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The box is relative to the whole pixel under the pen: at 10.25 the glyph is shifted by
        // 0.25 and placed from pixel 10. render() must use the same shift or its glyphs would not
        // match this box.
        stbtt_GetCodepointBitmapBoxSubpixel(&f->info, cp, scale, scale, pen - std::floor(pen), 0,
                                            &x0, &y0, &x1, &y1);
        if (x1 > x0) {
            left = std::min(left, std::floor(pen) + x0);
            right = std::max(right, std::floor(pen) + x1);
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&f->info, cp, &advance, &bearing);
        pen += scale * advance;
    }
    // A glyph reaching 2 pixels left of the start makes left -2, so the whole line moves right by
    // 2. With the pen ending at 50.3 and right at 49, the width is 51 + 2 = 53.
    out.originX = static_cast<int>(-left);
    out.width = static_cast<int>(std::ceil(std::max(pen, right))) + out.originX;
    return true;
}

bool WebFontRasterizer::measure(const std::string& fontPath, float fontSize,
                                const std::string& text, Size& out, std::string& error) {
    float density = 1.0f;
    Layout l;
    Face* f = nullptr;
    if (!layout(fontPath, fontSize, text, density, l, f, error))
        return false;
    out = Size{static_cast<float>(l.width) / density, static_cast<float>(l.height) / density};
    return true;
}

bool WebFontRasterizer::render(const std::string& fontPath, float fontSize, const std::string& text,
                               LoadedTexture& out, Size& pointSize, std::string& error) {
    float density = 1.0f;
    Layout l;
    Face* f = nullptr;
    if (!layout(fontPath, fontSize, text, density, l, f, error))
        return false;
    if (text.empty() || l.width <= 0) {
        // Nothing to set: a transparent pixel keeps the label's texture valid.
        Image blank;
        blank.width = blank.height = 1;
        blank.rgba.assign(4, 0);
        out = makeWebTexture(context_, std::move(blank));
        // An empty label has no width but keeps the height of a line.
        pointSize = Size{0.0f, static_cast<float>(l.height) / density};
        return true;
    }
    // The sides are tested first, which bounds the product at 268,435,456, within a 32-bit long.
    if (l.width > kMaxTextSide || l.height > kMaxTextSide ||
        static_cast<long>(l.width) * l.height > kMaxTextPixels) {
        error = "text too large to draw";
        return false;
    }
    std::vector<uint8_t> coverage(static_cast<size_t>(l.width) * static_cast<size_t>(l.height), 0);
    std::vector<uint8_t> glyph;
    for (size_t i = 0; i < l.codepoints.size(); ++i) {
        const float pen = l.penX[i];
        const float shift = pen - std::floor(pen);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(&f->info, l.codepoints[i], l.scale, l.scale, shift, 0,
                                            &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // A space has no pixels; its advance is already in the next pen position.
        if (gw <= 0 || gh <= 0)
            continue;
        glyph.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
        stbtt_MakeCodepointBitmapSubpixel(&f->info, glyph.data(), gw, gh, gw, l.scale, l.scale,
                                          shift, 0, l.codepoints[i]);
        const int left = l.originX + static_cast<int>(std::floor(pen)) + x0;
        const int top = l.baseline + y0;
        for (int y = 0; y < gh; ++y) {
            const int ty = top + y;
            // Glyphs can reach beyond the font's ascent or descent; those rows are cut off, which
            // also keeps the write inside the coverage map.
            if (ty < 0 || ty >= l.height)
                continue;
            for (int x = 0; x < gw; ++x) {
                const int tx = left + x;
                if (tx < 0 || tx >= l.width)
                    continue;
                uint8_t& c = coverage[static_cast<size_t>(ty) * l.width + tx];
                // Overlapping neighbours add up and stop at full coverage: 200 + 100 gives 255
                // instead of wrapping round to 44.
                c = static_cast<uint8_t>(std::min(255, c + glyph[static_cast<size_t>(y) * gw + x]));
            }
        }
    }
    Image image;
    image.width = l.width;
    image.height = l.height;
    image.rgba.resize(coverage.size() * 4);
    // Only alpha carries the shape; the white lets the vertex colour tint the text when it is
    // drawn.
    for (size_t i = 0; i < coverage.size(); ++i) {
        image.rgba[i * 4 + 0] = 255;
        image.rgba[i * 4 + 1] = 255;
        image.rgba[i * 4 + 2] = 255;
        image.rgba[i * 4 + 3] = coverage[i];
    }
    pointSize = Size{static_cast<float>(l.width) / density, static_cast<float>(l.height) / density};
    out = makeWebTexture(context_, std::move(image));
    return true;
}

}  // namespace q2d
