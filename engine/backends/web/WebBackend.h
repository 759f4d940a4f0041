#pragma once
// The browser back end, on Emscripten's own browser interfaces: WebGL 1 for drawing, Web Audio
// for sound, touches, the mouse and keys from the page, the browser's storage for saved
// progress. start() installs it; the game's view is the page's canvas; run() launches the
// application and leaves the frames to the browser (requestAnimationFrame, at the director's
// interval).
//
//     q2d::WebBackend web({.width = 1024, .height = 768});
//     if (!web.start()) return 1;
//     web.run(app);  // returns at once; the page keeps the game going
//
// The page:
// - the game's view is a fixed size in points, chosen at start: given, or (followPage) 768
//   points high and as wide as the page's landscape shape between 4:3 and 16:10, so the design
//   frame stretches as in a native window of that shape. The canvas takes the view's shape, as
//   large as the page allows, centred (the page shows the running screen's picture, blurred,
//   beside it), and is drawn at the device's pixel ratio; resizing and turning the phone only
//   move and scale it;
// - while a phone is held upright the page shows a card asking to turn it, and the game stands
//   still under it as in the background;
// - every finger on the screen is a touch of its own (a small id from 1 it keeps until it
//   lifts), the mouse is one touch more (id 0); a touch that begins on a bar is not the game's;
// - the wheel, and a trackpad's pinch (which the browser sends as a wheel with the control
//   key), scroll the game at the pointer, not the page;
// - Escape, and the browser's back navigation (the page keeps a history entry of its own for
//   it), are the back key;
// - hiding the tab sends the application to the background, showing it brings it back.

#include <memory>
#include <optional>
#include <string>

#include "engine/backends/Backend.h"
#include "engine/backends/PointerIds.h"
#include "engine/backends/web/WebAssetFiles.h"
#include "engine/backends/web/WebFileArrival.h"
#include "engine/backends/web/WebGlRenderer.h"
#include "engine/director/FrameClock.h"

namespace q2d {

class Application;
class WebAudioDevice;
class WebFileArrival;
class WebFontRasterizer;
class WebGlContext;
class WebPlatform;
class WebTextureLoader;

struct WebOptions {
    int width = 1024;  // points; a portrait size is turned to landscape
    int height = 768;
    // The view's size from the page's shape instead of width x height.
    bool followPage = false;
    const char* canvas = "#canvas";
};

class WebBackend final : public WindowSystem {
  public:
    explicit WebBackend(WebOptions options = {});
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Installs the back end and starts listening to the page (the settings store is opened on
    // the browser's storage by openWebSettings(), see WebStorage.h). Always succeeds: without WebGL
    // or Web Audio the game runs unseen or silent, each said in one line.
    bool start();
    // Launches the application; unless frames are driven by hand, the browser then calls a
    // frame at every animation frame due.
    bool launch(Application& app);
    void run(Application& app);
    // Frames on requestAnimationFrame until the director ends (launch() first).
    void startFrameLoop();

    // WindowSystem: the canvas's WebGL context, made on the first call.
    Size openView(const std::string& title, const ContextAttributes& attributes) override;
    void setFrameInterval(double seconds) override;

    // While input is off (an autoplay drives the game) the page's touches and keys are not
    // the game's.
    void setInputEnabled(bool on);

    // Called by the page: the browser's back navigation, a touch or mouse press, a key.
    void backNavigation();

    Size visibleSize() const { return visible_; }
    // Hidden, or held upright: the game stands still.
    bool isAway() const { return away_; }
    // Tells the page when a frame has reached the canvas (frames driven by hand call it too).
    void afterFrame();
    WebGlRenderer& renderer() { return *renderer_; }
    WebAudioDevice& audio() { return *audio_; }
    WebPlatform& platform() { return *platform_; }
    WebGlContext& context() { return *context_; }
    bool hasView() const { return contextHandle_ > 0; }

    // The browser asks (see WebBackend.cpp): frames, input, lifecycle.
    bool frame(double nowMs);
    void pointerDown(int id, double clientX, double clientY);
    void pointerMove(int id, double clientX, double clientY);
    void pointerUp(int id, double clientX, double clientY, bool cancelled);
    // `zoomSteps`: wheel notches, positive turned away from the player (fractional for a pinch).
    void wheel(double clientX, double clientY, float zoomSteps);
    bool key(const char* key, bool down, bool repeat);
    void visibilityChanged(bool hidden);
    // The phone is held upright (the page's card asks to turn it) or on its side again.
    void portraitChanged(bool portrait);
    void canvasResized();
    void contextLost();
    void contextRestored();

  private:
    bool toScene(double clientX, double clientY, Vec2& out) const;
    void cancelTouches();
    void finish();
    // Hidden or upright: the game stands still, silent.
    void updateAway();

    WebOptions options_;
    Size visible_;
    bool started_ = false;
    bool inputOn_ = true;
    bool hidden_ = false;
    bool portrait_ = false;
    bool away_ = false;
    uint64_t lastPresented_ = 0;
    std::string backdrop_;  // the picture the page shows beside the view
    bool looping_ = false;
    Application* app_ = nullptr;
    int contextHandle_ = 0;
    // The mouse's press, and the fingers down by their browser ids.
    bool mouseDown_ = false;
    PointerIds<long> fingers_;
    double cssWidth_ = 0, cssHeight_ = 0;
    FrameClock clock_;

    std::shared_ptr<WebGlContext> context_;
    std::unique_ptr<WebGlRenderer> renderer_;
    std::unique_ptr<WebTextureLoader> textures_;
    std::unique_ptr<WebFontRasterizer> fonts_;
    std::unique_ptr<WebAudioDevice> audio_;
    std::unique_ptr<WebPlatform> platform_;
    WebAssetFiles files_{&WebFileArrival::isComing};
    std::unique_ptr<WebFileArrival> arrival_;
};

}  // namespace q2d
