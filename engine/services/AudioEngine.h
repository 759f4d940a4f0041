#pragma once
// The audio front the game calls: one music channel and any number of overlapping effects.
// Paths are relative to the resource root (FileSystem::fullPath) and are handed to the installed
// back end's audio device; with no back end installed every call does nothing. Main thread only.

#include <string>

namespace q2d {

class AudioDevice;

class AudioEngine {
  public:
    static AudioEngine& getInstance();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // A new track replaces the one playing. `loop` false plays it once to its end.
    void playBackgroundMusic(const std::string& relPath, bool loop);
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;

    // Starts an effect and returns its handle (0 when nothing started). Non-finite parameters
    // fall back to a harmless value: pitch 1, pan 0, gain 0; finite ones are passed on as given.
    unsigned playEffect(const std::string& relPath, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned handle);

    // Volumes are clamped to 0..1; NaN counts as 0.
    void setBackgroundMusicVolume(float volume);
    void setEffectsVolume(float volume);
    // The device's volumes; before any back end is installed, the last values set (1 at start).
    float getBackgroundMusicVolume() const;
    float getEffectsVolume() const;

    // Drops decoded sounds that are not playing.
    void purge();

    // The clamping rule of the volume setters.
    static float clampVolume(float volume);

  private:
    AudioEngine() = default;

    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace q2d
