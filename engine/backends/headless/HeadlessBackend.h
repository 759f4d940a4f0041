#pragma once
// The headless back end: one recording implementation of each back-end interface, no SDL, no
// window, no sound, no files written. install() makes it the back end in use; destroying it
// while installed leaves an empty back end installed rather than dangling pointers.
//
//   HeadlessBackend headless;
//   headless.install();
//   ... run the engine ...
//   headless.renderer().lastFrame().draws  // what was drawn
//   headless.audio().calls()               // what was played

#include "engine/backends/Backend.h"
#include "engine/backends/RegularAssetFiles.h"
#include "engine/backends/headless/HeadlessAudioDevice.h"
#include "engine/backends/headless/HeadlessFontRasterizer.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/backends/headless/HeadlessRenderer.h"
#include "engine/backends/headless/HeadlessTextureLoader.h"
#include "engine/backends/headless/HeadlessWindowSystem.h"

namespace q2d {

class HeadlessBackend {
  public:
    HeadlessBackend() = default;
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    void install();
    // True while this back end is the one in use.
    bool isInstalled() const;
    // The interface pointers install() hands to the engine.
    Backend interfaces();

    HeadlessRenderer& renderer() { return renderer_; }
    HeadlessTextureLoader& textures() { return textures_; }
    HeadlessFontRasterizer& fonts() { return fonts_; }
    HeadlessAudioDevice& audio() { return audio_; }
    HeadlessPlatform& platform() { return platform_; }
    HeadlessWindowSystem& windows() { return windows_; }
    AssetFiles& files() { return files_; }
    const HeadlessRenderer& renderer() const { return renderer_; }
    const HeadlessAudioDevice& audio() const { return audio_; }
    const HeadlessPlatform& platform() const { return platform_; }
    const HeadlessWindowSystem& windows() const { return windows_; }

  private:
    HeadlessRenderer renderer_;
    HeadlessTextureLoader textures_;
    HeadlessFontRasterizer fonts_;
    HeadlessAudioDevice audio_;
    HeadlessPlatform platform_;
    HeadlessWindowSystem windows_;
    RegularAssetFiles files_;
};

}  // namespace q2d
