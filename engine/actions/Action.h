#pragma once
// Actions change a node over time: fades, moves, scales, waits, calls, and their sequences and
// spawns. Timing is exact: an action of d seconds started at time t is finished at t + d, and
// in a sequence the time left over when one part ends flows into the next part in the same
// frame. Finished actions are released by the action manager.

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace q2d {

class Node;

class Action : public Ref {
  public:
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by dt seconds; returns the part of dt left over once the action has finished
    // within this step (0 while it is still running).
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;
    virtual double duration() const { return 0; }

    Node* target() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }

  protected:
    Action() = default;
    Node* target_ = nullptr;  // not owned: the action manager drops actions of a leaving node
    int tag_ = -1;
};

// Runs over a duration, calling update(t) with t from 0 to 1.
class IntervalAction : public Action {
  public:
    double step(double dt) override;
    bool isDone() const override { return done_; }
    double duration() const override { return duration_; }
    void startWithTarget(Node* target) override;
    double elapsed() const { return elapsed_; }

  protected:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    virtual void update(float t) = 0;

  private:
    double duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

class DelayTime : public IntervalAction {
  public:
    static RefPtr<DelayTime> create(double seconds);

  protected:
    using IntervalAction::IntervalAction;
    void update(float) override {}
};

class FadeTo : public IntervalAction {
  public:
    static RefPtr<FadeTo> create(double seconds, uint8_t opacity);
    void startWithTarget(Node* target) override;

  protected:
    FadeTo(double seconds, uint8_t to) : IntervalAction(seconds), to_(to) {}
    void update(float t) override;
    uint8_t from_ = 0;
    uint8_t to_;
};

// Opacity to 255 from wherever it stands.
class FadeIn : public FadeTo {
  public:
    static RefPtr<FadeIn> create(double seconds);

  private:
    using FadeTo::FadeTo;
};

// Opacity to 0 from wherever it stands.
class FadeOut : public FadeTo {
  public:
    static RefPtr<FadeOut> create(double seconds);

  private:
    using FadeTo::FadeTo;
};

class MoveTo : public IntervalAction {
  public:
    static RefPtr<MoveTo> create(double seconds, Vec2 position);
    void startWithTarget(Node* target) override;

  protected:
    MoveTo(double seconds, Vec2 to) : IntervalAction(seconds), to_(to) {}
    void update(float t) override;
    Vec2 from_;
    Vec2 to_;
};

class ScaleTo : public IntervalAction {
  public:
    static RefPtr<ScaleTo> create(double seconds, float scale);
    static RefPtr<ScaleTo> create(double seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

  protected:
    ScaleTo(double seconds, float sx, float sy) : IntervalAction(seconds), toX_(sx), toY_(sy) {}
    void update(float t) override;
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Calls a function once, when reached.
class CallFunc : public Action {
  public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    double step(double dt) override;
    bool isDone() const override { return done_; }

  private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
    bool done_ = false;
};

// Runs its actions one after another.
class Sequence : public Action {
  public:
    static RefPtr<Sequence> create(std::vector<RefPtr<Action>> actions);
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<Action>> actions) {
        return create(std::vector<RefPtr<Action>>(actions));
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    bool isDone() const override { return current_ >= actions_.size(); }
    double duration() const override;

  private:
    explicit Sequence(std::vector<RefPtr<Action>> a) : actions_(std::move(a)) {}
    std::vector<RefPtr<Action>> actions_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions side by side; done when the longest is done.
class Spawn : public Action {
  public:
    static RefPtr<Spawn> create(std::vector<RefPtr<Action>> actions);
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<Action>> actions) {
        return create(std::vector<RefPtr<Action>>(actions));
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    bool isDone() const override;
    double duration() const override;

  private:
    explicit Spawn(std::vector<RefPtr<Action>> a) : actions_(std::move(a)) {}
    std::vector<RefPtr<Action>> actions_;
    std::vector<double> leftovers_;
};

}  // namespace q2d
