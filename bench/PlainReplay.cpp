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

SDL_BlendMode blendFor(q2d::BlendFunc b) {
    return b == q2d::BlendFunc::additive() ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

PlainReplay::PlainReplay(int width, int height, const SourceBook& sources) : sources_(sources) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_)
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

PlainReplay::~PlainReplay() {
    for (auto& [serial, texture] : textures_)
        SDL_DestroyTexture(texture);
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(static_cast<TTF_Font*>(font));
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

SDL_Texture* PlainReplay::make(const PictureSource& s) {
    SDL_Surface* picture = nullptr;
    switch (s.kind) {
        case PictureSource::File:
            picture = IMG_Load(s.path.c_str());
            break;
        case PictureSource::Memory:
            picture = IMG_Load_RW(
                SDL_RWFromConstMem(s.bytes.data(), static_cast<int>(s.bytes.size())), 1);
            break;
        case PictureSource::Pixels:
            picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(s.image.rgba.data()),
                                                         s.image.width, s.image.height, 32,
                                                         s.image.width * 4, SDL_PIXELFORMAT_RGBA32);
            break;
        case PictureSource::Text: {
            const auto key = std::make_pair(s.path, static_cast<int>(std::lround(s.fontSize)));
            void*& font = fonts_[key];
            if (!font)
                font = TTF_OpenFont(s.path.c_str(), key.second);
            if (!font)
                return nullptr;
            if (s.text.empty()) {
                picture = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
                if (picture)
                    SDL_FillRect(picture, nullptr, 0);
            } else {
                picture = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font), s.text.c_str(),
                                                 SDL_Color{255, 255, 255, 255});
            }
            break;
        }
    }
    if (!picture)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, picture);
    SDL_FreeSurface(picture);
    return texture;
}

bool PlainReplay::prepare(const CapturedFrame& frame, std::string& error) {
    for (const DrawCommand& c : frame.commands) {
        if (c.picture == 0 || textures_.count(c.picture))
            continue;
        const PictureSource* source = sources_.find(c.picture);
        SDL_Texture* texture = source ? make(*source) : nullptr;
        if (!texture) {
            error = "picture " + std::to_string(c.picture) + " cannot be made";
            return false;
        }
        textures_[c.picture] = texture;
    }
    return true;
}

SDL_Rect PlainReplay::clipRect(const q2d::Rect& w, float viewHeight) const {
    const int left = static_cast<int>(std::lround(std::min(w.minX(), w.maxX())));
    const int right = static_cast<int>(std::lround(std::max(w.minX(), w.maxX())));
    const int top = static_cast<int>(std::lround(viewHeight - std::max(w.minY(), w.maxY())));
    const int bottom = static_cast<int>(std::lround(viewHeight - std::min(w.minY(), w.maxY())));
    return SDL_Rect{left, top, right - left, bottom - top};
}

void PlainReplay::draw(const CapturedFrame& frame) {
    const float h = frame.size.height;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, frame.clear.r, frame.clear.g, frame.clear.b, 255);
    SDL_RenderClear(renderer_);
    std::vector<SDL_Rect> clips;
    std::vector<SDL_Vertex> vertices;
    auto clippedAway = [&] {
        return !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0);
    };
    for (const DrawCommand& c : frame.commands) {
        switch (c.kind) {
            case DrawCommand::Quad: {
                SDL_Texture* t = textures_[c.picture];
                if (clippedAway() || c.color.a == 0)
                    break;
                // Corners: bottom-left, bottom-right, top-right, top-left.
                const SDL_FPoint bl{c.corners[0].x, h - c.corners[0].y};
                const SDL_FPoint tr{c.corners[2].x, h - c.corners[2].y};
                const SDL_FPoint tl{c.corners[3].x, h - c.corners[3].y};
                const float ux = tr.x - tl.x, uy = tr.y - tl.y;
                const float vx = bl.x - tl.x, vy = bl.y - tl.y;
                const float w = std::hypot(ux, uy), hh = std::hypot(vx, vy);
                const bool mirrored = ux * vy - uy * vx < 0.0f;
                const double angle =
                    std::atan2(mirrored ? -uy : uy, mirrored ? -ux : ux) * 180.0 / M_PI;
                const SDL_FRect dst{tl.x + (ux + vx) * 0.5f - w * 0.5f,
                                    tl.y + (uy + vy) * 0.5f - hh * 0.5f, w, hh};
                SDL_SetTextureBlendMode(t, blendFor(c.blend));
                SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(t, c.color.a);
                if (std::fabs(angle) < 1e-3 && !mirrored)
                    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
                else
                    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angle, nullptr,
                                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
                break;
            }
            case DrawCommand::Triangles: {
                if (clippedAway())
                    break;
                SDL_Texture* t = textures_[c.picture];
                vertices.clear();
                for (size_t i = c.first; i < c.first + c.count; ++i) {
                    const q2d::Vertex& v = frame.vertices[i];
                    vertices.push_back(SDL_Vertex{{v.position.x, h - v.position.y},
                                                  {v.color.r, v.color.g, v.color.b, v.color.a},
                                                  {v.uv.x, v.uv.y}});
                }
                SDL_SetTextureBlendMode(t, blendFor(c.blend));
                SDL_SetTextureColorMod(t, 255, 255, 255);
                SDL_SetTextureAlphaMod(t, 255);
                SDL_RenderGeometry(renderer_, t, vertices.data(), static_cast<int>(vertices.size()),
                                   nullptr, 0);
                break;
            }
            case DrawCommand::Fill: {
                if (clippedAway())
                    break;
                const SDL_FRect r{c.rect.minX(), h - c.rect.maxY(), c.rect.size.width,
                                  c.rect.size.height};
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(renderer_, &r);
                break;
            }
            case DrawCommand::PushClip: {
                SDL_Rect r = clipRect(c.rect, h);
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
                if (clips.empty())
                    SDL_RenderSetClipRect(renderer_, nullptr);
                else if (!clippedAway())
                    SDL_RenderSetClipRect(renderer_, &clips.back());
                break;
        }
    }
    SDL_RenderPresent(renderer_);
}

double psnr(SDL_Surface* a, SDL_Surface* b) {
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
    const double mse = squared / (3.0 * a->w * a->h);
    if (mse == 0)
        return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace bench

namespace bench {

int compareFolders(const std::string& a, const std::string& b) {
    std::set<std::string> names;
    std::error_code ec;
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
    const int height = std::max(1, picture->h * width / picture->w);
    SDL_Surface* small =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    const bool ok = small && SDL_SoftStretchLinear(picture, nullptr, small, nullptr) == 0 &&
                    IMG_SavePNG(small, out.c_str()) == 0;
    SDL_FreeSurface(small);
    SDL_FreeSurface(picture);
    if (!ok)
        std::fprintf(stderr, "shrink: cannot write %s\n", out.c_str());
    return ok ? 0 : 1;
}

}  // namespace bench
