/*
 * Plays sound through SDL_mixer, with one music track at a time and a fixed set of channels for
 * effects. open() must succeed before anything sounds; until then the play calls do nothing, while
 * volumes are stored and applied later. chunk() and music() load a file on first use and cache it
 * by path, and a path that fails is not tried again until close() forgets it. An effect's handle
 * is tied to its channel through channelHandle_, and purge() frees the cached sounds that are not
 * playing.
 */
#include "engine/backends/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/SdlFile.h"
#include "engine/base/Log.h"

namespace q2d {

namespace {

// std::clamp would let NaN through, so NaN and the infinities become 0, which is silence.
float unitClamp(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
int mixerVolume(float unit) {
    return static_cast<int>(std::lround(unitClamp(unit) * MIX_MAX_VOLUME));
}

}  // namespace

bool SdlAudioDevice::open() {
    if (open_)
        return true;
    // SDL counts subsystem starts, so a retry after a failed Mix_OpenAudio must not start it a
    // second time: close() stops it only once.
    if (!subsystemStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logLine("audio", std::string("no audio device (") + SDL_GetError() + "); sound is off");
            return false;
        }
        subsystemStarted_ = true;
    }
    mp3_ = (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logLine("audio",
                std::string("cannot open the audio device (") + Mix_GetError() + "); sound is off");
        Mix_Quit();
        mp3_ = false;
        // The audio subsystem stays up until close(): stopping it waits for SDL's device
        // watcher (up to a tenth of a second with ALSA), which start-up need not wait for.
        return false;
    }
    if (!mp3_)
        logLine("audio", "this SDL_mixer cannot decode MP3; MP3 sounds stay silent");
    Mix_AllocateChannels(kEffectChannels);
    // Handles from before a close() must not match a channel of the newly opened device.
    std::fill(channelHandle_.begin(), channelHandle_.end(), 0u);
    open_ = true;
    // setMusicVolume() may have been called while the device was closed. The effects volume needs
    // no such step, as playEffect() applies it to the channel it uses.
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    return true;
}

// The order matters: playback stops first, then the cached sounds are freed, and only then does
// the mixer shut down.
void SdlAudioDevice::close() {
    if (open_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        currentMusic_ = nullptr;
        chunks_.clear();
        music_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        open_ = false;
    }
    failed_.clear();
    // Stands outside the open_ test because a failed open() can leave the subsystem running.
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

void SdlAudioDevice::remember(const std::string& path, const std::string& why) {
    // insert() reports true only for a new path, so a sound asked for again and again is logged
    // once.
    if (failed_.insert(path).second)
        logLine("audio", "cannot play '" + path + "': " + why);
}

Mix_Chunk* SdlAudioDevice::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end())
        return it->second.get();
    if (failed_.count(path))
        return nullptr;
    std::string why;
    uint64_t bytes = 0;
    SDL_RWops* rw = sdlAssetFiles().open(path, why, &bytes);
    if (!rw) {
        remember(path, why);
        return nullptr;
    }
    // An effect is decoded whole into memory, so its file size is bounded; music is streamed and
    // has no such limit here. The stream has not been handed on yet, so it must be closed before
    // returning.
    if (bytes > kMaxEffectFileBytes) {
        SDL_RWclose(rw);
        remember(path, "file too large for an effect");
        return nullptr;
    }
    // The 1 hands the stream to SDL_mixer, which closes it whether or not the load succeeds.
    Mix_Chunk* c = Mix_LoadWAV_RW(rw, 1);
    if (!c) {
        remember(path, std::string("not a playable sound (") + Mix_GetError() + ")");
        return nullptr;
    }
    chunks_.emplace(path, std::unique_ptr<Mix_Chunk, ChunkFree>(c));
    return c;
}

Mix_Music* SdlAudioDevice::music(const std::string& path) {
    if (auto it = music_.find(path); it != music_.end())
        return it->second.get();
    if (failed_.count(path))
        return nullptr;
    std::string why;
    SDL_RWops* rw = sdlAssetFiles().open(path, why);
    if (!rw) {
        remember(path, why);
        return nullptr;
    }
    // The music keeps reading its stream while it plays and closes it when it is freed.
    Mix_Music* m = Mix_LoadMUS_RW(rw, 1);
    if (!m) {
        remember(path, std::string("not a playable music file (") + Mix_GetError() + ")");
        return nullptr;
    }
    music_.emplace(path, std::unique_ptr<Mix_Music, MusicFree>(m));
    return m;
}

void SdlAudioDevice::playMusic(const std::string& fullPath, bool loop) {
    if (!open_)
        return;
    // Loaded before the halt, so a file that cannot be loaded leaves the current track playing.
    Mix_Music* m = music(fullPath);
    if (!m)
        return;
    // Halting first keeps a fading track from blocking the call.
    Mix_HaltMusic();
    // Cleared before the start, so that a failed start does not leave the halted track marked as
    // current.
    currentMusic_ = nullptr;
    // SDL_mixer's loop count: 0 plays once, -1 forever.
    if (Mix_PlayMusic(m, loop ? -1 : 0) != 0) {
        logLine("audio", "cannot start music '" + fullPath + "': " + Mix_GetError());
        return;
    }
    currentMusic_ = m;
}

void SdlAudioDevice::stopMusic() {
    if (!open_)
        return;
    Mix_HaltMusic();
    currentMusic_ = nullptr;
}

bool SdlAudioDevice::isMusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0;
}

// Unused and stopped channels hold 0, so handle 0 must be turned away first or it would match one
// of them.
int SdlAudioDevice::channelOf(unsigned handle) const {
    if (handle == 0)
        return -1;
    for (int ch = 0; ch < kEffectChannels; ++ch) {
        if (channelHandle_[ch] == handle)
            return ch;
    }
    return -1;
}

unsigned SdlAudioDevice::playEffect(const std::string& fullPath, bool loop, float /*pitch*/,
                                    float pan, float gain) {
    // SDL_mixer has no pitch control: the pitch is accepted and ignored (the game only ever
    // asks for 1.0).
    if (!open_)
        return 0;
    Mix_Chunk* c = chunk(fullPath);
    if (!c)
        return 0;
    // Volume and pan are set before the channel starts, so nothing is heard at the old ones.
    const int ch = Mix_GroupAvailable(-1);
    if (ch < 0 || ch >= kEffectChannels)
        return 0;  // every channel busy: the effect is dropped
    channelGain_[ch] = unitClamp(gain);
    applyChannelVolume(ch);
    // Pan -1 (left) .. 1 (right); the centre leaves both sides at full strength.
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Only the side away from the pan gets quieter: pan 0.5 gives left 255 x 0.5, rounded to 128,
    // and right 255.
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(ch, left, right);
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) != ch)
        return 0;
    const unsigned handle = nextHandle_++;
    if (nextHandle_ == 0)
        nextHandle_ = 1;
    // Overwrites the handle of the effect that last used this channel, so an old handle can no
    // longer stop or query the new sound.
    channelHandle_[ch] = handle;
    return handle;
}

void SdlAudioDevice::stopEffect(unsigned handle) {
    if (!open_)
        return;
    const int ch = channelOf(handle);
    if (ch < 0)
        return;
    channelHandle_[ch] = 0;
    Mix_HaltChannel(ch);
}

bool SdlAudioDevice::isEffectPlaying(unsigned handle) const {
    if (!open_)
        return false;
    const int ch = channelOf(handle);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

int SdlAudioDevice::playingEffectCount() const {
    return open_ ? Mix_Playing(-1) : 0;
}

void SdlAudioDevice::applyChannelVolume(int channel) {
    // The gain is kept apart from the effects volume so that either can change and the product be
    // worked out afresh: gain 0.5 at volume 0.5 gives 0.25 x 128 = 32.
    Mix_Volume(channel, mixerVolume(channelGain_[channel] * effectsVolume_));
}

void SdlAudioDevice::setMusicVolume(float volume) {
    musicVolume_ = unitClamp(volume);
    if (open_)
        Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlAudioDevice::setEffectsVolume(float volume) {
    effectsVolume_ = unitClamp(volume);
    if (!open_)
        return;
    for (int ch = 0; ch < kEffectChannels; ++ch)
        applyChannelVolume(ch);
}

void SdlAudioDevice::purge() {
    if (!open_)
        return;
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool playing = false;
        for (int ch = 0; ch < kEffectChannels && !playing; ++ch) {
            // Freeing a chunk would cut off a channel that plays it. Mix_GetChunk() can also
            // report the last chunk of a channel that has stopped, hence the Mix_Playing() test.
            playing = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.get();
        }
        it = playing ? std::next(it) : chunks_.erase(it);
    }
    const bool musicOn = Mix_PlayingMusic() != 0;
    // A track that ended by itself is still marked as current; it is freed below, so the pointer
    // must not outlive it.
    if (!musicOn)
        currentMusic_ = nullptr;
    for (auto it = music_.begin(); it != music_.end();) {
        it = (musicOn && it->second.get() == currentMusic_) ? std::next(it) : music_.erase(it);
    }
}

}  // namespace q2d
