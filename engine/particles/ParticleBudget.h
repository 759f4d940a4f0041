#pragma once
// What particle effects may cost, whatever their definitions ask for. Each value a definition
// may hold is bounded on its own (ParticleDefinition), but bounded values still multiply: five
// thousand particles each the size of the screen, born a thousand times a second, would freeze
// the frame. So the effects share a budget:
//
// - births: at most kBirthsPerSecondPerSystem for one effect and kBirthsPerSecondTotal for all
//   effects together;
// - particles alive: at most ParticleDefinition::kMaxParticles in one effect (its own
//   maxParticles) and kLiveTotal in all;
// - drawing: the particles drawn in one frame cover at most kFillPerFrame times the visible
//   area, all effects together (a particle larger than the screen counts as the screen).
//
// Births over the budget are dropped, not saved up; particles over the drawing budget are not
// drawn in that frame. An effect that is cut says so once, in one log line naming its file.

#include <cstddef>
#include <cstdint>
#include <string>

namespace q2d {

class ParticleBudget {
  public:
    static constexpr double kBirthsPerSecondPerSystem = 2000;
    static constexpr double kBirthsPerSecondTotal = 5000;
    static constexpr size_t kLiveTotal = 10000;
    static constexpr double kFillPerFrame = 1.0;

    // Births that any effect may still have in the frame that ends at virtual time `now`, of
    // `dt` seconds: what is left of the frame's share of the total rate and of the live total.
    static size_t birthsAllowed(double now, double dt);
    // Counts births made and the change in particles alive (negative when they die).
    static void recordBirths(size_t births);
    static void recordLive(int64_t change);
    static size_t liveTotal();

    // Area (in screen points squared) that the particles of frame `frame` may still cover,
    // and the area drawn.
    static double fillLeft(uint64_t frame, double visibleArea);
    static void recordFill(uint64_t frame, double area);

    // One line the first time effect `path` is cut for `why`; nothing the next times.
    static void reportCut(const std::string& path, const std::string& why);

    // Forgets the frame shares and the lines already written (a fresh start). The count of
    // particles alive stays: it always equals what the living effects hold.
    static void reset();
};

}  // namespace q2d
