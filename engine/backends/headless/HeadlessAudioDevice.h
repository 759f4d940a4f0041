#pragma once
// An audio device that plays nothing and records every call in order, keeping the state a
// real device would report: the music track, whether it plays, and the two volumes. Only the
// latest calls are kept, so a game left running for hours keeps a bounded record.

#include <string>
#include <vector>

#include "engine/backends/Backend.h"

namespace q2d {

struct AudioCall {
    enum Kind {
        PlayMusic,
        StopMusic,
        PlayEffect,
        StopEffect,
        SetMusicVolume,
        SetEffectsVolume,
        Purge
    };
    Kind kind = PlayMusic;
    std::string path;     // full path, for PlayMusic and PlayEffect
    bool loop = false;    // PlayMusic, PlayEffect
    float pitch = 1.0f;   // PlayEffect
    float pan = 0.0f;     // PlayEffect
    float gain = 1.0f;    // PlayEffect
    float volume = 0.0f;  // SetMusicVolume, SetEffectsVolume
    unsigned handle = 0;  // the handle PlayEffect returned, or the one StopEffect was given
};

class HeadlessAudioDevice : public AudioDevice {
  public:
    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }
    // Hands out 1, 2, 3 ... in order of the calls.
    unsigned playEffect(const std::string& fullPath, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned handle) override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    float effectsVolume() const override { return effectsVolume_; }
    void purge() override;

    // At least this many of the latest calls are kept; when twice as many have gathered, the
    // older half is forgotten (and counted).
    static constexpr size_t kKeptCalls = 1024;
    // The calls kept, oldest first.
    const std::vector<AudioCall>& calls() const { return calls_; }
    // Calls recorded and then forgotten to keep the record bounded (cleared ones not counted).
    size_t forgottenCalls() const { return forgotten_; }
    // Forgets the recorded calls; the state (track, volumes, next handle) stays.
    void clearCalls() { calls_.clear(); }
    // The last track asked for (kept after it stops), empty before any.
    const std::string& musicPath() const { return musicPath_; }
    bool musicLoops() const { return musicLoops_; }
    // A track that does not loop ends by itself on a real device; tests call this to say so.
    // Not recorded as a call.
    void finishMusic() { musicPlaying_ = false; }

  private:
    AudioCall& record(AudioCall::Kind kind);

    std::vector<AudioCall> calls_;
    size_t forgotten_ = 0;
    std::string musicPath_;
    bool musicLoops_ = false;
    bool musicPlaying_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextHandle_ = 1;
};

}  // namespace q2d
