#pragma once
// Pictures by relative path, each file decoded once until purged. A file that cannot be loaded
// logs one line naming it and yields a placeholder (a small magenta and grey checker) that
// draws harmlessly; the failure is remembered so the line is not repeated every frame.

#include <span>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace q2d {

class TextureCache {
  public:
    // Never null: a placeholder stands in for a missing or broken file.
    RefPtr<Texture> load(const std::string& relativePath);
    // Decodes an in-memory picture under a cache key (for example embedded particle pictures).
    // Returns null if it cannot be decoded.
    RefPtr<Texture> loadMemory(const std::string& key, std::span<const uint8_t> bytes);
    // Uploads decoded pixels under a key (generated pictures). Null if the back end refuses.
    RefPtr<Texture> loadImage(const std::string& key, const Image& image);
    bool contains(const std::string& key) const { return entries_.count(key) != 0; }
    size_t size() const { return entries_.size(); }
    // Drops every picture that nothing but the cache holds.
    void purgeUnused();
    void clear();

    // How many decodes the back end was asked for (to verify "decoded once").
    size_t decodeCount() const { return decodes_; }

  private:
    RefPtr<Texture> placeholder(const std::string& path);
    std::unordered_map<std::string, RefPtr<Texture>> entries_;
    size_t decodes_ = 0;
};

}  // namespace q2d
