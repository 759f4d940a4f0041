#include "engine/backends/web/WebGlContext.h"

#include <cmath>

#include "engine/backends/web/WebTexture.h"

namespace q2d {

void WebGlContext::attach(int maxTextureSide) {
    attached_ = true;
    lost_ = false;
    maxTextureSide_ = maxTextureSide;
    ++generation_;
}

void WebGlContext::lost() {
    lost_ = true;
}

void WebGlContext::restored(int maxTextureSide) {
    for (auto& [serial, texture] : live_)
        texture->forgetGpuTexture();
    attach(maxTextureSide);
}

void WebGlContext::setPixelDensity(float density) {
    if (std::isfinite(density) && density > 0.0f)
        density_ = density;
}

void WebGlContext::track(WebTexture* texture) {
    live_[texture->serial()] = texture;
}

void WebGlContext::untrack(WebTexture* texture) {
    live_.erase(texture->serial());
}

WebTexture* WebGlContext::find(uint64_t serial) const {
    auto it = live_.find(serial);
    return it == live_.end() ? nullptr : it->second;
}

}  // namespace q2d
