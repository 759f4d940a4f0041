#pragma once
// The desktop (and phone) back end on SDL2: the window, the renderer, pictures, fonts, sound,
// links and input. start() brings SDL up and installs the back end; the window opens when the
// game creates its view; run() drives the game until the director ends.
//
//     q2d::SdlBackend sdl({.width = 1024, .height = 768});
//     if (!sdl.start()) return 1;
//     return sdl.run(app);
//
// Offscreen mode opens no window and needs no display: the view is a memory surface drawn by
// SDL's software renderer, which screenshots and tests read back.

#include <memory>
#include <string>

#include "engine/backends/Backend.h"
#include "engine/base/Types.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace q2d {

class Application;
class SdlAudioDevice;
class SdlFontRasterizer;
class SdlInput;
class SdlPlatform;
class SdlRenderContext;
class SdlRenderer;
class SdlTextureLoader;

struct SdlOptions {
    int width = 1024;  // points; a portrait size is turned to landscape
    int height = 768;
    bool fullscreen = false;
    bool offscreen = false;  // no window: draw into a memory surface
    bool vsync = false;
    bool audio = true;  // false: no audio device at all (every sound call does nothing)
};

class SdlBackend final : public WindowSystem {
  public:
    explicit SdlBackend(SdlOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Starts SDL, SDL_image, SDL_ttf and (unless disabled) the mixer, and installs this back
    // end. False, with a log line, when SDL itself cannot start; a missing audio device only
    // makes the game silent.
    bool start();
    // Launches the application and runs frames until the director ends, then closes
    // everything. Returns the process exit status.
    int run(Application& app);
    // Releases the scenes and caches, then closes fonts, sound, renderer, window and SDL.
    // Called by run() and the destructor; safe to call twice.
    void shutdown();
    bool isStarted() const { return started_; }

    // WindowSystem: opens the window (or the offscreen surface) of the configured size.
    Size openView(const std::string& title, const ContextAttributes& attributes) override;
    void setFrameInterval(double seconds) override;

    // Polls and handles every pending SDL event (run() does this each frame; tests push
    // events with SDL_PushEvent and call it).
    void pumpEvents();
    void handleEvent(const SDL_Event& event);

    // --- offscreen read-back ------------------------------------------------------------------
    // Writes the last frame as a PNG. Offscreen mode only.
    bool saveScreenshot(const std::string& pngPath);
    // The colour of a pixel of the last frame, x right and y down from the top-left corner
    // (image coordinates); transparent black outside the frame or without an offscreen view.
    Color4B pixelAt(int x, int y);
    SDL_Surface* frameSurface() const { return surface_; }

    const SdlOptions& options() const { return options_; }
    Size visibleSize() const { return visible_; }
    float pixelDensity() const;
    double frameInterval() const { return frameInterval_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return sdlRenderer_; }
    SdlRenderer& renderer() { return *renderer_; }
    SdlTextureLoader& textures() { return *textures_; }
    SdlFontRasterizer& fonts() { return *fonts_; }
    SdlAudioDevice& audio() { return *audio_; }
    SdlPlatform& platform() { return *platform_; }
    SdlInput& input() { return *input_; }

  private:
    bool openWindow(const std::string& title, const ContextAttributes& attributes);
    bool openOffscreen();
    void refreshPixelDensity();
    void closeView();

    SdlOptions options_;
    Size visible_;
    bool started_ = false;
    bool ttfStarted_ = false;
    bool imgStarted_ = false;
    double frameInterval_ = 1.0 / 60.0;
    Application* app_ = nullptr;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    SDL_Renderer* sdlRenderer_ = nullptr;

    std::shared_ptr<SdlRenderContext> context_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlTextureLoader> textures_;
    std::unique_ptr<SdlFontRasterizer> fonts_;
    std::unique_ptr<SdlAudioDevice> audio_;
    std::unique_ptr<SdlPlatform> platform_;
    std::unique_ptr<SdlInput> input_;
};

}  // namespace q2d
