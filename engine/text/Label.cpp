/*
 * Shows a text as one textured quad and shares the rendered picture between labels with the same
 * font file, size and text. rebuild() gives up the old picture, then takes the new one from the
 * cache or has the back end render it; draw() only places it. Pictures and their sizes sit in two
 * maps under the same keys, which must change together. Reference counts tell when no label shows
 * a picture any more, so an extra reference held elsewhere keeps its entry alive.
 */
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/backends/Backend.h"
#include "engine/base/FileSystem.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace q2d {

namespace {

using Key = std::tuple<std::string, float, std::string>;

// The director drops the label caches with the others; told so on their first use.
void registerWithDirector() {
    static const bool registered = [] {
        Director& director = Director::getInstance();
        director.addPurgeHook(&Label::purgeCache);
        director.addResetHook(&Label::clearCache);
        return true;
    }();
    (void)registered;
}

std::map<Key, RefPtr<Texture>>& cache() {
    registerWithDirector();
    // Never deleted, so a label destroyed while the process exits can still reach it.
    static auto* c = new std::map<Key, RefPtr<Texture>>();
    return *c;
}

std::map<Key, Size>& sizes() {
    registerWithDirector();
    static auto* s = new std::map<Key, Size>();
    return *s;
}

std::set<std::string>& reportedFonts() {
    registerWithDirector();
    static auto* r = new std::set<std::string>();
    return *r;
}

// Sizes that are not positive numbers fall back to 12 points; large ones stop at 1024.
float usableFontSize(float fontSize) {
    // NaN, infinity, 0 and -5 all give 12, while 5000 gives 1024. The size is part of the cache
    // key, and a NaN there would break the map's ordering.
    return (std::isfinite(fontSize) && fontSize > 0) ? std::min(fontSize, 1024.0f) : 12.0f;
}

}  // namespace

RefPtr<Label> Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    RefPtr<Label> l = adopt(new Label());
    // Fails only when the node itself does; a font that cannot be rendered still gives a label, of
    // zero size.
    if (!l->initWithFont(text, fontFile, fontSize))
        return nullptr;
    return l;
}

bool Label::initWithFont(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    fontFile_ = fontFile;
    fontSize_ = usableFontSize(fontSize);
    text_ = text;
    rebuild();
    return true;
}

void Label::prepareGlyphs(const std::string& fontFile, float fontSize,
                          const std::string& characters) {
    if (characters.empty() || !hasBackend() || !backend().fonts)
        return;
    // Uses the same path and size rules as rebuild(), so the glyphs are prepared for the font and
    // size that labels later ask for.
    backend().fonts->prepare(FileSystem::fullPath(fontFile), usableFontSize(fontSize), characters);
}

void Label::setString(const std::string& text) {
    // The same text costs nothing, but it also does not retry a render that failed.
    if (text == text_)
        return;
    text_ = text;
    rebuild();
}

Label::~Label() {
    releaseTexture();
}

void Label::releaseTexture() {
    if (!texture_)
        return;
    // Moved rather than copied, as this label's own reference would otherwise raise the count
    // tested below to 3. The key needs the picture's path because setString() has already changed
    // text_: going from "10" to "11", the entry to drop is the one for "10".
    RefPtr<Texture> shown = std::move(texture_);
    // The picture's path is the text it shows; font and size are this label's own.
    const Key key{fontFile_, fontSize_, shown->path()};
    // After clearCache() the key may be gone or hold a newer picture made for another label, and
    // such an entry must stay.
    auto it = cache().find(key);
    // Held by the cache and by `shown` alone: no other label shows it.
    if (it != cache().end() && it->second == shown && shown->referenceCount() == 2) {
        sizes().erase(key);
        cache().erase(it);
    }
}

void Label::rebuild() {
    // Comes first so that the early returns below leave no picture and draw() has nothing to show.
    releaseTexture();
    if (text_.empty() || !hasBackend() || !backend().fonts) {
        setContentSize({0, 0});
        return;
    }
    const Key key{fontFile_, fontSize_, text_};
    auto it = cache().find(key);
    if (it != cache().end()) {
        texture_ = it->second;
        // Relies on the size having been stored with the picture; a missing entry would silently
        // read as a new, default one.
        setContentSize(sizes()[key]);
        return;
    }
    LoadedTexture lt;
    Size points;
    std::string err;
    if (!backend().fonts->render(FileSystem::fullPath(fontFile_), fontSize_, text_, lt, points,
                                 err)) {
        // insert() reports true only for a new name, so each font file is logged once until
        // clearCache(). Failures are not cached, so the next rebuild tries again.
        if (reportedFonts().insert(fontFile_).second) {
            logLine("label", "cannot set text in font '" + fontFile_ + "': " + err +
                                 "; such labels draw nothing");
        }
        setContentSize({0, 0});
        return;
    }
    texture_ = adopt(new Texture(text_, std::move(lt), false));
    cache()[key] = texture_;
    sizes()[key] = points;
    setContentSize(points);
}

void Label::draw(Renderer& renderer, const Affine& world, uint8_t opacity) {
    if (!texture_ || opacity == 0)
        return;
    const Size s = contentSize();
    // Corners go round the quad: for a 40 by 20 label, (0,0), (40,0), (40,20), (0,20), each taken
    // through `world`.
    const Vec2 corners[4] = {world.apply({0, 0}), world.apply({s.width, 0}),
                             world.apply({s.width, s.height}), world.apply({0, s.height})};
    renderer.drawQuad(*texture_, corners, Color4B(color(), opacity), BlendFunc::normal(), text_);
}

void Label::purgeCache() {
    for (auto it = cache().begin(); it != cache().end();) {
        // A count of 1 is the cache's own reference. The size goes first, because its key is read
        // from the entry erased next.
        if (it->second->referenceCount() == 1) {
            sizes().erase(it->first);
            it = cache().erase(it);
        } else {
            ++it;
        }
    }
}

size_t Label::cachedPictureCount() {
    return cache().size();
}

void Label::clearCache() {
    // Labels on show keep their pictures through their own references.
    cache().clear();
    sizes().clear();
    reportedFonts().clear();
}

}  // namespace q2d
