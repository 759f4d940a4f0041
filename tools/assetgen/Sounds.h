#pragma once
// The game's music and effects, synthesised and encoded as MP3 with LAME.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;

// Mono samples in -1..1.
std::vector<float> synthesiseSound(const std::string& relativePath);

// MP3 (MPEG-1 layer III, constant bit rate, with an Info frame that records the frame count
// and byte length). Empty with `error` set when LAME fails.
std::vector<uint8_t> encodeMp3(const std::vector<float>& samples, int sampleRate, int kbps,
                               std::string& error);

}  // namespace assetgen
