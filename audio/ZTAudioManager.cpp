/*
 * Plays the game's music and effects by handing catalogue files to the shared AudioEngine. Effects
 * go through one helper, so they all start with the same playback settings, while music goes
 * straight to the engine. The manager keeps no state of its own: muting sets the engine's two
 * volumes, and nothing here remembers that it happened.
 */
#include "audio/ZTAudioManager.h"

#include "engine/services/AudioEngine.h"
#include "shell/catalogue/AssetCatalogue.h"

namespace {
ZTAudioManager* g_sharedAudio = nullptr;

void effect(const char* file) {
    q2d::AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
}  // namespace

ZTAudioManager* ZTAudioManager::getSharedInstance() {
    if (!g_sharedAudio) {
        // Made by the engine's create-and-initialise convention; the pointer keeps the one
        // reference for the rest of the process.
        g_sharedAudio = q2d::makeInitialised<ZTAudioManager>().detach();
    }
    return g_sharedAudio;
}

void ZTAudioManager::playBG() {
    q2d::AudioEngine::getInstance().playBackgroundMusic(assets::kMenuMusic, false);
}

void ZTAudioManager::playGamePlaySound() {
    q2d::AudioEngine::getInstance().playBackgroundMusic(assets::kGameplayMusic, false);
}

void ZTAudioManager::buttonTapSound() {
    effect(assets::kTapSound);
}

void ZTAudioManager::hintAvailable() {
    effect(assets::kHintReadySound);
}

void ZTAudioManager::hintUsed() {
    effect(assets::kHintUsedSound);
}

void ZTAudioManager::correctObjectSound() {
    effect(assets::kFindSound);
}

// Uses the same clip as a button tap, so changing that asset changes both.
void ZTAudioManager::wrongObjectSound() {
    effect(assets::kTapSound);
}

void ZTAudioManager::muteAudio() {
    q2d::AudioEngine::getInstance().setBackgroundMusicVolume(0.0f);
    q2d::AudioEngine::getInstance().setEffectsVolume(0.0f);
}

// Goes to full volume, not back to a level set before the mute.
void ZTAudioManager::unMuteAudio() {
    q2d::AudioEngine::getInstance().setBackgroundMusicVolume(1.0f);
    q2d::AudioEngine::getInstance().setEffectsVolume(1.0f);
}
