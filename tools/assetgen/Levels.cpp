#include "tools/assetgen/Levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

#include "shell/catalogue/LevelTable.h"
#include "tools/assetgen/LevelDesign.h"
#include "tools/assetgen/Scenes.h"

namespace assetgen {

namespace {

// Pairs of objects that the game stands so close that their pictures must overlap; the
// higher-numbered one is drawn on top and is made narrow enough to leave the other in view.
// With `inkClear`, the upper one's picture (its tap box) also keeps off the lower one's ink,
// so that a tap on what is seen of the lower one always finds it.
struct AllowedOverlap {
    int level, lower, higher;
    bool inkClear;
};
constexpr AllowedOverlap kAllowedOverlaps[] = {{3, 8, 9, false}, {7, 4, 9, true}, {10, 2, 8, true}};

const AllowedOverlap* overlapAllowed(int level, int a, int b) {
    for (const AllowedOverlap& o : kAllowedOverlaps) {
        if (o.level == level &&
            ((o.lower == a && o.higher == b) || (o.lower == b && o.higher == a))) {
            return &o;
        }
    }
    return nullptr;
}

struct Rect {
    float x0, y0, x1, y1;  // design units, y up
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Rect grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    Rect core(float part) const {
        const float mx = part * (x1 - x0), my = part * (y1 - y0);
        return {x0 + mx, y0 + my, x1 - mx, y1 - my};
    }
};

// The ink of a thing whose posed ink has the reference size, scaled so its longer side is
// `longSide` units, in pixels at one pixel per unit; with `even`, ink and pads together come
// to an even number of pixels each way, so the picture lies on whole units about its centre.
struct InkPixels {
    int w, h;
};
InkPixels inkPixels(InkSize ref, float longSide, const Pads& pads, bool even) {
    const float s = longSide / std::max(ref.w, ref.h);
    int w = std::max(1, static_cast<int>(std::lround(ref.w * s)));
    int h = std::max(1, static_cast<int>(std::lround(ref.h * s)));
    if (even) {
        w += (w + pads.left + pads.right) % 2;
        h += (h + pads.top + pads.bottom) % 2;
    }
    return {w, h};
}

Canvas trayCard(const Canvas& glyph, float angle, bool mirror) {
    Canvas t(170, 110);
    t.shadow(RRect{5, 4, 165, 104, 16}, 0, 2, 2, hex(0x000000, 0.4f));
    t.fill(RRect{5, 4, 165, 104, 16}, hex(0x6a4a2a));
    t.fill(RRect{7, 6, 163, 102, 14}, vgrad(6, hex(0xfffaf0), 102, hex(0xf0dcb8)));
    t.fill(RRect{12, 10, 158, 40, 10}, vgrad(10, hex(0xffffff, 0.6f), 40, hex(0xffffff, 0.0f)));
    const InkSize ref = posedInk(glyph, angle);
    const float s = std::min(136.0f / ref.w, 80.0f / ref.h);
    const int w = std::max(1, static_cast<int>(std::lround(ref.w * s)));
    const int h = std::max(1, static_cast<int>(std::lround(ref.h * s)));
    const Canvas art = itemPicture(glyph, angle, mirror, w, h, 4, 1.0f);
    t.draw(art, (170 - art.width()) * 0.5f, (110 - art.height()) * 0.5f + 1.0f, 1.0f);
    return t;
}

std::string hexName(uint32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// One kind of clutter: its glyph in a few turns, and its colours.
struct Kind {
    uint32_t codepoint = 0;
    Canvas glyph{1, 1};
    std::array<float, 6> angles{};  // the five turns, then laid flat along its length
    std::array<InkSize, 6> refs{};
    ColourMix colours{};
};
constexpr float kTurns[5] = {-16, -8, 0, 8, 16};
constexpr size_t kLaidFlat = 5;
// Clutter of an object's colours and size placed beside it, as many as room allows up to this
// (the rules ask for fewer).
constexpr size_t kLookAlikes = 5;

// A piece of clutter about to be painted.
struct Piece {
    Placement at;
    size_t kind, turn;
    bool mirror;
    Pads pads;
};

// Whether the outer pixels of a picture at (left, top) of the scene are darker than the scene
// around them.
bool edgeIsDarker(const Canvas& scene, const Canvas& picture, int left, int top) {
    const std::vector<bool> band = outerBand(picture);
    float inside = 0, around = 0, n = 0, m = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const float* p = picture.pixel(x, y);
            const int sx = left + x, sy = top + y;
            if (band[static_cast<size_t>(y) * picture.width() + x]) {
                inside += (p[0] + p[1] + p[2]) / p[3];
                n += 1;
            } else if (p[3] < 0.05f && sx >= 0 && sy >= 0 && sx < scene.width() &&
                       sy < scene.height()) {
                const float* q = scene.pixel(sx, sy);
                around += q[0] + q[1] + q[2];
                m += 1;
            }
        }
    }
    return n > 0 && m > 0 && inside / n < around / m;
}

// A rim along the picture's outer pixels, `t` of the way to black (or white).
void rim(Canvas& picture, float t, bool darker) {
    const std::vector<bool> band = outerBand(picture);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!band[static_cast<size_t>(y) * picture.width() + x]) {
                continue;
            }
            const float* p = picture.pixel(x, y);
            const float to = darker ? 0.0f : p[3];
            const float out[4] = {p[0] + (to - p[0]) * t, p[1] + (to - p[1]) * t,
                                  p[2] + (to - p[2]) * t, p[3]};
            picture.setPixel(x, y, out);
        }
    }
}

// The rim above on a picture painted `density` times as fine as the one `band` (`bandW` pixels
// wide) was found on.
void denseRim(Canvas& picture, const std::vector<bool>& band, int bandW, int density, float t,
              bool darker) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const size_t at = static_cast<size_t>(y / density) * bandW + x / density;
            if (at >= band.size() || !band[at]) {
                continue;
            }
            const float* p = picture.pixel(x, y);
            const float to = darker ? 0.0f : p[3];
            const float out[4] = {p[0] + (to - p[0]) * t, p[1] + (to - p[1]) * t,
                                  p[2] + (to - p[2]) * t, p[3]};
            picture.setPixel(x, y, out);
        }
    }
}

// A picture painted once at each density asked for (cover laid over an object is painted at
// one pixel per unit for the rules, and again for the scene at twice the density).
class DenserPicture {
  public:
    explicit DenserPicture(std::function<Canvas(int density)> paint) : paint_(std::move(paint)) {}
    const Canvas& at(int density) {
        auto found = painted_.find(density);
        if (found == painted_.end()) {
            found = painted_.emplace(density, paint_(density)).first;
        }
        return found->second;
    }

  private:
    std::function<Canvas(int density)> paint_;
    std::map<int, Canvas> painted_;
};

// One level's content in the making: each step below is one job of the build, in the order
// the build does them (the random draws depend on that order).
class LevelBuilder {
  public:
    LevelBuilder(int level, const LevelDesign& design, LevelContent& out)
        : level_(level),
          design_(design),
          theme_(design.theme),
          positions_(kLevelPositions[level - 1]),
          where_("level " + std::to_string(level) + " (" + design.theme.name + ")"),
          out_(out),
          stage_(out.stage) {}

    bool build(EmojiFont& emoji, std::string& error, int density) {
        stage_ = Stage{};
        out_.seen = LevelSeen{};
        out_.seen.where = where_;
        setBasics();
        pads_ = padsFor(stage_.lightX);
        objPads_.fill(pads_);
        if (!sizeObjects(emoji, error) || !keepObjectsApart(error)) {
            return false;
        }
        designAroundObjects();
        if (!restObjects(error) || !loadKinds(emoji, error)) {
            return false;
        }
        rng_ = Rng(static_cast<uint32_t>(level_) * 7919u + 17u);
        placeLookAlikes();
        strewClutter();
        keepCompany();
        dressWithCover();
        coverSome();
        paintAll();
        mendShortfalls();
        if (density > 1) {
            paintDense(density);
        }
        return true;
    }

  private:
    // The objects: glyph, pose, and a size from how near the surface they rest on stands.
    struct Obj {
        Canvas glyph{1, 1};
        float angle = 0;
        InkSize ref;
        float foot = -1;  // below 0: on the floor
        float want = 0;   // the longer side near the front
        float longSide = 0;
        ColourMix colours{};
    };

    InkPixels pixelsOf(size_t i) const {
        return inkPixels(objs_[i].ref, objs_[i].longSide, pads_, true);
    }
    // The picture's box at the game's position, in design units.
    Rect boxOf(size_t i) const {
        const InkPixels p = pixelsOf(i);
        const Pads& pd = objPads_[i];
        const float hw = 0.5f * static_cast<float>(p.w + pd.left + pd.right);
        const float hh = 0.5f * static_cast<float>(p.h + pd.top + pd.bottom);
        return Rect{positions_[i].x - hw, positions_[i].y - hh, positions_[i].x + hw,
                    positions_[i].y + hh};
    }
    // The object's ink, in design units.
    Rect inkOf(size_t i) const {
        const InkPixels p = pixelsOf(i);
        const Rect b = boxOf(i);
        const Pads& pd = objPads_[i];
        const float x0 = b.x0 + static_cast<float>(pd.left),
                    y0 = b.y0 + static_cast<float>(pd.bottom);
        return Rect{x0, y0, x0 + static_cast<float>(p.w), y0 + static_cast<float>(p.h)};
    }
    float baseOf(size_t i) const { return inkOf(i).y0; }
    std::string inkText(size_t i) const {
        const Rect r = inkOf(i);
        char text[96];
        std::snprintf(text, sizeof text, "%.0f..%.0f x %.0f..%.0f", r.x0, r.x1, r.y0, r.y1);
        return text;
    }
    std::string boxText(size_t i) const {
        const Rect r = boxOf(i);
        char text[96];
        std::snprintf(text, sizeof text, "%.0f..%.0f x %.0f..%.0f", r.x0, r.x1, r.y0, r.y1);
        return text;
    }
    // An object the game centres near an edge keeps its ink clear of it: its picture gets
    // room on that side (twice the shift, so that it stays centred where the game puts it).
    void fitPads(size_t i) {
        objPads_[i] = pads_;
        const Rect ink = inkOf(i);
        const float m = kRules.edgeMargin;
        const int left = static_cast<int>(std::ceil(std::max(0.0f, m - ink.x0)));
        const int right = static_cast<int>(std::ceil(std::max(0.0f, ink.x1 - (kSceneWidth - m))));
        const int top = static_cast<int>(std::ceil(std::max(0.0f, ink.y1 - (kSceneHeight - m))));
        objPads_[i].left += 2 * left;
        objPads_[i].right += 2 * right;
        objPads_[i].top += 2 * top + 2 * static_cast<int>(theme_.objects[i].sink);
    }
    // How a thing of `code` rests on `s`: a swimmer floats wherever the scene is under water.
    Rest restOf(const Surface& s, uint32_t code) const {
        return stage_.underwater && swimmer(code) ? Rest::Water : s.rest;
    }
    const std::vector<uint32_t>& allowed(const Surface& s) const {
        return s.kinds.empty() ? theme_.clutter : s.kinds;
    }

    void setBasics() {
        const SceneBasics& b = design_.basics;
        stage_.farY = b.farY;
        stage_.farScale = b.farScale;
        stage_.farHaze = b.farHaze;
        stage_.haze = b.haze;
        stage_.lightX = b.lightX;
        stage_.clutter = b.clutter;
        stage_.shadowAlpha = b.shadowAlpha;
        stage_.ambient = b.ambient;
        stage_.vignette = b.vignette;
    }

    bool sizeObjects(EmojiFont& emoji, std::string& error) {
        for (size_t i = 0; i < 10; ++i) {
            const ThingSpec& thing = theme_.objects[i];
            if (std::find(theme_.clutter.begin(), theme_.clutter.end(), thing.codepoint) !=
                theme_.clutter.end()) {
                error = where_ + ": the " + thing.name + " is both an object and clutter";
                return false;
            }
            std::optional<Canvas> g = emoji.glyph(thing.codepoint);
            if (!g) {
                error = where_ + ": the emoji font has no picture for the " + thing.name;
                return false;
            }
            Obj& o = objs_[i];
            o.glyph = *g;
            o.angle = poseAngle(*g, thing.pose);
            o.ref = posedInk(*g, o.angle);
            o.foot = design_.foot(static_cast<int>(i + 1));
            o.want = thing.size;
            o.colours = colourMix(*g);
            // On the floor the foot is its own depth: settle the size against it twice.
            o.longSide = o.want * stage_.scaleAt(o.foot >= 0 ? o.foot : positions_[i].y - 25);
            for (int round = 0; round < 2 && o.foot < 0; ++round) {
                o.longSide = o.want * stage_.scaleAt(baseOf(i));
            }
            // Whole on the screen, above the tray, its ink clear of the edges.
            for (int guard = 0; guard < 200; ++guard) {
                fitPads(i);
                const Rect r = boxOf(i);
                if ((r.x0 >= 0 && r.x1 <= kSceneWidth && r.y0 >= kShelfTop &&
                     r.y1 <= kSceneHeight) ||
                    o.longSide <= kSmallestObject) {
                    break;
                }
                o.longSide = std::max(kSmallestObject, o.longSide * 0.98f);
            }
        }
        return true;
    }

    // Shrinks the larger of every touching pair until the two stand apart.
    bool keepObjectsApart(std::string& error) {
        for (size_t i = 0; i < 10; ++i) {
            for (size_t j = i + 1; j < 10; ++j) {
                if (const AllowedOverlap* a =
                        overlapAllowed(level_, static_cast<int>(i + 1), static_cast<int>(j + 1))) {
                    if (a->inkClear && !keepInkClear(i, j, error)) {
                        return false;
                    }
                    continue;
                }
                for (int guard = 0; guard < 400 && boxOf(i).overlaps(boxOf(j)); ++guard) {
                    Obj& big = objs_[i].longSide >= objs_[j].longSide ? objs_[i] : objs_[j];
                    Obj& other = &big == &objs_[i] ? objs_[j] : objs_[i];
                    if (big.longSide > kSmallestObject) {
                        big.longSide = std::max(kSmallestObject, big.longSide * 0.98f);
                    } else if (other.longSide > kSmallestObject) {
                        other.longSide = std::max(kSmallestObject, other.longSide * 0.98f);
                    } else {
                        break;
                    }
                    fitPads(i);
                    fitPads(j);
                }
                if (boxOf(i).overlaps(boxOf(j))) {
                    error = where_ + ": the " + theme_.objects[i].name + " and the " +
                            theme_.objects[j].name + " cannot be kept apart (" + boxText(i) +
                            " and " + boxText(j) + ")";
                    return false;
                }
            }
        }
        return true;
    }

    // Object `j` drawn over object `i`: shrinks the larger until `j`'s picture keeps off `i`'s
    // ink.
    bool keepInkClear(size_t i, size_t j, std::string& error) {
        auto touching = [&] { return boxOf(j).overlaps(inkOf(i)) || inkOf(j).overlaps(inkOf(i)); };
        for (int guard = 0; guard < 400 && touching(); ++guard) {
            const size_t big = objs_[i].longSide >= objs_[j].longSide ? i : j;
            const size_t other = big == i ? j : i;
            const size_t pick = objs_[big].longSide > kSmallestObject ? big : other;
            if (objs_[pick].longSide <= kSmallestObject) {
                break;
            }
            objs_[pick].longSide = std::max(kSmallestObject, objs_[pick].longSide * 0.98f);
            fitPads(pick);
        }
        if (touching()) {
            error = where_ + ": the " + theme_.objects[j].name + " covers the " +
                    theme_.objects[i].name + " however small they are (" + boxText(j) +
                    " over the ink at " + inkText(i) + ")";
            return false;
        }
        return true;
    }

    // The scene, designed around where the objects now stand.
    void designAroundObjects() {
        for (size_t i = 0; i < 10; ++i) {
            const Rect r = boxOf(i);
            const InkPixels p = pixelsOf(i);
            spots_[i] = {
                positions_[i].x,         positions_[i].y,        r.x0, r.x1, r.y0, r.y1, baseOf(i),
                static_cast<float>(p.w), static_cast<float>(p.h)};
        }
        design_.design(stage_, spots_);
    }

    // Every object on something the scene paints under it, with nothing of the scene in front.
    bool restObjects(std::string& error) {
        for (size_t i = 0; i < 10; ++i) {
            Placement& h = held_[i];
            const Rect ink = inkOf(i);
            h.x = (ink.x0 + ink.x1) * 0.5f;
            h.base = spots_[i].base;
            h.inkW = spots_[i].inkW;
            h.inkH = spots_[i].inkH;
            h.surface = stage_.surfaceUnder(h.x, h.base, h.inkW);
            if (h.surface < 0) {
                error = where_ + ": the " + theme_.objects[i].name +
                        " rests on nothing the scene paints (its foot at " + std::to_string(h.x) +
                        ", " + std::to_string(h.base) + ")";
                return false;
            }
            const Surface& s = stage_.surfaces[static_cast<size_t>(h.surface)];
            if ((s.foot >= 0) != (objs_[i].foot >= 0)) {
                error = where_ + ": the " + theme_.objects[i].name + " was sized for " +
                        (objs_[i].foot >= 0 ? "a raised surface" : "the floor") + " but rests on " +
                        s.name;
                return false;
            }
            h.order = stage_.orderOf(s, h.base);
            boxes_[i] = boxOf(i);
            // Nothing of the scene nearer than the object may stand where it is drawn.
            for (const Layer& l : stage_.layers) {
                const Rect solid{l.box.x0, rowOf(l.box.y1), l.box.x1, rowOf(l.box.y0)};
                if (!l.cover && l.order < h.order && solid.overlaps(boxes_[i].grown(-1))) {
                    error = where_ + ": something of the scene stands in front of the " +
                            theme_.objects[i].name;
                    return false;
                }
            }
        }
        return true;
    }

    // The clutter kinds: the level's own and those that belong on particular surfaces.
    bool loadKinds(EmojiFont& emoji, std::string& error) {
        std::vector<uint32_t> codes = theme_.clutter;
        for (const ThingSpec& thing : theme_.objects) {
            for (uint32_t c : thing.like) {
                if (std::find(codes.begin(), codes.end(), c) == codes.end()) {
                    codes.push_back(c);
                }
            }
        }
        for (const Surface& s : stage_.surfaces) {
            for (uint32_t c : s.kinds) {
                if (std::find(codes.begin(), codes.end(), c) == codes.end()) {
                    codes.push_back(c);
                }
            }
        }
        for (uint32_t c : codes) {
            for (const ThingSpec& thing : theme_.objects) {
                if (thing.codepoint == c) {
                    error = where_ + ": the " + thing.name + " is both an object and clutter";
                    return false;
                }
            }
            std::optional<Canvas> g = emoji.glyph(c);
            if (!g) {
                error = where_ + ": the emoji font has no picture for " + hexName(c);
                return false;
            }
            Kind k;
            k.codepoint = c;
            k.glyph = *g;
            for (const auto& [code, shift] : theme_.recoloured) {
                if (code == c) {
                    recolour(k.glyph, shift);
                }
            }
            for (size_t a = 0; a < k.angles.size(); ++a) {
                k.angles[a] = a == kLaidFlat ? poseAngle(*g, flat()) : kTurns[a] * kPi / 180.0f;
                k.refs[a] = posedInk(*g, k.angles[a]);
            }
            k.colours = colourMix(*g);
            kindOf_[c] = kinds_.size();
            kinds_.push_back(std::move(k));
        }
        placedOfKind_.assign(kinds_.size(), 0);
        pool_ = theme_.clutter;
        for (const Surface& s : stage_.surfaces) {
            for (uint32_t c : s.kinds) {
                if (std::find(pool_.begin(), pool_.end(), c) == pool_.end()) {
                    pool_.push_back(c);
                }
            }
        }
        return true;
    }

    // Places a piece of clutter where it keeps clear of the objects and of the other pieces.
    bool tryPlace(size_t kind, size_t si, float x, float base, float longSide, size_t turn,
                  bool mirror, float spacing = 0.52f) {
        const Surface& s = stage_.surfaces[si];
        if (placedOfKind_[kind] >= kRules.mostOfAKind) {
            return false;
        }
        const InkPixels ink = inkPixels(kinds_[kind].refs[turn], longSide, pads_, false);
        const float w = static_cast<float>(ink.w), h = static_cast<float>(ink.h);
        if (x - w * 0.5f < 2 || x + w * 0.5f > 1022 || base + h > std::min(s.ceiling, 764.0f) ||
            base - static_cast<float>(pads_.bottom) < stage_.nearY - 3 || x - w * 0.3f < s.x0 ||
            x + w * 0.3f > s.x1 || (s.holds && !s.holds(x, base))) {
            return false;
        }
        const float order = stage_.orderOf(s, base);
        const Rect inkBox{x - w * 0.5f, base, x + w * 0.5f, base + h};
        for (size_t i = 0; i < 10; ++i) {
            // In front of an object nothing may reach into its picture; behind it, only its
            // rim may be hidden, so that no object stands in a clearing of its own.
            if (order <= held_[i].order + 0.01f ? inkBox.overlaps(boxes_[i].grown(1))
                                                : inkBox.overlaps(boxes_[i].core(0.3f))) {
                return false;
            }
        }
        const float r = 0.25f * (w + h);
        for (const Piece& p : pieces_) {
            const float pr = 0.25f * (p.at.inkW + p.at.inkH);
            if (std::hypot(p.at.x - x, (p.at.base + p.at.inkH * 0.5f) - (base + h * 0.5f)) <
                spacing * (r + pr)) {
                return false;
            }
        }
        Piece p;
        p.at = {x, base, w, h, static_cast<int>(si), order};
        p.kind = kind;
        p.turn = turn;
        p.mirror = mirror;
        p.pads = pads_;
        pieces_.push_back(p);
        ++placedOfKind_[kind];
        return true;
    }

    // Things on a shelf stand nearly straight (or lie flat where there is little room above);
    // on the ground they may lie askew.
    size_t uprightTurn(const Surface& s) {
        if (s.flat) {
            return kLaidFlat;
        }
        return s.foot >= 0 ? 1 + rng_.next() % 3 : rng_.next() % 5;
    }

    // Whether a kind may stand beside object `i` as its look-alike at about its size: with
    // sizes by class, only a kind whose class's sizes reach to within 30% of it.
    bool fitsObjectSize(size_t kind, size_t i) const {
        if (!theme_.ofThePlace) {
            return true;
        }
        const SizeRange r = sizeRangeOf(sizeClassOf(kinds_[kind].codepoint));
        const float want = objs_[i].want;
        return r.least <= want * 1.3f && r.most >= want * 0.7f;
    }
    // The long side of a piece of `kind` near the front: its class's size, or the scene's one
    // size for all.
    float strewnSize(size_t kind) {
        if (!theme_.ofThePlace) {
            return rng_.range(40.0f, 58.0f);
        }
        const SizeRange r = sizeRangeOf(sizeClassOf(kinds_[kind].codepoint));
        return rng_.range(r.least, r.most);
    }

    // The mix of colours a thing of `kind` shows at an object's size and depth, as drawn.
    ColourMix seenColours(size_t kind, size_t i) const {
        const Surface& s = stage_.surfaces[static_cast<size_t>(held_[i].surface)];
        const Kind& k = kinds_[kind];
        const InkPixels ink = inkPixels(k.refs[2], objs_[i].longSide, pads_, false);
        return inkColours(restingPicture(k.glyph, k.angles[2], false, ink.w, ink.h, pads_, stage_,
                                         restOf(s, k.codepoint), stage_.depthOf(s, held_[i].base)));
    }

    // Whether a piece of `kind` may lie on `s` beside object `i`: what belongs on the surface,
    // and the object's own look-alikes on any surface that takes clutter.
    bool mayLieBeside(size_t i, const Surface& s, uint32_t code) const {
        const std::vector<uint32_t>& like = theme_.objects[i].like;
        if (landOnly(code) && (stage_.underwater || s.rest == Rest::Water)) {
            return false;
        }
        // In a place with a pool, any kind of it may stand beside an object as its look-alike,
        // but for the water, which takes only what the level names for it.
        const std::vector<uint32_t>& pool = theme_.clutter;
        return s.clutter &&
               (std::find(allowed(s).begin(), allowed(s).end(), code) != allowed(s).end() ||
                (s.likes && std::find(like.begin(), like.end(), code) != like.end()) ||
                (s.likes && theme_.ofThePlace && s.rest != Rest::Water &&
                 std::find(pool.begin(), pool.end(), code) != pool.end()));
    }

    // Look-alikes first: beside every object, clutter whose colours, as drawn, overlap the
    // object's by the rules' measure, at about its size. A kind already used beside other
    // objects counts for less, so the level's look-alikes vary.
    void placeLookAlikes() {
        std::vector<int> usedAsLookAlike(kinds_.size(), 0);
        for (size_t i = 0; i < 10; ++i) {
            const Surface& os = stage_.surfaces[static_cast<size_t>(held_[i].surface)];
            const float objDepth = stage_.depthOf(os, held_[i].base);
            const InkPixels oink = pixelsOf(i);
            const ColourMix own = inkColours(
                restingPicture(objs_[i].glyph, objs_[i].angle, false, oink.w, oink.h, pads_, stage_,
                               restOf(os, theme_.objects[i].codepoint), objDepth));
            std::vector<std::pair<float, size_t>> ranked;
            for (size_t k = 0; k < kinds_.size(); ++k) {
                const bool somewhere = std::any_of(
                    stage_.surfaces.begin(), stage_.surfaces.end(),
                    [&](const Surface& s) { return mayLieBeside(i, s, kinds_[k].codepoint); });
                if (!somewhere || sameFamily(kinds_[k].codepoint, theme_.objects[i].codepoint) ||
                    !fitsObjectSize(k, i)) {
                    continue;
                }
                const float like = likeness(own, seenColours(k, i));
                if (like >= kRules.lookAlikeOverlap + (theme_.ofThePlace ? 0.02f : 0.05f)) {
                    ranked.push_back(
                        {like * std::pow(0.8f, static_cast<float>(usedAsLookAlike[k])), k});
                }
            }
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            std::vector<uint32_t>& chosen = out_.lookAlikes[i];
            chosen.clear();
            for (float reach : {100.0f, 140.0f}) {
                for (int round = 0; round < 2; ++round) {
                    for (const auto& [score, kind] : ranked) {
                        if (chosen.size() >= kLookAlikes) {
                            break;
                        }
                        if (std::count(chosen.begin(), chosen.end(), kinds_[kind].codepoint) >
                            round) {
                            continue;
                        }
                        if (placeBeside(i, kind, reach, objDepth, 0.9f, 1.08f)) {
                            chosen.push_back(kinds_[kind].codepoint);
                            ++usedAsLookAlike[kind];
                        }
                    }
                }
            }
        }
    }

    void paintAll() {
        out_.seen.objects.clear();
        out_.seen.pieces.clear();
        out_.seen.props.clear();
        out_.seen.pool = pool_;
        out_.seen.outsiders = theme_.outsiders;
        paintClutter();
        out_.scene = Canvas(kSceneWidth, kSceneHeight);
        paintStage(out_.scene, stage_, out_.pieces);
        paintObjects();
    }

    // The pictures as drawn (their rims, the cover and the shade over them) can measure a little
    // differently from what the placing expected: objects left short of look-alikes or company
    // get more clutter beside them, by the colours they now show, and the level is painted again.
    void mendShortfalls() {
        for (int round = 0; round < 6; ++round) {
            const LevelMeasures m = measureLevel(out_.seen, out_.scene);
            // Closer together each round: a crowded spot takes its look-alikes overlapping.
            const float spacing = std::max(0.2f, 0.4f - 0.05f * static_cast<float>(round));
            bool more = false;
            for (size_t i = 0; i < 10; ++i) {
                const ObjectMeasures& om = m.objects[i];
                if (om.lookAlikes <= kRules.leastLookAlikes) {
                    more |= addLookAlikes(i, inkColours(out_.seen.objects[i].picture),
                                          kRules.leastLookAlikes + 1 - om.lookAlikes, spacing);
                }
                if (om.neighbours <= kRules.leastNeighbours) {
                    const size_t before = pieces_.size();
                    keepCompany(i, spacing);
                    more |= pieces_.size() > before;
                }
            }
            if (!more) {
                break;
            }
            paintAll();
        }
    }

    // Up to `count` more look-alikes of the colours `own` beside object `i`.
    bool addLookAlikes(size_t i, const ColourMix& own, int count, float spacing) {
        const float objDepth =
            stage_.depthOf(stage_.surfaces[static_cast<size_t>(held_[i].surface)], held_[i].base);
        std::vector<std::pair<float, size_t>> ranked;
        for (size_t k = 0; k < kinds_.size(); ++k) {
            if (sameFamily(kinds_[k].codepoint, theme_.objects[i].codepoint) ||
                !fitsObjectSize(k, i)) {
                continue;
            }
            const float like = likeness(own, seenColours(k, i));
            if (like >= kRules.lookAlikeOverlap + 0.03f) {
                ranked.push_back({like, k});
            }
        }
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        int placed = 0;
        for (int round = 0; round < 2 && placed < count; ++round) {
            for (const auto& [like, kind] : ranked) {
                if (placed >= count) {
                    break;
                }
                placed += placeBeside(i, kind, 145.0f, objDepth, 0.85f, 1.12f, spacing) ? 1 : 0;
            }
        }
        return placed > 0;
    }

    // One piece of `kind` within `reach` of object `i`, at `least` to `most` times the
    // object's size for its depth.
    bool placeBeside(size_t i, size_t kind, float reach, float objDepth, float least, float most,
                     float spacing = 0.52f) {
        const Placement& o = held_[i];
        const float oy = o.base + o.inkH * 0.5f;
        std::vector<size_t> near;
        for (size_t si = 0; si < stage_.surfaces.size(); ++si) {
            const Surface& s = stage_.surfaces[si];
            if (mayLieBeside(i, s, kinds_[kind].codepoint) && s.x0 < o.x + reach &&
                s.x1 > o.x - reach && s.front < oy + reach && s.back > oy - reach - 60) {
                near.push_back(si);
            }
        }
        for (int t = 0; t < 60 && !near.empty(); ++t) {
            const size_t si = near[rng_.next() % near.size()];
            const Surface& s = stage_.surfaces[si];
            const float x0 = std::max(s.x0, o.x - reach);
            const float x1 = std::min(s.x1, o.x + reach);
            const float b0 = std::max(s.front, o.base - reach * 0.7f);
            const float b1 = std::min(s.back, o.base + reach * 0.7f);
            if (s.front != s.back && b1 < b0) {
                continue;
            }
            const float base = s.front == s.back ? s.front : rng_.range(b0, b1);
            const float size = objs_[i].longSide * rng_.range(least, most) *
                               stage_.scaleAt(stage_.depthOf(s, base)) / stage_.scaleAt(objDepth);
            const float x = rng_.range(x0, x1);
            const size_t turn = uprightTurn(s);
            const bool mirror = (rng_.next() & 1) != 0;
            const size_t before = pieces_.size();
            if (!tryPlace(kind, si, x, base, size, turn, mirror, spacing)) {
                continue;
            }
            // Its middle within reach of the object's.
            const Placement& at = pieces_.back().at;
            if (std::hypot(at.x - o.x, at.base + at.inkH * 0.5f - oy) > reach) {
                --placedOfKind_[kind];
                pieces_.resize(before);
                continue;
            }
            return true;
        }
        return false;
    }

    // Things and scene within the rules' reach of object `i`'s middle.
    int company(size_t i) const {
        const Placement& o = held_[i];
        const float oy = o.base + o.inkH * 0.5f;
        int n = 0;
        for (const Piece& p : pieces_) {
            if (std::hypot(p.at.x - o.x, p.at.base + p.at.inkH * 0.5f - oy) <=
                kRules.neighbourReach) {
                ++n;
            }
        }
        for (const Layer& l : stage_.layers) {
            if (l.cover) {
                continue;
            }
            const float y0 = rowOf(l.box.y1), y1 = rowOf(l.box.y0);
            const float dx = std::max({l.box.x0 - o.x, 0.0f, o.x - l.box.x1});
            const float dy = std::max({y0 - oy, 0.0f, oy - y1});
            if (std::hypot(dx, dy) <= kRules.neighbourReach) {
                ++n;
            }
        }
        return n;
    }

    // No object stands alone: clutter beside those with too little around them.
    void keepCompany() {
        for (size_t i = 0; i < 10; ++i) {
            keepCompany(i);
        }
    }
    void keepCompany(size_t i, float spacing = 0.45f) {
        const float objDepth =
            stage_.depthOf(stage_.surfaces[static_cast<size_t>(held_[i].surface)], held_[i].base);
        for (int t = 0; t < 200 && company(i) < kRules.leastNeighbours + 1; ++t) {
            const size_t kind = rng_.next() % kinds_.size();
            if (std::none_of(theme_.objects.begin(), theme_.objects.end(), [&](const ThingSpec& o) {
                    return sameFamily(o.codepoint, kinds_[kind].codepoint);
                })) {
                float least = 0.5f, most = 1.0f;
                if (theme_.ofThePlace) {
                    const SizeRange r = sizeRangeOf(sizeClassOf(kinds_[kind].codepoint));
                    least = r.least / objs_[i].want;
                    most = r.most / objs_[i].want;
                }
                placeBeside(i, kind, kRules.neighbourReach - 6, objDepth, least, most, spacing);
            }
        }
    }

    // Then the rest, spread over the surfaces by their extent.
    void strewClutter() {
        std::vector<float> weights;
        float total = 0;
        for (const Surface& s : stage_.surfaces) {
            const float extent =
                s.front == s.back ? (s.x1 - s.x0) : (s.x1 - s.x0) * (s.back - s.front) / 30.0f;
            weights.push_back(s.clutter ? extent * s.share : 0.0f);
            total += weights.back();
        }
        std::vector<size_t> turnOfKind(stage_.surfaces.size(), 0);
        std::vector<int> missesOfKind(stage_.surfaces.size(), 0);
        std::vector<std::vector<uint32_t>> decks(stage_.surfaces.size());
        for (size_t si = 0; si < stage_.surfaces.size(); ++si) {
            decks[si] = allowed(stage_.surfaces[si]);
            for (size_t i = decks[si].size(); i > 1; --i) {
                std::swap(decks[si][i - 1], decks[si][rng_.next() % i]);
            }
        }
        const size_t target = pieces_.size() + static_cast<size_t>(std::max(0, stage_.clutter));
        for (int t = 0; t < 20000 && pieces_.size() < target && total > 0; ++t) {
            float pick = rng_.uniform() * total;
            size_t si = 0;
            while (si + 1 < weights.size() && pick >= weights[si]) {
                pick -= weights[si];
                ++si;
            }
            const Surface& s = stage_.surfaces[si];
            if (decks[si].empty()) {
                continue;
            }
            const size_t kind = kindOf_[decks[si][turnOfKind[si] % decks[si].size()]];
            const float base = s.front == s.back ? s.front : rng_.range(s.front, s.back);
            const float size = strewnSize(kind) * stage_.scaleAt(stage_.depthOf(s, base));
            if (tryPlace(kind, si, rng_.range(s.x0, s.x1), base, size, uprightTurn(s),
                         (rng_.next() & 1) != 0)) {
                ++turnOfKind[si];
                missesOfKind[si] = 0;
            } else if (stage_.nextKindOnMiss &&
                       (placedOfKind_[kind] >= kRules.mostOfAKind || ++missesOfKind[si] >= 12)) {
                // A kind used up, or one that finds no room here, makes way for the next.
                ++turnOfKind[si];
                missesOfKind[si] = 0;
            }
        }
    }

    // Cover at the feet of every thing, then strewn over the floors.
    void dressWithCover() {
        if (stage_.dress) {
            for (size_t i = 0; i < 10; ++i) {
                stage_.dress(stage_, stage_.surfaces[static_cast<size_t>(held_[i].surface)],
                             held_[i], true, rng_);
            }
            for (const Piece& p : pieces_) {
                stage_.dress(stage_, stage_.surfaces[static_cast<size_t>(p.at.surface)], p.at,
                             false, rng_);
            }
        }
        if (stage_.strewCover) {
            stage_.strewCover(stage_, rng_);
        }
    }

    // How far back object `i` stands, and the light it is drawn in there: the clutter's.
    float depthOfObject(size_t i) const {
        return stage_.depthOf(stage_.surfaces[static_cast<size_t>(held_[i].surface)],
                              held_[i].base);
    }
    Tint lightOf(size_t i) const { return tintAt(stage_, depthOfObject(i)); }
    // Object `i` as drawn, one pixel per unit, without the cover in front of it.
    Canvas bareObject(size_t i, int density = 1) const {
        const ThingSpec& thing = theme_.objects[i];
        const Surface& s = stage_.surfaces[static_cast<size_t>(held_[i].surface)];
        const InkPixels ink = pixelsOf(i);
        return restingPicture(objs_[i].glyph, objs_[i].angle, thing.pose.mirror, ink.w, ink.h,
                              objPads_[i], stage_, restOf(s, thing.codepoint), lightOf(i), density);
    }
    float coverOf(size_t i) const {
        Canvas pic = bareObject(i);
        return coverAndShade(pic, V2{boxes_[i].x0, rowOf(boxes_[i].y1)}, held_[i].order, stage_);
    }
    // Whether object `i`, with what now lies in front of it, still shows the colours of the
    // look-alikes placed beside it: cover of other colours can make it stand apart from them.
    bool keepsLookAlikes(size_t i) const {
        Canvas pic = bareObject(i);
        coverAndShade(pic, V2{boxes_[i].x0, rowOf(boxes_[i].y1)}, held_[i].order, stage_);
        const ColourMix own = inkColours(pic);
        int alike = 0;
        for (uint32_t code : out_.lookAlikes[i]) {
            alike +=
                likeness(own, seenColours(kindOf_.at(code), i)) >= kRules.lookAlikeOverlap + 0.03f;
        }
        return alike >= kRules.leastLookAlikes;
    }

    // A few objects partly behind the cover at their feet: more of it, as the clutter gets,
    // until a tenth to near a third of the object is hidden.
    void coverSome() {
        int partly = 0;
        for (size_t i = 0; i < 10; ++i) {
            const float c = coverOf(i);
            partly += c >= kRules.partCoverLow && c <= kRules.partCoverHigh;
        }
        for (size_t i = 0; i < 10 && partly < kRules.leastPartlyCovered + 1; ++i) {
            if (coverOf(i) >= kRules.partCoverLow) {
                continue;
            }
            const size_t keep = stage_.layers.size();
            bool done = false;
            for (int attempt = 0; attempt < 6 && !done && stage_.dress; ++attempt) {
                for (int more = 0; more < 6; ++more) {
                    stage_.dress(stage_, stage_.surfaces[static_cast<size_t>(held_[i].surface)],
                                 held_[i], false, rng_);
                    const float c = coverOf(i);
                    if (c > kRules.partCoverHigh - 0.04f) {
                        break;
                    }
                    if (c >= kRules.partCoverLow + 0.02f) {
                        done = keepsLookAlikes(i);
                        break;
                    }
                }
                if (!done) {
                    stage_.layers.resize(keep);
                }
            }
            if (!done) {
                done = standInFront(i);
            }
            partly += done;
        }
    }

    // A piece of clutter standing just in front of object `i`, hiding a tenth to near a third
    // of it, painted as cover so that the object's picture carries it.
    bool standInFront(size_t i) {
        const Placement& o = held_[i];
        const Surface& s = stage_.surfaces[static_cast<size_t>(o.surface)];
        const float objDepth = stage_.depthOf(s, o.base);
        for (int attempt = 0; attempt < 40; ++attempt) {
            const size_t kind = rng_.next() % kinds_.size();
            const Kind& k = kinds_[kind];
            const bool decoy = std::any_of(
                theme_.objects.begin(), theme_.objects.end(),
                [&](const ThingSpec& t) { return sameFamily(t.codepoint, k.codepoint); });
            const float side = (rng_.next() & 1) != 0 ? 1.0f : -1.0f;
            const float size = objs_[i].longSide * rng_.range(0.5f, 0.75f);
            const bool mirror = (rng_.next() & 1) != 0;
            if (decoy) {
                continue;
            }
            const InkPixels ink = inkPixels(k.refs[2], size, pads_, false);
            const float w = static_cast<float>(ink.w), h = static_cast<float>(ink.h);
            const float x = o.x + side * (o.inkW * 0.5f + w * (0.5f - rng_.range(0.25f, 0.5f)));
            const float base = s.front == s.back ? o.base : std::max(s.front, o.base - 3.0f);
            const Rect inkBox{x - w * 0.5f, base, x + w * 0.5f, base + h};
            bool clear =
                x - w * 0.5f >= 2 && x + w * 0.5f <= kSceneWidth - 2 && base >= stage_.nearY - 2;
            for (size_t j = 0; j < 10 && clear; ++j) {
                clear = j == i || !inkBox.overlaps(boxes_[j].grown(1));
            }
            if (!clear) {
                continue;
            }
            auto pic = std::make_shared<DenserPicture>(
                [&glyph = k.glyph, angle = k.angles[2], mirror, ink, pads = pads_, &stage = stage_,
                 rest = restOf(s, k.codepoint), objDepth](int density) {
                    return restingPicture(glyph, angle, mirror, ink.w, ink.h, pads, stage, rest,
                                          objDepth, density);
                });
            const float left = std::round(x - w * 0.5f) - static_cast<float>(pads_.left);
            const float top = std::round(rowOf(base) - h) - static_cast<float>(pads_.top);
            const size_t keep = stage_.layers.size();
            stage_.cover(o.order - 0.02f,
                         Box{left, top, left + static_cast<float>(pic->at(1).width()),
                             top + static_cast<float>(pic->at(1).height())},
                         [pic, left, top](Canvas& c, V2 shift) {
                             c.draw(pic->at(c.density()), left - shift.x, top - shift.y, 1.0f);
                         });
            const float c = coverOf(i);
            if (c >= kRules.partCoverLow + 0.02f && c <= kRules.partCoverHigh - 0.04f &&
                keepsLookAlikes(i)) {
                return true;
            }
            stage_.layers.resize(keep);
        }
        return false;
    }

    // The objects' pictures: drawn as the clutter is, one pixel per unit, with the cover in
    // front of them, then enlarged for the game's two pixels per unit. One whose edge melts
    // into the scene around it gets a rim a little darker or lighter than that.
    void paintObjects() {
        for (size_t i = 0; i < 10; ++i) {
            rims_[i].reset();
            const ThingSpec& thing = theme_.objects[i];
            const Surface& s = stage_.surfaces[static_cast<size_t>(held_[i].surface)];
            const Canvas bare = bareObject(i);
            const V2 corner{boxes_[i].x0, rowOf(boxes_[i].y1)};
            const int left = static_cast<int>(std::lround(corner.x));
            const int top = static_cast<int>(std::lround(corner.y));
            Canvas pic = bare;
            float cover = coverAndShade(pic, corner, held_[i].order, stage_);
            // Fair at its edge, with its look-alikes still looking alike: the lightest rim
            // that does both, away from the ring's colour first (white cannot get whiter).
            const float target = kRules.leastEdgeContrast + 1;
            auto lookAlikesOf = [&](const Canvas& p) {
                LevelSeen one;
                one.pieces = out_.seen.pieces;
                SeenObject o;
                o.picture = p;
                o.left = left;
                o.top = top;
                one.objects.push_back(std::move(o));
                return measureLevel(one, out_.scene).objects[0].lookAlikes;
            };
            if (edgeContrast(out_.scene, pic, left, top, kRules.ring) < target) {
                const bool away = edgeIsDarker(out_.scene, pic, left, top);
                Canvas best = pic;
                float bestCover = cover;
                bool done = false, fair = false;
                for (bool darker : {away, !away}) {
                    for (float t = 0.05f; t <= 0.91f && !done; t += 0.05f) {
                        Canvas trial = bare;
                        rim(trial, t, darker);
                        const float c = coverAndShade(trial, corner, held_[i].order, stage_);
                        if (edgeContrast(out_.scene, trial, left, top, kRules.ring) < target) {
                            continue;
                        }
                        if (!fair) {  // the first fair one, should none keep its look-alikes
                            best = trial;
                            bestCover = c;
                            rims_[i] = Rim{t, darker};
                            fair = true;
                        }
                        if (lookAlikesOf(trial) >= kRules.leastLookAlikes) {
                            best = trial;
                            bestCover = c;
                            rims_[i] = Rim{t, darker};
                            done = true;
                        }
                    }
                    if (done) {
                        break;
                    }
                }
                pic = best;
                cover = bestCover;
            }
            SeenObject seen;
            seen.name = thing.name;
            seen.codepoint = thing.codepoint;
            seen.picture = pic;
            seen.left = left;
            seen.top = top;
            seen.cover = cover;
            seen.turned = thing.pose.kind != Pose::Tilt || std::fabs(thing.pose.degrees) >= 5;
            seen.turn = thing.pose.kind == Pose::Tilt ? thing.pose.degrees : 0.0f;
            seen.inWater = restOf(s, thing.codepoint) == Rest::Water || stage_.underwater;
            seen.tint = lightOf(i);
            seen.depth = depthOfObject(i);
            out_.seen.objects.push_back(std::move(seen));
            PlacedObject& o = out_.objects[i];
            o.x = positions_[i].x;
            o.y = positions_[i].y;
            o.surface = held_[i].surface;
            o.picture = enlargedTwice(pic);
            o.thumbnail = trayCard(objs_[i].glyph, objs_[i].angle, thing.pose.mirror);
        }
    }

    void paintClutter() {
        out_.clutter.clear();
        out_.clutter.reserve(pieces_.size());
        std::vector<std::pair<Tint, float>> lights;
        for (const Piece& p : pieces_) {
            const Surface& s = stage_.surfaces[static_cast<size_t>(p.at.surface)];
            const Kind& k = kinds_[p.kind];
            const float depth = stage_.depthOf(s, p.at.base);
            lights.push_back({tintAt(stage_, depth), depth});
            out_.clutter.push_back(restingPicture(k.glyph, k.angles[p.turn], p.mirror,
                                                  static_cast<int>(p.at.inkW),
                                                  static_cast<int>(p.at.inkH), p.pads, stage_,
                                                  restOf(s, k.codepoint), lights.back().first));
        }
        out_.pieces.clear();
        for (size_t n = 0; n < pieces_.size(); ++n) {
            const Piece& p = pieces_[n];
            const int left = static_cast<int>(std::lround(p.at.x - p.at.inkW * 0.5f)) - p.pads.left;
            const int top =
                static_cast<int>(std::lround(rowOf(p.at.base) - p.at.inkH)) - p.pads.top;
            out_.pieces.push_back({p.at.order, left, top, &out_.clutter[n]});
            SeenPiece seen;
            seen.codepoint = kinds_[p.kind].codepoint;
            seen.ink = {p.at.x - p.at.inkW * 0.5f, rowOf(p.at.base) - p.at.inkH,
                        p.at.x + p.at.inkW * 0.5f, rowOf(p.at.base)};
            seen.colours = inkColours(out_.clutter[n]);
            seen.tint = lights[n].first;
            seen.depth = lights[n].second;
            seen.inWater = stage_.underwater ||
                           stage_.surfaces[static_cast<size_t>(p.at.surface)].rest == Rest::Water;
            out_.seen.pieces.push_back(seen);
        }
        for (const Layer& l : stage_.layers) {
            if (!l.cover) {
                out_.seen.props.push_back(l.box);
            }
        }
    }

    // The scene with its clutter and the objects' pictures again at `density` pixels per unit,
    // from the layout and the choices above (the rules measured the pictures at one pixel per
    // unit): every piece, prop and cover painted at that density, not enlarged.
    void paintDense(int density) {
        std::vector<Canvas> clutter;
        clutter.reserve(pieces_.size());
        for (const Piece& p : pieces_) {
            const Surface& s = stage_.surfaces[static_cast<size_t>(p.at.surface)];
            const Kind& k = kinds_[p.kind];
            clutter.push_back(
                restingPicture(k.glyph, k.angles[p.turn], p.mirror, static_cast<int>(p.at.inkW),
                               static_cast<int>(p.at.inkH), p.pads, stage_, restOf(s, k.codepoint),
                               stage_.depthOf(s, p.at.base), density));
        }
        std::vector<PaintedPiece> pieces = out_.pieces;
        for (size_t n = 0; n < pieces.size(); ++n) {
            pieces[n].picture = &clutter[n];
        }
        out_.denseScene = Canvas(kSceneWidth, kSceneHeight, density);
        paintStage(out_.denseScene, stage_, pieces);
        for (size_t i = 0; i < 10; ++i) {
            Canvas pic = bareObject(i, density);
            if (rims_[i]) {
                // The rim over the same outer band of units as at one pixel per unit.
                const Canvas bare = bareObject(i);
                const std::vector<bool> band = outerBand(bare);
                denseRim(pic, band, bare.width(), density, rims_[i]->t, rims_[i]->darker);
            }
            coverAndShade(pic, V2{boxes_[i].x0, rowOf(boxes_[i].y1)}, held_[i].order, stage_);
            out_.objects[i].densePicture = std::move(pic);
        }
    }

    struct Rim {
        float t;
        bool darker;
    };
    std::array<std::optional<Rim>, 10> rims_;

    const int level_;
    const LevelDesign& design_;
    const LevelTheme& theme_;
    const std::array<assets::DesignPoint, 10>& positions_;
    const std::string where_;
    LevelContent& out_;
    Stage& stage_;
    Pads pads_;
    std::array<Pads, 10> objPads_;
    std::array<Obj, 10> objs_;
    std::array<ObjectSpot, 10> spots_;
    std::array<Placement, 10> held_;
    std::array<Rect, 10> boxes_;
    std::vector<Kind> kinds_;
    std::map<uint32_t, size_t> kindOf_;
    std::vector<Piece> pieces_;
    std::vector<int> placedOfKind_;
    std::vector<uint32_t> pool_;
    Rng rng_{0};
};

}  // namespace

const LevelTheme* levelTheme(int level) {
    const LevelDesign* d = levelDesign(level);
    return d ? &d->theme : nullptr;
}

bool buildLevelContent(int level, EmojiFont& emoji, LevelContent& out, std::string& error,
                       int density) {
    const LevelDesign* design = levelDesign(level);
    if (!design) {
        error = "there is no level " + std::to_string(level) + " (levels run 1 to " +
                std::to_string(assets::kLevelCount) + ")";
        return false;
    }
    return LevelBuilder(level, *design, out).build(emoji, error, density);
}

void paintLevelContent(Canvas& scene, const LevelContent& content) {
    paintStage(scene, content.stage, content.pieces);
}

LevelMeasures measureLevelContent(const LevelContent& content) {
    return measureLevel(content.seen, content.scene);
}

}  // namespace assetgen
