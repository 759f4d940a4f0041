/*
 * Tracks the application constructed last, and hands frame intervals to the director and links to
 * the platform.
 */
#include "engine/director/Application.h"

#include "engine/director/Director.h"
#include "engine/services/Platform.h"

namespace q2d {

namespace {
Application* g_application = nullptr;
}

Application::Application() {
    g_application = this;
}

Application::~Application() {
    // If a newer object has registered since, destroying this one must leave that registration in
    // place.
    if (g_application == this)
        g_application = nullptr;
}

Application* Application::instance() {
    return g_application;
}

void Application::setAnimationInterval(float seconds) {
    Director::getInstance().setAnimationInterval(seconds);
}

bool Application::openURL(const std::string& url) {
    return Platform::openURL(url);
}

}  // namespace q2d
