#pragma once
// A plain SDL2 program drawing captured frames the straightforward way: every picture as
// SDL_image (or SDL_ttf) returns it, made into a texture once; quads with SDL_RenderCopyF (or
// SDL_RenderCopyExF when turned or mirrored), colour and alpha modulation and the same blend
// modes; triangle batches with one SDL_RenderGeometry call; rectangles with
// SDL_RenderFillRectF; SDL's software renderer into a memory surface of its own.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>

#include "bench/FrameCapture.h"

namespace bench {

class PlainReplay {
  public:
    PlainReplay(int width, int height, const SourceBook& sources);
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
    SDL_Texture* make(const PictureSource& source);
    SDL_Rect clipRect(const q2d::Rect& world, float viewHeight) const;

    const SourceBook& sources_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<uint64_t, SDL_Texture*> textures_;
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
