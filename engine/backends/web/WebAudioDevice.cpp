/*
 * Checks and bounds what the game asks for, then passes it to the page's JavaScript, which does
 * the playing. Both play calls go through usable() first, so a path that has failed is refused
 * from a set, without another look or log line. The two volumes are kept here and sent as a pair
 * whenever either changes.
 */
#include "engine/backends/web/WebAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/Backend.h"
#include "engine/base/Log.h"

// web_audio.js
extern "C" {
// web_page.js: 1 while the page still has the file to download.
int quillory_page_file_coming(const char* fullPath);
void quillory_audio_init();
void quillory_audio_play_music(const char* path, int loop);
void quillory_audio_stop_music();
int quillory_audio_music_playing();
unsigned quillory_audio_play_effect(const char* path, int loop, float pitch, float pan, float gain);
void quillory_audio_stop_effect(unsigned handle);
void quillory_audio_set_volumes(float music, float effects);
void quillory_audio_purge();
void quillory_audio_set_hidden(int hidden);
}

namespace q2d {

namespace {

// NaN and the infinities give silence, as std::clamp would let a NaN through. 1.7 becomes 1 and
// -0.2 becomes 0.
float unitClamp(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

WebAudioDevice::WebAudioDevice() {
    quillory_audio_init();
}

bool WebAudioDevice::usable(const std::string& path, uintmax_t maxBytes, const char* what) {
    if (failed_.count(path))
        return false;
    std::string why;
    // Asked before size(), which reports a file still on its way as an error: the path would then
    // land in failed_, and nothing here takes it out again.
    if (quillory_page_file_coming(path.c_str()) != 0)
        return true;  // on its way: the page plays it once it has arrived
    // The limit itself still passes: an effect of exactly 8 MiB is played, one byte more is not.
    if (const auto bytes = assetFiles().size(path, why); bytes && *bytes > maxBytes)
        why = std::string("file too large for ") + what;
    if (why.empty())
        return true;
    failed_.insert(path);
    logLine("audio", "cannot play '" + path + "': " + why);
    return false;
}

void WebAudioDevice::playMusic(const std::string& fullPath, bool loop) {
    if (!usable(fullPath, kMaxMusicFileBytes, "music"))
        return;
    quillory_audio_play_music(fullPath.c_str(), loop ? 1 : 0);
}

void WebAudioDevice::stopMusic() {
    quillory_audio_stop_music();
}

bool WebAudioDevice::isMusicPlaying() const {
    return quillory_audio_music_playing() != 0;
}

unsigned WebAudioDevice::playEffect(const std::string& fullPath, bool loop, float pitch, float pan,
                                    float gain) {
    if (!usable(fullPath, kMaxEffectFileBytes, "an effect"))
        return 0;
    // A rate has to be positive, so zero, negative and non-finite pitches play at normal speed;
    // the rest are held in range, 0.1 becoming 0.25 and 8 becoming 4.
    const float rate = std::isfinite(pitch) && pitch > 0.0f ? std::clamp(pitch, 0.25f, 4.0f) : 1.0f;
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    return quillory_audio_play_effect(fullPath.c_str(), loop ? 1 : 0, rate, p, unitClamp(gain));
}

void WebAudioDevice::stopEffect(unsigned handle) {
    // 0 is what playEffect() returns for a refused file, so a caller may hand that result back
    // unchecked.
    if (handle != 0)
        quillory_audio_stop_effect(handle);
}

void WebAudioDevice::setMusicVolume(float volume) {
    musicVolume_ = unitClamp(volume);
    quillory_audio_set_volumes(musicVolume_, effectsVolume_);
}

void WebAudioDevice::setEffectsVolume(float volume) {
    effectsVolume_ = unitClamp(volume);
    quillory_audio_set_volumes(musicVolume_, effectsVolume_);
}

void WebAudioDevice::purge() {
    quillory_audio_purge();
}

void WebAudioDevice::setHidden(bool hidden) {
    quillory_audio_set_hidden(hidden ? 1 : 0);
}

}  // namespace q2d
