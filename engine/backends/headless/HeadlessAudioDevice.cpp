#include "engine/backends/headless/HeadlessAudioDevice.h"

namespace q2d {

void HeadlessAudioDevice::playMusic(const std::string& fullPath, bool loop) {
    AudioCall& call = calls_.emplace_back();
    call.kind = AudioCall::PlayMusic;
    call.path = fullPath;
    call.loop = loop;
    musicPath_ = fullPath;
    musicLoops_ = loop;
    musicPlaying_ = true;
}

void HeadlessAudioDevice::stopMusic() {
    calls_.emplace_back().kind = AudioCall::StopMusic;
    musicPlaying_ = false;
}

unsigned HeadlessAudioDevice::playEffect(const std::string& fullPath, bool loop, float pitch,
                                         float pan, float gain) {
    AudioCall& call = calls_.emplace_back();
    call.kind = AudioCall::PlayEffect;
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
    AudioCall& call = calls_.emplace_back();
    call.kind = AudioCall::StopEffect;
    call.handle = handle;
}

void HeadlessAudioDevice::setMusicVolume(float volume) {
    AudioCall& call = calls_.emplace_back();
    call.kind = AudioCall::SetMusicVolume;
    call.volume = volume;
    musicVolume_ = volume;
}

void HeadlessAudioDevice::setEffectsVolume(float volume) {
    AudioCall& call = calls_.emplace_back();
    call.kind = AudioCall::SetEffectsVolume;
    call.volume = volume;
    effectsVolume_ = volume;
}

void HeadlessAudioDevice::purge() {
    calls_.emplace_back().kind = AudioCall::Purge;
}

}  // namespace q2d
