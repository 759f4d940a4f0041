/*
 * Keeps the shared running totals from which particle effects learn how much they may still spawn
 * and draw. Callers ask for the remainder first and then record what they used; asking alone
 * reserves nothing. The birth and fill shares renew themselves when a call brings a new time or
 * frame number.
 */
#include "engine/particles/ParticleBudget.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace q2d {

namespace {

struct State {
    double birthFrame = -1;  // virtual time of the frame whose births are counted
    double birthsLeft = 0;
    double birthCarry = 0;  // a fraction of a birth carried into the next frame
    int64_t live = 0;
    uint64_t fillFrame = UINT64_MAX;
    double fillUsed = 0;
    std::set<std::pair<std::string, std::string>> reported;
};

// The state is allocated once and never deleted, so it stays usable while other static objects are
// destroyed.
State& state() {
    // The director starts the budget afresh when it resets; told so on first use.
    static auto* s = [] {
        Director::getInstance().addResetHook(&ParticleBudget::reset);
        return new State();
    }();
    return *s;
}

}  // namespace

size_t ParticleBudget::birthsAllowed(double now, double dt) {
    State& s = state();
    if (now != s.birthFrame) {
        s.birthFrame = now;
        // Only the fraction is carried over, not unused births. With dt = 0.0625 the share is
        // 312.5: this frame gets 312, and the next gets 313.
        const double share = kBirthsPerSecondTotal * std::clamp(dt, 0.0, 1.0) + s.birthCarry;
        s.birthsLeft = std::floor(share);
        s.birthCarry = share - s.birthsLeft;
    }
    const size_t live = liveTotal();
    const size_t room = live < kLiveTotal ? kLiveTotal - live : 0;
    return std::min(room, static_cast<size_t>(s.birthsLeft));
}

void ParticleBudget::recordBirths(size_t births) {
    State& s = state();
    s.birthsLeft = std::max(0.0, s.birthsLeft - static_cast<double>(births));
}

void ParticleBudget::recordLive(int64_t change) {
    state().live += change;
}

size_t ParticleBudget::liveTotal() {
    return static_cast<size_t>(std::max<int64_t>(0, state().live));
}

double ParticleBudget::fillLeft(uint64_t frame, double visibleArea) {
    State& s = state();
    if (frame != s.fillFrame) {
        s.fillFrame = frame;
        s.fillUsed = 0;
    }
    return std::max(0.0, kFillPerFrame * visibleArea - s.fillUsed);
}

// Starts a new frame just as fillLeft() does, so either may come first.
void ParticleBudget::recordFill(uint64_t frame, double area) {
    State& s = state();
    if (frame != s.fillFrame) {
        s.fillFrame = frame;
        s.fillUsed = 0;
    }
    s.fillUsed += area;
}

void ParticleBudget::reportCut(const std::string& path, const std::string& why) {
    // The reason is part of the key, so one effect can log a line for each different reason.
    if (state().reported.emplace(path, why).second)
        logLine("particles", "'" + path + "': " + why);
}

void ParticleBudget::reset() {
    State& s = state();
    // Effects still alive will later record their particles' deaths, which would push a zeroed
    // count below zero.
    const int64_t live = s.live;
    s = State();
    s.live = live;
}

}  // namespace q2d
