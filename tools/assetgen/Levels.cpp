#include "tools/assetgen/Levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>

#include "gameplay/LevelPositions.h"
#include "shell/AssetCatalogue.h"
#include "tools/assetgen/LevelDesign.h"
#include "tools/assetgen/Scenes.h"

namespace assetgen {

static_assert(std::size(kLevelPositions) == static_cast<size_t>(assets::kLevelCount),
              "the game places the objects of every level");

namespace {

// Pairs of objects that the game stands so close that their pictures must overlap; the
// higher-numbered one is drawn on top and is made narrow enough to leave the other in view.
struct AllowedOverlap {
    int level, lower, higher;
};
constexpr AllowedOverlap kAllowedOverlaps[] = {{3, 8, 9}};

bool overlapAllowed(int level, int a, int b) {
    for (const AllowedOverlap& o : kAllowedOverlaps) {
        if (o.level == level &&
            ((o.lower == a && o.higher == b) || (o.lower == b && o.higher == a))) {
            return true;
        }
    }
    return false;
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
// Clutter of an object's colours and size placed beside it: as many as room allows up to the
// first, never fewer than the second.
constexpr size_t kLookAlikes = 4;
constexpr size_t kLeastLookAlikes = 3;

// A piece of clutter about to be painted.
struct Piece {
    Placement at;
    size_t kind, turn;
    bool mirror;
    Pads pads;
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

    bool build(EmojiFont& emoji, std::string& error) {
        stage_ = Stage{};
        setBasics();
        pads_ = padsFor(stage_.lightX);
        if (!sizeObjects(emoji, error) || !keepObjectsApart(error)) {
            return false;
        }
        designAroundObjects();
        if (!restObjects(error) || !loadKinds(emoji, error)) {
            return false;
        }
        rng_ = Rng(static_cast<uint32_t>(level_) * 7919u + 17u);
        if (!placeLookAlikes(error)) {
            return false;
        }
        strewClutter();
        dressWithCover();
        paintObjects();
        paintClutter();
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
        const float hw = 0.5f * static_cast<float>(p.w + pads_.left + pads_.right);
        const float hh = 0.5f * static_cast<float>(p.h + pads_.top + pads_.bottom);
        return Rect{positions_[i].x - hw, positions_[i].y - hh, positions_[i].x + hw,
                    positions_[i].y + hh};
    }
    float baseOf(size_t i) const { return boxOf(i).y0 + static_cast<float>(pads_.bottom); }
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
            // Whole on the screen, above the tray.
            for (int guard = 0; guard < 200 && o.longSide > kSmallestObject; ++guard) {
                const Rect r = boxOf(i);
                if (r.x0 >= 2 && r.x1 <= 1022 && r.y0 >= kShelfTop && r.y1 <= 766) {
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
                if (overlapAllowed(level_, static_cast<int>(i + 1), static_cast<int>(j + 1))) {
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
                }
                if (boxOf(i).overlaps(boxOf(j))) {
                    error = where_ + ": the " + theme_.objects[i].name + " and the " +
                            theme_.objects[j].name + " cannot be kept apart";
                    return false;
                }
            }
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
            h.x = positions_[i].x;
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
            for (size_t a = 0; a < k.angles.size(); ++a) {
                k.angles[a] = a == kLaidFlat ? poseAngle(*g, flat()) : kTurns[a] * kPi / 180.0f;
                k.refs[a] = posedInk(*g, k.angles[a]);
            }
            k.colours = colourMix(*g);
            kindOf_[c] = kinds_.size();
            kinds_.push_back(std::move(k));
        }
        return true;
    }

    // Places a piece of clutter where it keeps clear of the objects and of the other pieces.
    bool tryPlace(size_t kind, size_t si, float x, float base, float longSide, size_t turn,
                  bool mirror) {
        const Surface& s = stage_.surfaces[si];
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
                0.62f * (r + pr)) {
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

    // Look-alikes first: beside every object, clutter of its colours and about its size. A
    // kind already used beside other objects counts for less, so the level's look-alikes vary.
    // Each object gets at least kLeastLookAlikes, reaching further afield when it must.
    bool placeLookAlikes(std::string& error) {
        std::vector<int> usedAsLookAlike(kinds_.size(), 0);
        for (size_t i = 0; i < 10; ++i) {
            const float objDepth = stage_.depthOf(
                stage_.surfaces[static_cast<size_t>(held_[i].surface)], held_[i].base);
            std::vector<std::pair<float, size_t>> ranked;
            for (const Surface& s : stage_.surfaces) {
                if (!s.clutter) {
                    continue;
                }
                for (uint32_t c : allowed(s)) {
                    const size_t k = kindOf_[c];
                    if (std::none_of(ranked.begin(), ranked.end(),
                                     [&](const auto& r) { return r.second == k; })) {
                        ranked.push_back(
                            {likeness(objs_[i].colours, kinds_[k].colours) *
                                 std::pow(0.6f, static_cast<float>(usedAsLookAlike[k])),
                             k});
                    }
                }
            }
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            std::vector<uint32_t>& chosen = out_.lookAlikes[i];
            chosen.clear();
            for (float reach : {150.0f, 240.0f}) {
                for (const auto& [score, kind] : ranked) {
                    if (chosen.size() >= kLookAlikes) {
                        break;
                    }
                    if (std::count(chosen.begin(), chosen.end(), kinds_[kind].codepoint) >= 2) {
                        continue;
                    }
                    if (placeBeside(i, kind, reach, objDepth)) {
                        chosen.push_back(kinds_[kind].codepoint);
                        ++usedAsLookAlike[kind];
                    }
                }
            }
            if (chosen.size() < kLeastLookAlikes) {
                error = where_ + ": only " + std::to_string(chosen.size()) +
                        " look-alikes find room beside the " + theme_.objects[i].name;
                return false;
            }
        }
        return true;
    }

    // One piece of `kind` within `reach` of object `i`, at the object's size for its depth.
    bool placeBeside(size_t i, size_t kind, float reach, float objDepth) {
        const Placement& o = held_[i];
        std::vector<size_t> near;
        for (size_t si = 0; si < stage_.surfaces.size(); ++si) {
            const Surface& s = stage_.surfaces[si];
            if (s.clutter && s.x0 < o.x + reach && s.x1 > o.x - reach &&
                s.front < o.base + reach * 0.6f && s.back > o.base - reach * 0.6f &&
                std::find(allowed(s).begin(), allowed(s).end(), kinds_[kind].codepoint) !=
                    allowed(s).end()) {
                near.push_back(si);
            }
        }
        for (int t = 0; t < 60 && !near.empty(); ++t) {
            const size_t si = near[rng_.next() % near.size()];
            const Surface& s = stage_.surfaces[si];
            const float x0 = std::max(s.x0, o.x - reach);
            const float x1 = std::min(s.x1, o.x + reach);
            const float b0 = std::max(s.front, o.base - reach * 0.6f);
            const float b1 = std::min(s.back, o.base + reach * 0.6f);
            const float base = s.front == s.back ? s.front : rng_.range(b0, b1);
            const float size = objs_[i].longSide * rng_.range(0.85f, 1.1f) *
                               stage_.scaleAt(stage_.depthOf(s, base)) / stage_.scaleAt(objDepth);
            if (tryPlace(kind, si, rng_.range(x0, x1), base, size, uprightTurn(s),
                         (rng_.next() & 1) != 0)) {
                return true;
            }
        }
        return false;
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
            const float size = rng_.range(40.0f, 58.0f) * stage_.scaleAt(stage_.depthOf(s, base));
            if (tryPlace(kind, si, rng_.range(s.x0, s.x1), base, size, uprightTurn(s),
                         (rng_.next() & 1) != 0)) {
                ++turnOfKind[si];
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

    // The objects' pictures: drawn as the clutter is, one pixel per unit, with the cover in
    // front of them, then enlarged for the game's two pixels per unit.
    void paintObjects() {
        for (size_t i = 0; i < 10; ++i) {
            const ThingSpec& thing = theme_.objects[i];
            const Surface& s = stage_.surfaces[static_cast<size_t>(held_[i].surface)];
            const InkPixels ink = pixelsOf(i);
            Canvas pic =
                restingPicture(objs_[i].glyph, objs_[i].angle, thing.pose.mirror, ink.w, ink.h,
                               pads_, stage_, s.rest, stage_.depthOf(s, held_[i].base));
            coverAndShade(pic, V2{boxes_[i].x0, rowOf(boxes_[i].y1)}, held_[i].order, stage_);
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
        for (const Piece& p : pieces_) {
            const Surface& s = stage_.surfaces[static_cast<size_t>(p.at.surface)];
            const Kind& k = kinds_[p.kind];
            out_.clutter.push_back(restingPicture(
                k.glyph, k.angles[p.turn], p.mirror, static_cast<int>(p.at.inkW),
                static_cast<int>(p.at.inkH), p.pads, stage_, s.rest, stage_.depthOf(s, p.at.base)));
        }
        out_.pieces.clear();
        for (size_t n = 0; n < pieces_.size(); ++n) {
            const Piece& p = pieces_[n];
            const int left = static_cast<int>(std::lround(p.at.x - p.at.inkW * 0.5f)) - p.pads.left;
            const int top =
                static_cast<int>(std::lround(rowOf(p.at.base) - p.at.inkH)) - p.pads.top;
            out_.pieces.push_back({p.at.order, left, top, &out_.clutter[n]});
        }
    }

    const int level_;
    const LevelDesign& design_;
    const LevelTheme& theme_;
    const q2d::Vec2 (&positions_)[10];
    const std::string where_;
    LevelContent& out_;
    Stage& stage_;
    Pads pads_;
    std::array<Obj, 10> objs_;
    std::array<ObjectSpot, 10> spots_;
    std::array<Placement, 10> held_;
    std::array<Rect, 10> boxes_;
    std::vector<Kind> kinds_;
    std::map<uint32_t, size_t> kindOf_;
    std::vector<Piece> pieces_;
    Rng rng_{0};
};

}  // namespace

const LevelTheme* levelTheme(int level) {
    const LevelDesign* d = levelDesign(level);
    return d ? &d->theme : nullptr;
}

bool buildLevelContent(int level, EmojiFont& emoji, LevelContent& out, std::string& error) {
    const LevelDesign* design = levelDesign(level);
    if (!design) {
        error = "there is no level " + std::to_string(level) + " (levels run 1 to " +
                std::to_string(assets::kLevelCount) + ")";
        return false;
    }
    return LevelBuilder(level, *design, out).build(emoji, error);
}

void paintLevelContent(Canvas& scene, const LevelContent& content) {
    paintStage(scene, content.stage, content.pieces);
}

}  // namespace assetgen
