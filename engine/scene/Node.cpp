/*
 * Keeps a tree in which a parent owns its children by reference and a child points back with a raw
 * pointer. Adding to or removing from a running parent triggers the enter and exit callbacks,
 * which pass themselves down over copies of the child list. Geometry setters only mark the local
 * transform dirty; visit() later refreshes the cached local and world transforms on its way down
 * and draws in z-order. Actions and timers go to the installed NodeRuntime, and without one
 * nothing is started.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/NodeRuntime.h"

namespace q2d {

namespace {
// Shared by all nodes and incremented before use, so 0 marks a node that was never inserted.
uint64_t g_arrival = 0;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

Node::Node() = default;

Node::~Node() {
    // A node can go away without clean-up (removed with cleanup = false, then dropped);
    // nothing may keep pointing at it.
    if (NodeRuntime* runtime = NodeRuntime::current())
        runtime->forget(this);
    // A child held elsewhere outlives this node, and its back pointer must not dangle.
    for (auto& c : children_)
        c->parent_ = nullptr;
}

RefPtr<Node> Node::create() {
    return makeInitialised<Node>();
}

bool Node::init() {
    return true;
}

// --- hierarchy ---------------------------------------------------------------------------------

void Node::addChild(RefPtr<Node> child) {
    if (child) {
        // Read in its own statement: the move below empties `child`, and the order in which
        // arguments are evaluated is unspecified.
        const int z = child->localZ_;
        insertChild(std::move(child), z);
    }
}

void Node::addChild(RefPtr<Node> child, int z) {
    insertChild(std::move(child), z);
}

void Node::addChild(RefPtr<Node> child, int z, const std::string& name) {
    if (!child)
        return;
    // Named before insertion, because a running parent calls the child's onEnter() at once and
    // that may read the name.
    child->setName(name);
    insertChild(std::move(child), z);
}

void Node::insertChild(RefPtr<Node> child, int z) {
    if (!child || child.get() == this)
        return;
    if (child->parent_) {
        // A node has one parent: adding it elsewhere moves it (`child` keeps it alive meanwhile).
        child->removeFromParent(false);
    }
    child->parent_ = this;
    child->localZ_ = z;
    // A fresh number puts the child after its siblings of equal z, also when it is re-added to the
    // same parent.
    child->arrival_ = ++g_arrival;
    child->transformDirty_ = true;
    Node* raw = child.get();
    children_.push_back(std::move(child));
    sortDirty_ = true;
    // Under a parent that is not running, the child waits for the parent's own onEnter().
    if (running_) {
        raw->onEnter();
        if (raw->parent_ == this)
            raw->onEnterTransitionDidFinish();
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

// Looks at direct children only; a pointer that is not among them is ignored.
void Node::removeChild(Node* child, bool cleanup) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    RefPtr<Node> child = children_[index];  // keep it alive until we are done
    // The exit callbacks and clean-up run while parent_ is still set, so they can still reach the
    // parent.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    child->parent_ = nullptr;
    // The vector may have changed during onExit; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end())
        children_.erase(it);
    sortDirty_ = true;
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<RefPtr<Node>> old;
    // Emptied first, so the callbacks below see a node without its old children, and a child they
    // add lands in the new list and stays.
    old.swap(children_);
    // The sorted copy holds references too and would keep the old children alive until the next
    // sort.
    sorted_.clear();
    sortDirty_ = true;
    for (auto& child : old) {
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup)
            child->cleanup();
        child->parent_ = nullptr;
    }
}

// Even with an unchanged z the child moves behind its equals in drawing order, because it gets a
// new arrival number. children_ itself keeps its order.
void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this)
        return;
    child->localZ_ = z;
    child->arrival_ = ++g_arrival;
    sortDirty_ = true;
}

// Not recursive; among children sharing a name, the one added first wins.
Node* Node::childByName(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name)
            return c.get();
    }
    return nullptr;
}

const std::vector<RefPtr<Node>>& Node::sortedChildren() {
    if (sortDirty_ || sorted_.size() != children_.size()) {
        sorted_ = children_;
        std::stable_sort(sorted_.begin(), sorted_.end(),
                         [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
                             if (a->localZ_ != b->localZ_)
                                 return a->localZ_ < b->localZ_;
                             // Arrival numbers are unique, so ties are settled: at z 0, arrival 5
                             // draws before arrival 9.
                             return a->arrival_ < b->arrival_;
                         });
        sortDirty_ = false;
    }
    return sorted_;
}

// --- geometry ----------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    markTransformDirty();
}

// The anchor is a fraction of the size, so resizing shifts the local transform as well.
void Node::setContentSize(Size s) {
    contentSize_ = s;
    markTransformDirty();
}

void Node::setScale(float s) {
    setScale(s, s);
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

const Affine& Node::nodeToParentTransform() const {
    if (transformDirty_) {
        // A 200 by 100 node with anchor (0.5, 0.5) gives (100, 50). At position (300, 200),
        // unscaled and unrotated, its lower-left corner lands at (200, 150). When the anchor is
        // ignored, scale and rotation also pivot on that corner.
        const Vec2 anchorPts =
            ignoreAnchor_ ? Vec2{}
                          : Vec2{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
        // parent <- translate(position) * rotate * scale * translate(-anchor)
        Affine t = Affine::translation(position_.x, position_.y);
        // Positive degrees turn opposite to a positive angle in Affine::rotation.
        if (rotation_ != 0.0f)
            t = t * Affine::rotation(-rotation_ * kDegToRad);
        t = t * Affine::scaling(scaleX_, scaleY_);
        t = t * Affine::translation(-anchorPts.x, -anchorPts.y);
        local_ = t;
        transformDirty_ = false;
        // Any getter may refresh the local transform between frames and clear transformDirty_;
        // this flag still tells visit() that world_ is out of date.
        worldStale_ = true;
    }
    return local_;
}

// Multiplies up through the ancestors instead of reading world_, which is only as recent as the
// last visit().
Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- appearance --------------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_)
            return false;
    }
    return true;
}

uint8_t Node::displayedOpacity() const {
    unsigned value = opacity_;
    // Stops at the first parent that does not cascade, so ancestors above it have no effect.
    // Opacity 128 under a cascading parent of 128 gives 128 * 128 / 255 = 64.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) {
        value = value * p->opacity_ / 255u;
    }
    return static_cast<uint8_t>(value);
}

// --- lifecycle ---------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk, so a child added here by a callback is entered by insertChild(); the
    // running_ test below then keeps it from entering twice.
    running_ = true;
    // Children may be added or removed by a child's onEnter; walk a copy.
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids) {
        if (c->parent_ == this && !c->running_)
            c->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids) {
        if (c->parent_ == this)
            c->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids) {
        if (c->parent_ == this)
            c->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids) {
        if (c->parent_ == this && c->running_)
            c->onExit();
    }
    // Cleared last: the children exit while this node still counts as running.
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids)
        c->cleanup();
}

// --- actions -----------------------------------------------------------------------------------

// The caller's RefPtr keeps the action alive through the call; the runtime takes its own share.
Action* Node::runAction(const RefPtr<Action>& action) {
    Action* raw = action.get();
    if (NodeRuntime* runtime = NodeRuntime::current())
        runtime->startAction(raw, this);
    return raw;
}

void Node::stopAllActions() {
    if (NodeRuntime* runtime = NodeRuntime::current())
        runtime->stopActions(this);
}

void Node::stopAction(Action* action) {
    if (NodeRuntime* runtime = NodeRuntime::current())
        runtime->stopAction(action);
}

size_t Node::numberOfRunningActions() const {
    const NodeRuntime* runtime = NodeRuntime::current();
    return runtime ? runtime->actionCount(this) : 0;
}

// --- timers ------------------------------------------------------------------------------------

void Node::scheduleKeyed(const TimerKey& key, float interval, std::function<void(float)> fn) {
    // Keyed timers pass an empty name; unscheduling and querying must pass the same pair to find
    // them.
    if (NodeRuntime* runtime = NodeRuntime::current())
        runtime->schedule(this, key, std::string(), interval, std::move(fn), -1, 0.0f);
}

void Node::unscheduleKeyed(const TimerKey& key) {
    if (NodeRuntime* runtime = NodeRuntime::current())
        runtime->unschedule(this, key, std::string());
}

bool Node::isScheduledKeyed(const TimerKey& key) const {
    const NodeRuntime* runtime = NodeRuntime::current();
    return runtime && runtime->isScheduled(this, key, std::string());
}

void Node::scheduleOnce(std::function<void()> fn, float delay, const std::string& key) {
    // An empty TimerKey equals nothing, not even another empty one, so the name alone can identify
    // a one-shot. Those given no key share the name "once" on their node.
    if (NodeRuntime* runtime = NodeRuntime::current())
        runtime->schedule(
            this, TimerKey{}, key.empty() ? std::string("once") : key, 0.0f,
            [fn = std::move(fn)](float) { fn(); }, 0, delay);
}

void Node::unscheduleAllCallbacks() {
    if (NodeRuntime* runtime = NodeRuntime::current())
        runtime->unscheduleAll(this);
}

// --- drawing -----------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity) {
    // Hides the whole subtree, whatever the children's own flags say.
    if (!visible_)
        return;
    // Must come before the test below, since rebuilding the local transform is what sets
    // worldStale_.
    const Affine& local = nodeToParentTransform();
    if (worldStale_ || !(parentWorld == worldParent_)) {
        world_ = parentWorld * local;
        worldParent_ = parentWorld;
        worldStale_ = false;
    }
    const Affine& world = world_;
    const uint8_t shown =
        static_cast<uint8_t>(static_cast<unsigned>(opacity_) * parentOpacity / 255u);
    // 255 is neutral in the division above, so children of a node that does not cascade start from
    // their own opacity.
    const uint8_t toChildren = cascadeOpacity_ ? shown : 255;
    // Drawing never changes the graph, so the sorted list can be walked in place.
    const auto& order = sortedChildren();
    size_t i = 0;
    // With children at z -1, 0 and 2, this loop draws -1, then the node draws itself, then 0 and 2
    // go on top.
    for (; i < order.size() && order[i]->localZ_ < 0; ++i)
        order[i]->visit(renderer, world, toChildren);
    draw(renderer, world, shown);
    for (; i < order.size(); ++i)
        order[i]->visit(renderer, world, toChildren);
}

// Draws nothing, so a plain node serves to group and transform its children.
void Node::draw(Renderer&, const Affine&, uint8_t) {}

}  // namespace q2d
