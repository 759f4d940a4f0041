#pragma once
// Things strewn over the level scenes, the hidden objects and their look-alike clutter: colour
// emoji glyphs from a Debian font, turned, scaled and given a soft contact shadow. Objects and
// clutter are made the same way, so nothing but the tray tells them apart.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "tools/assetgen/Canvas.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's name
struct SDL_Surface;

namespace assetgen {

class EmojiFont {
  public:
    // Opens the colour font at its bitmap size. TTF_Init must have succeeded.
    explicit EmojiFont(const std::string& path);
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    bool ok() const { return font_ != nullptr; }
    bool has(uint32_t codepoint);
    // The glyph trimmed to its ink (premultiplied), or nothing when the font lacks it.
    // Rendered once per code point; safe to call from several threads.
    std::optional<Canvas> glyph(uint32_t codepoint);

  private:
    std::mutex mutex_;
    TTF_Font* font_ = nullptr;
    std::map<uint32_t, Canvas> cache_;
};

// The pixels of an SDL surface of any format as a premultiplied canvas; nothing when the
// surface cannot be converted. The surface is left as it is.
std::optional<Canvas> canvasFromSurface(SDL_Surface* surface);

// How a thing lies in the scene.
struct Pose {
    enum Kind { Tilt, Flat, Stand };
    Kind kind = Tilt;
    float degrees = 0;  // Tilt: clockwise turn; Flat/Stand: extra turn after levelling
    bool mirror = false;
};
inline Pose tilt(float degrees) {
    return {Pose::Tilt, degrees, false};
}
inline Pose flat(float degrees = 0) {
    return {Pose::Flat, degrees, false};
}
inline Pose stand(float degrees = 0) {
    return {Pose::Stand, degrees, false};
}

// The clockwise turn, in radians, that gives `glyph` the pose: Flat lays its long axis level,
// Stand stands it upright (the smaller of the two turns that do so).
float poseAngle(const Canvas& glyph, const Pose& pose);

// `src` mirrored (optionally), turned by `angle` radians clockwise about its centre and scaled
// by `scale`, trimmed to its ink.
Canvas transformed(const Canvas& src, float angle, float scale, bool mirror);

// The box a turn gives the glyph's ink at scale 1 (width, height in glyph pixels); a mirror
// image has the same box.
struct InkSize {
    float w = 0, h = 0;
};
InkSize posedInk(const Canvas& glyph, float angle);

// A finished picture: the posed glyph scaled so its ink measures `inkW` pixels across (its
// height following), centred on a canvas with `pad` pixels of room on every side, over a soft
// shadow cast down and to the right. `unit` is pixels per design unit (the shadow's reach).
Canvas itemPicture(const Canvas& glyph, float angle, bool mirror, int inkW, int inkH, int pad,
                   float unit);

}  // namespace assetgen
