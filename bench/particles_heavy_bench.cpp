// A hostile particle definition, every value within its own bound: 5000 particles of size 4096
// (each larger than the screen), born as fast as a lifespan of 1 ms allows, for ever. One frame
// of it, simulated and drawn on the headless back end: the budget keeps the births, the
// particles alive and the area drawn small, so the frame costs what an ordinary effect does.
// (The pixel cost on SDL's software renderer follows the area drawn, at most one screen.)

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

std::shared_ptr<const q2d::ParticleDefinition> heavyDefinition(float lifespan) {
    q2d::ParticleDefinition d;
    d.maxParticles = q2d::ParticleDefinition::kMaxParticles;
    d.duration = -1.0f;
    d.particleLifespan = lifespan;
    d.startParticleSize = d.finishParticleSize = q2d::ParticleDefinition::kMaxParticleSize;
    d.startColor = d.finishColor = {1.0f, 1.0f, 1.0f, 0.5f};
    d.sourcePositionVariance = {400.0f, 300.0f};
    d.speed = 60.0f;
    d.angleVariance = 180.0f;
    return std::make_shared<const q2d::ParticleDefinition>(d);
}

void runHeavy(benchmark::State& state, float lifespan) {
    q2d::Harness h;
    q2d::RefPtr<q2d::Scene> scene = q2d::Scene::create();
    q2d::RefPtr<q2d::ParticleSystem> fx =
        q2d::ParticleSystem::createWithDefinition(heavyDefinition(lifespan), "heavy");
    fx->setPosition(512, 384);
    scene->addChild(fx);
    h.runScene(scene);
    h.advance(3.0);  // the steady state
    for (auto _ : state) {
        h.step();
    }
    size_t drawn = 0;
    for (const q2d::DrawRecord& d : h.lastFrame().draws)
        drawn += d.vertexCount / 6;
    state.counters["alive"] = static_cast<double>(fx->emitter()->particleCount());
    state.counters["drawn"] = static_cast<double>(drawn);
}

// Long-lived particles: the most alive at once.
void BM_HeavyDefinitionLongLived(benchmark::State& state) {
    runHeavy(state, 1.0f);
}
// A lifespan of 1 ms: the most births asked for.
void BM_HeavyDefinitionShortLived(benchmark::State& state) {
    runHeavy(state, q2d::ParticleDefinition::kMinLifespan);
}

}  // namespace

BENCHMARK(BM_HeavyDefinitionLongLived);
BENCHMARK(BM_HeavyDefinitionShortLived);
