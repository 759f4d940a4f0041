#include "engine/backends/web/WebTexture.h"

#include "engine/backends/web/WebGlContext.h"
#include "engine/backends/web/WebTextureLoader.h"
#include "engine/base/Log.h"

// web_pictures.js: the browser's own decoder, off the main thread (serials are doubles there).
extern "C" {
void quillory_picture_decode(double serial, const char* path);
void quillory_picture_start_decodes(double budgetMs);
int quillory_picture_ready(double serial);  // 1 decoded, 0 decoding, -1 failed, -2 not asked
void quillory_picture_drop(double serial);
int quillory_picture_upload(double serial, int width, int height);
}

namespace q2d {

namespace {

uint64_t g_nextSerial = 1;
constexpr int kPageDecodeFailed = -1;
constexpr int kPageNotAsked = -2;

void pageDecodePicture(double serial, const char* path) {
    quillory_picture_decode(serial, path);
}
void pageStartDecodes(double budgetMs) {
    quillory_picture_start_decodes(budgetMs);
}
int pageBitmapReady(double serial) {
    return quillory_picture_ready(serial);
}
void pageDropBitmap(double serial) {
    quillory_picture_drop(serial);
}
int pageUploadBitmap(double serial, int width, int height) {
    return quillory_picture_upload(serial, width, height);
}

}  // namespace

WebTexture::WebTexture(const std::shared_ptr<WebGlContext>& context, Image pixels,
                       std::string sourceFile)
    : context_(context),
      pixels_(std::move(pixels)),
      sourceFile_(std::move(sourceFile)),
      serial_(g_nextSerial++),
      width_(pixels_.width),
      height_(pixels_.height) {
    if (context)
        context->track(this);
}

WebTexture::WebTexture(const std::shared_ptr<WebGlContext>& context, int width, int height,
                       std::string sourceFile, bool onlyTheBrowser)
    : context_(context),
      sourceFile_(std::move(sourceFile)),
      serial_(g_nextSerial++),
      width_(width),
      height_(height),
      onlyTheBrowser_(onlyTheBrowser) {
    if (context)
        context->track(this);
    pageDecodePicture(static_cast<double>(serial_), sourceFile_.c_str());
}

bool WebTexture::readyToUpload() const {
    return texture_ == 0 && !failed_ && pixels_.rgba.empty() &&
           pageBitmapReady(static_cast<double>(serial_)) > 0;
}

WebTexture::~WebTexture() {
    pageDropBitmap(static_cast<double>(serial_));
    if (auto context = context_.lock()) {
        if (texture_ != 0 && context->isReady() && generation_ == context->generation())
            glDeleteTextures(1, &texture_);
        context->untrack(this);
    }
}

void WebTexture::forgetGpuTexture() {
    texture_ = 0;
    generation_ = 0;
}

bool WebTexture::pixelsAtHand(std::string& error) {
    if (!pixels_.rgba.empty())
        return true;
    if (sourceFile_.empty()) {
        error = "its pixels are gone";
        return false;
    }
    Image again;
    if (!decodePictureFile(sourceFile_, again, error))
        return false;
    if (again.width != width_ || again.height != height_) {
        error = "the file changed size";
        return false;
    }
    pixels_ = std::move(again);
    return true;
}

GLuint WebTexture::glTexture() {
    auto context = context_.lock();
    if (!context || !context->isReady() || failed_)
        return 0;
    if (texture_ != 0 && generation_ == context->generation())
        return texture_;
    std::string error;
    const int maxSide = context->maxTextureSide();
    const int page =
        onlyTheBrowser_ && pixels_.rgba.empty() ? pageBitmapReady(static_cast<double>(serial_)) : 1;
    if (maxSide > 0 && (width_ > maxSide || height_ > maxSide)) {
        error = "larger than this browser's largest texture (" + std::to_string(maxSide) + ")";
    } else if (page == kPageDecodeFailed) {
        error = "the browser cannot decode it";
    } else if (page <= 0) {
        // Drawn once the browser has decoded it: asked again after a lost context.
        if (page == kPageNotAsked)
            pageDecodePicture(static_cast<double>(serial_), sourceFile_.c_str());
        return 0;
    } else {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // Rows arrive top first: texture coordinate v = 0 is the picture's top row, as the
        // renderer's vertices expect. Pixels stay unpremultiplied, as the SDL back end keeps
        // them, and are blended with the source alpha. The browser's decode, when it has
        // arrived, is the same pixels without a decode on this thread.
        bool uploaded = pixels_.rgba.empty() &&
                        pageUploadBitmap(static_cast<double>(serial_), width_, height_) != 0;
        // The browser's upload says its failure itself; only pixels decoded here are checked
        // with glGetError, which waits for the GPU (earlier calls' errors drained first, a
        // bounded drain: a lost context reports its loss for ever).
        const bool checked = !uploaded;
        if (!uploaded && pixelsAtHand(error)) {
            for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
            }
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels_.rgba.data());
            uploaded = true;
        }
        pageDropBitmap(static_cast<double>(serial_));  // decoded here after all: not needed
        if (uploaded) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else {
            glDeleteTextures(1, &id);
            id = 0;
        }
        if (id != 0 && (!checked || glGetError() == GL_NO_ERROR)) {
            texture_ = id;
            generation_ = context->generation();
            ++uploads_;
            if (!sourceFile_.empty())
                pixels_ = Image{};  // the file has them, should they be needed again
            return texture_;
        }
        if (id != 0) {
            glDeleteTextures(1, &id);
            error = "WebGL refused the upload";
        }
    }
    failed_ = true;
    logLine("web", "cannot draw a " + std::to_string(width_) + "x" + std::to_string(height_) +
                       " picture" + (sourceFile_.empty() ? "" : " ('" + sourceFile_ + "')") + ": " +
                       error);
    return 0;
}

void startPictureDecodes(double budgetMs) {
    pageStartDecodes(budgetMs);
}

LoadedTexture makeWebTexture(const std::shared_ptr<WebGlContext>& context, Image pixels,
                             std::string sourceFile) {
    LoadedTexture out;
    out.pixelWidth = pixels.width;
    out.pixelHeight = pixels.height;
    out.handle = std::make_unique<WebTexture>(context, std::move(pixels), std::move(sourceFile));
    return out;
}

}  // namespace q2d
