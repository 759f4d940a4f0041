/*
 * Builds small scene graphs, runs them in a Harness and checks the pictures drawn in the last
 * frame, or the nodes' own state, timers, actions and reference counts. The fixture supplies three
 * pictures of known size and a scene with one layer; a test adds nodes, runs the scene, and steps
 * again after a change before it reads the draws. Reference counts are compared exactly, so one
 * more local RefPtr in a test changes its result. The last test stands apart from the fixture: it
 * makes its own Harness and counts live objects to see that a failed init frees what it built.
 */
#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/Harness.h"
#include "tests/engine/support/PictureFolder.h"

namespace q2d {
namespace {

class NodeTest : public ::testing::Test {
  protected:
    test::PictureFolder pics;
    std::unique_ptr<Harness> h;
    RefPtr<Scene> scene;
    Layer* layer = nullptr;

    void SetUp() override {
        pics.add("a.png", 100, 50);
        pics.add("b.png", 20, 20);
        pics.add("c.png", 10, 10);
        Harness::Options o;
        o.resourceRoot = pics.root();
        h = std::make_unique<Harness>(o);
        scene = Scene::create();
        RefPtr<Layer> l = Layer::create();
        layer = l.get();
        scene->addChild(l);
    }

    // Names come in drawing order, back to front, and a picture used by two sprites is listed
    // twice.
    std::vector<std::string> drawnNames() const {
        std::vector<std::string> names;
        for (const auto& d : h->lastFrame().draws)
            names.push_back(d.name);
        return names;
    }
};

TEST_F(NodeTest, DrawsByZOrderThenOrderOfArrival) {
    layer->addChild(Sprite::create("a.png"), 0);
    layer->addChild(Sprite::create("b.png"), -1);
    layer->addChild(Sprite::create("c.png"), 0);
    RefPtr<Sprite> parent = Sprite::create("a.png");
    parent->addChild(Sprite::create("b.png"), -5);  // behind its parent
    parent->addChild(Sprite::create("c.png"), 3);
    layer->addChild(parent, 2);
    h->runScene(scene);
    // In the layer, b (-1) comes first, then a and c, which tie at 0 and keep their order of
    // arrival, then the parent's group at 2. A child's z-order counts only inside its parent: the
    // b at -5 is drawn just before that parent, not before the b at -1.
    EXPECT_EQ(drawnNames(),
              (std::vector<std::string>{"b.png", "a.png", "c.png", "b.png", "a.png", "c.png"}));
    for (size_t i = 0; i < h->lastFrame().draws.size(); ++i) {
        EXPECT_EQ(h->lastFrame().draws[i].order, static_cast<int>(i));
    }
}

TEST_F(NodeTest, ReorderMovesAChildToTheFront) {
    RefPtr<Sprite> first = Sprite::create("a.png");
    Sprite* raw = first.get();
    layer->addChild(first);
    layer->addChild(Sprite::create("b.png"));
    h->runScene(scene);
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"a.png", "b.png"}));
    // Both children started with the same z-order and were drawn as they arrived; 1 now puts the
    // first one above its sibling.
    layer->reorderChild(raw, 1);
    h->step();
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"b.png", "a.png"}));
}

TEST_F(NodeTest, WorldRectFollowsAnchorScaleAndParents) {
    RefPtr<Node> holder = Node::create();
    holder->setPosition(100, 200);
    holder->setScale(2.0f);
    RefPtr<Sprite> s = Sprite::create("a.png");  // 100 x 50, anchored at its centre
    s->setPosition(10, 10);
    s->setScale(0.5f, 1.0f);
    holder->addChild(s);
    layer->addChild(holder);
    h->runScene(scene);
    auto d = h->draw("a.png");
    ASSERT_TRUE(d);
    // local box: x 10-25 .. 10+25, y 10-25 .. 10+25 -> doubled and moved by (100, 200)
    EXPECT_FLOAT_EQ(d->worldRect.origin.x, 100 + 2 * (10 - 25));
    EXPECT_FLOAT_EQ(d->worldRect.origin.y, 200 + 2 * (10 - 25));
    // The scales multiply down the tree: 100 x 0.5 x 2 across and 50 x 1 x 2 up both come to 100.
    EXPECT_FLOAT_EQ(d->worldRect.size.width, 100);
    EXPECT_FLOAT_EQ(d->worldRect.size.height, 100);

    // Changing the parent moves the child on the next frame (cached transforms are refreshed).
    holder->setPosition(0, 0);
    h->step();
    EXPECT_FLOAT_EQ(h->draw("a.png")->worldRect.origin.x, 2 * (10 - 25));
    // A node's local (0, 0) is its lower left corner and not its anchor, so this gives the same
    // -30 as the drawn rectangle.
    EXPECT_FLOAT_EQ(s->convertToWorldSpace({0, 0}).x, 2 * (10 - 25));
}

TEST_F(NodeTest, OpacityCascadesOnlyWhereEnabledAndTintPassesThrough) {
    RefPtr<Sprite> parent = Sprite::create("a.png");
    parent->setOpacity(128);
    RefPtr<Sprite> child = Sprite::create("b.png");
    child->setOpacity(128);
    child->setColor({128, 64, 255});
    Sprite* rawChild = child.get();
    parent->addChild(child);
    layer->addChild(parent);
    h->runScene(scene);
    EXPECT_EQ(h->draw("a.png")->opacity, 128);
    EXPECT_EQ(h->draw("b.png")->opacity, 128);  // no cascade: the child keeps its own
    EXPECT_EQ(h->draw("b.png")->tint, Color3B(128, 64, 255));

    parent->setCascadeOpacityEnabled(true);
    h->step();
    // With cascading on, the two opacities multiply as fractions of 255: 128 x 128 / 255 is about
    // 64.
    EXPECT_EQ(h->draw("b.png")->opacity, 64);
    EXPECT_EQ(rawChild->displayedOpacity(), 64);

    parent->setOpacity(0);  // a cascading parent at 0 hides the whole subtree
    h->step();
    EXPECT_FALSE(h->drew("a.png"));
    EXPECT_FALSE(h->drew("b.png"));
}

TEST_F(NodeTest, InvisibleNodesHideTheirChildren) {
    RefPtr<Sprite> parent = Sprite::create("a.png");
    parent->addChild(Sprite::create("b.png"));
    parent->setVisible(false);
    layer->addChild(parent);
    layer->addChild(Sprite::create("c.png"));
    h->runScene(scene);
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"c.png"}));
}

TEST_F(NodeTest, RemovingWithCleanupStopsActionsAndTimersAndFreesTheNode) {
    struct Counter : Node {
        int ticks = 0;
        void tick(float) { ++ticks; }
    };
    // Counter has no create() of its own, and the one it inherits makes a plain Node, so it is
    // built with makeInitialised.
    RefPtr<Counter> c = makeInitialised<Counter>();
    Counter* raw = c.get();
    layer->addChild(c);
    raw->schedule(&Counter::tick, 0.1f);
    // Five seconds is far longer than the half second played below, so the move is still under way
    // when the node is removed.
    raw->runAction(MoveTo::create(5.0, {100, 100}));
    h->runScene(scene);
    h->advance(0.5);
    EXPECT_EQ(raw->ticks, 5);
    EXPECT_EQ(raw->numberOfRunningActions(), 1u);

    c->retain();  // keep it past removal to look at it
    raw->removeFromParent(true);
    EXPECT_EQ(Director::getInstance().scheduler().timerCount(raw), 0u);
    EXPECT_EQ(raw->numberOfRunningActions(), 0u);
    // The move was about a tenth done. An action that outlived the removal would carry the node on
    // during the next second.
    const Vec2 where = raw->position();
    h->advance(1.0);
    EXPECT_EQ(raw->ticks, 5);
    EXPECT_EQ(raw->position(), where);
    // A count of exactly 2 also shows that the parent, the scheduler and the action manager have
    // let go of the node.
    EXPECT_EQ(raw->referenceCount(), 2u);  // the local RefPtr and our retain
    // Pairs with the retain above; without it the node would outlive the local RefPtr and leak.
    raw->release();
}

TEST_F(NodeTest, RefCastSharesTheObjectWhenItIsOfThatClassAndIsNullOtherwise) {
    RefPtr<Node> sprite = Sprite::create("a.png");
    RefPtr<Sprite> down = refCast<Sprite>(sprite);
    ASSERT_TRUE(down);
    EXPECT_EQ(down, sprite);
    // The cast adds a holder to the same object and makes no copy; the failed cast below leaves
    // the count at 1.
    EXPECT_EQ(sprite->referenceCount(), 2u);

    RefPtr<Node> plain = Node::create();
    EXPECT_FALSE(refCast<Sprite>(plain));
    EXPECT_EQ(plain->referenceCount(), 1u);
}

TEST_F(NodeTest, RemoveAllChildrenStopsEveryDescendant) {
    int calls = 0;
    RefPtr<Node> a = Node::create();
    RefPtr<Node> b = Node::create();
    a->addChild(b);
    layer->addChild(a);
    // Runs on a grandchild of the layer. The local references keep both nodes alive, so it is the
    // removal that has to stop the action, not their destruction. Left running, it would raise
    // calls to 1 after half a second.
    b->runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([&] { ++calls; })}));
    h->runScene(scene);
    layer->removeAllChildren();
    h->advance(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(layer->childCount(), 0u);
    EXPECT_EQ(Director::getInstance().actionManager().totalActions(), 0u);
}

TEST_F(NodeTest, MissingPictureLogsOnceAndDrawsAPlaceholder) {
    // Must exist before the sprites are created, or a line logged during creation would be missed.
    LogCapture log;
    RefPtr<Sprite> s1 = Sprite::create("nope/missing.png");
    RefPtr<Sprite> s2 = Sprite::create("nope/missing.png");
    ASSERT_TRUE(s1);
    layer->addChild(s1);
    layer->addChild(s2);
    h->runScene(scene);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("nope/missing.png"));
    auto d = h->draw("nope/missing.png");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->placeholder);
}

TEST_F(NodeTest, EachPictureIsDecodedOnceUntilPurged) {
    auto& cache = Director::getInstance().textureCache();
    // Later counts are taken relative to this one, so pictures decoded earlier do not matter.
    const size_t before = cache.decodeCount();
    {
        // The inner block drops both sprites before the purge, leaving a.png without a user, while
        // `kept` holds on to b.png.
        RefPtr<Sprite> s1 = Sprite::create("a.png");
        RefPtr<Sprite> s2 = Sprite::create("a.png");
        EXPECT_EQ(s1->texture(), s2->texture());
        EXPECT_EQ(cache.decodeCount(), before + 1);
    }
    RefPtr<Sprite> kept = Sprite::create("b.png");
    Director::getInstance().purgeCachedData();
    EXPECT_FALSE(cache.contains("a.png"));  // nothing used it any more
    EXPECT_TRUE(cache.contains("b.png"));
    RefPtr<Sprite> again = Sprite::create("a.png");
    // One decode for the first a.png, one for b.png and one for a.png again after the purge; the
    // second sprite in the block cost none.
    EXPECT_EQ(cache.decodeCount(), before + 3);
}

}  // namespace
}  // namespace q2d

namespace q2d {
namespace {

// Raised by the constructor and lowered by the destructor, so 0 after a failed creation means that
// the object was destroyed and not just withheld.
int g_liveRefusers = 0;

struct Refuser : Layer {
    Refuser() { ++g_liveRefusers; }
    ~Refuser() override { --g_liveRefusers; }
    bool refuse = true;
    // The base init runs first, so the refusal comes from an object that is already partly set up.
    bool init() override { return Layer::init() && !refuse; }
};

TEST(CreateAndInitialise, AFailingInitYieldsNoObjectAndFreesIt) {
    Harness h;
    EXPECT_EQ(makeInitialised<Refuser>(), nullptr);
    EXPECT_EQ(g_liveRefusers, 0);
    {
        // A node nobody keeps is released at once; one added to the graph lives with it.
        RefPtr<Scene> scene = Scene::create();
        Node* kept = nullptr;
        {
            RefPtr<Node> n = Node::create();
            kept = n.get();
            scene->addChild(n);
        }
        // The local reference ended with the block above, so the one left is the scene's.
        EXPECT_EQ(kept->referenceCount(), 1u);
        EXPECT_EQ(kept->parent(), scene.get());
    }
}

}  // namespace
}  // namespace q2d
