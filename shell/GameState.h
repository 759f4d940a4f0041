#pragma once
// Process-wide game state, main thread only, never saved.

// The level to play, 1 to kLevelCount (one more after "next" on the last level).
extern int currentLevel;
// The running score: 0 at level start, +10 per find, -5 per wrong tap.
extern int currentScore;
// Time of play of the running level: whole minutes (past 59 after an hour) and seconds 0 to 59.
extern int currentMin;
extern int currentSec;
// Objects found in the running level; 10 = complete.
extern int gameStat;
// True while the main menu's sound switch stands at off.
extern bool isMute;

// Back to the values of a fresh process (tests run many "processes" in one).
void resetGameState();
