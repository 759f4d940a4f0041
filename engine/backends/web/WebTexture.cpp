#include "engine/backends/web/WebTexture.h"

#include <emscripten.h>

#include "engine/backends/web/WebGlContext.h"
#include "engine/backends/web/WebTextureLoader.h"
#include "engine/base/Log.h"

namespace q2d {

namespace {

uint64_t g_nextSerial = 1;

// The browser's own decoder, off the main thread: an ImageBitmap of the file's exact pixels
// (no colour conversion, no premultiplied alpha), kept by serial until uploaded or dropped.
EM_JS(void, pageDecodePicture, (double serial, const char* path), {
    if (typeof createImageBitmap != = 'function')
        return;
    var bitmaps = Module.quilloryBitmaps = Module.quilloryBitmaps || {};
    var queue = Module.quilloryDecodes = Module.quilloryDecodes || [];
    bitmaps[serial] = {bitmap : null, dropped : false, started : false};
    queue.push({serial : serial, file : UTF8ToString(path)});
});

// Starts the queued decodes, oldest first, until `budgetMs` have passed (one at least): handing
// a picture to the browser's decoder takes the main thread some time too.
EM_JS(void, pageStartDecodes, (double budgetMs), {
    var queue = Module.quilloryDecodes;
    if (!queue || !queue.length)
        return;
    var bitmaps = Module.quilloryBitmaps;
    var start = performance.now();
    while (queue.length && (performance.now() - start < budgetMs)) {
        var job = queue.shift();
        var entry = bitmaps[job.serial];
        if (!entry || entry.dropped)
            continue;
        // A file of the page's packages is a slice of the package's Blob; others are copied.
        var blob = window.QuilloryLoader && job.file.indexOf('/assets/') ==
            = 0 ? QuilloryLoader.fileBlob(job.file.substring(8)) : null;
        if (!blob) {
            try {
                blob = new Blob([FS.readFile(job.file)], {
                    type:
                        'image/png'
                });
            } catch (e) {
                delete bitmaps[job.serial];
                continue;
            }
        }
        entry.started = true;
        (function(entry, serial) {
            createImageBitmap(blob, {premultiplyAlpha : 'none', colorSpaceConversion : 'none'})
                .then(
                    function(bitmap) {
                        if (entry.dropped)
                            bitmap.close();
                        else
                            entry.bitmap = bitmap;
                    },
                    function() {
                        // The upload decodes the file itself, and says what is wrong with it.
                        if (bitmaps[serial] == = entry)
                            delete bitmaps[serial];
                    });
        })(entry, job.serial);
    }
});

EM_JS(int, pageBitmapReady, (double serial), {
    var b = Module.quilloryBitmaps && Module.quilloryBitmaps[serial];
    return b && b.bitmap ? 1 : 0;
});

EM_JS(void, pageDropBitmap, (double serial), {
    var bitmaps = Module.quilloryBitmaps;
    var b = bitmaps && bitmaps[serial];
    if (!b)
        return;
    if (b.bitmap)
        b.bitmap.close();
    b.dropped = true;
    delete bitmaps[serial];
});

// Uploads the decoded bitmap into the bound texture; 0 when it is not (or no longer) there or
// does not have the expected size.
EM_JS(int, pageUploadBitmap, (double serial, int width, int height), {
    var bitmaps = Module.quilloryBitmaps;
    var b = bitmaps && bitmaps[serial];
    if (!b || !b.bitmap)
        return 0;
    delete bitmaps[serial];
    var bitmap = b.bitmap;
    if (bitmap.width != = width || bitmap.height != = height) {
        bitmap.close();
        return 0;
    }
    var gl = GLctx;
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    try {
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
    } catch (e) {
        bitmap.close();
        return 0;
    }
    bitmap.close();
    return 1;
});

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
                       std::string sourceFile)
    : context_(context),
      sourceFile_(std::move(sourceFile)),
      serial_(g_nextSerial++),
      width_(width),
      height_(height) {
    if (context)
        context->track(this);
    pageDecodePicture(static_cast<double>(serial_), sourceFile_.c_str());
}

bool WebTexture::readyToUpload() const {
    return texture_ == 0 && !failed_ && pixels_.rgba.empty() &&
           pageBitmapReady(static_cast<double>(serial_)) != 0;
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
    if (maxSide > 0 && (width_ > maxSide || height_ > maxSide)) {
        error = "larger than this browser's largest texture (" + std::to_string(maxSide) + ")";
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
