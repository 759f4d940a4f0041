/*
 * Connects the page to the engine: browser callbacks become touches, keys, scrolls and lifecycle
 * calls on the director and the application, and animation frames drive the director's main loop.
 * The order is start(), which installs the back end and the listeners, then launch(), then
 * startFrameLoop(); the WebGL context is made when openView() is first called. The free callbacks
 * only unpack the browser's event and call the WebBackend passed as their user data. Pointer
 * events pass through toScene(), which depends on the sizes and letterbox that canvasResized()
 * last worked out. The away_ flag, true while the tab is hidden or the phone upright, stops both
 * input and frames.
 */
#include "engine/backends/web/WebBackend.h"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/backends/web/WebAudioDevice.h"
#include "engine/backends/web/WebFileArrival.h"
#include "engine/backends/web/WebFontRasterizer.h"
#include "engine/backends/web/WebGlContext.h"
#include "engine/backends/web/WebPageView.h"
#include "engine/backends/web/WebPlatform.h"
#include "engine/backends/web/WebTextureLoader.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"

// web_page.js
extern "C" {
void quillory_page_trap_back();
void quillory_page_ended();
double quillory_page_canvas_left(const char* canvas);
double quillory_page_canvas_top(const char* canvas);
}

namespace q2d {

namespace {

// The drawing buffer's largest side, whatever the screen: memory stays bounded.
constexpr int kMaxBufferSide = 4096;
// Time a frame may spend uploading pictures decoded in the background.
constexpr double kUploadBudgetMs = 4.0;
// The mouse's own id among the page's pointers (the browser's touch identifiers are >= 0).
constexpr int kPageMouseId = -1;
// Wheel deltas per notch, by the event's unit (pixels, lines, pages).
constexpr double kPixelsPerNotch = 100.0;
constexpr double kLinesPerNotch = 3.0;

// The functions the page calls by name get no user pointer, so they find the back end here. Set by
// start() and cleared by the destructor; while it is null those calls do nothing.
WebBackend* g_active = nullptr;

// Looks the browser's key name up in the table first, then tries single characters, then function
// keys. Several names share the back key, and whatever matches nothing is Other, never an error.
KeyCode keyCodeOf(const char* key) {
    static const struct {
        const char* name;
        KeyCode code;
    } kNamed[] = {
        {"Escape", KeyCode::Back},       {"BrowserBack", KeyCode::Back},
        {"GoBack", KeyCode::Back},       {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},           {"Enter", KeyCode::Enter},
        {" ", KeyCode::Space},           {"ArrowLeft", KeyCode::Left},
        {"ArrowRight", KeyCode::Right},  {"ArrowUp", KeyCode::Up},
        {"ArrowDown", KeyCode::Down},    {"PageUp", KeyCode::PageUp},
        {"PageDown", KeyCode::PageDown}, {"Home", KeyCode::Home},
        {"End", KeyCode::End},           {"Insert", KeyCode::Insert},
        {"Delete", KeyCode::Delete},     {"Pause", KeyCode::Pause},
        {"PrintScreen", KeyCode::Print}, {"ContextMenu", KeyCode::Menu},
        {"Shift", KeyCode::Shift},       {"Control", KeyCode::Ctrl},
        {"Alt", KeyCode::Alt},
    };
    for (const auto& k : kNamed) {
        if (std::strcmp(key, k.name) == 0)
            return k.code;
    }
    // Just one-byte names get here, so an accented letter, longer in UTF-8, falls through to
    // Other. The sums rely on KeyCode listing digits and letters in unbroken order: "c" and "C"
    // both give A + 2, whatever Shift or Caps Lock does.
    if (key[0] != '\0' && key[1] == '\0') {
        const char c = key[0];
        if (c >= '0' && c <= '9')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (c - '0'));
        if (c >= 'a' && c <= 'z')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= 'A' && c <= 'Z')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    }
    // The letter F alone has already returned above. "F12" reads as 12 and gives F1 + 11; "F13" is
    // out of range and ends as Other.
    if (key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        const int n = std::atoi(key + 1);
        if (n >= 1 && n <= 12)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    return KeyCode::Other;
}

// --- the browser's calls -----------------------------------------------------------------------

EM_BOOL onAnimationFrame(double time, void* self) {
    return static_cast<WebBackend*>(self)->frame(time) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* web = static_cast<WebBackend*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that did not cause it. Without this test, lifting one
        // finger would lift the resting ones too.
        if (!t.isChanged)
            continue;
        const int id = static_cast<int>(t.identifier);
        const double x = static_cast<double>(t.clientX), y = static_cast<double>(t.clientY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                web->pointerDown(id, x, y);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                web->pointerMove(id, x, y);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                web->pointerUp(id, x, y, false);
                break;
            // The one other type registered in start() is touchcancel: the browser took the finger
            // away, so the game must not take it for a tap.
            default:
                web->pointerUp(id, x, y, true);
                break;
        }
    }
    // Handled here: the browser neither scrolls nor zooms, nor makes mouse events of it.
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* web = static_cast<WebBackend*>(self);
    const double x = static_cast<double>(e->clientX), y = static_cast<double>(e->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // Button 0 is the main one; presses of the others are left to the browser.
        if (e->button != 0)
            return EM_FALSE;
        web->pointerDown(kPageMouseId, x, y);
        return EM_TRUE;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        web->pointerMove(kPageMouseId, x, y);
        // Moves and releases are heard on the whole window, so they are not claimed: the rest of
        // the page still gets them.
        return EM_FALSE;
    }
    if (e->button != 0)
        return EM_FALSE;
    web->pointerUp(kPageMouseId, x, y, false);
    return EM_FALSE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* self) {
    double notches = e->deltaY;
    // Lines and pixels are scaled to notches, while a delta in pages stays as it is, one page to a
    // notch. A deltaY of 50 pixels is half a notch and reaches wheel() as -0.5.
    if (e->deltaMode == DOM_DELTA_PIXEL) {
        notches /= kPixelsPerNotch;  // a trackpad's pinch (ctrlKey) comes in small pixel steps
    } else if (e->deltaMode == DOM_DELTA_LINE) {
        notches /= kLinesPerNotch;
    }
    if (!std::isfinite(notches))
        return EM_TRUE;
    // The page's positive deltaY is towards the player.
    static_cast<WebBackend*>(self)->wheel(static_cast<double>(e->mouse.clientX),
                                          static_cast<double>(e->mouse.clientY),
                                          static_cast<float>(-notches));
    return EM_TRUE;  // the page neither scrolls nor zooms
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    return static_cast<WebBackend*>(self)->key(e->key, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat)
               ? EM_TRUE
               : EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebBackend*>(self)->visibilityChanged(e->hidden);
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebBackend*>(self)->canvasResized();
    return EM_FALSE;
}

EM_BOOL onOrientation(int, const EmscriptenOrientationChangeEvent*, void* self) {
    static_cast<WebBackend*>(self)->canvasResized();
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void* self) {
    static_cast<WebBackend*>(self)->contextLost();
    return EM_TRUE;  // prevents the default, so the browser may give the context back
}

EM_BOOL onContextRestored(int, const void*, void* self) {
    static_cast<WebBackend*>(self)->contextRestored();
    return EM_TRUE;
}

}  // namespace

// The page's back navigation (web_page.js). True when it ends the game (the back key on the
// main menu), so the page goes back to where the player came from.
extern "C" EMSCRIPTEN_KEEPALIVE int quillory_back_navigation() {
    if (!g_active)
        return 0;
    // The key goes to the game first and the director is asked afterwards, so an end brought about
    // by the key's own handlers is seen in this same call.
    g_active->backNavigation();
    return Director::getInstance().isEnding() ? 1 : 0;
}

// The page's card for a phone held upright comes or goes (web/page.js).
extern "C" EMSCRIPTEN_KEEPALIVE void quillory_page_portrait(int portrait) {
    if (g_active)
        g_active->portraitChanged(portrait != 0);
}

// The renderer, the texture loader and the font rasterizer share one context object, so a loss or
// a restore noted there reaches all three. The view's size is settled here and stays fixed; later
// page changes alter only the scale.
WebBackend::WebBackend(WebOptions options)
    : options_(options),
      context_(std::make_shared<WebGlContext>()),
      renderer_(std::make_unique<WebGlRenderer>(context_)),
      textures_(std::make_unique<WebTextureLoader>(context_)),
      fonts_(std::make_unique<WebFontRasterizer>(context_)),
      audio_(std::make_unique<WebAudioDevice>()),
      platform_(std::make_unique<WebPlatform>()),
      arrival_(std::make_unique<WebFileArrival>()) {
    if (options_.followPage) {
        const Size page = page::windowSize();
        visible_ = viewForPage(page.width, page.height);
        return;
    }
    // Sizes outside the range are pulled in, so 0 becomes 16; a request for 768 x 1024 ends as
    // 1024 x 768.
    int w = std::clamp(options_.width, 16, 16384);
    int h = std::clamp(options_.height, 16, 16384);
    if (h > w)
        std::swap(w, h);  // the game is played in landscape
    visible_ = Size{static_cast<float>(w), static_cast<float>(h)};
}

WebBackend::~WebBackend() {
    // Each global is cleared only if it still points at this object, so destroying one back end
    // leaves a later one installed.
    if (g_active == this)
        g_active = nullptr;
    // The installed Backend holds bare pointers to members of this object, so it has to go before
    // they are destroyed.
    if (hasBackend() && backend().windows == this)
        uninstallBackend();
    if (installedFileArrival() == arrival_.get())
        installFileArrival(nullptr);
}

// A second call changes nothing. The globals are set before the listeners are registered, so an
// event finds the back end already in place.
bool WebBackend::start() {
    if (started_)
        return true;
    installBackend(Backend{renderer_.get(), textures_.get(), fonts_.get(), audio_.get(),
                           platform_.get(), this, &files_});
    g_active = this;
    installFileArrival(arrival_.get());
    page::setView(visible_);
    const char* canvas = options_.canvas;
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
    // Moves and releases anywhere: a press may leave the canvas before it ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_wheel_callback(canvas, this, EM_TRUE, onWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onResize);
    emscripten_set_orientationchange_callback(this, EM_FALSE, onOrientation);
    quillory_page_trap_back();
    // The listeners report only later changes, so the state the page opened in is read once here.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        hidden_ = visibility.hidden;
    portrait_ = page::isPortrait();
    // Set directly and not through updateAway(), because no application has been launched yet to
    // be told; launch() makes up for it.
    away_ = hidden_ || portrait_;
    audio_->setHidden(away_);
    started_ = true;
    return true;
}

Size WebBackend::openView(const std::string& title, const ContextAttributes& a) {
    emscripten_set_window_title(title.c_str());
    // The title is still updated on later calls, but the attributes of the first successful one
    // stand.
    if (contextHandle_ > 0)
        return visible_;  // one view per page
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = a.alphaBits > 0;
    attributes.depth = a.depthBits > 0;
    attributes.stencil = a.stencilBits > 0;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    // The browser may drop the buffer's content once it has shown it, so a frame cannot build on
    // the pixels of the one before.
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
        emscripten_webgl_create_context(options_.canvas, &attributes);
    // On failure contextHandle_ stays 0: hasView() remains false, and another openView() call
    // tries again.
    if (handle <= 0 || emscripten_webgl_make_context_current(handle) != EMSCRIPTEN_RESULT_SUCCESS) {
        logLine("web", "this browser gives no WebGL context; the game runs but shows nothing");
        return visible_;
    }
    contextHandle_ = handle;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    // The context learns its texture limit before the renderer makes its objects, and
    // contextRestored() keeps the same order.
    context_->attach(maxSide);
    renderer_->createGpuObjects();
    emscripten_set_webglcontextlost_callback(options_.canvas, this, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(options_.canvas, this, EM_FALSE,
                                                 onContextRestored);
    // The first letterbox and pixel density come from here; until then toScene() has no canvas
    // size and refuses points.
    canvasResized();
    return visible_;
}

void WebBackend::setFrameInterval(double) {
    // The loop reads the director's interval at every animation frame.
}

void WebBackend::canvasResized() {
    double cssW = 0, cssH = 0;
    // Written as !(x > 0) so that NaN is refused along with zero. A canvas without a size, as when
    // it is not laid out, leaves the last good values standing.
    if (emscripten_get_element_css_size(options_.canvas, &cssW, &cssH) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        !(cssW > 0) || !(cssH > 0)) {
        return;
    }
    cssWidth_ = cssW;
    cssHeight_ = cssH;
    double ratio = emscripten_get_device_pixel_ratio();
    if (!(ratio > 0) || !std::isfinite(ratio))
        ratio = 1.0;
    // Both sides shrink by one factor, which keeps the shape. A 1600 x 1000 canvas at ratio 3
    // would be 4800 wide, so the ratio drops to 2.56 and the buffer is 4096 x 2560.
    const double longest = std::max(cssW, cssH) * ratio;
    if (longest > kMaxBufferSide)
        ratio *= kMaxBufferSide / longest;
    const int bufferW = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int bufferH = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    int currentW = 0, currentH = 0;
    emscripten_get_canvas_element_size(options_.canvas, &currentW, &currentH);
    // Assigning a canvas its size clears it even when the numbers are the same, so this is done
    // only on a real change.
    if (currentW != bufferW || currentH != bufferH)
        emscripten_set_canvas_element_size(options_.canvas, bufferW, bufferH);
    const Letterbox box = Letterbox::fit(visible_, bufferW, bufferH);
    context_->setPixelDensity(box.scale);
    renderer_->setLetterbox(box);
    renderer_->invalidate();  // a resized canvas is cleared
}

// Goes from window coordinates to the canvas, to buffer pixels, to view points and last to the
// director's coordinates. With a canvas 800 wide and a buffer of 1600, 400 across is buffer pixel
// 800. A point on a bar returns false but still fills `out`, which moves and releases use; with no
// canvas size yet, `out` is left alone.
bool WebBackend::toScene(double clientX, double clientY, Vec2& out) const {
    const Letterbox& box = renderer_->letterbox();
    if (!(cssWidth_ > 0) || !(cssHeight_ > 0) || box.bufferWidth <= 0)
        return false;
    // The canvas's place is asked for at each event, because resizing the page can move it.
    const double x = clientX - quillory_page_canvas_left(options_.canvas);
    const double y = clientY - quillory_page_canvas_top(options_.canvas);
    const auto bx = static_cast<float>(x * box.bufferWidth / cssWidth_);
    const auto by = static_cast<float>(y * box.bufferHeight / cssHeight_);
    Vec2 view;
    const bool inside = box.toView(bx, by, visible_, view);
    out = Director::getInstance().convertToGL(view);
    return inside;
}

void WebBackend::pointerDown(int id, double clientX, double clientY) {
    if (!inputOn_ || away_)
        return;
    // A repeated press of a pointer already down is dropped, so the game never sees two begins for
    // one end.
    if (id == kPageMouseId ? mouseDown_ : fingers_.find(id).has_value())
        return;  // already down
    Vec2 p;
    if (!toScene(clientX, clientY, p))
        return;  // on a bar
    // The pointer is recorded only now, after the bar test. A press on a bar leaves no trace, and
    // its later moves and release find no id and are ignored.
    int engineId = kMousePointerId;
    if (id == kPageMouseId) {
        mouseDown_ = true;
    } else if (const auto finger = fingers_.press(id)) {
        engineId = *finger;
    } else {
        return;  // more fingers than the game follows
    }
    Director::getInstance().eventDispatcher().dispatchTouchBegan(engineId, p);
}

// Needs no test of inputOn_ or away_: turning input off or going away cancels the pointers, and
// pointerDown() takes no new ones, so none is found here.
void WebBackend::pointerMove(int id, double clientX, double clientY) {
    std::optional<int> engineId;
    if (id == kPageMouseId) {
        if (mouseDown_)
            engineId = kMousePointerId;
    } else {
        engineId = fingers_.find(id);
    }
    if (!engineId)
        return;
    Vec2 p;
    // The result is ignored on purpose: a drag that began in the view goes on over the bars.
    toScene(clientX, clientY, p);
    Director::getInstance().eventDispatcher().dispatchTouchMoved(*engineId, p);
}

// Forgets the pointer before telling the game. If a handler then turns input off, cancelTouches()
// does not cancel the same touch a second time.
void WebBackend::pointerUp(int id, double clientX, double clientY, bool cancelled) {
    std::optional<int> engineId;
    if (id == kPageMouseId) {
        if (mouseDown_)
            engineId = kMousePointerId;
        mouseDown_ = false;
    } else {
        engineId = fingers_.release(id);
    }
    if (!engineId)
        return;
    EventDispatcher& d = Director::getInstance().eventDispatcher();
    if (cancelled) {
        d.dispatchTouchCancelled(*engineId);
        return;
    }
    Vec2 p;
    toScene(clientX, clientY, p);
    d.dispatchTouchEnded(*engineId, p);
}

void WebBackend::wheel(double clientX, double clientY, float zoomSteps) {
    // A purely sideways wheel movement has no deltaY and stops here.
    if (!inputOn_ || away_ || zoomSteps == 0.0f)
        return;
    Vec2 p;
    if (!toScene(clientX, clientY, p))
        return;  // over a bar
    Director::getInstance().eventDispatcher().dispatchScroll(p, zoomSteps);
}

// Ends the presses the game has seen begin. When the browser later reports those fingers lifted,
// pointerUp() finds no id and sends nothing more.
void WebBackend::cancelTouches() {
    EventDispatcher& d = Director::getInstance().eventDispatcher();
    if (mouseDown_)
        d.dispatchTouchCancelled(kMousePointerId);
    mouseDown_ = false;
    for (const int id : fingers_.releaseAll())
        d.dispatchTouchCancelled(id);
}

// The result tells the browser whether the key was taken. The back key is claimed even while the
// game is not listening, so Escape does not suddenly act on the page.
bool WebBackend::key(const char* name, bool down, bool repeat) {
    const KeyCode code = keyCodeOf(name);
    // Repeats of a held key are dropped: the game gets one press and one release, however long it
    // is held.
    if (!inputOn_ || away_ || repeat)
        return code == KeyCode::Back;
    EventDispatcher& d = Director::getInstance().eventDispatcher();
    if (down) {
        d.dispatchKeyPressed(code);
    } else {
        d.dispatchKeyReleased(code);
    }
    // Only the back key is kept from the browser; its shortcuts go on working.
    return code == KeyCode::Back;
}

// A navigation has no release of its own, so both halves are sent, leaving no key held down.
void WebBackend::backNavigation() {
    if (!inputOn_ || away_)
        return;
    EventDispatcher& d = Director::getInstance().eventDispatcher();
    d.dispatchKeyPressed(KeyCode::Back);
    d.dispatchKeyReleased(KeyCode::Back);
}

// A finger still down when input goes off is cancelled at once, and must be lifted and pressed
// again to count after input returns.
void WebBackend::setInputEnabled(bool on) {
    if (!on)
        cancelTouches();
    inputOn_ = on;
}

void WebBackend::visibilityChanged(bool hidden) {
    hidden_ = hidden;
    updateAway();
}

void WebBackend::portraitChanged(bool portrait) {
    portrait_ = portrait;
    updateAway();
}

// Joins the two reasons for being away and acts only when the joint answer changes. If the tab is
// hidden while the phone is upright, showing it again does nothing; the game resumes once the
// phone is turned as well.
void WebBackend::updateAway() {
    const bool away = hidden_ || portrait_;
    if (away == away_)
        return;
    away_ = away;
    audio_->setHidden(away);
    // Before launch() has set app_, the global instance is used, and it may be null.
    Application* app = app_ ? app_ : Application::instance();
    if (away) {
        // Touches are cancelled before the application hears of the background, so it pauses with
        // no finger held.
        cancelTouches();
        if (app)
            app->applicationDidEnterBackground();
    } else {
        renderer_->invalidate();
        if (app)
            app->applicationWillEnterForeground();
    }
}

void WebBackend::contextLost() {
    logLine("web", "the WebGL context was lost; drawing waits until the browser gives it back");
    context_->lost();
}

// The GPU objects died with the old context, so they are made again under the same handle, and the
// texture limit is read afresh. With no view ever opened there is nothing to restore.
void WebBackend::contextRestored() {
    if (contextHandle_ <= 0)
        return;
    emscripten_webgl_make_context_current(contextHandle_);
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    context_->restored(maxSide);
    renderer_->createGpuObjects();
    renderer_->invalidate();
    logLine("web", "the WebGL context is back; pictures are uploaded again");
}

// Keeps the application's address, so it must outlive the back end's use of it. On false no frame
// has been run, and run() does not start the loop.
bool WebBackend::launch(Application& app) {
    app_ = &app;
    app.initContextAttributes();
    if (!app.applicationDidFinishLaunching()) {
        logLine("web", "the application failed to launch");
        return false;
    }
    if (away_) {
        // Opened in a hidden tab or held upright: the first screen is drawn once, and stands
        // still (under the card) until the page is in sight and on its side.
        Director::getInstance().mainLoop(0.0);
        // Called by hand because frame() skips the director while away, so nothing else would tell
        // the page about this one picture.
        afterFrame();
        app.applicationDidEnterBackground();
    }
    return true;
}

void WebBackend::run(Application& app) {
    if (launch(app))
        startFrameLoop();
}

// Returns at once; the browser keeps the bare pointer for its calls, so this object must live on
// after run() returns. The flag prevents a second loop, which would run frame() twice per
// animation frame.
void WebBackend::startFrameLoop() {
    if (looping_)
        return;
    looping_ = true;
    // The time spent launching is not charged to the first frame.
    clock_.skipAway();
    emscripten_request_animation_frame_loop(onAnimationFrame, this);
}

// Does one animation frame's work; false ends the browser's loop, true asks for the next call.
// Frames that are skipped still return true, or the game could not wake up again.
bool WebBackend::frame(double nowMs) {
    Director& director = Director::getInstance();
    // Catches an end asked for between frames, such as by an input handler; the same test after
    // mainLoop() catches one asked for during the frame.
    if (director.isEnding()) {
        finish();
        return false;
    }
    if (!director.isAnimating() || away_) {
        clock_.skipAway();  // the time away does not count
        return true;
    }
    // The browser counts in milliseconds, the director in seconds: at 60 frames a second two calls
    // are about 0.0167 apart.
    const double now = nowMs / 1000.0;
    const double interval = director.animationInterval();
    // A screen faster than the game: animation frames before the next one is due pass.
    if (!clock_.isDue(now, interval))
        return true;
    // Pictures the browser has decoded go to the GPU a few at a time, ahead of their first
    // draw (a fade into a new screen spreads them over its frames).
    context_->uploadDecoded(kUploadBudgetMs);
    director.mainLoop(clock_.advance(now, interval, director.animationStartCount()));
    if (director.isEnding()) {
        finish();
        return false;
    }
    afterFrame();
    return true;
}

// Compares the renderer's count with the last one reported, so a pass in which nothing was
// presented tells the page nothing.
void WebBackend::afterFrame() {
    const uint64_t presented = renderer_->presentedFrames();
    if (presented == lastPresented_)
        return;
    // True for the first presented frame alone, as lastPresented_ is updated just below; swapping
    // the two lines would lose that signal.
    page::framePresented(lastPresented_ == 0);
    lastPresented_ = presented;
    // The page is told only when the picture differs from the one it already has, not at every
    // frame.
    if (renderer_->coverPicture() != backdrop_) {
        backdrop_ = renderer_->coverPicture();
        page::setBackdrop(backdrop_);
    }
}

// Reached from frame(), which then returns false so that the browser stops calling.
void WebBackend::finish() {
    looping_ = false;
    cancelTouches();
    audio_->stopMusic();
    // Stopping the music leaves effects sounding, so all sound is suspended as well.
    audio_->setHidden(true);
    quillory_page_ended();
}

}  // namespace q2d
