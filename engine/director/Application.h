#pragma once
// The application object: the game derives from it, the back end calls it. Its constructor
// registers it as the process's one instance.

#include <string>

#include "engine/backends/Backend.h"

namespace q2d {

class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* instance();

    // Called once the engine is ready; returns true when the launch succeeded.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Called before the view is created; the game hands its attributes to View.
    virtual void initContextAttributes() {}

    // Seconds per frame; forwarded to the director.
    virtual void setAnimationInterval(float seconds);
    // Opens an http or https link with the platform's link opener.
    virtual bool openURL(const std::string& url);
};

}  // namespace q2d

// The native start-up entry point. The engine declares it and calls it once, before anything
// else of the game (from the library-load hook on phones, from main() on desktop); the game
// supplies the body, which creates its application object.
extern "C" void q2dNativeStartup(void* nativeEnvironment);
