/*
 * Keeps one texture per key and settles how its pixels are made. For a new path, load() checks the
 * size against the budget, then queues a decode, decodes on the spot or falls back to a
 * placeholder. Keys of queued pictures wait in arriving_ until finishArrivals() collects their
 * pixels within a time allowance. purgeUnused() drops entries that nothing else references, unless
 * prefetch() marked them to be kept until they are next asked for.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <chrono>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/FileSystem.h"
#include "engine/base/Log.h"
#include "engine/render/PictureBudget.h"
#include "engine/render/PictureDecoder.h"

namespace q2d {

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    clear();
}

RefPtr<Texture> TextureCache::placeholder(const std::string& path) {
    return adopt(new Texture(path, makePlaceholderPicture(), true));
}

RefPtr<Texture> TextureCache::find(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end())
        return nullptr;
    // The first request after a prefetch uses up its mark; from then on only references held
    // outside the cache save the entry from purgeUnused().
    it->second.keep = false;
    return it->second.texture;
}

RefPtr<Texture> TextureCache::load(const std::string& relativePath) {
    if (RefPtr<Texture> known = find(relativePath))
        return known;
    LoadedTexture lt;
    std::string err;
    // Counts attempts, so a load that ends in a placeholder is included.
    ++decodes_;
    RefPtr<Texture> tex;
    TextureLoader* loader = hasBackend() ? backend().textures : nullptr;
    const std::string full =
        relativePath.empty() ? std::string() : FileSystem::fullPath(relativePath);
    int width = 0, height = 0;
    // Knowing the size beforehand lets the budget refuse a picture before its pixels are decoded,
    // and lets a texture be handed out while they are still on their way.
    const bool probed = loader && !relativePath.empty() && loader->probeFile(full, width, height);
    std::string overBudget;
    if (relativePath.empty()) {
        logLine("texture", "empty picture path; drawing a placeholder");
        tex = placeholder(relativePath);
    } else if (!loader) {
        logLine("texture", "no picture loader for '" + relativePath + "'; drawing a placeholder");
        tex = placeholder(relativePath);
    } else if (probed &&
               !PictureBudget::admits(heldBytes(), width, height, relativePath, overBudget)) {
        logLine("texture", overBudget);
        tex = placeholder(relativePath);
    } else if (loader->loadsOffMainThread() && probed) {
        if (!decoder_)
            decoder_ = std::make_unique<PictureDecoder>();
        tex = adopt(new Texture(relativePath, width, height, decoder_->submit(*loader, full)));
        // A key purged and loaded again before its pixels were handed over is listed once.
        if (std::find(arriving_.begin(), arriving_.end(), relativePath) == arriving_.end())
            arriving_.push_back(relativePath);
    } else if (loader->loadFile(full, lt, err)) {
        // With no size from the probe, the budget can be applied only now, to the decoded picture;
        // a probed one has already passed it.
        if (!probed && !PictureBudget::admits(heldBytes(), lt.pixelWidth, lt.pixelHeight,
                                              relativePath, overBudget)) {
            logLine("texture", overBudget);
            tex = placeholder(relativePath);
        } else {
            tex = adopt(new Texture(relativePath, std::move(lt), false));
        }
    } else {
        logLine("texture",
                "cannot load picture '" + relativePath + "': " + err + "; drawing a placeholder");
        tex = placeholder(relativePath);
    }
    // Placeholders are stored too, so a bad file is neither retried nor logged again while its
    // entry lasts.
    entries_[relativePath] = Entry{tex, false};
    return tex;
}

// Summed afresh from the entries' pixel sizes rather than their handles, so a 1024 x 1024 picture
// counts its full 4 MiB from the moment it is queued.
int64_t TextureCache::heldBytes() const {
    int64_t sum = 0;
    for (const auto& [key, entry] : entries_)
        sum += PictureBudget::bytesOf(entry.texture->pixelWidth(), entry.texture->pixelHeight());
    return sum;
}

void TextureCache::prefetch(const std::string& relativePath) {
    const bool known = entries_.count(relativePath) != 0;
    if (!known)
        load(relativePath);
    // Has to follow load(), which stores its entry with the mark off.
    entries_[relativePath].keep = true;
}

RefPtr<Texture> TextureCache::loadMemory(const std::string& key, std::span<const uint8_t> bytes) {
    if (RefPtr<Texture> known = find(key))
        return known;
    LoadedTexture lt;
    std::string err;
    ++decodes_;
    // Failure returns null and stores nothing, unlike load(), so the next call with this key tries
    // again.
    if (!hasBackend() || !backend().textures || !backend().textures->loadMemory(bytes, lt, err))
        return nullptr;
    RefPtr<Texture> tex = adopt(new Texture(key, std::move(lt), false));
    entries_[key] = Entry{tex, false};
    return tex;
}

RefPtr<Texture> TextureCache::loadImage(const std::string& key, const Image& image) {
    if (RefPtr<Texture> known = find(key))
        return known;
    LoadedTexture lt;
    std::string err;
    if (!hasBackend() || !backend().textures || !backend().textures->loadImage(image, lt, err))
        return nullptr;
    RefPtr<Texture> tex = adopt(new Texture(key, std::move(lt), false));
    entries_[key] = Entry{tex, false};
    return tex;
}

void TextureCache::purgeUnused() {
    [[maybe_unused]] bool dropped = false;  // read only where the heap can be trimmed
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A count of 1 is the cache's own reference. Erasing a picture whose decode is running
        // blocks until that decode ends, because the texture's destructor abandons the job.
        if (!it->second.keep && it->second.texture->referenceCount() == 1) {
            it = entries_.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
#if defined(__GLIBC__)
    // A screen's pictures are megabytes, freed on the drawing thread but often decoded on
    // another, whose heap keeps freed pages: they go back to the system, so that memory follows
    // what the screens show however long the game runs.
    if (dropped)
        malloc_trim(0);
#endif
}

size_t TextureCache::decodesUnderWay() const {
    size_t n = 0;
    for (const auto& [key, entry] : entries_)
        n += entry.texture->isReady() ? 0 : 1;
    return n;
}

// The time spent is tested before each picture, not during it, so the last one may overrun. With a
// budget of 0.004 and uploads of 3 ms, the first starts at 0 ms, the second at 3 ms, and the third
// finds 6 ms spent and stays for the next call. A budget of 0 takes nothing.
size_t TextureCache::finishArrivals(double budgetSeconds, double waitSeconds) {
    const auto start = std::chrono::steady_clock::now();
    size_t left = 0, finished = 0;
    // Only the pictures handed to the decoder are looked at, in the order they were asked for:
    // a frame with nothing arriving costs nothing however many pictures the cache holds.
    std::erase_if(arriving_, [&](const std::string& key) {
        const auto it = entries_.find(key);
        if (it == entries_.end())
            return true;  // purged before its pixels came
        const Texture& t = *it->second.texture;
        if (t.isDecoded())
            return true;  // already drawn, which took its pixels
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        if (t.isReady() && spent.count() < budgetSeconds) {
            // A failed decode is settled here as well: handle() puts the placeholder in, and it
            // counts as finished.
            t.handle();  // takes the pixels and uploads them
            ++finished;
            return true;
        }
        ++left;
        return false;
    });
    // Waits only when this pass delivered nothing. Whatever finishes during the wait is still
    // counted in the returned number and is collected by the next call.
    if (finished == 0 && left > 0 && decoder_ && waitSeconds > 0.0)
        decoder_->waitForProgress(waitSeconds);
    return left;
}

void TextureCache::clear() {
    // Textures held only by the cache go first and abandon their jobs. stop() then drops the
    // queued jobs of textures still referenced elsewhere and waits for running ones, leaving the
    // decoder ready for later loads.
    entries_.clear();
    arriving_.clear();
    if (decoder_)
        decoder_->stop();
}

}  // namespace q2d
