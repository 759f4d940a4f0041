/*
 * Carries a picture from its decoded surface to a renderer texture, then to cached stretched
 * copies and pixels the CPU can read. The constructor converts and scans the surface; gpuTexture()
 * later uploads and frees it, and settles whether the texture is streaming, on which stretching
 * and read-back depend. scaledTexture() reuses two slots, while sizedCopy() keeps a map bounded by
 * its pixel total; both fill textures through stretchInto() and age them by one shared counter.
 * The context is held weakly, so a picture can outlive it.
 */
#include "engine/backends/sdl/SdlTexture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "engine/backends/sdl/SdlRenderContext.h"
#include "engine/base/Log.h"

namespace q2d {

namespace {

// Atomic because pictures may be made on several threads at once. Starting at 1 leaves 0, the
// field's default, unused.
std::atomic<uint64_t> g_nextSerial{1};

// The surface in `format`, the original freed; the original itself when it already is (or
// cannot be converted: SDL then converts when it uploads).
SDL_Surface* inFormat(SDL_Surface* surface, Uint32 format) {
    if (surface->format->format == format)
        return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    if (!converted)
        return surface;
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace

const char SdlTexture::kKind = 0;

SdlTexture::SdlTexture(const std::shared_ptr<SdlRenderContext>& context, SDL_Surface* surface)
    : TextureHandle(&kKind),
      context_(context),
      serial_(g_nextSerial++),
      width_(surface->w),
      height_(surface->h) {
    // This call may free `surface`, which is why the size was read in the initialiser list; from
    // here on only surface_ may be used.
    surface_ = inFormat(surface, context->pictureFormat());
    // One look at every pixel: fully opaque? all one colour?
    const SDL_PixelFormat* f = surface_->format;
    // Pictures that fail this test are not scanned: opaque_ and uniform_ stay false, which claims
    // nothing about their pixels.
    if (f->BytesPerPixel == 4 && !SDL_MUSTLOCK(surface_) && width_ > 0 && height_ > 0) {
        const auto* rows = static_cast<const uint8_t*>(surface_->pixels);
        Uint32 first = 0;
        std::memcpy(&first, rows, 4);
        bool opaque = true, uniform = true;
        for (int y = 0; y < height_ && (opaque || uniform); ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(rows + y * surface_->pitch);
            for (int x = 0; x < width_; ++x) {
                const Uint32 p = row[x];
                // A format without alpha bits counts as opaque. With an alpha mask of 0xFF000000,
                // one pixel of 0xFE102030 clears the flag for the whole picture.
                opaque = opaque && (f->Amask == 0 || (p & f->Amask) == f->Amask);
                uniform = uniform && p == first;
            }
        }
        opaque_ = opaque;
        uniform_ = uniform;
        SDL_GetRGBA(first, f, &uniformColor_.r, &uniformColor_.g, &uniformColor_.b,
                    &uniformColor_.a);
    }
    // Last, so the context learns of the picture only once its fields are filled.
    context->track(this);
}

SdlTexture::~SdlTexture() {
    if (auto context = context_.lock()) {
        context->untrack(this);  // tells the renderer, which may still hold it in a frame
        // Every pixel of a kept texture is written again before it is drawn (gpuTexture()).
        Uint32 format = 0;
        if (texture_ && streaming_ &&
            SDL_QueryTexture(texture_, &format, nullptr, nullptr, nullptr) == 0 &&
            context->offerSpare(texture_, format, width_, height_)) {
            // The context has the texture now; clearing the pointer keeps releaseGpuTexture()
            // below from destroying it.
            texture_ = nullptr;
        }
    }
    // Textures still held here belong to a live renderer: the context nulls them otherwise.
    releaseGpuTexture();
    if (surface_)
        SDL_FreeSurface(surface_);
}

SDL_Texture* SdlTexture::gpuTexture() {
    // A failed upload is remembered, so later draws get null at once, without another attempt or
    // log line.
    if (texture_ || uploadFailed_)
        return texture_;
    auto context = context_.lock();
    // These cases do not set uploadFailed_: the surface, if there is one, stays, and a later call
    // on the drawing thread can still upload it.
    if (!context || !context->renderer() || !surface_ || !context->onDrawingThread())
        return nullptr;
    SDL_Renderer* r = context->renderer();
    if (context->isSoftware()) {
        // Streaming: the software renderer then lends its own pixels for the scaled copies.
        texture_ = context->takeSpare(surface_->format->format, width_, height_);
        if (!texture_) {
            texture_ = SDL_CreateTexture(r, surface_->format->format, SDL_TEXTUREACCESS_STREAMING,
                                         width_, height_);
        }
        // Nonzero means the update failed. The texture is dropped and the static upload below gets
        // its turn; streaming_ then stays false, which rules out stretched copies.
        if (texture_ && SDL_UpdateTexture(texture_, nullptr, surface_->pixels, surface_->pitch)) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
        streaming_ = texture_ != nullptr;
    }
    if (!texture_)
        texture_ = SDL_CreateTextureFromSurface(r, surface_);
    if (!texture_) {
        uploadFailed_ = true;
        logLine("sdl", "cannot upload a " + std::to_string(width_) + "x" + std::to_string(height_) +
                           " picture: " + SDL_GetError());
        return nullptr;
    }
    // A spare may arrive with the modes its last picture set. Choosing linear here also matches
    // nearest_, which is false at this point.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    context->noteUpload(static_cast<size_t>(width_) * height_ * 4);
    // From here the pixels exist only in the texture. Once that is released there is nothing to
    // upload again, and gpuTexture() returns null.
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    return texture_;
}

void SdlTexture::useNearest(SDL_Renderer* r, bool nearest) {
    if (!texture_ || nearest == nearest_)
        return;
    // SDL sets the filter at once, under draws it has queued and not yet made.
    SDL_RenderFlush(r);
    // nearest_ changes only on success, so a refused change is tried again on the next call.
    if (SDL_SetTextureScaleMode(texture_, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear) ==
        0)
        nearest_ = nearest;
}

void SdlTexture::releaseScaled() {
    for (Scaled& s : scaled_) {
        if (s.texture)
            SDL_DestroyTexture(s.texture);
        s = Scaled{};
    }
    for (auto& [size, s] : sized_)
        SDL_DestroyTexture(s.texture);
    sized_.clear();
    sizedPixels_ = 0;
    // These were read from texture_, so they go with the copies made from it.
    ownPixels_.clear();
}

void SdlTexture::releaseGpuTexture() {
    releaseScaled();
    if (texture_)
        SDL_DestroyTexture(texture_);
    // Clearing the pointer makes a second call do nothing, as when the destructor runs after the
    // context has already released the texture.
    texture_ = nullptr;
    streaming_ = false;
    nearest_ = false;
}

// Locks both textures, wraps their memory in temporary surfaces and lets SDL stretch one into the
// other. Both must be streaming and share a format, and `w` x `h` must fit the slot's capacity.
bool SdlTexture::stretchInto(Scaled& slot, int w, int h) {
    void* from = nullptr;
    void* to = nullptr;
    int fromPitch = 0, toPitch = 0;
    Uint32 format = 0;
    SDL_QueryTexture(texture_, &format, nullptr, nullptr, nullptr);
    // Locking flushes any queued draw that still reads the slot's old picture.
    if (SDL_LockTexture(texture_, nullptr, &from, &fromPitch) != 0)
        return false;
    bool ok = SDL_LockTexture(slot.texture, nullptr, &to, &toPitch) == 0;
    if (ok) {
        SDL_Surface* src =
            SDL_CreateRGBSurfaceWithFormatFrom(from, width_, height_, 32, fromPitch, format);
        SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(to, slot.capacityW, slot.capacityH,
                                                              32, toPitch, format);
        // A slot of 200x100 asked for 120x60 is filled only in its top-left corner;
        // scaledTexture() reports that part as `source`.
        SDL_Rect part{0, 0, w, h};
        ok = src && dst && SDL_SoftStretchLinear(src, nullptr, dst, &part) == 0;
        // The surfaces only borrow the locked memory, so freeing them leaves the textures' pixels
        // alone; a null surface is accepted.
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
        SDL_UnlockTexture(slot.texture);
    }
    SDL_UnlockTexture(texture_);
    if (ok) {
        // Recorded only on success, since scaledTexture() takes a matching size as proof of a
        // finished stretch.
        slot.w = w;
        slot.h = h;
    }
    return ok;
}

SDL_Texture* SdlTexture::scaledTexture(int w, int h, SDL_Rect& source) {
    if (w <= 0 || h <= 0 || !gpuTexture() || !streaming_)
        return nullptr;
    // A clock for both caches: the smaller a copy's lastUse, the longer ago it was asked for.
    ++uses_;
    Scaled* slot = nullptr;
    for (Scaled& s : scaled_) {
        if (s.texture && s.w == w && s.h == h)
            slot = &s;
    }
    if (!slot) {
        // The slot used least recently takes the new size, in place when it is large enough
        // (a growing or shrinking picture reuses one texture).
        slot = scaled_[0].lastUse <= scaled_[1].lastUse ? &scaled_[0] : &scaled_[1];
        // A 100x50 texture takes 80x40 in place, but 80x60 is too tall for it, so a new one of
        // exactly 80x60 replaces it.
        if (slot->texture && (slot->capacityW < w || slot->capacityH < h)) {
            SDL_DestroyTexture(slot->texture);
            *slot = Scaled{};
        }
        if (!slot->texture) {
            auto context = context_.lock();
            Uint32 format = 0;
            SDL_QueryTexture(texture_, &format, nullptr, nullptr, nullptr);
            slot->texture =
                SDL_CreateTexture(context->renderer(), format, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (!slot->texture)
                return nullptr;
            slot->capacityW = w;
            slot->capacityH = h;
            SDL_SetTextureScaleMode(slot->texture, SDL_ScaleModeNearest);
        }
        // A failed stretch may have spoilt the old picture while the slot still carries its size,
        // so the whole slot is dropped.
        if (!stretchInto(*slot, w, h)) {
            SDL_DestroyTexture(slot->texture);
            *slot = Scaled{};
            return nullptr;
        }
    }
    slot->lastUse = uses_;
    source = SDL_Rect{0, 0, slot->w, slot->h};
    return slot->texture;
}

size_t SdlTexture::pixelBytes() const {
    size_t pixels = texture_ ? static_cast<size_t>(width_) * height_ : 0;
    if (surface_)
        pixels += static_cast<size_t>(width_) * height_;
    for (const Scaled& s : scaled_) {
        if (s.texture)
            pixels += static_cast<size_t>(s.capacityW) * s.capacityH;
    }
    // A 32x32 sized copy counts as 2048 pixels, or 8192 bytes, whether or not sizedPixels() has
    // read it back.
    pixels += static_cast<size_t>(sizedPixels_) * 2 + ownPixels_.size();  // textures and read-backs
    return pixels * 4;
}

SDL_Texture* SdlTexture::sizedCopy(int w, int h) {
    if (w <= 0 || h <= 0 || !gpuTexture())
        return nullptr;
    // Tested before streaming_, so the picture's own size works for a static texture too, and it
    // takes nothing from the pixel budget.
    if (w == width_ && h == height_)
        return texture_;
    const long pixels = static_cast<long>(w) * h;
    // One copy may have at most 65536 / 4 = 16384 pixels: 128x128 passes, 129x128 does not. Four
    // of the largest therefore fit together.
    if (!streaming_ || pixels > kMaxSizedCopyPixels / 4)
        return nullptr;
    ++uses_;
    const auto key = std::make_pair(w, h);
    if (auto it = sized_.find(key); it != sized_.end()) {
        it->second.lastUse = uses_;
        return it->second.texture;
    }
    // Room is made before the new texture exists. With 60000 pixels kept, a 100x100 request would
    // reach 70000, so the oldest sizes go until the sum is at most 65536. A size that goes takes
    // its read-back pixels along, which ends the life of pointers sizedPixels() returned for it.
    while (!sized_.empty() && sizedPixels_ + pixels > kMaxSizedCopyPixels) {
        auto oldest = sized_.begin();
        for (auto it = sized_.begin(); it != sized_.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        }
        sizedPixels_ -= static_cast<long>(oldest->second.w) * oldest->second.h;
        SDL_DestroyTexture(oldest->second.texture);
        sized_.erase(oldest);
    }
    auto context = context_.lock();
    Uint32 format = 0;
    SDL_QueryTexture(texture_, &format, nullptr, nullptr, nullptr);
    Scaled slot;
    slot.texture =
        SDL_CreateTexture(context->renderer(), format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!slot.texture)
        return nullptr;
    slot.capacityW = w;
    slot.capacityH = h;
    SDL_SetTextureScaleMode(slot.texture, SDL_ScaleModeNearest);
    if (!stretchInto(slot, w, h)) {
        SDL_DestroyTexture(slot.texture);
        return nullptr;
    }
    slot.lastUse = uses_;
    // Counted only after creation and stretching succeeded; eviction subtracts the same product.
    sizedPixels_ += pixels;
    sized_.emplace(key, std::move(slot));
    return sized_[key].texture;
}

bool SdlTexture::readBack(SDL_Texture* texture, int w, int h, std::vector<uint32_t>& out) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
        return false;
    out.resize(static_cast<size_t>(w) * h);
    // Copied row by row because the texture's pitch may exceed `w` * 4 bytes, while `out` is
    // packed: row y starts at index y * w.
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * w,
                    static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitch,
                    static_cast<size_t>(w) * 4);
    SDL_UnlockTexture(texture);
    return true;
}

const uint32_t* SdlTexture::sizedPixels(int w, int h) {
    SDL_Texture* copy = sizedCopy(w, h);
    // At the picture's own size sizedCopy() may return a static texture, which cannot be locked,
    // hence the second test.
    if (!copy || !streaming_)
        return nullptr;
    Uint32 format = 0;
    if (SDL_QueryTexture(copy, &format, nullptr, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888)
        return nullptr;
    if (copy == texture_) {
        if (ownPixels_.empty() && !readBack(texture_, width_, height_, ownPixels_))
            return nullptr;
        return ownPixels_.data();
    }
    // sizedCopy() has just found or inserted this entry, so the lookup creates nothing. Map
    // entries do not move, so the pointer returned below outlasts later insertions, until this
    // size is evicted or released.
    Scaled& slot = sized_[{w, h}];
    if (slot.pixels.empty() && !readBack(slot.texture, w, h, slot.pixels))
        return nullptr;
    return slot.pixels.data();
}

LoadedTexture makeLoadedTexture(const std::shared_ptr<SdlRenderContext>& context,
                                SDL_Surface* surface) {
    LoadedTexture out;
    // The size is read before the constructor takes `surface`, which conversion may free.
    out.pixelWidth = surface->w;
    out.pixelHeight = surface->h;
    auto handle = std::make_unique<SdlTexture>(context, surface);
    // Upload at once when the renderer exists, so the decoded copy does not linger in memory.
    handle->gpuTexture();
    // The handle is returned even when gpuTexture() gave null; a picture made off the drawing
    // thread still holds its surface for later.
    out.handle = std::move(handle);
    return out;
}

}  // namespace q2d
