#pragma once
// Music and effects through SDL_mixer. Music has its one channel (a new track replaces the
// old); effects play on their own mixing channels, so they overlap each other and the music.
// Every file is decoded once and kept until purged. Without an audio device every call is a
// cheap no-op: the device says so in one log line when it starts, and never again.

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backends/Backend.h"

namespace q2d {

class SdlAudioDevice final : public AudioDevice {
  public:
    static constexpr int kEffectChannels = 16;
    // Effects are decoded whole into memory; a longer file is refused.
    static constexpr uintmax_t kMaxEffectFileBytes = 8u << 20;

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override { close(); }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Starts the audio subsystem and the mixer. On failure logs one line and stays silent.
    bool open();
    // Stops everything, frees every decoded sound, closes the mixer.
    void close();
    bool isOpen() const { return open_; }
    // True when the mixer reported MP3 support at start.
    bool canDecodeMp3() const { return mp3_; }

    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    unsigned playEffect(const std::string& fullPath, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned handle) override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    float effectsVolume() const override { return effectsVolume_; }
    void purge() override;

    // What is held decoded (to check "decoded once" and purging).
    size_t cachedEffectCount() const { return chunks_.size(); }
    size_t cachedMusicCount() const { return music_.size(); }
    // Effects playing right now.
    int playingEffectCount() const;
    bool isEffectPlaying(unsigned handle) const;

  private:
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    struct MusicFree {
        void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
    };
    Mix_Chunk* chunk(const std::string& path);
    Mix_Music* music(const std::string& path);
    // Logs the first failure of a file; later calls for it are silent no-ops.
    void remember(const std::string& path, const std::string& why);
    int channelOf(unsigned handle) const;
    void applyChannelVolume(int channel);

    bool open_ = false;
    bool mp3_ = false;
    bool subsystemStarted_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
    std::unordered_map<std::string, std::unique_ptr<Mix_Music, MusicFree>> music_;
    std::unordered_set<std::string> failed_;
    Mix_Music* currentMusic_ = nullptr;
    std::vector<unsigned> channelHandle_ = std::vector<unsigned>(kEffectChannels, 0);
    std::vector<float> channelGain_ = std::vector<float>(kEffectChannels, 1.0f);
    unsigned nextHandle_ = 1;
};

}  // namespace q2d
