#pragma once
// Draws the scene graph's quads, triangle batches and rectangles with SDL_Renderer. World
// points have their origin at the lower-left of the visible area; SDL's at the top-left, so
// every y is flipped against the visible height given to beginFrame. Quads go through
// SDL_RenderGeometry as two triangles, so rotated, skewed and flipped sprites draw correctly;
// tint and opacity are the vertex colour. On SDL's software renderer (offscreen views, windows
// without a GPU) quads that are rectangles, turned or mirrored, are drawn as copies with
// colour and alpha modulation instead, because its triangle rasteriser is not dependable
// (see SdlRenderer.cpp).
//
// What SDL draws fastest, for the same pixels: a picture without transparent pixels drawn at
// full opacity is copied without blending; a picture of one colour is a filled rectangle; on
// the software renderer a scaled picture comes from a stretched copy kept for its size
// (SdlTexture::scaledTexture); and nothing is drawn beneath the last solid draw that covers the
// whole view, the clear included.
//
// On other renderers (OpenGL, which Mesa may draw on the CPU), translucent black over the whole
// view (the dimmer behind a panel, a fade to black) is not drawn: the draws beneath it are made
// that much darker instead, the same colours but for rounding, a view of blending less (see
// dimming below). When asked for (snapshots below), a run of draws that two frames in a row
// begin with and that covers two fifths more than the view (a still screen under a fade, a still
// scene under an animated panel) is drawn once into a picture of the screen and copied from it
// for as long as the frames begin with it, unless making it would make that frame one of the
// costliest.
//
// On the software renderer upright sprites (particles) are copies of the picture stretched
// once per size (SdlTexture::sizedCopy) and tinted by colour and alpha modulation, placed on
// whole pixels; and since the software renderer's screen keeps the last frame, a frame that
// differs from it in a few places is drawn again only there (see changedRegions()).

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/backends/Backend.h"
#include "engine/backends/sdl/SdlRendererBlit.h"

namespace q2d {

class SdlRenderContext;

class SdlTexture;

// Storage for the batches a frame records: growing it leaves the new elements unset, for the
// copy that fills them at once (appendCopies), so a batch goes in with one memcpy rather than
// element by element. Only for plain structs of numbers (any bits are a value of them).
template <class T>
struct AppendAllocator {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    using value_type = T;
    AppendAllocator() = default;
    template <class U>
    AppendAllocator(const AppendAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, size_t n) noexcept { std::allocator<T>().deallocate(p, n); }
    template <class U>
    void construct(U*) noexcept {}  // filled by the caller straight after
    template <class U, class First, class... Rest>
    void construct(U* p, First&& first, Rest&&... rest) {
        std::construct_at(p, std::forward<First>(first), std::forward<Rest>(rest)...);
    }
    friend bool operator==(const AppendAllocator&, const AppendAllocator&) { return true; }
};

// Appends copies of `from` to `to`.
template <class T>
void appendCopies(std::vector<T, AppendAllocator<T>>& to, std::span<const T> from) {
    const size_t old = to.size();
    to.resize(old + from.size());
    if (!from.empty())
        std::memcpy(to.data() + old, from.data(), from.size() * sizeof(T));
}

class SdlRenderer final : public Renderer {
  public:
    explicit SdlRenderer(std::shared_ptr<SdlRenderContext> context);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // A frame is recorded from beginFrame to endFrame and drawn at endFrame, unless it is the
    // very frame already on screen (a still menu): then nothing is drawn or presented.
    void beginFrame(Size visibleSize, Color4B clearColor) override;
    void drawQuad(const Texture& texture, const Vec2 corners[4], Color4B color, BlendFunc blend,
                  std::string_view debugName) override;
    void drawTriangles(const Texture& texture, std::span<const Vertex> vertices, BlendFunc blend,
                       std::string_view debugName) override;
    void drawUprightQuads(const Texture& texture, std::span<const UprightQuad> sprites,
                          BlendFunc blend, std::string_view debugName) override;
    void fillRect(const Rect& world, Color4B color) override;
    void pushClip(const Rect& world) override;
    void popClip() override;
    void endFrame() override;

    // The picture on screen may be damaged (window exposed, resized, device reset): the next
    // frame is drawn whatever it holds.
    void invalidate() { dirty_ = true; }
    const SdlRenderContext& context() const { return *context_; }
    // Frames actually drawn and presented.
    uint64_t presentedFrames() const { return presented_; }
    // Screen pixels the last presented frame drew again (the whole view unless only changed
    // regions were drawn).
    long lastRedrawnPixels() const { return redrawnPixels_; }
    // What the last frame handed to SDL and what that took: the draws made (clips not
    // counted), the screen pixels they cover (overlaps counted as often as they are drawn),
    // the time spent handing them to SDL and the time SDL_RenderPresent took (where a
    // renderer that draws on the CPU does most of its work). All zero for a frame not drawn.
    struct FrameCost {
        uint32_t draws = 0;
        double pixels = 0;
        int64_t submitNs = 0;
        int64_t presentNs = 0;
    };
    const FrameCost& lastFrameCost() const { return cost_; }

    // Both on by default; off gives the plain way, for comparisons: sprites as two triangles
    // each, and every frame drawn whole.
    void setSpriteCopies(bool on) { spriteCopies_ = on; }
    void setPartialRedraw(bool on) { partialRedraw_ = on; }
    // On by default: upright copies and triangles of one colour (turned particles) blended
    // straight onto the software renderer's screen where SDL would modulate them (the same
    // pixels, quicker); off: through SDL. Triangles are drawn so only with sprite copies on.
    void setDirectBlits(bool on) { directBlits_ = on; }
    // Sprites blended directly so far.
    uint64_t directBlitCount() const { return directBlitCount_; }
    // Triangles blended directly so far (turned particles: see blitTriangle).
    uint64_t directTriangleCount() const { return directTriangleCount_; }

    // Snapshots of the draws frames begin with (see the top): Off, the default; Auto, on
    // renderers other than the software one; Forced, on any renderer that can draw into a
    // picture (tests, on the software renderer with partial redraw off). Off by default since
    // dimmers fold: on Mesa a frame that makes one took 12 to 14 ms where frames drawing as
    // many views whole took 9 to 10, and the frames they saved were cheap already.
    enum class Snapshots : uint8_t { Auto, Off, Forced };
    void setSnapshots(Snapshots mode);
    // A frame that makes a snapshot draws its pixels into the picture, then the picture onto
    // the screen: a snapshot is made only where that frame draws at most this many views of
    // pixels (the draws into the picture, its copy and the draws after it), so that it is
    // not among the costliest frames. Mesa drawing on two cores takes 4 to 5 ms a view when
    // the machine is busy.
    static constexpr double kSnapshotFrameViews = 2.6;
    void setSnapshotFrameViews(double views) { snapshotFrameViews_ = views; }
    // Snapshots made so far, and frames drawn from one.
    uint64_t snapshotsMade() const { return snapshotsMade_; }
    uint64_t snapshotFrames() const { return snapshotFrames_; }
    // Dimmers (translucent black, normal blending, over the whole view and outside any clip)
    // folded into the draws beneath them, where all of those blend linearly (their blend
    // factors taken from the source's alpha or constants only): each is darkened by the
    // dimmers above it and the dimmers are not drawn. Auto: on renderers other than the
    // software one (whose changed regions keep its pixels exactly those of every draw made);
    // Off; Forced, on any renderer (tests).
    enum class Dimming : uint8_t { Auto, Off, Forced };
    void setDimming(Dimming mode) { dimming_ = mode; }
    // Dimmers folded so far.
    uint64_t foldedDimmers() const { return foldedDimmers_; }
    // Checking (benchmarks): every frame drawn whole (from a snapshot or not) is read back,
    // drawn again the plain way (every draw, every dimmer drawn, and pictures drawn at their
    // own size sampled linearly as before), read back again and compared. The worst frame's PSNR in
    // dB (infinite when every checked frame was identical), over its RGB channels.
    struct DrawingCheck {
        uint64_t frames = 0;
        double worstPsnr = 0;
        uint64_t differingPixels = 0;  // over all checked frames
    };
    void setDrawingCheck(bool on) { checkDrawing_ = on; }
    const DrawingCheck& drawingCheck() const { return check_; }

    // The SDL blend mode for a blend function: the two common ones are SDL's own modes, the
    // rest composed (the renderer may still refuse those; drawing then falls back to normal).
    static SDL_BlendMode blendModeFor(BlendFunc blend);

  private:
    struct Command {
        enum class Kind : uint8_t { Quad, Triangles, Sprites, Fill, PushClip, PopClip };
        Kind kind = Kind::Quad;
        SdlTexture* texture = nullptr;  // quads and triangles; null once the picture died
        uint64_t textureSerial = 0;
        BlendFunc blend;
        Color4B color;
        Vec2 corners[4];
        Rect rect;                    // fills and clips
        size_t first = 0, count = 0;  // triangles (sprites): their range of Frame::vertices
                                      // (Frame::sprites)
        bool sameAs(const Command& other) const;
    };
    struct Frame {
        Size size;
        Color4B clear;
        std::vector<Command> commands;
        std::vector<Vertex, AppendAllocator<Vertex>> vertices;
        std::vector<UprightQuad, AppendAllocator<UprightQuad>> sprites;
        // Software renderer: the screen pixels each command may touch (within its clips and
        // the view), made at endFrame.
        std::vector<SDL_Rect> boxes;
        bool sameAs(const Frame& other) const;
        void reset();
    };
    // The same draw in two frames (what it draws, wherever its data sits in each frame).
    static bool sameDraw(const Frame& a, const Command& ca, const Frame& b, const Command& cb);
    void forgetTexture(SdlTexture* gone);

    // Drawing with SDL, in world points.
    // `clear`: false when a solid draw covers the whole view anyway. `region`: null for the
    // whole view, else the only screen rectangle drawn (and cleared).
    void beginNow(Size visibleSize, Color4B clearColor, bool clear, const SDL_Rect* region);
    // A fill, or an upright quad, of the frame being recorded over the whole view.
    bool overWholeView(const Command& c) const;
    // A draw of the frame being recorded that covers the whole view with solid pixels.
    bool covers(const Command* c) const;
    // The index of the last such draw outside any clip among the recorded frame's first
    // `count` draws (all of them by default), if any.
    std::optional<size_t> lastCover(size_t count = SIZE_MAX) const;
    void quadNow(SdlTexture* texture, const Vec2 corners[4], Color4B color, BlendFunc blend);
    void trianglesNow(SdlTexture* texture, std::span<const Vertex> vertices, BlendFunc blend);
    void spritesNow(SdlTexture* texture, std::span<const UprightQuad> sprites, BlendFunc blend);
    // One sprite's copy blended onto the screen directly; false when SDL is to draw it.
    bool blendDirect(SdlTexture& picture, const SDL_Rect& dst, Color4B color, BlendFunc blend,
                     SDL_Renderer* r);
    // Draws the recorded frame, all of it or (software renderer) only inside `region`.
    void drawRecorded(const SDL_Rect* region);
    // Draws frame_'s commands [from, to) in the state drawRecorded leaves, darkened as
    // shadeRange(from, to) set (all as recorded when it was not called for the range).
    void drawCommands(size_t from, size_t to, const SDL_Rect* region);
    // Dimming: the alpha of a dimmer (0 for any other draw; see setDimming); whether a draw's
    // colour is the same darkened before or after it is blended.
    uint8_t dimmerAlpha(const Command& c) const;
    static bool blendsLinearly(const Command& c);
    struct Shade {
        uint8_t factor = 255;   // the draw's colour times factor / 255
        bool folded = false;    // a dimmer not drawn
        uint8_t fillFirst = 0;  // the alpha of a black fill over the view drawn before it
    };
    struct ShadePlan {
        std::vector<Shade> shades;  // for frame_'s commands; empty: all as recorded
        uint8_t beneath = 255;      // the darkening of what lies beneath the range
        int fills = 0;              // fills drawn for dimmers above barriers
    };
    // The dimmers of frame_'s commands [from, to) that fold, and how each draw is darkened.
    void planShades(size_t from, size_t to, ShadePlan& plan) const;
    // Plans the dimming of frame_'s commands [from, to) for drawCommands (see planShades);
    // returns the darkening of whatever lies beneath the range (the clear, or a snapshot of the
    // draws before it): 255 for none.
    uint8_t shadeRange(size_t from, size_t to);
    bool dimmingHere() const;
    // The screen pixels of frame_'s commands [from, to) as drawn, dimmers not counted where
    // they may fold.
    double drawnPixels(size_t from, size_t to) const;
    static Color4B darken(Color4B c, uint8_t factor);
    Color4B shaded(Color4B c) const;  // darkened by shade_
    // Snapshots: whether this frame may use one; how many of frame_'s first draws the kept
    // one holds (0: none, or it does not fit); how many are worth keeping now (0: none).
    bool snapshotsHere(SDL_Renderer* r) const;
    size_t snapshotFits() const;
    size_t prefixWorthKeeping() const;
    // Whether the frame that makes a snapshot of frame_'s first `count` draws stays among the
    // cheaper frames: the draws into the snapshot, its copy and the draws after it.
    bool snapshotAffordable(size_t count) const;
    // Draws frame_'s first `count` draws into the snapshot; false when it cannot.
    bool makeSnapshot(SDL_Renderer* r, size_t count);
    // How many of frame_'s first draws come from a snapshot, made now if need be (0: none).
    size_t drawsFromSnapshot(SDL_Renderer* r);
    // Reads the frame drawn back, draws it the plain way and compares.
    void checkAgainstPlain(SDL_Renderer* r);
    // Draws frame_ from the snapshot holding its first `count` draws.
    void drawFromSnapshot(SDL_Renderer* r, size_t count);
    void releaseSnapshot();
    // Reads the screen back (ARGB8888 rows); false when it cannot.
    bool readScreen(SDL_Renderer* r, std::vector<uint32_t>& out) const;
    // The screen pixels a recorded draw covers within `region` (null: the view).
    static double coveredPixels(const Frame& f, const Command& c, const SDL_Rect* region);
    // Software renderer: the boxes of frame_'s commands.
    void computeBoxes(Frame& frame) const;
    // Software renderer, the screen holding shown_: the few screen rectangles outside which
    // frame_ draws the very pixels shown_ drew. False when the frame is to be drawn whole (the
    // screen may not hold shown_, or too much changed).
    bool changedRegions(std::vector<SDL_Rect>& out) const;
    void fillNow(const Rect& world, Color4B color);
    void pushClipNow(const Rect& world);
    void popClipNow();

    // Software renderer only: draws a quad that is a rectangle (turned and mirrored as may be)
    // as a copy, SDL's robust path. False when the quad is no rectangle.
    bool copyRectangle(SDL_Renderer* r, SdlTexture& picture, SDL_Texture* texture,
                       const SDL_Vertex v[4], Color4B color, BlendFunc blend, bool opaque);
    // The screen rectangle of a quad that is upright and unmirrored; false for any other.
    static bool uprightRectangle(const SDL_Vertex v[4], SDL_FRect& out);
    bool coversView(const SDL_FRect& rect) const;
    // An upright, unmirrored quad putting each pixel of `picture` on one screen pixel.
    bool onWholePixels(const SDL_Vertex v[4], const SdlTexture& picture) const;
    // A picture of one colour drawn as a filled rectangle; false when its blend function has no
    // fill of its own (the caller then copies it).
    bool fillUniform(const SdlTexture& picture, const SDL_FRect& rect, Color4B color,
                     BlendFunc blend);
    // Hands a triangle list to SDL (see the .cpp about the software renderer). On the software
    // renderer triangles of one colour of `picture` are blended directly where they can be.
    void submit(SDL_Renderer* r, SDL_Texture* texture, const SDL_Vertex* vertices, size_t count,
                SdlTexture* picture, BlendFunc blend);
    // Renderers other than SDL's software one, once for each renderer: every kind of draw the
    // game makes, made once before the first frame. Mesa's OpenGL drawn on the CPU compiles a
    // program for each new kind the first time it comes (tens of milliseconds); made here,
    // they stall no later frame.
    void warmUp(SDL_Renderer* r);
    // The software renderer's screen for drawing on directly, limited to its clip; false when
    // it cannot be written (another format, or it must be locked).
    bool directTarget(BlitTarget& out) const;
    // One triangle of one colour blended onto the screen directly, the same pixels SDL's
    // software renderer would draw; false when SDL is to draw it.
    bool triangleDirect(SdlTexture* picture, const SDL_Vertex v[3], BlendFunc blend,
                        SDL_Renderer* r);
    // `opaque`: the draw hides what lies beneath, so it is a copy without blending.
    void applyBlend(SDL_Texture* texture, BlendFunc blend, bool opaque);
    SDL_FPoint toScreen(Vec2 world) const;
    bool screenPoint(Vec2 world, SDL_FPoint& out) const;
    // Appends a convex polygon (screen coordinates) as triangles to scratch_, clipped to a
    // band around the view when it reaches beyond it.
    void appendClipped(const SDL_Vertex* polygon, size_t n);
    SDL_Rect toScreenRect(const Rect& world) const;
    // True inside a clip that covers nothing: draws are skipped outright.
    bool clippedAway() const { return !clips_.empty() && clips_.back().w == 0; }
    void applyClip();

    std::shared_ptr<SdlRenderContext> context_;
    Size visibleSize_;
    std::vector<SDL_Rect> clips_;  // screen rectangles, already intersected
    std::vector<SDL_Vertex> scratch_;
    std::vector<SDL_Vertex> split_;
    std::vector<Vertex> spriteVertices_;
    std::vector<SDL_Rect> regions_;
    size_t baseClips_ = 0;  // clips_ entries below the frame's own (the region being drawn)
    std::set<SDL_BlendMode> refused_;  // blend modes this renderer declined (logged once each)
    Frame frame_;                      // being recorded
    Frame shown_;                      // on screen
    uint64_t shownOn_ = 0;             // the context generation that drew shown_
    bool dirty_ = true;
    uint64_t presented_ = 0;
    long redrawnPixels_ = 0;
    FrameCost cost_;
    bool spriteCopies_ = true;
    bool partialRedraw_ = true;
    bool directBlits_ = true;
    uint64_t directBlitCount_ = 0;
    uint64_t directTriangleCount_ = 0;
    uint64_t warmedOn_ = 0;  // the context generation warmed up

    struct Snapshot {
        SDL_Texture* texture = nullptr;  // of the screen's size, drawn into
        int w = 0, h = 0;
        uint64_t generation = 0;  // the context generation it belongs to
        Frame frame;              // the frame it was made from; its first `count` draws
        size_t count = 0;
        uint64_t lastUse = 0;  // presented_ then
    };
    // Frames presented without the snapshot before it is let go (3 MB at 1024 x 768).
    static constexpr uint64_t kSnapshotIdleFrames = 120;
    Snapshots snapshots_ = Snapshots::Off;
    Snapshot snapshot_;
    uint64_t snapshotsMade_ = 0;
    uint64_t snapshotFrames_ = 0;
    bool checkDrawing_ = false;
    bool nearestCopies_ = true;  // pictures at their own size sampled nearest
    double snapshotFrameViews_ = kSnapshotFrameViews;

    Dimming dimming_ = Dimming::Auto;
    ShadePlan plan_;       // for the draws being made (see shadeRange)
    uint8_t shade_ = 255;  // of the draw being made
    uint64_t foldedDimmers_ = 0;
    DrawingCheck check_;
    std::vector<uint32_t> checkA_, checkB_;
};

}  // namespace q2d
