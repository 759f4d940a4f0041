#pragma once
// Plain SDL2 programs drawing captured frames, with SDL's software renderer into a memory
// surface of their own, in two styles:
//
// - competent: what any SDL2 programmer writes for these frames. Pictures are converted once
//   to the target's format (ARGB8888) and made into one texture per file; pictures with no
//   transparent pixel drawn at full opacity are copied without blending; pictures of one
//   colour are filled rectangles; scaled pictures are stretched once per size (as SDL's linear
//   scaling stretches them) and the copy kept; particles are copies stretched once per size,
//   tinted by colour and alpha modulation; one present a frame. This is the baseline the
//   frame ratios count against.
// - naive: the most literal replay. Every picture as SDL_image (or SDL_ttf) returns it, quads
//   with SDL_RenderCopyF (SDL_RenderCopyExF when turned or mirrored) and SDL's scaling every
//   frame, alpha blending everywhere.
//
// Both draw triangle batches with one SDL_RenderGeometry call and rectangles with
// SDL_RenderFillRectF, with the same blend modes as the game.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "bench/FrameCapture.h"

namespace bench {

class PlainReplay {
  public:
    enum class Style { Naive, Competent };
    PlainReplay(int width, int height, const SourceBook& sources, Style style);
    ~PlainReplay();
    PlainReplay(const PlainReplay&) = delete;
    PlainReplay& operator=(const PlainReplay&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    // Makes the textures the frame needs (not part of drawing it). False if one is unknown.
    bool prepare(const CapturedFrame& frame, std::string& error);
    // Draws the frame and presents it.
    void draw(const CapturedFrame& frame);
    SDL_Surface* surface() const { return surface_; }

  private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // competent: kept to stretch from
        int width = 0, height = 0;
        bool opaque = false, uniform = false;
        SDL_Color one{};  // the colour of a uniform picture
        std::map<std::pair<int, int>, SDL_Texture*> sizes;
        ~Picture();
    };
    SDL_Surface* decode(const PictureSource& source);
    std::unique_ptr<Picture> make(const PictureSource& source);
    static std::string fileKey(const PictureSource& source, uint64_t serial);
    SDL_Texture* sized(Picture& p, int w, int h);
    void quad(Picture& p, const DrawCommand& c, float viewHeight);
    void uprights(Picture& p, const DrawCommand& c, const CapturedFrame& frame);
    SDL_Rect clipRect(const q2d::Rect& world, float viewHeight) const;

    const SourceBook& sources_;
    Style style_;
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<std::string, std::unique_ptr<Picture>> files_;  // one per file (or text, or pixels)
    std::map<uint64_t, Picture*> pictures_;                  // by the game's picture serial
    std::map<std::pair<std::string, int>, void*> fonts_;
};

// Peak signal-to-noise ratio of two surfaces of the same size, over red, green and blue, in
// dB; infinity when they are identical.
double psnr(SDL_Surface* a, SDL_Surface* b);
// Prints the PSNR of every PNG in `a` against the file of the same name in `b`, and the worst.
// Status 1 when a file is missing or cannot be read.
int compareFolders(const std::string& a, const std::string& b);
// Writes `in` scaled (smoothly) to `width` pixels wide as the PNG `out`; status 1 on failure.
int shrinkPicture(const std::string& in, const std::string& out, int width);

}  // namespace bench
