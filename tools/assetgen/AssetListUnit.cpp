// The generator writes exactly the files the game reads: it compiles the game's own list of
// them (app/AssetList.cpp) rather than keeping a second copy that could drift.
#include "app/AssetList.cpp"
