#pragma once
// The small interfaces a platform back end implements. The engine core talks only to these;
// it never includes SDL or any other platform header. A back end fills a Backend with its
// implementations and installs it before the application launches.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/RenderTypes.h"
#include "engine/base/Types.h"
#include "engine/image/Image.h"

namespace q2d {

class Texture;

// A back end's own handle for a picture in video memory (or wherever it keeps pictures).
class TextureHandle {
  public:
    TextureHandle() = default;
    virtual ~TextureHandle() = default;
    // Called on the drawing thread once a picture decoded elsewhere has arrived: the place to
    // hand it to the renderer ahead of its first draw.
    virtual void prepare() {}
    // Which kind of handle this is: the address of a tag its class owns, given to the
    // constructor (null when none was). A renderer tells its own handles by it on every draw,
    // without the cost of a dynamic_cast.
    const void* kind() const { return kind_; }

  protected:
    explicit TextureHandle(const void* kind) : kind_(kind) {}

  private:
    const void* kind_ = nullptr;
};

struct LoadedTexture {
    std::unique_ptr<TextureHandle> handle;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

class TextureLoader {
  public:
    virtual ~TextureLoader() = default;
    // Decodes a picture file. On failure returns false and says why in `error` (one short phrase).
    virtual bool loadFile(const std::string& fullPath, LoadedTexture& out, std::string& error) = 0;
    // Decodes an encoded picture (PNG at least) held in memory.
    virtual bool loadMemory(std::span<const uint8_t> bytes, LoadedTexture& out,
                            std::string& error) = 0;
    // Uploads already decoded pixels (placeholders, generated pictures).
    virtual bool loadImage(const Image& image, LoadedTexture& out, std::string& error) = 0;

    // Decoding in the background. A loader that can read a picture file's size from its header
    // says so here (true, with the size) without decoding it; one that cannot returns false and
    // its pictures are decoded when asked for.
    virtual bool probeFile(const std::string& fullPath, int& width, int& height) {
        (void)fullPath;
        (void)width;
        (void)height;
        return false;
    }
    // True when loadFile may be called on another thread than the one that draws. The handle
    // it makes there reaches the renderer on the drawing thread, in TextureHandle::prepare()
    // or at its first draw.
    virtual bool loadsOffMainThread() const { return false; }
};

class FontRasterizer {
  public:
    virtual ~FontRasterizer() = default;
    // Size in points of `text` set in the font file at `fontSize` points (one line).
    virtual bool measure(const std::string& fontPath, float fontSize, const std::string& text,
                         Size& out, std::string& error) = 0;
    // Renders `text` in white on transparent, so that colour modulation tints it. `pointSize`
    // receives the size in points at which the texture is to be drawn (the texture itself may
    // hold more pixels on high-density screens).
    virtual bool render(const std::string& fontPath, float fontSize, const std::string& text,
                        LoadedTexture& out, Size& pointSize, std::string& error) = 0;
    // Loads now what setting `text` in the font will need (its glyphs, say), so that the
    // first render() of text made of those characters does not; draws nothing. Failures are
    // left for render() to report. Back ends that keep nothing between texts do nothing.
    virtual void prepare(const std::string& /*fontPath*/, float /*fontSize*/,
                         const std::string& /*text*/) {}
};

// Appends two triangles a sprite (bottom-left, bottom-right, top-right; bottom-left,
// top-right, top-left), uv covering the whole picture.
void appendUprightTriangles(std::span<const UprightQuad> sprites, std::vector<Vertex>& out);

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Size visibleSize, Color4B clearColor) = 0;
    // A textured quad. corners: bottom-left, bottom-right, top-right, top-left, world points.
    // uv covers the whole picture. `color` multiplies the texels (tint in rgb, opacity in a).
    // `debugName` is the picture's path or the label's text, for recording back ends.
    virtual void drawQuad(const Texture& texture, const Vec2 corners[4], Color4B color,
                          BlendFunc blend, std::string_view debugName) = 0;
    // A triangle list (three vertices a triangle) with one texture and blend function.
    virtual void drawTriangles(const Texture& texture, std::span<const Vertex> vertices,
                               BlendFunc blend, std::string_view debugName) = 0;
    // Upright copies of one picture, in order (particles that do not turn). A renderer that
    // has no quicker way draws each as two triangles, exactly the six vertices a triangle list
    // of the same rectangles would hold.
    virtual void drawUprightQuads(const Texture& texture, std::span<const UprightQuad> sprites,
                                  BlendFunc blend, std::string_view debugName);
    // A plain coloured rectangle (fades, dimmers), normal alpha blending.
    virtual void fillRect(const Rect& world, Color4B color) = 0;
    // Clipping to a world rectangle, nested (intersected) until popped.
    virtual void pushClip(const Rect& world) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // One music channel: a new track replaces the old one.
    virtual void playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    // Effects overlap each other and the music. Returns a handle, 0 when nothing started.
    virtual unsigned playEffect(const std::string& fullPath, bool loop, float pitch, float pan,
                                float gain) = 0;
    virtual void stopEffect(unsigned handle) = 0;
    virtual void setMusicVolume(float volume) = 0;    // 0.0 .. 1.0
    virtual void setEffectsVolume(float volume) = 0;  // 0.0 .. 1.0
    virtual float musicVolume() const = 0;
    virtual float effectsVolume() const = 0;
    // Drops decoded sounds that are not playing.
    virtual void purge() = 0;
};

class PlatformServices {
  public:
    virtual ~PlatformServices() = default;
    // Hands an http(s) link to the system's link opener. Never runs a shell.
    virtual bool openURL(const std::string& url) = 0;
    virtual void setKeepScreenOn(bool on) = 0;
    // One line of the platform log (stderr on desktop, the system log on phones).
    virtual void log(std::string_view tag, std::string_view line) = 0;
    // The app-review prompt service of the store.
    virtual void reviewPromptInit(const void* configuration) = 0;
    virtual void reviewPromptShow(bool flag) = 0;
    // Ends the process with `status` (a recording back end only notes it).
    virtual void terminateProcess(int status) = 0;
};

struct ContextAttributes {
    int32_t redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24,
            stencilBits = 8;
    bool operator==(const ContextAttributes&) const = default;
};

class WindowSystem {
  public:
    virtual ~WindowSystem() = default;
    // Opens (or adopts) the window of a view with this title; returns its size in points.
    virtual Size openView(const std::string& title, const ContextAttributes& attributes) = 0;
    // Called when the director's animation interval changes (seconds per frame).
    virtual void setFrameInterval(double seconds) = 0;
};

// Reading the game's asset files, wherever the platform keeps them (a folder, the page's files,
// an app bundle or archive). Only a regular file is ever read, and never more than asked:
// a FIFO, a device or a folder in a file's place is refused at once, as is a file over the
// bound, each with a short reason in `error` ("file not found", "not a regular file", ...),
// which the caller puts in its one log line.
class AssetFiles {
  public:
    virtual ~AssetFiles() = default;
    // The whole file, at most `maxBytes`; nullopt with a reason otherwise.
    virtual std::optional<std::vector<uint8_t>> read(const std::string& fullPath, size_t maxBytes,
                                                     std::string& error) = 0;
    // The file's size in bytes; nullopt with a reason when it is not a readable regular file.
    virtual std::optional<uint64_t> size(const std::string& fullPath, std::string& error) = 0;
    virtual bool exists(const std::string& fullPath) = 0;
};

struct Backend {
    Renderer* renderer = nullptr;
    TextureLoader* textures = nullptr;
    FontRasterizer* fonts = nullptr;
    AudioDevice* audio = nullptr;
    PlatformServices* platform = nullptr;
    WindowSystem* windows = nullptr;
    AssetFiles* files = nullptr;
};

// The back end in use; every member is non-null once installed. Installing replaces the previous
// one (tests install a fresh headless back end each time).
void installBackend(const Backend& backend);
// Back to no back end at all (a back end being destroyed calls it while still installed).
void uninstallBackend();
const Backend& backend();
bool hasBackend();

// The installed back end's asset files, or the plain file system (RegularAssetFiles) while no
// back end is installed (tools that only read files).
AssetFiles& assetFiles();

}  // namespace q2d
