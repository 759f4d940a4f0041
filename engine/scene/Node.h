#pragma once
// The scene-graph node: a position in its parent, an anchor, a content size, scale, visibility,
// opacity (optionally cascading to children), a tint, a name, and children that it owns.
//
// Drawing order: children with a negative local z-order draw first, then the node itself, then
// the rest; equal z-orders draw in the order they were added.
//
// Lifecycle: a node "runs" while it is part of the running scene. Its timers and actions only
// advance while it runs; removing it with clean-up stops them for good, so no callback ever
// reaches a node that has left the graph.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/Affine.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace q2d {

class Action;
class Renderer;

// Identifies a scheduled member callback: the member pointer's bytes plus its type.
struct TimerKey {
    const std::type_info* type = nullptr;
    unsigned char bytes[2 * sizeof(void*)] = {};
    bool operator==(const TimerKey& o) const {
        return type && o.type && *type == *o.type && std::memcmp(bytes, o.bytes, sizeof bytes) == 0;
    }
};

class Node : public Ref {
  public:
    static RefPtr<Node> create();
    virtual bool init();

    // --- hierarchy -------------------------------------------------------------------------
    void addChild(RefPtr<Node> child);
    void addChild(RefPtr<Node> child, int localZOrder);
    void addChild(RefPtr<Node> child, int localZOrder, const std::string& name);
    // Removes the node from its parent; with clean-up its actions and timers (and those of its
    // descendants) stop. The node is freed unless someone else holds it.
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void reorderChild(Node* child, int localZOrder);
    Node* parent() const { return parent_; }
    const std::vector<RefPtr<Node>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Node* childByName(const std::string& name) const;
    int localZOrder() const { return localZ_; }
    // Children in drawing order (sorted by z-order, then order of arrival).
    const std::vector<RefPtr<Node>>& sortedChildren();

    // --- geometry ----------------------------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 position() const { return position_; }
    // Normalised anchor: (0, 0) lower-left, (0.5, 0.5) centre. The position places the anchor.
    void setAnchorPoint(Vec2 a);
    Vec2 anchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s);
    Size contentSize() const { return contentSize_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The uniform scale (the horizontal one when the two differ).
    float scale() const { return scaleX_; }
    void setRotation(float degrees);
    float rotation() const { return rotation_; }
    // Layers, scenes and menus place their lower-left corner at their position, whatever the
    // anchor says.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool ignoresAnchorPointForPosition() const { return ignoreAnchor_; }

    // Parent space <- node space.
    const Affine& nodeToParentTransform() const;
    // World (scene) space <- node space, through every ancestor.
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // The node's content rectangle in its parent's space.
    Rect boundingBox() const;
    // The node's content rectangle in world space.
    Rect worldBoundingBox() const;

    // --- appearance --------------------------------------------------------------------------
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Visible itself and every ancestor visible.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t opacity() const { return opacity_; }
    // The opacity it is drawn with: its own times that of every cascading ancestor chain.
    uint8_t displayedOpacity() const;
    void setCascadeOpacityEnabled(bool e) { cascadeOpacity_ = e; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    // Multiplies the colours of what the node draws.
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B color() const { return color_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& name() const { return name_; }
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }

    // --- lifecycle ---------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and timers of this node and its descendants.
    virtual void cleanup();

    // --- actions -----------------------------------------------------------------------------
    Action* runAction(const RefPtr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    size_t numberOfRunningActions() const;

    // --- timers ------------------------------------------------------------------------------
    // Calls fn(elapsed) every `interval` seconds (0 = every frame) while the node runs.
    // Scheduling a callback that is already scheduled only changes its interval.
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0.0f) {
        T* self = static_cast<T*>(this);
        scheduleKeyed(keyOf(fn), interval, [self, fn](float dt) { (self->*fn)(dt); });
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) {
        unscheduleKeyed(keyOf(fn));
    }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const {
        return isScheduledKeyed(keyOf(fn));
    }
    // Calls fn once after `delay` seconds of running time.
    void scheduleOnce(std::function<void()> fn, float delay, const std::string& key);
    void unscheduleAllCallbacks();

    // --- drawing -----------------------------------------------------------------------------
    // Draws the node and its children. `parentWorld` is the parent's world transform,
    // `parentOpacity` what the parent passes down (255 unless it cascades).
    virtual void visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity);
    // Draws the node's own content with its world transform and the opacity to use.
    virtual void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity);

    uint64_t orderOfArrival() const { return arrival_; }

  public:
    // Public so that makeInitialised<T>() can build any node type; the destructor is
    // protected, so nodes only live on the heap under reference counting.
    Node();

  protected:
    ~Node() override;

  private:
    template <class F>
    static TimerKey keyOf(F fn) {
        static_assert(sizeof(F) <= sizeof(TimerKey::bytes));
        TimerKey k;
        k.type = &typeid(F);
        std::memcpy(k.bytes, &fn, sizeof(F));
        return k;
    }
    void scheduleKeyed(const TimerKey& key, float interval, std::function<void(float)> fn);
    void unscheduleKeyed(const TimerKey& key);
    bool isScheduledKeyed(const TimerKey& key) const;
    void insertChild(RefPtr<Node> child, int z);
    void detachChild(size_t index, bool cleanup);
    void markTransformDirty() { transformDirty_ = true; }

    // What every frame's walk reads of a node, first and together: two cache lines a node
    // rather than four, which shows when the drawing before has emptied the caches.
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    mutable bool transformDirty_ = true;
    mutable bool worldStale_ = true;
    bool sortDirty_ = false;
    int localZ_ = 0;
    std::vector<RefPtr<Node>> sorted_;  // drawing order, rebuilt when dirty
    // World transform of the last frame drawn, reused while neither this node's own transform
    // nor its parent's world transform has changed.
    Affine world_;
    Affine worldParent_;
    mutable Affine local_;

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;  // in order of arrival
    uint64_t arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchor_ = false;

    Color3B color_;
    std::string name_;
    int tag_ = -1;
    bool running_ = false;
};

}  // namespace q2d
