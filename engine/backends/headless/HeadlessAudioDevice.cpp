/*
 * Notes play, stop, volume and purge calls as AudioCall entries and updates the state that the
 * getters report, with no sound and no timing. Each of these methods takes a fresh entry from
 * record() and fills in the fields its kind uses; the rest keep their defaults.
 */
#include "engine/backends/headless/HeadlessAudioDevice.h"

namespace q2d {

// Old calls go in blocks of 1024, so the vector is not shifted on each call: with 2048 kept, the
// next call drops the oldest 1024 and leaves 1025. The reference returned holds only until the
// next record(), which may move the entries.
AudioCall& HeadlessAudioDevice::record(AudioCall::Kind kind) {
    if (calls_.size() >= 2 * kKeptCalls) {
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kKeptCalls));
        forgotten_ += kKeptCalls;
    }
    AudioCall& call = calls_.emplace_back();
    call.kind = kind;
    return call;
}

void HeadlessAudioDevice::playMusic(const std::string& fullPath, bool loop) {
    AudioCall& call = record(AudioCall::PlayMusic);
    call.path = fullPath;
    call.loop = loop;
    musicPath_ = fullPath;
    musicLoops_ = loop;
    musicPlaying_ = true;
}

void HeadlessAudioDevice::stopMusic() {
    record(AudioCall::StopMusic);
    musicPlaying_ = false;
}

unsigned HeadlessAudioDevice::playEffect(const std::string& fullPath, bool loop, float pitch,
                                         float pan, float gain) {
    AudioCall& call = record(AudioCall::PlayEffect);
    call.path = fullPath;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.handle = nextHandle_++;
    if (nextHandle_ == 0)
        nextHandle_ = 1;  // 0 means "nothing started"
    return call.handle;
}

void HeadlessAudioDevice::stopEffect(unsigned handle) {
    AudioCall& call = record(AudioCall::StopEffect);
    call.handle = handle;
}

void HeadlessAudioDevice::setMusicVolume(float volume) {
    AudioCall& call = record(AudioCall::SetMusicVolume);
    call.volume = volume;
    musicVolume_ = volume;
}

void HeadlessAudioDevice::setEffectsVolume(float volume) {
    AudioCall& call = record(AudioCall::SetEffectsVolume);
    call.volume = volume;
    effectsVolume_ = volume;
}

void HeadlessAudioDevice::purge() {
    record(AudioCall::Purge);
}

}  // namespace q2d
