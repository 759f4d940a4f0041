/*
 * Ties a picture to its back end handle, which is either given at construction or collected from a
 * decode job the first time something needs it. The job pointer marks the pending state: once
 * finishDecoding() has cleared it, settle() has nothing more to do.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/PictureDecoder.h"

namespace q2d {

Texture::Texture(std::string path, LoadedTexture loaded, bool placeholder)
    : path_(std::move(path)),
      handle_(std::move(loaded.handle)),
      pixelWidth_(loaded.pixelWidth),
      pixelHeight_(loaded.pixelHeight),
      placeholder_(placeholder) {}

Texture::Texture(std::string path, int width, int height, std::shared_ptr<DecodeJob> job)
    : path_(std::move(path)), job_(std::move(job)), pixelWidth_(width), pixelHeight_(height) {}

Texture::~Texture() {
    if (job_)
        job_->abandon();
}

bool Texture::isReady() const {
    return !job_ || job_->hasRun();
}

void Texture::finishDecoding() const {
    std::shared_ptr<DecodeJob> job = std::move(job_);
    job_.reset();
    LoadedTexture made;
    std::string error;
    if (job->take(made, error)) {
        handle_ = std::move(made.handle);
    } else {
        logLine("texture",
                "cannot load picture '" + path_ + "': " + error + "; drawing a placeholder");
        // Only the handle is replaced: the width and height from the file's header stay, so
        // contentSize() does not change when a decode fails.
        handle_ = makePlaceholderPicture().handle;
        placeholder_ = true;
    }
    // Null when no back end could make even the placeholder.
    if (handle_)
        handle_->prepare();
}

LoadedTexture makePlaceholderPicture() {
    Image img;
    img.width = img.height = 16;
    img.rgba.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Cells are 4 pixels wide: x = 4, y = 0 gives 1 + 0, odd, so magenta; x = 4, y = 4
            // gives 1 + 1, even, so grey.
            const bool odd = ((x / 4) + (y / 4)) % 2 != 0;
            uint8_t* p = &img.rgba[(y * 16 + x) * 4];
            p[0] = odd ? 255 : 128;
            p[1] = odd ? 0 : 128;
            p[2] = odd ? 255 : 128;
            p[3] = 255;
        }
    }
    LoadedTexture lt;
    std::string err;
    if (!hasBackend() || !backend().textures || !backend().textures->loadImage(img, lt, err)) {
        lt = LoadedTexture{};
        lt.pixelWidth = lt.pixelHeight = 16;
    }
    return lt;
}

}  // namespace q2d
