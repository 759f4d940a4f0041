#include "engine/backends/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/backends/sdl/SdlFile.h"
#include "engine/backends/sdl/SdlFontRasterizer.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/backends/sdl/SdlRenderContext.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlRendererChoice.h"
#include "engine/backends/sdl/SdlTextureLoader.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/FrameClock.h"

namespace q2d {

namespace {

// While animation is stopped the loop sleeps in the event queue for at most this long.
constexpr int kIdleWaitMs = 250;

// SDL's software renderer draws into the window's surface, which SDL by default shows through
// a GPU texture of another (accelerated) renderer: on X11 that loads the whole OpenGL stack
// (on a machine without a GPU, Mesa's LLVM rasteriser: some 60 MB) to copy each frame once
// more. X11 shows the surface itself, so it is asked to, unless the user chose otherwise.
void presentSoftwareFramesDirectly() {
    const char* video = SDL_GetCurrentVideoDriver();
    if (video && SDL_strcmp(video, "x11") == 0 && !SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

int clampBits(int32_t bits) {
    return std::clamp<int32_t>(bits, 0, 32);
}

// What stays installed once an SdlBackend is gone: objects of the same kinds in their closed
// state, so that a late log line or a late release at exit touches nothing freed.
class ClosedWindows final : public WindowSystem {
  public:
    Size openView(const std::string&, const ContextAttributes&) override { return {1024, 768}; }
    void setFrameInterval(double) override {}
};

struct ClosedBackend {
    std::shared_ptr<SdlRenderContext> context = std::make_shared<SdlRenderContext>();
    SdlRenderer renderer{context};
    SdlTextureLoader textures{context};
    SdlFontRasterizer fonts{context};
    SdlAudioDevice audio;
    SdlPlatform platform;
    ClosedWindows windows;

    Backend asBackend() {
        return Backend{&renderer, &textures, &fonts, &audio, &platform, &windows, &sdlAssetFiles()};
    }
};

ClosedBackend& closedBackend() {
    static ClosedBackend closed;
    return closed;
}

}  // namespace

SdlBackend::SdlBackend(SdlOptions options)
    : options_(options),
      context_(std::make_shared<SdlRenderContext>()),
      renderer_(std::make_unique<SdlRenderer>(context_)),
      textures_(std::make_unique<SdlTextureLoader>(context_)),
      fonts_(std::make_unique<SdlFontRasterizer>(context_)),
      audio_(std::make_unique<SdlAudioDevice>()),
      platform_(std::make_unique<SdlPlatform>()),
      input_(std::make_unique<SdlInput>()) {
    int w = std::clamp(options_.width, 16, 16384);
    int h = std::clamp(options_.height, 16, 16384);
    if (h > w)
        std::swap(w, h);  // the game is played in landscape
    options_.width = w;
    options_.height = h;
    visible_ = Size{static_cast<float>(w), static_cast<float>(h)};
}

SdlBackend::~SdlBackend() {
    shutdown();
    if (hasBackend() && backend().windows == this)
        installBackend(closedBackend().asBackend());
}

bool SdlBackend::start() {
    if (started_)
        return true;
    if (!options_.offscreen)
        chooseRasterThreads();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Touches stay touches and mouse stays mouse; the mouse events SDL still synthesises from
    // touches carry SDL_TOUCH_MOUSEID and are ignored by the input.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    Uint32 flags = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (!options_.offscreen)
        flags |= SDL_INIT_VIDEO;
    if (SDL_Init(flags) != 0) {
        logLine("sdl", std::string("cannot start SDL: ") + SDL_GetError());
        return false;
    }
#ifdef __ANDROID__
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_DEBUG);
#endif
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_)
        logLine("sdl", std::string("cannot start SDL_ttf; no text: ") + TTF_GetError());
    imgStarted_ = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;
    if (!imgStarted_) {
        logLine("sdl", std::string("SDL_image cannot decode PNG: ") + IMG_GetError());
    }
    if (options_.audio)
        audio_->open();
    // Ending the process from inside a frame: at least the mixer's thread stops first.
    platform_->setBeforeExit([this] { audio_->close(); });
    installBackend(Backend{renderer_.get(), textures_.get(), fonts_.get(), audio_.get(),
                           platform_.get(), this, &sdlAssetFiles()});
    started_ = true;
    return true;
}

Size SdlBackend::openView(const std::string& title, const ContextAttributes& attributes) {
    if (!started_) {
        logLine("sdl", "a view was asked for before the back end started");
        return visible_;
    }
    if (sdlRenderer_) {  // one view per process: a second request retitles it
        if (window_)
            SDL_SetWindowTitle(window_, title.c_str());
        return visible_;
    }
    const bool ok = options_.offscreen ? openOffscreen() : openWindow(title, attributes);
    if (!ok) {
        closeView();
        return visible_;  // nothing is drawn, but the game keeps running
    }
    context_->attach(sdlRenderer_, options_.offscreen ? surface_ : nullptr);
    refreshPixelDensity();
    platform_->applyScreenSaver();
    return visible_;
}

bool SdlBackend::openWindow(const std::string& title, const ContextAttributes& a) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, clampBits(a.redBits));
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, clampBits(a.greenBits));
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, clampBits(a.blueBits));
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, clampBits(a.alphaBits));
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, clampBits(a.depthBits));
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, clampBits(a.stencilBits));
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (!window_) {
        logLine("sdl", std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 160, 120);
    const Uint32 vsync = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && SDL_strcasecmp(driver, "software") == 0)
        presentSoftwareFramesDirectly();
    if (prefersSoftwareRenderer(probeRendererSetting())) {
        logLine("sdl", "no graphics device: drawing with SDL's software renderer");
        presentSoftwareFramesDirectly();
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_)
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!sdlRenderer_) {
        logLine("sdl", std::string("no accelerated renderer (") + SDL_GetError() +
                           "); drawing in software");
        presentSoftwareFramesDirectly();
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
        logLine("sdl", std::string("cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    // The scene keeps its size in points whatever the window's size: SDL scales the picture
    // to fit, with bars on the sides that do not match, and maps the mouse back to points.
    SDL_RenderSetLogicalSize(sdlRenderer_, options_.width, options_.height);
    return true;
}

bool SdlBackend::openOffscreen() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        logLine("sdl", std::string("cannot make the offscreen surface: ") + SDL_GetError());
        return false;
    }
    sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdlRenderer_) {
        logLine("sdl", std::string("cannot create the offscreen renderer: ") + SDL_GetError());
        return false;
    }
    return true;
}

void SdlBackend::closeView() {
    context_->detach();
    if (sdlRenderer_)
        SDL_DestroyRenderer(sdlRenderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (surface_)
        SDL_FreeSurface(surface_);
    sdlRenderer_ = nullptr;
    window_ = nullptr;
    surface_ = nullptr;
}

void SdlBackend::refreshPixelDensity() {
    int outW = 0;
    int outH = 0;
    if (!window_ || !sdlRenderer_ || SDL_GetRendererOutputSize(sdlRenderer_, &outW, &outH) != 0 ||
        outW <= 0 || outH <= 0) {
        context_->setPixelDensity(1.0f);
        return;
    }
    // Pixels per point of the picture as shown: the logical size's scale, letterbox included.
    context_->setPixelDensity(std::min(static_cast<float>(outW) / visible_.width,
                                       static_cast<float>(outH) / visible_.height));
}

float SdlBackend::pixelDensity() const {
    return context_->pixelDensity();
}

void SdlBackend::setFrameInterval(double seconds) {
    if (seconds > 0.0)
        frameInterval_ = seconds;
}

void SdlBackend::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                refreshPixelDensity();
                renderer_->invalidate();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                renderer_->invalidate();
                break;
            default:
                break;
        }
    } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
        renderer_->invalidate();
    }
    input_->handle(e, app_ ? app_ : Application::instance(), visible_);
}

void SdlBackend::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
}

int SdlBackend::run(Application& app) {
    if (!started_) {
        logLine("sdl", "run() called before start()");
        return 1;
    }
    app_ = &app;
    app.initContextAttributes();
    if (!app.applicationDidFinishLaunching()) {
        logLine("sdl", "the application failed to launch");
        shutdown();
        return 1;
    }
    Director& director = Director::getInstance();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point epoch = Clock::now();
    const auto secondsNow = [epoch] {
        return std::chrono::duration<double>(Clock::now() - epoch).count();
    };
    FrameClock clock;
    // The first frame steps by the time since the launch ended.
    clock.start(secondsNow(), director.animationStartCount());
    while (!director.isEnding()) {
        if (!director.isAnimating()) {
            // Nothing to draw: block until something happens instead of spinning.
            clock.skipAway();
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, kIdleWaitMs))
                handleEvent(e);
            pumpEvents();
            continue;
        }
        pumpEvents();
        if (director.isEnding() || !director.isAnimating())
            continue;

        const double interval = FrameClock::clampInterval(director.animationInterval());
        director.mainLoop(clock.advance(secondsNow(), interval, director.animationStartCount()));
        if (director.isEnding())
            break;

        const double idle = director.timeUntilNextFrame();
        if (idle <= 0.0) {
            // A busy frame: sleep until the next one is due on the schedule.
            const double wait = clock.nextDue() - secondsNow();
            if (wait > 0.0)
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            continue;
        }
        // Nothing changes the picture until the next due thing (or an input event): sleep in
        // the event queue until then, never sooner than the next frame would have been due.
        // The frame that follows steps by the whole time slept, so the timers keep their time.
        const double wake = std::max(clock.nextDue(), secondsNow() + idle);
        SDL_Event e;
        bool got = false;
        if (std::isinf(idle)) {
            got = SDL_WaitEvent(&e) != 0;
        } else {
            const double ms = std::ceil((wake - secondsNow()) * 1000.0);
            got = ms > 0.0 ? SDL_WaitEventTimeout(&e, static_cast<int>(std::min(ms, 3.6e6))) != 0
                           : false;
        }
        if (got)
            handleEvent(e);
    }
    shutdown();
    return 0;
}

void SdlBackend::shutdown() {
    if (!started_)
        return;
    // Scenes and cached pictures go first, while the renderer they were made with still lives.
    if (Director* director = Director::instanceIfAlive())
        director->reset();
    audio_->close();
    fonts_->closeAll();
    closeView();
    if (ttfStarted_)
        TTF_Quit();
    if (imgStarted_)
        IMG_Quit();
    ttfStarted_ = imgStarted_ = false;
    SDL_Quit();
    started_ = false;
    app_ = nullptr;
}

bool SdlBackend::saveScreenshot(const std::string& pngPath) {
    if (!surface_ || !sdlRenderer_) {
        logLine("sdl", "cannot save '" + pngPath + "': screenshots need the offscreen view");
        return false;
    }
    SDL_RenderFlush(sdlRenderer_);
    if (IMG_SavePNG(surface_, pngPath.c_str()) != 0) {
        logLine("sdl", "cannot save '" + pngPath + "': " + IMG_GetError());
        return false;
    }
    return true;
}

Color4B SdlBackend::pixelAt(int x, int y) {
    if (!surface_ || !sdlRenderer_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
        return Color4B{0, 0, 0, 0};
    }
    SDL_RenderFlush(sdlRenderer_);
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0)
        return Color4B{0, 0, 0, 0};
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) +
                      static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch);
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + static_cast<size_t>(x) * 4, sizeof pixel);
    if (SDL_MUSTLOCK(surface_))
        SDL_UnlockSurface(surface_);
    Color4B c;
    SDL_GetRGBA(pixel, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

}  // namespace q2d
