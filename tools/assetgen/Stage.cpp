/*
 * Paints a layered scene and the separate pictures of the things resting in it, so that both share
 * one light, haze and corner darkening. A Stage gathers surfaces and depth-ordered layers, and its
 * depth functions turn a height on the floor into size and haze. restingPicture poses, tints and
 * shadows one glyph using those values; paintStage then merges such pictures with the props and
 * cover from far to near and darkens the corners last. A picture kept apart from the scene goes
 * through coverAndShade instead, which repeats the nearer cover and the same darkening on it
 * alone. Canvas pixels hold colour already multiplied by alpha, and the arithmetic here depends on
 * that.
 */
#include "tools/assetgen/Stage.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools/assetgen/Items.h"

namespace assetgen {

namespace {

constexpr Col kShadow = hex(0x1a1008);

// Bilinear sample of the alpha of `c` at pixel (x, y), pixel centres at +0.5; outside is clear.
float alphaAt(const Canvas& c, float x, float y) {
    // Moves pixel centres onto whole numbers: x = 3.5 becomes 3 with tx = 0, which reads pixel 3
    // exactly.
    x -= 0.5f;
    y -= 0.5f;
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float tx = x - ix, ty = y - iy;
    auto at = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= c.width() || py >= c.height()) {
            return 0.0f;
        }
        return c.pixel(px, py)[3];
    };
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

// Every inked pixel of `c` through `change`, which takes and gives an opaque colour; the pixel
// keeps its coverage.
template <typename Change>
void changeInk(Canvas& c, Change change) {
    // Stored colour is multiplied by alpha, so it is divided out before `change` and multiplied
    // back afterwards. Clear pixels are skipped, which also avoids dividing by zero. The alpha
    // that `change` returns is ignored.
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const float* p = c.pixel(x, y);
            if (p[3] <= 0.0f) {
                continue;
            }
            const float a = p[3];
            const Col col = change(Col{p[0] / a, p[1] / a, p[2] / a, 1});
            const float q[4] = {col.r * a, col.g * a, col.b * a, a};
            c.setPixel(x, y, q);
        }
    }
}

// The ambient light and the haze of its depth, on every pixel of `c`.
void tint(Canvas& c, const Tint& t) {
    changeInk(c, [&](Col col) { return tinted(col, t); });
}

}  // namespace

// Falls linearly from 1 at nearY to farScale at farY and is held at those ends outside the range.
// With the default stage, a depth of 253.5 is halfway, giving 0.875. The lower bound of 1 on the
// divisor covers a stage whose near and far depths coincide.
float Stage::scaleAt(float depth) const {
    const float t = std::clamp((depth - nearY) / std::max(1.0f, farY - nearY), 0.0f, 1.0f);
    return 1.0f - (1.0f - farScale) * t;
}

// The exponent above 1 holds haze back in the foreground: halfway through the default depth it is
// about 0.12, where a straight line would give 0.15.
float Stage::hazeAt(float depth) const {
    const float t = std::clamp((depth - nearY) / std::max(1.0f, farY - nearY), 0.0f, 1.0f);
    return farHaze * std::pow(t, 1.3f);
}

float Stage::shade(float px, float py) const {
    const float d = std::hypot(px - 512.0f, py - 345.6f) / 768.0f;
    return 1.0f - vignette * std::clamp((d - 0.7f) / 0.3f, 0.0f, 1.0f);
}

// Only the middle 60% of the ink must fit between the surface's ends: a thing 100 wide at x = 50
// needs the span 20 to 80. The 0.75 tolerance lets a ledge, whose front equals its back, accept a
// base slightly off its height. Among several matches the last raised surface wins; a floor is
// taken only while nothing has been found.
int Stage::surfaceUnder(float x, float base, float inkW) const {
    int found = -1;
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const Surface& s = surfaces[i];
        if (!s.forObjects || base < s.front - 0.75f || base > s.back + 0.75f ||
            x - inkW * 0.3f < s.x0 || x + inkW * 0.3f > s.x1 || (s.holds && !s.holds(x, base))) {
            continue;
        }
        // A raised surface holds what stands on it rather than the floor beneath.
        if (found < 0 || s.foot >= 0) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

// The wrapper drops the shift, so a prop's painter works in plain scene pixels. That suffices
// because only cover is ever painted with a shift other than zero, in coverAndShade.
void Stage::prop(float order, Box box, std::function<void(Canvas&)> paint) {
    layers.push_back({order, box, false, [p = std::move(paint)](Canvas& c, V2) { p(c); }});
}

void Stage::cover(float order, Box box, std::function<void(Canvas&, V2)> paint) {
    layers.push_back({order, box, true, std::move(paint)});
}

// The side the shadow falls to gets 2 to 8 pixels, growing with the light's slant up to 1; the
// other side keeps its default. For lightX = 0.6, 3.6 rounds to 4, so the right pad is 6.
Pads padsFor(float lightX) {
    const int far = 2 + static_cast<int>(std::lround(6.0f * std::min(1.0f, std::fabs(lightX))));
    Pads p;
    (lightX >= 0 ? p.right : p.left) = far;
    return p;
}

// Each channel is cut into four levels and the three levels form one index of 64. An opaque (0.6,
// 0.3, 1.0) gives levels 2, 1 and 3, the last clamped from 4, so it falls in bin 39. Pixels count
// by their alpha, and a picture without ink gives all zeros instead of a sum of 1.
ColourMix colourMix(const Canvas& picture, float inkAlpha) {
    ColourMix mixOf{};
    float total = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const float* p = picture.pixel(x, y);
            if (p[3] < inkAlpha) {
                continue;
            }
            auto level = [&](float v) {
                return std::clamp(static_cast<int>(v / p[3] * 4.0f), 0, 3);
            };
            mixOf[static_cast<size_t>(level(p[0]) * 16 + level(p[1]) * 4 + level(p[2]))] += p[3];
            total += p[3];
        }
    }
    if (total > 0) {
        for (float& v : mixOf) {
            v /= total;
        }
    }
    return mixOf;
}

// Sums the overlap of the two histograms bin by bin, so it reaches 1 only if both are normalised;
// an empty mix scores 0 against anything.
float likeness(const ColourMix& a, const ColourMix& b) {
    float shared = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        shared += std::min(a[i], b[i]);
    }
    return shared;
}

// Goes through hue, saturation and value, with hue counted in sixths of a turn. Red turned by 120
// degrees gets h = 2, and the three channels come out as 0, 1, 0: green. Greys have zero
// saturation, so turning the hue leaves them grey.
Col recoloured(Col c, const Recolour& r) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    float h = 0;
    if (d > 1e-6f) {
        h = mx == c.r   ? std::fmod((c.g - c.b) / d + 6.0f, 6.0f)
            : mx == c.g ? (c.b - c.r) / d + 2.0f
                        : (c.r - c.g) / d + 4.0f;
    }
    const float sat = mx > 1e-6f ? std::clamp(d / mx * r.saturation, 0.0f, 1.0f) : 0.0f;
    const float val = std::clamp(mx * r.value, 0.0f, 1.0f);
    // fmod keeps the sign of its input, so 36 (six whole turns) is added to keep the hue positive
    // for negative turns down to -2160 degrees.
    h = std::fmod(h + r.hue / 60.0f + 36.0f, 6.0f);
    auto channel = [&](float n) {
        const float k = std::fmod(n + h, 6.0f);
        return val - val * sat * std::clamp(std::min(k, 4.0f - k), 0.0f, 1.0f);
    };
    return {channel(5), channel(3), channel(1), c.a};
}

void recolour(Canvas& c, const Recolour& r) {
    changeInk(c, [&](Col col) { return recoloured(col, r); });
}

Tint tintAt(const Stage& stage, float depth) {
    return {stage.ambient, stage.haze, stage.hazeAt(depth)};
}

// Ambient light is applied before the haze, so the haze colour itself is not dimmed by it.
Col tinted(Col c, const Tint& t) {
    return mix(Col{c.r * t.light.r, c.g * t.light.g, c.b * t.light.b, c.a}, t.haze, t.amount);
}

Canvas restingPicture(const Canvas& glyph, float angle, bool mirror, int inkW, int inkH,
                      const Pads& pads, const Stage& stage, Rest rest, float depth, int density) {
    return restingPicture(glyph, angle, mirror, inkW, inkH, pads, stage, rest, tintAt(stage, depth),
                          density);
}

Canvas restingPicture(const Canvas& glyph, float angle, bool mirror, int inkW, int inkH,
                      const Pads& pads, const Stage& stage, Rest rest, const Tint& light,
                      int density) {
    // Sizes and positions in units; the loops below run over pixels, `d` to a unit.
    const float d = static_cast<float>(density);
    // The posed ink is fitted inside inkW x inkH without stretching, so the tighter side decides:
    // ink of 40 x 80 fitted to 60 x 60 is scaled by 0.75 to 30 x 60.
    const InkSize ref = posedInk(glyph, angle);
    const float scale = std::min(static_cast<float>(inkW) / std::max(1.0f, ref.w),
                                 static_cast<float>(inkH) / std::max(1.0f, ref.h));
    Canvas art = transformed(glyph, angle, scale * d, mirror);
    art.setDensity(density);
    tint(art, light);

    const int w = inkW + pads.left + pads.right, h = inkH + pads.top + pads.bottom;
    Canvas thing(w, h, density);
    const float baseRow = static_cast<float>(pads.top + inkH);
    const float artW = static_cast<float>(art.width()) / d;
    const float artH = static_cast<float>(art.height()) / d;
    // Where the picture at one pixel per unit has its art (on a whole unit), and at a finer
    // density the art centred on the same place, to its pixel.
    float left = std::round(pads.left + (inkW - artW) * 0.5f);
    // Rounding at the finer density alone could move the art against its one-pixel-per-unit
    // version, so the coarse position is found first. With a left pad of 2, inkW 21, a coarse
    // width of 20 and a fine width of 19.5 at density 2, the coarse left is 3 and the fine one
    // 3.25, rounded to 3.5.
    if (density > 1) {
        const float coarseW = static_cast<float>(transformed(glyph, angle, scale, mirror).width());
        left =
            std::round((std::round(pads.left + (inkW - coarseW) * 0.5f) + (coarseW - artW) * 0.5f) *
                       d) /
            d;
    }
    thing.draw(art, left, baseRow - artH, 1.0f);

    // Where the thing touches the ground: the ink of its lowest rows.
    const int footRows = std::max(2, static_cast<int>(inkH * 0.12f)) * density;
    const int basePx = static_cast<int>(baseRow) * density;
    // The bounds start inverted, so they stay inverted if no foot pixel passes the alpha test; the
    // whole ink width then stands in for the foot.
    float fx0 = 1e9f, fx1 = -1e9f;
    for (int y = basePx - footRows; y < basePx; ++y) {
        for (int x = 0; x < thing.width(); ++x) {
            if (y >= 0 && thing.pixel(x, y)[3] > 0.3f) {
                fx0 = std::min(fx0, static_cast<float>(x) / d);
                fx1 = std::max(fx1, static_cast<float>(x + 1) / d);
            }
        }
    }
    if (fx1 < fx0) {
        fx0 = static_cast<float>(pads.left);
        fx1 = static_cast<float>(pads.left + inkW);
    }

    // The shadow is built as a separate mask while `thing` holds only the art, because the thrown
    // shadow samples the alpha of `thing`; a shadow drawn there earlier would cast one of its own.
    Mask m;
    m.w = thing.width();
    m.h = thing.height();
    m.a.assign(static_cast<size_t>(m.w) * m.h, 0.0f);
    const float lx = stage.lightX;
    const Ellipse contact{(fx0 + fx1) * 0.5f + lx * 0.8f, baseRow - 0.6f,
                          (fx1 - fx0) * 0.5f + (rest == Rest::Water ? 3.0f : 1.0f),
                          std::max(1.2f, 0.05f * static_cast<float>(inkH))};
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            const float px = (x + 0.5f) / d, py = (y + 0.5f) / d;
            float a = rest == Rest::Air ? 0.0f
                                        : std::clamp(0.5f - contact.dist(px, py) * d, 0.0f, 1.0f) *
                                              (rest == Rest::Water ? 0.55f : 0.9f);
            float thrown = 0;
            if (rest == Rest::Floor) {
                // The silhouette laid back along the ground, away from the light.
                const float above = baseRow - py;
                // The silhouette is squashed to 0.3 of its height and slanted with the light. With
                // inkH = 100 and lightX = 0.6, a pixel 15 units above the base samples the art 50
                // units up and 10.5 units to the left, so the shadow leans right.
                if (above >= 0 && above <= 0.3f * static_cast<float>(inkH)) {
                    const float t = above / 0.3f;
                    thrown = 0.75f * alphaAt(thing, (px - lx * 0.35f * t) * d, (baseRow - t) * d);
                }
            } else if (rest == Rest::Wall) {
                // Thrown onto the wall behind, a little aside and down.
                thrown = 0.55f * alphaAt(thing, (px - lx * 4.0f) * d, (py - 1.0f) * d);
            }
            // Combines the two shadows as overlapping layers, so the result stays within 1: 0.9
            // and 0.75 give 0.975.
            a = 1.0f - (1.0f - a) * (1.0f - thrown);
            m.a[static_cast<size_t>(y) * m.w + x] = a;
        }
    }
    m.blur((rest == Rest::Wall ? 1.6f : 1.1f) * d);
    // Haze weakens the shadow as well: a shadowAlpha of 0.5 at a haze amount of 0.3 leaves 0.395.
    const float strength = stage.shadowAlpha * (1.0f - 0.7f * light.amount);
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            // Faded out before the picture's border, so no shadow ends in a cut.
            const float edge = std::min(
                {(x + 0.5f) / d, w - x / d - 0.5f / d, (y + 0.5f) / d, h - y / d - 0.5f / d});
            // The factor rises from 0 at half a unit from the border to 1 at one and a half units.
            // It has to follow the blur, which would otherwise spread shadow back to the border.
            m.a[static_cast<size_t>(y) * m.w + x] *= strength * std::clamp(edge - 0.5f, 0.0f, 1.0f);
        }
    }
    Canvas out(w, h, density);
    out.fillMask(m, Col{kShadow.r * stage.ambient.r, kShadow.g * stage.ambient.g,
                        kShadow.b * stage.ambient.b, 1});
    out.draw(thing, 0, 0, 1.0f);
    return out;
}

// Paints the nearer overlapping cover into a scratch canvas the size of the picture, then merges
// the two pixel by pixel. Passing `corner` as the shift puts each blade or wave where it lies in
// the scene.
float coverAndShade(Canvas& picture, V2 corner, float objectOrder, const Stage& stage) {
    const int density = picture.density();
    const float d = static_cast<float>(density);
    const int uw = picture.width() / density, uh = picture.height() / density;
    const Box here{corner.x, corner.y, corner.x + uw, corner.y + uh};
    std::vector<const Layer*> over;
    for (const Layer& l : stage.layers) {
        if (l.cover && l.order < objectOrder && l.box.x0 < here.x1 && here.x0 < l.box.x1 &&
            l.box.y0 < here.y1 && here.y0 < l.box.y1) {
            over.push_back(&l);
        }
    }
    // Larger orders are farther and go first; the stable sort keeps covers of equal depth in the
    // order they were added.
    std::stable_sort(over.begin(), over.end(),
                     [](const Layer* a, const Layer* b) { return a->order > b->order; });
    Canvas layer(uw, uh, density);
    for (const Layer* l : over) {
        l->paint(layer, corner);
    }
    // Only pixels at least half opaque count as ink, each adding the cover's alpha to the hidden
    // sum. Of 100 such pixels, 20 under solid cover and 20 under half-clear cover give 0.3.
    float ink = 0, hidden = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const float* p = picture.pixel(x, y);
            const float* q = layer.pixel(x, y);
            const float pa = p[3];
            if (pa >= 0.5f) {
                ink += 1;
                hidden += q[3];
            }
            // The cover is scaled by the picture's alpha, so clear pixels stay clear and no blade
            // sticks out past the thing. The darkening `s` multiplies colour only, leaving alpha
            // alone.
            const float k = 1.0f - q[3] * pa;
            const float s = stage.shade(corner.x + x / d + 0.5f / d, corner.y + y / d + 0.5f / d);
            const float out[4] = {(q[0] * pa + p[0] * k) * s, (q[1] * pa + p[1] * k) * s,
                                  (q[2] * pa + p[2] * k) * s, q[3] * pa + pa * k};
            picture.setPixel(x, y, out);
        }
    }
    return ink > 0 ? hidden / ink : 0.0f;
}

// Each output centre is mapped back to the source and blends four neighbours: column 3 maps to
// 1.25, taking three quarters of column 1 and a quarter of column 2. Neighbours outside the source
// add nothing, so opaque borders soften.
Canvas enlargedTwice(const Canvas& src) {
    Canvas out(src.width() * 2, src.height() * 2);
    for (int y = 0; y < out.height(); ++y) {
        const float sy = (y + 0.5f) * 0.5f - 0.5f;
        const int iy = static_cast<int>(std::floor(sy));
        const float ty = sy - iy;
        for (int x = 0; x < out.width(); ++x) {
            const float sx = (x + 0.5f) * 0.5f - 0.5f;
            const int ix = static_cast<int>(std::floor(sx));
            const float tx = sx - ix;
            float acc[4] = {0, 0, 0, 0};
            const float wts[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            const int xs[4] = {ix, ix + 1, ix, ix + 1}, ys[4] = {iy, iy, iy + 1, iy + 1};
            for (int k = 0; k < 4; ++k) {
                if (xs[k] < 0 || ys[k] < 0 || xs[k] >= src.width() || ys[k] >= src.height()) {
                    continue;
                }
                const float* p = src.pixel(xs[k], ys[k]);
                for (int ch = 0; ch < 4; ++ch) {
                    acc[ch] += p[ch] * wts[k];
                }
            }
            out.setPixel(x, y, acc);
        }
    }
    return out;
}

// Sorts layers and pieces into one far-to-near list. The pieces' pictures are borrowed by pointer
// and must stay alive during the call. They should not be darkened beforehand, since the corner
// shading here covers the whole scene.
void paintStage(Canvas& scene, const Stage& stage, const std::vector<PaintedPiece>& pieces) {
    if (stage.backdrop) {
        stage.backdrop(scene);
    }
    struct Item {
        // `index` points into `pieces` for rank 1 and into the stage's layers for ranks 0 and 2,
        // so the rank must be checked before it is used.
        float order;
        int rank;  // at one depth: the prop, then what rests there, then its cover
        size_t index;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < stage.layers.size(); ++i) {
        items.push_back({stage.layers[i].order, stage.layers[i].cover ? 2 : 0, i});
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        items.push_back({pieces[i].order, 1, i});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order > b.order : a.rank < b.rank;
    });
    for (const Item& it : items) {
        if (it.rank == 1) {
            const PaintedPiece& p = pieces[it.index];
            scene.draw(*p.picture, static_cast<float>(p.x), static_cast<float>(p.y), 1.0f);
        } else {
            stage.layers[it.index].paint(scene, V2{0, 0});
        }
    }
    const float d = static_cast<float>(scene.density());
    for (int y = 0; y < scene.height(); ++y) {
        for (int x = 0; x < scene.width(); ++x) {
            const float s = stage.shade((x + 0.5f) / d, (y + 0.5f) / d);
            if (s >= 1.0f) {
                continue;
            }
            const float* p = scene.pixel(x, y);
            const float q[4] = {p[0] * s, p[1] * s, p[2] * s, p[3]};
            scene.setPixel(x, y, q);
        }
    }
}

}  // namespace assetgen
