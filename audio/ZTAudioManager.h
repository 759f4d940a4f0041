#pragma once
// Every sound of the game, asked for by meaning. Muting works through the two volumes only:
// while muted every sound still starts, at volume 0.

#include "engine/scene/Node.h"

class ZTAudioManager : public q2d::Node {
  public:
    static ZTAudioManager* getSharedInstance();

    void playBG();             // main-menu music, once
    void playGamePlaySound();  // gameplay music, once
    void buttonTapSound();
    void hintAvailable();
    void hintUsed();
    void correctObjectSound();
    void wrongObjectSound();
    void muteAudio();    // music then effects volume to 0
    void unMuteAudio();  // music then effects volume to 1

    ZTAudioManager() = default;

  protected:
    ~ZTAudioManager() override = default;
};
