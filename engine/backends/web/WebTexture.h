#pragma once
// A picture of the web back end. Its pixels wait in memory until the first draw uploads them
// (pictures may be loaded before the WebGL context exists). A picture decoded from a file then
// lets its pixels go and decodes the file again should the context be lost and come back;
// other pictures (text, placeholders, embedded particle pictures) keep theirs for that.

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backends/Backend.h"

namespace q2d {

class WebGlContext;

class WebTexture final : public TextureHandle {
  public:
    // `sourceFile`: the full path the pixels were decoded from, or empty when they were made
    // in memory and must be kept.
    WebTexture(const std::shared_ptr<WebGlContext>& context, Image pixels, std::string sourceFile);
    // A picture file of this size whose pixels are not decoded yet: the browser decodes the
    // file off the main thread, and the upload takes the browser's pixels once they are there
    // (or decodes the file itself when the picture is drawn before). A file `onlyTheBrowser`
    // decodes (WebP) is not drawn until the browser's pixels are there, and after a lost
    // context it is handed to the browser's decoder again.
    WebTexture(const std::shared_ptr<WebGlContext>& context, int width, int height,
               std::string sourceFile, bool onlyTheBrowser = false);
    ~WebTexture() override;
    WebTexture(const WebTexture&) = delete;
    WebTexture& operator=(const WebTexture&) = delete;

    // Unique among all pictures of the process, never reused.
    uint64_t serial() const { return serial_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The GL texture to draw with, uploaded on first use in the context's current generation;
    // 0 without a usable context or when the upload failed (logged once).
    GLuint glTexture();
    // The context went away with this picture's GL texture: the next glTexture() uploads anew.
    void forgetGpuTexture();
    // How many times the pixels were uploaded (again after every restored context).
    int uploadCount() const { return uploads_; }
    // Not uploaded yet, and the browser has decoded its pixels: uploading now costs no decode.
    bool readyToUpload() const;

  private:
    bool pixelsAtHand(std::string& error);

    std::weak_ptr<WebGlContext> context_;
    Image pixels_;
    std::string sourceFile_;
    GLuint texture_ = 0;
    uint64_t generation_ = 0;  // the context generation texture_ belongs to
    uint64_t serial_ = 0;
    int width_ = 0;
    int height_ = 0;
    int uploads_ = 0;
    bool failed_ = false;
    bool onlyTheBrowser_ = false;
};

// Hands waiting picture files to the browser's decoder, oldest first, for about `budgetMs`.
void startPictureDecodes(double budgetMs);

// Wraps decoded pixels into the loader's result.
LoadedTexture makeWebTexture(const std::shared_ptr<WebGlContext>& context, Image pixels,
                             std::string sourceFile = {});

}  // namespace q2d
