/*
 * Steps actions through time and writes the interpolated values to their target node. Starting an
 * action stores the target and captures any starting values, a step turns elapsed time into a
 * fraction for update(), and stopping clears the target. A step returns the time it did not use,
 * which Sequence passes on to its next part and Spawn reduces to the smallest remainder. A null
 * target also tells both of them that they were stopped from inside a part.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace q2d {

namespace {
// Repeated frame times may add up to just under the duration: ten steps of 0.1 give
// 0.9999999999999999, which must still finish an action of 1 second.
constexpr double kEpsilon = 1e-7;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

double IntervalAction::step(double dt) {
    if (done_)
        return dt;
    elapsed_ += std::max(0.0, dt);
    // A duration of zero passes this test on the first step, so the division below never sees it.
    // With a duration of 1 second, 0.9 elapsed and a step of 0.25, the leftover is 0.15.
    if (elapsed_ + kEpsilon >= duration_) {
        const double leftover = std::max(0.0, elapsed_ - duration_);
        elapsed_ = duration_;
        done_ = true;
        update(1.0f);
        return leftover;
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

RefPtr<DelayTime> DelayTime::create(double seconds) {
    return adopt(new DelayTime(seconds));
}

RefPtr<FadeTo> FadeTo::create(double seconds, uint8_t opacity) {
    return adopt(new FadeTo(seconds, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target ? target->opacity() : 0;
}

void FadeTo::update(float t) {
    if (!target_)
        return;
    // The difference is negative when fading down: from 200 to 0 at t = 0.25 gives 150.
    const float v = static_cast<float>(from_) + (static_cast<float>(to_) - from_) * t;
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

RefPtr<FadeIn> FadeIn::create(double seconds) {
    return adopt(new FadeIn(seconds, 255));
}

RefPtr<FadeOut> FadeOut::create(double seconds) {
    return adopt(new FadeOut(seconds, 0));
}

RefPtr<MoveTo> MoveTo::create(double seconds, Vec2 position) {
    return adopt(new MoveTo(seconds, position));
}

void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target ? target->position() : Vec2{};
}

void MoveTo::update(float t) {
    if (target_)
        target_->setPosition(t >= 1.0f ? to_ : Vec2::lerp(from_, to_, t));
}

RefPtr<ScaleTo> ScaleTo::create(double seconds, float scale) {
    return adopt(new ScaleTo(seconds, scale, scale));
}

RefPtr<ScaleTo> ScaleTo::create(double seconds, float sx, float sy) {
    return adopt(new ScaleTo(seconds, sx, sy));
}

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) {
        fromX_ = target->scaleX();
        fromY_ = target->scaleY();
    }
}

void ScaleTo::update(float t) {
    if (!target_)
        return;
    if (t >= 1.0f) {
        target_->setScale(toX_, toY_);
    } else {
        target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
    }
}

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return adopt(new CallFunc(std::move(fn)));
}

double CallFunc::step(double dt) {
    if (!done_) {
        done_ = true;
        if (fn_) {
            // Taken out of the member before the call, so the captured state stays alive while it
            // runs, even if fn() drops this action, and is released right after.
            auto fn = std::move(fn_);
            fn_ = nullptr;
            fn();
        }
    }
    return dt;
}

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<Action>> actions) {
    // Nulls are dropped here because the methods below call through each entry unchecked.
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    return adopt(new Sequence(std::move(actions)));
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_)
        actions_[current_]->stop();
    Action::stop();
}

double Sequence::duration() const {
    double d = 0;
    for (const auto& a : actions_)
        d += a->duration();
    return d;
}

double Sequence::step(double dt) {
    // Keep this sequence alive even if a call inside it removes the target's actions.
    RefPtr<Sequence> self(this);
    while (current_ < actions_.size()) {
        Action* a = actions_[current_].get();
        if (!currentStarted_) {
            if (!target_)
                return 0;
            // Started only when reached, so that it captures the values the parts before it left
            // on the node.
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        // With parts of 0.1 and 0.5 seconds, a step of 0.25 ends the first with 0.15 left, and the
        // loop gives that to the second at once.
        const double left = a->step(dt);
        if (!a->isDone())
            return 0;
        a->stop();
        ++current_;
        currentStarted_ = false;
        dt = left;
        if (!target_)
            return 0;  // stopped from inside a call
    }
    return dt;
}

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<Action>> actions) {
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    return adopt(new Spawn(std::move(actions)));
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    leftovers_.assign(actions_.size(), 0.0);
    for (auto& a : actions_)
        a->startWithTarget(target);
}

void Spawn::stop() {
    for (auto& a : actions_) {
        if (!a->isDone())
            a->stop();
    }
    Action::stop();
}

double Spawn::duration() const {
    double d = 0;
    for (const auto& a : actions_)
        d = std::max(d, a->duration());
    return d;
}

bool Spawn::isDone() const {
    return std::all_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->isDone(); });
}

double Spawn::step(double dt) {
    RefPtr<Spawn> self(this);
    // Starting from dt makes an empty spawn hand back the whole step.
    double minLeft = dt;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i]->isDone()) {
            // A part that ended earlier gains the whole step. For parts of 0.3 and 0.5 seconds and
            // two steps of 0.4, the leftovers go from 0.1 and 0 to 0.5 and 0.3, so the second step
            // returns 0.3.
            leftovers_[i] += dt;
        } else {
            leftovers_[i] = actions_[i]->step(dt);
            if (actions_[i]->isDone())
                actions_[i]->stop();
        }
        if (!target_)
            return 0;
    }
    if (!isDone())
        return 0;
    for (double l : leftovers_)
        minLeft = std::min(minLeft, l);
    return minLeft;
}

}  // namespace q2d
