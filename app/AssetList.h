#pragma once
// Every file the game reads, in one list: the asset generator writes exactly these files and
// the asset check (quillory --check-assets) verifies exactly these files.

#include <string>
#include <vector>

enum class AssetKind { Picture, Sound, ParticleEffect, Font };

struct AssetFile {
    std::string path;  // relative to the resource root, exact case
    AssetKind kind;
};

// In a fixed order: pictures, particle effects, sounds, the font.
const std::vector<AssetFile>& gameAssetFiles();

// The particle picture that the effects reference by file name (one of them embeds its own).
inline constexpr const char* kSparkPicture = "Particles/spark.png";
inline constexpr const char* kGameFont = "fonts/arial.ttf";
