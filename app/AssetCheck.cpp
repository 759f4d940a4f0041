#include "app/AssetCheck.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlFile.h"
#include "engine/base/FileSystem.h"
#include "engine/image/PngInfo.h"
#include "engine/particles/ParticleDefinition.h"
#include "engine/render/PictureBudget.h"
#include "shell/catalogue/AssetCatalogue.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Verdict = std::optional<std::string>;  // empty when the file is good

constexpr size_t kMaxAssetBytes = 64u << 20;

// ---- pictures --------------------------------------------------------------------------------

// Decodes a picture with SDL_image as the game would. Every picture, the ones embedded in
// particle definitions too, is first walked chunk by chunk (so that a file cut short after its
// last complete row still counts as broken) and held to the bounds the game's loaders accept:
// PNG only, no larger than they take.
Verdict checkPictureBytes(const Bytes& bytes, q2d::PngInfo* size = nullptr) {
    q2d::PngInfo info;
    std::string error;
    if (!q2d::PngInfo::read(bytes, info, error)) {
        return error;
    }
    if (size) {
        *size = info;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
    if (!surface) {
        return std::string("cannot be decoded (") + IMG_GetError() + ")";
    }
    const bool empty = surface->w <= 0 || surface->h <= 0;
    SDL_FreeSurface(surface);
    if (empty) {
        return std::string("has no pixels");
    }
    return std::nullopt;
}

// ---- sounds ----------------------------------------------------------------------------------

uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

struct FrameHeader {
    size_t length = 0;
    size_t sideInfo = 0;  // bytes of side information after the 4-byte header
};

// An MPEG audio layer III frame header at `p`, or nothing.
std::optional<FrameHeader> frameHeader(const uint8_t* p) {
    static const int kBitrates[2][16] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},  // MPEG-1
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};     // MPEG-2, 2.5
    static const int kRates[3] = {44100, 48000, 32000};
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) {
        return std::nullopt;
    }
    const int version = (p[1] >> 3) & 3;  // 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
    const int layer = (p[1] >> 1) & 3;    // 1 = layer III
    const int bitrateIndex = (p[2] >> 4) & 15;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return std::nullopt;
    }
    const bool mpeg1 = version == 3;
    const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    const int kbps = kBitrates[mpeg1 ? 0 : 1][bitrateIndex];
    const int padding = (p[2] >> 1) & 1;
    const bool mono = ((p[3] >> 6) & 3) == 3;
    FrameHeader h;
    h.length = static_cast<size_t>((mpeg1 ? 144000 : 72000) * kbps / rate + padding);
    h.sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return h;
}

// Walks the frames of an MP3 file: each must follow the last without a gap, the last must be
// complete, and an Info/Xing frame, when present, must agree with the frames and bytes found.
Verdict checkMp3Structure(const Bytes& d) {
    size_t pos = 0;
    if (d.size() >= 10 && d[0] == 'I' && d[1] == 'D' && d[2] == '3') {
        const size_t tag = (size_t{d[6]} << 21) | (size_t{d[7]} << 14) | (size_t{d[8]} << 7) | d[9];
        pos = 10 + tag + ((d[5] & 0x10) ? 10 : 0);
        if (pos >= d.size()) {
            return std::string("has a tag but no audio");
        }
    }
    const size_t first = pos;
    size_t frames = 0;
    std::optional<uint32_t> taggedFrames, taggedBytes;
    bool endTag = false;
    while (pos + 4 <= d.size()) {
        if (d.size() - pos == 128 && d[pos] == 'T' && d[pos + 1] == 'A' && d[pos + 2] == 'G') {
            endTag = true;  // ID3v1 tag at the end
            break;
        }
        const std::optional<FrameHeader> h = frameHeader(&d[pos]);
        if (!h) {
            return "damaged MP3 data at byte " + std::to_string(pos);
        }
        if (pos + h->length > d.size()) {
            return "cut-off MP3: the last frame is incomplete (" + std::to_string(d.size() - pos) +
                   " of " + std::to_string(h->length) + " bytes)";
        }
        if (frames == 0) {
            const size_t at = pos + 4 + h->sideInfo;
            if (at + 16 <= pos + h->length && (std::equal(&d[at], &d[at] + 4, "Info") ||
                                               std::equal(&d[at], &d[at] + 4, "Xing"))) {
                const uint32_t flags = be32(&d[at + 4]);
                size_t field = at + 8;
                if (flags & 1) {
                    taggedFrames = be32(&d[field]);
                    field += 4;
                }
                if (flags & 2) {
                    taggedBytes = be32(&d[field]);
                }
            }
        }
        ++frames;
        pos += h->length;
    }
    if (!endTag && pos < d.size()) {
        return "cut-off MP3: " + std::to_string(d.size() - pos) + " stray bytes at the end";
    }
    if (frames == 0) {
        return std::string("no MP3 frames");
    }
    // The Info frame counts the frames after itself, and the bytes from its own start.
    if (taggedFrames && *taggedFrames + 1 != frames) {
        return "cut-off MP3: " + std::to_string(frames - 1) + " of " +
               std::to_string(*taggedFrames) + " frames";
    }
    if (taggedBytes && *taggedBytes != pos - first) {
        return "cut-off MP3: " + std::to_string(pos - first) + " of " +
               std::to_string(*taggedBytes) + " bytes";
    }
    return std::nullopt;
}

class Audio {
  public:
    // Opens audio output to decode into. Nothing is played, so the dummy driver does unless
    // the caller chose a driver; it also stands in when the chosen one cannot open.
    Audio() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (open()) {
            return;
        }
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!open()) {
            error_ = std::string("no audio output to decode with (") + Mix_GetError() + ")";
        }
    }
    ~Audio() {
        if (opened_) {
            Mix_CloseAudio();
        }
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    Verdict decode(const Bytes& bytes) const {
        if (!opened_) {
            return error_;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            return std::string("cannot be decoded (") + Mix_GetError() + ")";
        }
        const bool silent = chunk->alen == 0;
        Mix_FreeChunk(chunk);
        if (silent) {
            return std::string("decodes to no sound");
        }
        return std::nullopt;
    }

  private:
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        opened_ = true;
        return true;
    }
    bool opened_ = false;
    std::string error_;
};

// ---- particle definitions and the font -------------------------------------------------------

Verdict checkParticles(const Bytes& bytes, const std::string& path) {
    std::string error;
    const std::optional<q2d::ParticleDefinition> def =
        q2d::ParticleDefinition::parse(bytes, path, error);
    if (!def) {
        return error;
    }
    if (!def->warnings.empty()) {
        return def->warnings.front();
    }
    if (!def->textureImage.empty()) {
        if (Verdict bad = checkPictureBytes(def->textureImage)) {
            return "its embedded picture " + *bad;
        }
        return std::nullopt;
    }
    if (def->texturePath.empty()) {
        return std::string("names no usable particle picture");
    }
    std::string unreadable;
    const std::optional<Bytes> texture = q2d::sdlAssetFiles().read(
        q2d::FileSystem::fullPath(def->texturePath), kMaxAssetBytes, unreadable);
    if (!texture) {
        return "its picture " + def->texturePath + " is missing";
    }
    if (Verdict bad = checkPictureBytes(*texture)) {
        return "its picture " + def->texturePath + " " + *bad;
    }
    return std::nullopt;
}

// True when the picture has at least one pixel that is not fully transparent.
bool hasInk(SDL_Surface* s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return false;
    }
    bool ink = false;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h && !ink; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        for (int x = 0; x < rgba->w && !ink; ++x) {
            ink = row[size_t(x) * 4 + 3] != 0;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return ink;
}

uint16_t be16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// The font's table directory: every table it lists must lie within the file. A font cut short
// anywhere after its glyphs still opens and draws (its last tables are rarely read), but it is
// damaged all the same.
Verdict checkFontTables(const Bytes& d) {
    if (d.size() < 12) {
        return std::string("too short for a TrueType font");
    }
    const uint32_t version = be32(d.data());
    if (version != 0x00010000 && version != 0x74727565 /* 'true' */ &&
        version != 0x4F54544F /* 'OTTO' */) {
        return std::string("not a TrueType font (no table directory)");
    }
    const size_t tables = be16(d.data() + 4);
    if (12 + tables * 16 > d.size()) {
        return std::string("cut short inside its table directory");
    }
    for (size_t i = 0; i < tables; ++i) {
        const uint8_t* entry = d.data() + 12 + i * 16;
        const uint64_t offset = be32(entry + 8);
        const uint64_t length = be32(entry + 12);
        if (offset + length > d.size()) {
            const std::string tag(reinterpret_cast<const char*>(entry), 4);
            return "cut short: its table '" + tag + "' runs to byte " +
                   std::to_string(offset + length) + " of a file of " + std::to_string(d.size());
        }
    }
    return std::nullopt;
}

// The pictures a level's screen holds at once: its own, the gameplay controls, the pause and
// level-complete overlays.
std::vector<std::string> levelScreenPictures(int level) {
    std::vector<std::string> paths = {
        assets::levelBackground(level), assets::kPauseButton, assets::kPausedTitle,
        assets::kResumeButton,          assets::kHomeButton,  assets::kSparkPicture};
    for (int object = 1; object <= assets::kObjectsPerLevel; ++object) {
        paths.push_back(assets::levelObject(level, object));
        paths.push_back(assets::levelThumbnail(level, object));
    }
    for (int step = 1; step <= assets::kHintMeterSteps; ++step) {
        paths.push_back(assets::hintMeter(step));
    }
    for (std::string& path : assets::levelCompletePictures()) {
        paths.push_back(std::move(path));
    }
    return paths;
}

// Opens the font and draws each character the game needs on its own. A font cut short still
// opens and lays out text, but its glyphs come out blank: that is a broken font too.
Verdict checkFont(const Bytes& bytes) {
    if (Verdict bad = checkFontTables(bytes)) {
        return bad;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, 24) : nullptr;
    if (!font) {
        return std::string("not a usable TrueType font (") + TTF_GetError() + ")";
    }
    Verdict verdict;
    const std::string characters = assets::gameFontCharacters();
    for (const char* c = characters.c_str(); *c && !verdict; ++c) {
        const auto ch = static_cast<Uint32>(static_cast<unsigned char>(*c));
        if (ch == ' ') {
            continue;
        }
        if (!TTF_GlyphIsProvided32(font, ch)) {
            verdict = std::string("has no glyph for '") + *c + "'";
            continue;
        }
        SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font, ch, {0, 0, 0, 255});
        if (!glyph || !hasInk(glyph)) {
            verdict = std::string("draws nothing for '") + *c + "' (cut short or damaged)";
        }
        if (glyph) {
            SDL_FreeSurface(glyph);
        }
    }
    TTF_CloseFont(font);
    return verdict;
}

}  // namespace

int checkAssets() {
    if (SDL_Init(0) != 0) {
        std::printf("asset check: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    const bool fonts = TTF_Init() == 0;
    int bad = 0;
    std::map<std::string, q2d::PngInfo> sizes;  // of the pictures that are good
    {
        Audio audio;
        for (const assets::AssetFile& asset : assets::gameAssetFiles()) {
            const std::string full = q2d::FileSystem::fullPath(asset.path);
            if (!q2d::sdlAssetFiles().exists(full)) {
                std::printf("missing: %s\n", asset.path.c_str());
                ++bad;
                continue;
            }
            std::string unreadable;
            const std::optional<Bytes> bytes =
                q2d::sdlAssetFiles().read(full, kMaxAssetBytes, unreadable);
            Verdict verdict;
            if (!bytes) {
                verdict = "cannot be read (" + unreadable + ")";
            } else if (bytes->empty()) {
                verdict = "empty file";
            } else {
                switch (asset.kind) {
                    case assets::AssetKind::Picture: {
                        q2d::PngInfo info;
                        verdict = checkPictureBytes(*bytes, &info);
                        if (!verdict) {
                            sizes[asset.path] = info;
                        }
                        break;
                    }
                    case assets::AssetKind::Sound:
                        verdict = checkMp3Structure(*bytes);
                        if (!verdict) {
                            verdict = audio.decode(*bytes);
                        }
                        break;
                    case assets::AssetKind::ParticleEffect:
                        verdict = checkParticles(*bytes, asset.path);
                        break;
                    case assets::AssetKind::Font:
                        verdict = fonts
                                      ? checkFont(*bytes)
                                      : Verdict(std::string("no font renderer: ") + TTF_GetError());
                        break;
                }
            }
            if (verdict) {
                std::printf("broken: %s: %s\n", asset.path.c_str(), verdict->c_str());
                ++bad;
            }
        }
    }
    // The game holds one screen's decoded pictures to a sum: a level whose pictures would not
    // fit is broken too, though each of them is good.
    constexpr int64_t kMiB = int64_t{1} << 20;
    int tooLarge = 0;
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        int64_t sum = 0;
        std::string largest;
        int64_t largestBytes = 0;
        for (const std::string& path : levelScreenPictures(level)) {
            const auto it = sizes.find(path);
            if (it == sizes.end()) {
                continue;
            }
            const int64_t bytes = q2d::PictureBudget::bytesOf(it->second.width, it->second.height);
            sum += bytes;
            if (bytes > largestBytes) {
                largestBytes = bytes;
                largest = path;
            }
        }
        if (sum > q2d::PictureBudget::kScreenBytes) {
            std::printf(
                "too large: level %d: its screen's pictures take %lld MB decoded, more "
                "than the %lld MB the game holds at once (the largest: %s)\n",
                level, static_cast<long long>((sum + kMiB - 1) / kMiB),
                static_cast<long long>(q2d::PictureBudget::kScreenBytes / kMiB), largest.c_str());
            ++tooLarge;
        }
    }
    const size_t total = assets::gameAssetFiles().size();
    const char* root = q2d::FileSystem::resourceRoot().c_str();
    if (bad == 0 && tooLarge == 0) {
        std::printf("asset check: all %zu files under %s are good\n", total, root);
    } else if (tooLarge == 0) {
        std::printf("asset check: %d of %zu files under %s are missing or broken\n", bad, total,
                    root);
    } else {
        std::printf(
            "asset check: %d of %zu files under %s are missing or broken, and %d "
            "levels have more pictures than the game holds at once\n",
            bad, total, root, tooLarge);
    }
    std::fflush(stdout);
    if (fonts) {
        TTF_Quit();
    }
    IMG_Quit();
    SDL_Quit();
    return bad == 0 && tooLarge == 0 ? 0 : 1;
}
