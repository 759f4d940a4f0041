#include "engine/render/TextureCache.h"

#include "engine/base/FileSystem.h"
#include "engine/base/Log.h"

namespace q2d {

RefPtr<Texture> TextureCache::placeholder(const std::string& path) {
    Image img;
    img.width = img.height = 16;
    img.rgba.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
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
    return RefPtr<Texture>(new Texture(path, std::move(lt), true));
}

RefPtr<Texture> TextureCache::load(const std::string& relativePath) {
    auto it = entries_.find(relativePath);
    if (it != entries_.end())
        return it->second;
    LoadedTexture lt;
    std::string err;
    ++decodes_;
    RefPtr<Texture> tex;
    if (relativePath.empty()) {
        logLine("texture", "empty picture path; drawing a placeholder");
        tex = placeholder(relativePath);
    } else if (!hasBackend() || !backend().textures) {
        logLine("texture", "no picture loader for '" + relativePath + "'; drawing a placeholder");
        tex = placeholder(relativePath);
    } else if (backend().textures->loadFile(FileSystem::fullPath(relativePath), lt, err)) {
        tex = RefPtr<Texture>(new Texture(relativePath, std::move(lt), false));
    } else {
        logLine("texture",
                "cannot load picture '" + relativePath + "': " + err + "; drawing a placeholder");
        tex = placeholder(relativePath);
    }
    entries_[relativePath] = tex;
    return tex;
}

RefPtr<Texture> TextureCache::loadMemory(const std::string& key, std::span<const uint8_t> bytes) {
    auto it = entries_.find(key);
    if (it != entries_.end())
        return it->second;
    LoadedTexture lt;
    std::string err;
    ++decodes_;
    if (!hasBackend() || !backend().textures || !backend().textures->loadMemory(bytes, lt, err))
        return nullptr;
    RefPtr<Texture> tex(new Texture(key, std::move(lt), false));
    entries_[key] = tex;
    return tex;
}

RefPtr<Texture> TextureCache::loadImage(const std::string& key, const Image& image) {
    auto it = entries_.find(key);
    if (it != entries_.end())
        return it->second;
    LoadedTexture lt;
    std::string err;
    if (!hasBackend() || !backend().textures || !backend().textures->loadImage(image, lt, err))
        return nullptr;
    RefPtr<Texture> tex(new Texture(key, std::move(lt), false));
    entries_[key] = tex;
    return tex;
}

void TextureCache::purgeUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second->referenceCount() == 1) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::clear() {
    entries_.clear();
}

}  // namespace q2d
