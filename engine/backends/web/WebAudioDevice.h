#pragma once
// Music and effects on Web Audio, through the small glue in web_audio.js: the browser decodes
// each file once (decodeAudioData) and keeps it until purged; music has its one channel (a new
// track replaces the old), effects overlap it and each other with their own pitch
// (playbackRate), pan (a stereo panner) and gain.
//
// Browsers start sound only after the player has touched, clicked or pressed a key: until then
// effects are dropped and the music asked for waits, starting the moment the page is first
// touched. A file that cannot be played says so in one line, once.

#include <string>
#include <unordered_set>

#include "engine/backends/Backend.h"

namespace q2d {

class WebAudioDevice final : public AudioDevice {
  public:
    // Effects are decoded whole into memory, as on the desktop; music too, so it is bounded.
    static constexpr uintmax_t kMaxEffectFileBytes = 8u << 20;
    static constexpr uintmax_t kMaxMusicFileBytes = 64u << 20;

    WebAudioDevice();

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

    // The page went out of sight (or came back): sound is suspended meanwhile, as a phone
    // silences an app in the background.
    void setHidden(bool hidden);

  private:
    // False (and one log line, the first time) when the file cannot be handed to the browser.
    bool usable(const std::string& path, uintmax_t maxBytes, const char* what);

    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::unordered_set<std::string> failed_;
};

}  // namespace q2d
