/*
 * Passes music and effect requests to the audio device of the installed back end, which is looked
 * up again on each call and so never cached here. Without a device the playback calls do nothing,
 * while the volume setters still record their value for the getters to report.
 */
#include "engine/services/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/Backend.h"
#include "engine/base/FileSystem.h"
#include "engine/base/Log.h"

namespace q2d {

namespace {

AudioDevice* device() {
    return hasBackend() ? backend().audio : nullptr;
}

// Replaces NaN and both infinities, since isfinite is false for all three.
float finiteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine engine;
    return engine;
}

float AudioEngine::clampVolume(float volume) {
    // std::clamp works by comparisons, which are false for NaN, so NaN would come out unchanged
    // without this test. Infinities need no such care: they clamp to 0 or 1.
    if (std::isnan(volume))
        return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

void AudioEngine::playBackgroundMusic(const std::string& relPath, bool loop) {
    AudioDevice* audio = device();
    if (!audio)
        return;
    if (relPath.empty()) {
        logLine("audio", "empty music path; nothing played");
        return;
    }
    audio->playMusic(FileSystem::fullPath(relPath), loop);
}

void AudioEngine::stopBackgroundMusic() {
    if (AudioDevice* audio = device())
        audio->stopMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    const AudioDevice* audio = device();
    return audio && audio->isMusicPlaying();
}

unsigned AudioEngine::playEffect(const std::string& relPath, bool loop, float pitch, float pan,
                                 float gain) {
    AudioDevice* audio = device();
    if (!audio)
        return 0;
    if (relPath.empty()) {
        logLine("audio", "empty effect path; nothing played");
        return 0;
    }
    // The fallback gain is 0, not the default argument's 1, so an unusable gain gives silence
    // instead of full volume.
    return audio->playEffect(FileSystem::fullPath(relPath), loop, finiteOr(pitch, 1.0f),
                             finiteOr(pan, 0.0f), finiteOr(gain, 0.0f));
}

void AudioEngine::stopEffect(unsigned handle) {
    if (AudioDevice* audio = device())
        audio->stopEffect(handle);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (AudioDevice* audio = device())
        audio->setMusicVolume(musicVolume_);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (AudioDevice* audio = device())
        audio->setEffectsVolume(effectsVolume_);
}

float AudioEngine::getBackgroundMusicVolume() const {
    const AudioDevice* audio = device();
    // A device's own figure wins over the stored one, so the result may differ from the last value
    // set here.
    return audio ? audio->musicVolume() : musicVolume_;
}

float AudioEngine::getEffectsVolume() const {
    const AudioDevice* audio = device();
    return audio ? audio->effectsVolume() : effectsVolume_;
}

void AudioEngine::purge() {
    if (AudioDevice* audio = device())
        audio->purge();
}

}  // namespace q2d
