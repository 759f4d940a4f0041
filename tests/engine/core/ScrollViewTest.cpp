// The horizontal scroll view: dragging, gliding, bouncing back at both ends, and buttons inside
// that a drag must not press while a tap still does.
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/support/PictureFolder.h"

namespace q2d {
namespace {

class ScrollViewTest : public ::testing::Test {
  protected:
    test::PictureFolder pics;
    std::unique_ptr<Harness> h;
    RefPtr<Scene> scene;
    ScrollView* view = nullptr;
    int presses = 0;

    // A 1024-wide view at y 75..625 over a 2000-wide strip with one button at strip x 200.
    void SetUp() override {
        pics.add("btn.png", 120, 120);
        Harness::Options o;
        o.resourceRoot = pics.root();
        h = std::make_unique<Harness>(o);
        scene = Scene::create();
        RefPtr<Layer> layer = Layer::create();
        scene->addChild(layer);
        RefPtr<ScrollView> sv = ScrollView::create({1024, 550});
        view = sv.get();
        sv->setAnchorPoint({0.5f, 0.5f});
        sv->setPosition(512, 350);
        sv->setDirection(ScrollDirection::Horizontal);
        sv->setBounceEnabled(true);
        sv->setScrollSize({2000, 550});
        RefPtr<Node> strip = Node::create();
        strip->setContentSize({2000, 550});
        auto item = MenuItemSprite::create(Sprite::create("btn.png"), nullptr, nullptr,
                                           [this](MenuItem*) { ++presses; });
        item->setPosition(200, 412.5f);
        RefPtr<Menu> menu = Menu::createWithItems({item});
        menu->setContentSize({2000, 550});
        strip->addChild(menu);
        sv->container()->addChild(strip);
        layer->addChild(sv);
        h->runScene(scene);
    }
};

TEST_F(ScrollViewTest, TapOnAButtonInsidePressesIt) {
    h->tap({200, 75 + 412.5f});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(view->contentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ADragThatStartsOnAButtonScrollsAndPressesNothing) {
    h->drag({200, 487.5f}, {100, 487.5f}, 10);
    EXPECT_EQ(presses, 0);
    h->advance(2.0);
    EXPECT_LT(view->contentOffset().x, -100.0f);  // moved with the finger and glided on
    EXPECT_GE(view->contentOffset().x, view->minOffset().x);
    EXPECT_FLOAT_EQ(view->contentOffset().y, 0.0f);  // horizontal only
    EXPECT_FALSE(view->isMoving());
}

TEST_F(ScrollViewTest, SmallWobbleIsStillATap) {
    h->touchDown({200, 487.5f});
    h->touchMove({203, 489});
    h->touchUp({203, 489});
    EXPECT_EQ(presses, 1);
}

TEST_F(ScrollViewTest, BouncesBackAtBothEnds) {
    h->drag({300, 300}, {600, 300}, 10);  // past the left end
    EXPECT_GT(view->contentOffset().x, 0.0f);
    EXPECT_LT(view->contentOffset().x, 300.0f);  // stretches less than the finger moved
    h->advance(2.0);
    EXPECT_FLOAT_EQ(view->contentOffset().x, 0.0f);

    for (int i = 0; i < 3; ++i)
        h->drag({900, 300}, {100, 300}, 10);  // past the right end
    h->advance(3.0);
    EXPECT_FLOAT_EQ(view->contentOffset().x, view->minOffset().x);
    EXPECT_FLOAT_EQ(view->minOffset().x, 1024.0f - 2000.0f);
}

TEST_F(ScrollViewTest, WithoutBounceItStopsAtTheEnd) {
    view->setBounceEnabled(false);
    h->drag({300, 300}, {700, 300}, 10);
    EXPECT_FLOAT_EQ(view->contentOffset().x, 0.0f);
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewAreNotTaken) {
    h->drag({500, 700}, {100, 700}, 10);  // above the view
    h->advance(1.0);
    EXPECT_EQ(view->contentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, DrawsItsContentClippedToTheView) {
    h->step();
    auto d = h->draw("btn.png");
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->clip.has_value());
    EXPECT_EQ(*d->clip, Rect(0, 75, 1024, 550));
}

}  // namespace
}  // namespace q2d
