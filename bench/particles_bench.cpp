// Particle simulation cost: one frame of a 1000-particle effect, updating and building the
// vertex list, as a node does every frame. Gravity and radius modes separately.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/particles/ParticleEmitter.h"

namespace {

// Both benchmarks run one shared loop on the same definition, with only the mode differing, so
// their figures can be set side by side. The emitter is first stepped untimed until its population
// levels off, then each timed iteration advances it by a sixtieth of a second and rebuilds the
// vertices.
std::shared_ptr<const q2d::ParticleDefinition> busyDefinition(q2d::ParticleDefinition::Mode mode) {
    q2d::ParticleDefinition d;
    d.mode = mode;
    d.maxParticles = 1000;
    // A negative duration means emission without end, so the load lasts however many iterations
    // are run.
    d.duration = -1.0f;
    d.particleLifespan = 1.0f;
    d.particleLifespanVariance = 0.3f;
    d.angleVariance = 180.0f;
    d.speed = 120.0f;
    d.speedVariance = 40.0f;
    d.gravity = {0.0f, -90.0f};
    d.radialAcceleration = -20.0f;
    d.tangentialAcceleration = 15.0f;
    d.maxRadius = 120.0f;
    d.minRadius = 10.0f;
    d.rotatePerSecond = 180.0f;
    d.startParticleSize = 16.0f;
    d.startParticleSizeVariance = 4.0f;
    d.finishParticleSize = 2.0f;
    d.rotationEnd = 360.0f;
    d.startColor = {1.0f, 0.8f, 0.2f, 1.0f};
    d.startColorVariance = {0.1f, 0.1f, 0.1f, 0.0f};
    d.finishColor = {1.0f, 0.2f, 0.0f, 0.0f};
    return std::make_shared<const q2d::ParticleDefinition>(d);
}

void runFrames(benchmark::State& state, q2d::ParticleDefinition::Mode mode) {
    q2d::ParticleEmitter emitter(busyDefinition(mode));
    // Reach the steady state: about 1000 alive.
    for (int i = 0; i < 180; ++i)
        emitter.update(1.0f / 60.0f);
    std::vector<q2d::Vertex> vertices;
    for (auto _ : state) {
        emitter.update(1.0f / 60.0f);
        emitter.buildVertices(vertices);
        // Together these two calls stop the compiler from dropping vertex writes that nothing
        // reads.
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = static_cast<double>(emitter.particleCount());
    // The final count stands for every iteration: 2000 iterations ending with 990 alive report
    // 1,980,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(emitter.particleCount()));
}

void BM_ParticlesGravity1000(benchmark::State& state) {
    runFrames(state, q2d::ParticleDefinition::Mode::Gravity);
}
void BM_ParticlesRadius1000(benchmark::State& state) {
    runFrames(state, q2d::ParticleDefinition::Mode::Radius);
}

}  // namespace

BENCHMARK(BM_ParticlesGravity1000);
BENCHMARK(BM_ParticlesRadius1000);
