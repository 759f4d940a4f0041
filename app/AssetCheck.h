#pragma once
// quillory --check-assets: every file the game reads (shell/AssetCatalogue.h), checked present and
// decodable under the resource root already set in q2d::FileSystem. Prints one line per bad
// file ("missing: <path>" or "broken: <path>: <reason>") and a summary line on stdout.
// Returns the process exit status: 0 when every file is good, 1 otherwise.

int checkAssets();
