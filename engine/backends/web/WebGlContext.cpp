#include "engine/backends/web/WebGlContext.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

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

int WebGlContext::uploadDecoded(double budgetMs) {
    if (!isReady())
        return 0;
    // The steady clock is the page's performance.now() under Emscripten; the web loader's tests
    // build this natively too.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto elapsedMs = [start] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    // Half the time for handing pictures to the browser's decoder, half for uploading.
    startPictureDecodes(budgetMs * 0.5);
    int uploaded = 0;
    // In the order the pictures were made (serials grow): a screen's background first.
    std::vector<uint64_t> ready;
    for (const auto& [serial, texture] : live_) {
        if (texture->readyToUpload())
            ready.push_back(serial);
    }
    std::sort(ready.begin(), ready.end());
    for (uint64_t serial : ready) {
        if (elapsedMs() >= budgetMs)
            break;
        if (WebTexture* texture = find(serial)) {
            texture->glTexture();
            ++uploaded;
        }
    }
    return uploaded;
}

WebTexture* WebGlContext::find(uint64_t serial) const {
    auto it = live_.find(serial);
    return it == live_.end() ? nullptr : it->second;
}

}  // namespace q2d
