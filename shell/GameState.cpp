/*
 * Defines the shared play state; resetGameState must repeat each starting value given here.
 */
#include "shell/GameState.h"

int currentLevel = 0;
int currentScore = 0;
int currentMin = 0;
int currentSec = 0;
int gameStat = 0;
bool isMute = false;

void resetGameState() {
    currentLevel = 0;
    currentScore = 0;
    currentMin = 0;
    currentSec = 0;
    gameStat = 0;
    isMute = false;
}
