#pragma once
// Pictures by relative path, each file decoded once for as long as something uses it. A file
// that cannot be loaded logs one line naming it and yields a placeholder (a small magenta and
// grey checker) that draws harmlessly; the failure is remembered so the line is not repeated
// every frame. The decoded pictures held at once are bounded in sum (see PictureBudget).
//
// With a back end that decodes off the drawing thread, load() returns at once with a picture of
// the right size whose pixels arrive from a background thread (see PictureDecoder): a screen
// built in one frame decodes its pictures while the fade into it plays.
//
// The director drops the pictures nothing uses once a change of screen has finished, so a
// screen's pictures go with it and the ones every screen shows stay. Pictures announced with
// prefetch() are kept until they are used.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace q2d {

class PictureDecoder;

class TextureCache {
  public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Never null: a placeholder stands in for a missing or broken file.
    RefPtr<Texture> load(const std::string& relativePath);
    // Starts decoding a picture that will be needed soon, and keeps it (through purges) until
    // load() asks for it.
    void prefetch(const std::string& relativePath);
    // Decodes an in-memory picture under a cache key (for example embedded particle pictures).
    // Returns null if it cannot be decoded.
    RefPtr<Texture> loadMemory(const std::string& key, std::span<const uint8_t> bytes);
    // Uploads decoded pixels under a key (generated pictures). Null if the back end refuses.
    RefPtr<Texture> loadImage(const std::string& key, const Image& image);
    bool contains(const std::string& key) const { return entries_.count(key) != 0; }
    size_t size() const { return entries_.size(); }
    // Drops every picture that nothing but the cache holds, except prefetched ones not yet used.
    void purgeUnused();
    // Pictures whose pixels are still being decoded (drawing one now would wait for it).
    size_t decodesUnderWay() const;
    // Hands the pictures whose decodes have finished to the back end (uploads them), for
    // about `budgetSeconds` at most, so that their first draw does not; when none had arrived,
    // waits up to `waitSeconds` for a decode to finish, so that a frame that holds for them
    // spends real time on them, however fast frames come. Returns how many pictures are left
    // waiting for their pixels.
    size_t finishArrivals(double budgetSeconds, double waitSeconds);
    // Drops every picture and stops the decodes under way.
    void clear();

    // What the decoded pictures held take, by their sizes; a picture that would take it past
    // PictureBudget::kScreenBytes is refused (a placeholder and one log line).
    int64_t heldBytes() const;

    // How many decodes the back end was asked for (to verify "decoded once").
    size_t decodeCount() const { return decodes_; }

  private:
    struct Entry {
        RefPtr<Texture> texture;
        bool keep = false;  // prefetched, not yet asked for
    };
    RefPtr<Texture> find(const std::string& key);
    RefPtr<Texture> placeholder(const std::string& path);
    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::string> arriving_;  // handed to the decoder, pixels not yet handed over
    std::unique_ptr<PictureDecoder> decoder_;
    size_t decodes_ = 0;
};

}  // namespace q2d
