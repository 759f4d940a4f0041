// Frame costs of the engine core on the recording back end: drawing a scene of many sprites,
// ticking many timers and actions, and routing a touch through many listeners.
#include <benchmark/benchmark.h>

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

using namespace q2d;

// The callback only counts, so the timer part of the benchmark measures the cost of reaching a
// callback rather than of work done in it.
struct Ticker : Node {
    int n = 0;
    void tick(float) { ++n; }
};

RefPtr<Scene> spriteScene(int count) {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = Layer::create();
    for (int i = 0; i < count; ++i) {
        RefPtr<Sprite> s = Sprite::create("missing-picture-stands-in.png");
        // The position wraps at 1024 by 768: sprite 800 lands at (800, 32), so larger counts
        // overlap more instead of leaving that area.
        s->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 768));
        // Runs from 100 to 254 and wraps (i = 155 gives 100 again), so the value fits a byte and
        // no sprite reaches 255.
        s->setOpacity(static_cast<uint8_t>(100 + i % 155));
        layer->addChild(s, i % 3);
    }
    scene->addChild(layer);
    return scene;
}

void BM_DrawSprites(benchmark::State& state) {
    Harness h;
    h.runScene(spriteScene(static_cast<int>(state.range(0))));
    for (auto _ : state)
        h.step();
    // Counts sprites rather than frames, so the rates for 100 and 1000 can be compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawSprites)->Arg(100)->Arg(1000);

void BM_TimersAndActions(benchmark::State& state) {
    Harness h;
    RefPtr<Scene> scene = Scene::create();
    for (int i = 0; i < state.range(0); ++i) {
        RefPtr<Ticker> t = makeInitialised<Ticker>();
        t->schedule(&Ticker::tick, 0.0f);
        // A million seconds keeps the move interpolating frame after frame; a short one would
        // finish, be released and leave later iterations with less to do.
        t->runAction(Sequence::create({MoveTo::create(1e6, {100, 100}), FadeOut::create(1.0)}));
        scene->addChild(t);
    }
    h.runScene(scene);
    for (auto _ : state)
        h.step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimersAndActions)->Arg(100)->Arg(1000);

void BM_TouchThroughMenus(benchmark::State& state) {
    Harness h;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = Layer::create();
    for (int m = 0; m < state.range(0); ++m) {
        std::vector<RefPtr<MenuItem>> items;
        for (int i = 0; i < 10; ++i) {
            auto item =
                MenuItemSprite::create(Sprite::create("btn.png"), nullptr, nullptr, nullptr);
            item->setPosition(static_cast<float>(40 * i), static_cast<float>(20 * m));
            items.push_back(item);
        }
        layer->addChild(Menu::createWithItems(items));
    }
    scene->addChild(layer);
    h.runScene(scene);
    for (auto _ : state) {
        // Item positions end at x = 360, so this point lies 540 to the right of the last one. Down
        // and up are paired so that no touch is held into the next iteration.
        h.touchDown({900, 700});
        h.touchUp({900, 700});
    }
}
BENCHMARK(BM_TouchThroughMenus)->Arg(10)->Arg(100);

}  // namespace
