/*
 * Replays captured frames through SDL's software renderer into a surface held in memory, and
 * measures or scales pictures for comparison. For each frame, prepare() must succeed before
 * draw(), because draw() looks textures up by picture serial and dereferences them unchecked.
 * Pictures are decoded and made into textures once, owned by files_ under a content key, and
 * reached through plain pointers in pictures_. draw() then walks the commands in order, flipping y
 * from the game's upward axis to SDL's downward one and keeping a stack of clips. The free
 * functions at the end work on surfaces and image files alone and share no state with the replay.
 */
#include "bench/PlainReplay.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>
#include <vector>

namespace bench {

namespace {

// Additive is the only mode told apart; every other blend function is drawn as ordinary alpha
// blending.
SDL_BlendMode blendFor(q2d::BlendFunc b) {
    return b == q2d::BlendFunc::additive() ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

// Textures belong to the renderer, so a Picture has to be destroyed while its renderer still
// exists.
PlainReplay::Picture::~Picture() {
    for (auto& [size, t] : sizes)
        SDL_DestroyTexture(t);
    if (texture)
        SDL_DestroyTexture(texture);
    if (pixels)
        SDL_FreeSurface(pixels);
}

// The source book is kept by reference and must outlive the replay. If the surface or the renderer
// cannot be made, renderer_ stays null and ok() reports it.
PlainReplay::PlainReplay(int width, int height, const SourceBook& sources, Style style)
    : sources_(sources), style_(style), width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_)
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

PlainReplay::~PlainReplay() {
    // The order matters: pictures_ only points into files_, the pictures' textures must go before
    // the renderer that made them, and the surface goes last because the renderer draws into it.
    pictures_.clear();
    files_.clear();
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(static_cast<TTF_Font*>(font));
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

// Returns a new surface that the caller must free, or null when the source cannot be read.
SDL_Surface* PlainReplay::decode(const PictureSource& s) {
    switch (s.kind) {
        case PictureSource::File:
            return IMG_Load(s.path.c_str());
        case PictureSource::Memory:
            // The final 1 has SDL_image close the stream it is given; the bytes themselves stay
            // with the source.
            return IMG_Load_RW(SDL_RWFromConstMem(s.bytes.data(), static_cast<int>(s.bytes.size())),
                               1);
        case PictureSource::Pixels: {
            // The view only borrows the source's pixels, so a duplicate with memory of its own is
            // returned and the view dropped. The const_cast is harmless here, as the view is only
            // read.
            SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint8_t*>(s.image.rgba.data()), s.image.width, s.image.height, 32,
                s.image.width * 4, SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* copy = view ? SDL_DuplicateSurface(view) : nullptr;
            SDL_FreeSurface(view);
            return copy;
        }
        case PictureSource::Text: {
            // Fonts are shared by path and whole point size: 23.5 and 24 both use the font opened
            // at 24.
            const auto key = std::make_pair(s.path, static_cast<int>(std::lround(s.fontSize)));
            // A reference into the map, so a font opened below is stored at once. After a failure
            // the entry stays null and the next call tries again.
            void*& font = fonts_[key];
            if (!font)
                font = TTF_OpenFont(s.path.c_str(), key.second);
            if (!font)
                return nullptr;
            // SDL_ttf refuses text of no width, so empty text becomes one transparent pixel and
            // prepare() does not fail on it.
            if (s.text.empty()) {
                SDL_Surface* blank =
                    SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
                if (blank)
                    SDL_FillRect(blank, nullptr, 0);
                return blank;
            }
            // White glyphs let colour modulation give the text any tint when it is drawn.
            return TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font), s.text.c_str(),
                                          SDL_Color{255, 255, 255, 255});
        }
    }
    return nullptr;
}

std::unique_ptr<PlainReplay::Picture> PlainReplay::make(const PictureSource& s) {
    SDL_Surface* decoded = decode(s);
    if (!decoded)
        return nullptr;
    auto p = std::make_unique<Picture>();
    p->width = decoded->w;
    p->height = decoded->h;
    // Returns before pixels, opaque and uniform are filled in, so sized() and the shortcuts that
    // rest on them are for the competent style only.
    if (style_ == Style::Naive) {
        p->texture = SDL_CreateTextureFromSurface(renderer_, decoded);
        SDL_FreeSurface(decoded);
        return p->texture ? std::move(p) : nullptr;
    }
    // In the target's format, looked at once.
    p->pixels = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!p->pixels)
        return nullptr;
    const auto* rows = static_cast<const uint8_t*>(p->pixels->pixels);
    const Uint32 first = *reinterpret_cast<const Uint32*>(rows);
    // Both flags start true and a single pixel can clear them: opaque needs alpha 255 everywhere,
    // uniform needs every pixel equal to the first. Rows are stepped by pitch, which may be more
    // than four bytes times the width.
    p->opaque = p->uniform = true;
    for (int y = 0; y < p->height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(rows + y * p->pixels->pitch);
        for (int x = 0; x < p->width; ++x) {
            p->opaque = p->opaque && (row[x] >> 24) == 0xff;
            p->uniform = p->uniform && row[x] == first;
        }
    }
    // Alpha is the top byte of the 32-bit value, then red, green and blue: 0x80ff4000 gives red
    // 255, green 64, blue 0, alpha 128.
    p->one = SDL_Color{Uint8(first >> 16), Uint8(first >> 8), Uint8(first), Uint8(first >> 24)};
    p->texture = SDL_CreateTextureFromSurface(renderer_, p->pixels);
    if (!p->texture)
        return nullptr;
    SDL_SetTextureScaleMode(p->texture, SDL_ScaleModeLinear);
    return p;
}

// Pictures with equal keys share one texture. The prefix keeps the kinds apart, and raw pixels are
// keyed by serial, so they are never shared between serials.
std::string PlainReplay::fileKey(const PictureSource& s, uint64_t serial) {
    switch (s.kind) {
        case PictureSource::File:
            return "file:" + s.path;
        case PictureSource::Memory:
            return "bytes:" + std::string(s.bytes.begin(), s.bytes.end());
        case PictureSource::Text:
            return "text:" + s.path + ":" + std::to_string(s.fontSize) + ":" + s.text;
        case PictureSource::Pixels:
            break;
    }
    return "pixels:" + std::to_string(serial);
}

bool PlainReplay::prepare(const CapturedFrame& frame, std::string& error) {
    for (const DrawCommand& c : frame.commands) {
        if (c.picture == 0 || pictures_.count(c.picture))
            continue;
        const PictureSource* source = sources_.find(c.picture);
        if (!source) {
            error = "picture " + std::to_string(c.picture) + " is unknown";
            return false;
        }
        // One texture per file: the naive replay makes one per picture the game made.
        const std::string key = style_ == Style::Competent ? fileKey(*source, c.picture)
                                                           : "serial:" + std::to_string(c.picture);
        // In the competent style a second serial with the same content finds the slot filled and
        // decodes nothing.
        std::unique_ptr<Picture>& slot = files_[key];
        if (!slot)
            slot = make(*source);
        if (!slot) {
            // Removes the empty slot, so files_ holds no null picture and a later call tries
            // again. Pictures made before the failure are kept.
            files_.erase(key);
            error = "picture " + std::to_string(c.picture) + " cannot be made";
            return false;
        }
        // The pointer stays good as files_ grows, because the map owns the picture through a
        // unique_ptr and the picture itself does not move.
        pictures_[c.picture] = slot.get();
    }
    return true;
}

// Gives the picture as a texture of exactly w by h pixels, or null if stretching fails. The result
// is shared by later draws of that size, so callers must set blend mode, colour and alpha before
// each use.
SDL_Texture* PlainReplay::sized(Picture& p, int w, int h) {
    if (w == p.width && h == p.height)
        return p.texture;
    // The reference writes the new texture straight into the map. A failure leaves null there, and
    // the next request for the size tries again.
    SDL_Texture*& t = p.sizes[{w, h}];
    if (!t) {
        SDL_Surface* stretched =
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // The stretch needs both surfaces in the same 32-bit format, which is why make() converts
        // the pixels to ARGB8888.
        if (stretched && SDL_SoftStretchLinear(p.pixels, nullptr, stretched, nullptr) == 0)
            t = SDL_CreateTextureFromSurface(renderer_, stretched);
        SDL_FreeSurface(stretched);
    }
    return t;
}

// Turns a world rectangle into whole pixels with y downward. With a view 768 high, world y from
// 100 to 300 gives top 468, bottom 668 and height 200. Edges are rounded rather than the size, so
// rectangles that share an edge still meet.
SDL_Rect PlainReplay::clipRect(const q2d::Rect& w, float viewHeight) const {
    const int left = static_cast<int>(std::lround(std::min(w.minX(), w.maxX())));
    const int right = static_cast<int>(std::lround(std::max(w.minX(), w.maxX())));
    const int top = static_cast<int>(std::lround(viewHeight - std::max(w.minY(), w.maxY())));
    const int bottom = static_cast<int>(std::lround(viewHeight - std::min(w.minY(), w.maxY())));
    return SDL_Rect{left, top, right - left, bottom - top};
}

void PlainReplay::quad(Picture& p, const DrawCommand& c, float h) {
    SDL_Texture* t = p.texture;
    // Corners: bottom-left, bottom-right, top-right, top-left.
    const SDL_FPoint bl{c.corners[0].x, h - c.corners[0].y};
    const SDL_FPoint tr{c.corners[2].x, h - c.corners[2].y};
    const SDL_FPoint tl{c.corners[3].x, h - c.corners[3].y};
    // u runs along the picture's top edge and v down its left edge, both from the top-left corner.
    // Corner 1 is not read: the quad is taken to be a rectangle, possibly turned or mirrored.
    const float ux = tr.x - tl.x, uy = tr.y - tl.y;
    const float vx = bl.x - tl.x, vy = bl.y - tl.y;
    const float w = std::hypot(ux, uy), hh = std::hypot(vx, vy);
    // With y downward the cross product is positive for an unmirrored quad: u (100, 0) and v (0,
    // 50) give 5000. Swapping left and right makes u (-100, 0) and the result -5000. Negating u
    // then leaves the angle that remains after a horizontal flip; a vertical flip comes out as
    // that flip plus a half turn.
    const bool mirrored = ux * vy - uy * vx < 0.0f;
    const double angle = std::atan2(mirrored ? -uy : uy, mirrored ? -ux : ux) * 180.0 / M_PI;
    // SDL turns a copy about the middle of its target, so the unturned rectangle is centred on the
    // quad's centre. Top-left (100, 50) with u (0, 100) and v (-50, 0) has its centre at (75,
    // 100), giving a 100 by 50 rectangle at (25, 75), turned 90 degrees.
    const SDL_FRect dst{tl.x + (ux + vx) * 0.5f - w * 0.5f, tl.y + (uy + vy) * 0.5f - hh * 0.5f, w,
                        hh};
    const bool upright = std::fabs(angle) < 1e-3 && !mirrored;
    if (style_ == Style::Naive) {
        SDL_SetTextureBlendMode(t, blendFor(c.blend));
        SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(t, c.color.a);
        if (upright)
            SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        else
            SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angle, nullptr,
                              mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    const bool normal = c.blend == q2d::BlendFunc::normal();
    // Only an upright quad can be a filled rectangle, and only the normal and additive modes are
    // matched by the fill modes chosen below.
    if (p.uniform && upright && (normal || c.blend == q2d::BlendFunc::additive())) {
        // A picture of one colour is a filled rectangle of that colour, tinted.
        const SDL_Color fill{Uint8(p.one.r * c.color.r / 255), Uint8(p.one.g * c.color.g / 255),
                             Uint8(p.one.b * c.color.b / 255), Uint8(p.one.a * c.color.a / 255)};
        // With zero alpha neither blending nor adding would change the target.
        if (fill.a == 0)
            return;
        SDL_SetRenderDrawBlendMode(renderer_, !normal         ? SDL_BLENDMODE_ADD
                                              : fill.a == 255 ? SDL_BLENDMODE_NONE
                                                              : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, fill.a);
        // Every pixel of the fill is the same, so cutting it to the surface changes nothing that
        // shows.
        const SDL_FRect view{0, 0, float(width_), float(height_)};
        SDL_FRect visible;
        if (SDL_IntersectFRect(&dst, &view, &visible))
            SDL_RenderFillRectF(renderer_, &visible);
        return;
    }
    // A solid picture at full opacity hides what lies beneath: a copy, not a blend.
    const SDL_BlendMode mode =
        p.opaque && c.color.a == 255 && normal ? SDL_BLENDMODE_NONE : blendFor(c.blend);
    // Stretched copies serve upright quads only; a turned or mirrored one is scaled and turned by
    // SDL from the full texture.
    if (!upright) {
        SDL_SetTextureBlendMode(t, mode);
        SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(t, c.color.a);
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angle, nullptr,
                          mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    // Scaled: from the copy stretched once for this size (SDL places copies on whole pixels).
    const int pw = static_cast<int>(dst.w), ph = static_cast<int>(dst.h);
    if (pw <= 0 || ph <= 0)
        return;
    SDL_Texture* s = sized(p, pw, ph);
    if (!s)
        return;
    SDL_SetTextureBlendMode(s, mode);
    SDL_SetTextureColorMod(s, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(s, c.color.a);
    // The target has exactly the copy's size, so SDL does not scale it a second time.
    const SDL_FRect at{dst.x, dst.y, float(pw), float(ph)};
    SDL_RenderCopyF(renderer_, s, nullptr, &at);
}

// Draws one run of frame.uprights. The quads share a picture and a blend mode, but each has its
// own rectangle and colour.
void PlainReplay::uprights(Picture& p, const DrawCommand& c, const CapturedFrame& frame) {
    const float h = frame.size.height;
    for (size_t i = c.first; i < c.first + c.count; ++i) {
        const q2d::UprightQuad& q = frame.uprights[i];
        if (q.color.a == 0)
            continue;
        SDL_Texture* t = p.texture;
        SDL_FRect dst{q.min.x, h - q.max.y, q.max.x - q.min.x, q.max.y - q.min.y};
        if (style_ == Style::Competent) {
            // The pixels whose centres lie inside, from a copy stretched once for the size.
            const int x0 = int(std::lround(dst.x)), x1 = int(std::lround(dst.x + dst.w));
            const int y0 = int(std::lround(dst.y)), y1 = int(std::lround(dst.y + dst.h));
            if (x1 <= x0 || y1 <= y0)
                continue;
            t = sized(p, x1 - x0, y1 - y0);
            if (!t)
                continue;
            dst = SDL_FRect{float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
        }
        SDL_SetTextureBlendMode(t, blendFor(c.blend));
        SDL_SetTextureColorMod(t, q.color.r, q.color.g, q.color.b);
        SDL_SetTextureAlphaMod(t, q.color.a);
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    }
}

void PlainReplay::draw(const CapturedFrame& frame) {
    const float h = frame.size.height;
    // The clip outlives a frame, so one left set by the frame before would cut this frame's first
    // draws.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, frame.clear.r, frame.clear.g, frame.clear.b, 255);
    SDL_RenderClear(renderer_);
    std::vector<SDL_Rect> clips;
    std::vector<SDL_Vertex> vertices;
    // An empty clip is never handed to the renderer, which keeps the wider clip set earlier. Every
    // drawing case must therefore ask this first, or it would draw where nothing should show.
    auto clippedAway = [&] {
        return !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0);
    };
    for (const DrawCommand& c : frame.commands) {
        switch (c.kind) {
            case DrawCommand::Quad:
                if (!clippedAway() && c.color.a != 0)
                    quad(*pictures_[c.picture], c, h);
                break;
            case DrawCommand::Upright:
                if (!clippedAway())
                    uprights(*pictures_[c.picture], c, frame);
                break;
            case DrawCommand::Triangles: {
                if (clippedAway())
                    break;
                SDL_Texture* t = pictures_[c.picture]->texture;
                vertices.clear();
                for (size_t i = c.first; i < c.first + c.count; ++i) {
                    const q2d::Vertex& v = frame.vertices[i];
                    vertices.push_back(SDL_Vertex{{v.position.x, h - v.position.y},
                                                  {v.color.r, v.color.g, v.color.b, v.color.a},
                                                  {v.uv.x, v.uv.y}});
                }
                SDL_SetTextureBlendMode(t, blendFor(c.blend));
                // The tint is in the vertex colours, so the modulation an earlier quad left on
                // this texture is set back to neutral.
                SDL_SetTextureColorMod(t, 255, 255, 255);
                SDL_SetTextureAlphaMod(t, 255);
                // Without an index list, each three vertices in turn make one triangle.
                SDL_RenderGeometry(renderer_, t, vertices.data(), static_cast<int>(vertices.size()),
                                   nullptr, 0);
                break;
            }
            case DrawCommand::Fill: {
                if (clippedAway())
                    break;
                const SDL_FRect r{c.rect.minX(), h - c.rect.maxY(), c.rect.size.width,
                                  c.rect.size.height};
                // Set anew each time, because quad() changes the renderer's draw blend mode for
                // pictures of one colour.
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(renderer_, &r);
                break;
            }
            case DrawCommand::PushClip: {
                SDL_Rect r = clipRect(c.rect, h);
                // A nested clip can only narrow the one around it. Clips that do not meet give an
                // empty rectangle, which is still pushed so that the matching pop removes it and
                // not the outer clip.
                if (!clips.empty()) {
                    SDL_Rect both{0, 0, 0, 0};
                    if (!SDL_IntersectRect(&clips.back(), &r, &both))
                        both = SDL_Rect{0, 0, 0, 0};
                    r = both;
                }
                clips.push_back(r);
                if (!clippedAway())
                    SDL_RenderSetClipRect(renderer_, &clips.back());
                break;
            }
            case DrawCommand::PopClip:
                if (!clips.empty())
                    clips.pop_back();
                // Goes back to the enclosing clip, or to none at the outermost level. If the
                // enclosing clip is empty too, drawing simply stays skipped.
                if (clips.empty())
                    SDL_RenderSetClipRect(renderer_, nullptr);
                else if (!clippedAway())
                    SDL_RenderSetClipRect(renderer_, &clips.back());
                break;
        }
    }
    // SDL may hold draw calls in a queue until now, so the surface is complete only after the
    // present.
    SDL_RenderPresent(renderer_);
}

double psnr(SDL_Surface* a, SDL_Surface* b) {
    // A missing surface or a difference in size counts as 0 dB, the worst score for a comparison.
    if (!a || !b || a->w != b->w || a->h != b->h)
        return 0;
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0);
    double squared = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const uint8_t*>(ca->pixels) + y * ca->pitch;
        const auto* rb = reinterpret_cast<const uint8_t*>(cb->pixels) + y * cb->pitch;
        for (int x = 0; x < a->w; ++x) {
            for (int k = 0; k < 3; ++k) {  // blue, green, red of each ARGB8888 pixel
                const double d = double(ra[x * 4 + k]) - double(rb[x * 4 + k]);
                squared += d * d;
            }
        }
    }
    SDL_FreeSurface(ca);
    SDL_FreeSurface(cb);
    // The mean is over three channels a pixel; alpha is left out. If every channel is off by 1 the
    // mean is 1 and the result about 48.1 dB; off by 10 it is about 28.1 dB.
    const double mse = squared / (3.0 * a->w * a->h);
    if (mse == 0)
        return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace bench

namespace bench {

int compareFolders(const std::string& a, const std::string& b) {
    // A set, because directory order is unspecified and the report should come out sorted by name.
    std::set<std::string> names;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives no entries instead of throwing, and
    // the empty set then makes the status 1. Files found only in the second folder are not looked
    // at.
    for (const auto& e : std::filesystem::directory_iterator(a, ec)) {
        if (e.path().extension() == ".png")
            names.insert(e.path().filename().string());
    }
    double worst = std::numeric_limits<double>::infinity();
    int status = names.empty() ? 1 : 0;
    for (const std::string& n : names) {
        SDL_Surface* x = IMG_Load((a + "/" + n).c_str());
        SDL_Surface* y = IMG_Load((b + "/" + n).c_str());
        if (!x || !y) {
            std::printf("%s: cannot read both pictures\n", n.c_str());
            status = 1;
        } else {
            const double db = psnr(x, y);
            // Only pairs that could be read count here, and a low figure does not alter the
            // status.
            worst = std::min(worst, db);
            std::printf("%s: %.1f dB\n", n.c_str(), db);
        }
        SDL_FreeSurface(x);
        SDL_FreeSurface(y);
    }
    std::printf("worst: %.1f dB over %zu pictures\n", worst, names.size());
    return status;
}

int shrinkPicture(const std::string& in, const std::string& out, int width) {
    SDL_Surface* loaded = IMG_Load(in.c_str());
    SDL_Surface* picture =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!picture || width <= 0) {
        std::fprintf(stderr, "shrink: cannot read %s\n", in.c_str());
        SDL_FreeSurface(picture);
        return 1;
    }
    // Keeps the proportions: 1024 by 768 at width 200 becomes 150 high. The division drops the
    // fraction, so a very flat picture is held to at least one row.
    const int height = std::max(1, picture->h * width / picture->w);
    SDL_Surface* small =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Each step runs only if the one before succeeded, so no file is written from a failed
    // stretch.
    const bool ok = small && SDL_SoftStretchLinear(picture, nullptr, small, nullptr) == 0 &&
                    IMG_SavePNG(small, out.c_str()) == 0;
    SDL_FreeSurface(small);
    SDL_FreeSurface(picture);
    if (!ok)
        std::fprintf(stderr, "shrink: cannot write %s\n", out.c_str());
    return ok ? 0 : 1;
}

}  // namespace bench
