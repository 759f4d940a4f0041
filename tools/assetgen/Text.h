#pragma once
// Text for the pictures, rasterised from the game's TrueType font with SDL_ttf. Calls are
// serialised: the font library keeps shared state, and painters may run on several threads.

#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "tools/assetgen/Canvas.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's name

namespace assetgen {

class Fonts {
  public:
    // Opens nothing yet; fonts are opened per size on first use. TTF_Init must have succeeded.
    explicit Fonts(std::string fontPath) : path_(std::move(fontPath)) {}
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Coverage of `text` at `size` pixels, trimmed to its ink, with its top-left at (0, 0).
    // `outline` grows every glyph by that many pixels. Empty when the font cannot render.
    Mask render(const std::string& text, int size, bool bold, int outline = 0);
    // Width in pixels of the text's ink at `size` (0 when the font cannot render).
    float width(const std::string& text, int size, bool bold);

  private:
    TTF_Font* font(int size);
    std::string path_;
    std::mutex mutex_;
    std::map<int, TTF_Font*> fonts_;
};

}  // namespace assetgen
