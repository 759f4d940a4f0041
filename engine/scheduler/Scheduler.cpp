/*
 * Runs node timers and then the system callbacks from one update call. Timers sit in a single
 * vector in the order they were scheduled. Cancelling marks an entry dead and clears its function,
 * and compact erases dead entries only when no update is walking the vector, so callbacks may
 * schedule and cancel without disturbing the loop. timeUntilNextFiring reads the same entries to
 * say how long nothing is due.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <limits>

namespace q2d {

namespace {
// Timing slack for accumulated floating-point frame times (1/60 s steps do not sum exactly).
constexpr double kEpsilon = 1e-7;
}  // namespace

// A non-empty name identifies a timer on its node by itself and the key is ignored. With an empty
// name the key decides, among unnamed timers only.
Scheduler::Timer* Scheduler::find(const Node* target, const TimerKey& key,
                                  const std::string& name) const {
    for (const auto& t : timers_) {
        if (t->alive && t->target == target && t->name == name &&
            (name.empty() ? t->key == key : true)) {
            return t.get();
        }
    }
    return nullptr;
}

void Scheduler::schedule(Node* target, const TimerKey& key, const std::string& name, float interval,
                         std::function<void(float)> fn, int repeat, float delay) {
    const double iv = std::max(0.0, static_cast<double>(interval));
    if (Timer* t = find(target, key, name)) {
        // Elapsed time is kept along with the old callback, count and delay. A timer 0.8 s into a
        // 1 s interval that is rescheduled to 0.5 s is therefore due at the next update.
        t->interval = iv;
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->name = name;
    t->fn = std::move(fn);
    t->interval = iv;
    t->delay = std::max(0.0, static_cast<double>(delay));
    t->remaining = repeat;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const TimerKey& key, const std::string& name) {
    if (Timer* t = find(target, key, name)) {
        t->alive = false;
        // Releases the callback's captures at once, even when the entry has to stay until the
        // update ends.
        t->fn = nullptr;
    }
    compact();
}

bool Scheduler::isScheduled(const Node* target, const TimerKey& key,
                            const std::string& name) const {
    return find(target, key, name) != nullptr;
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_) {
        if (t->target == target && t->alive) {
            t->alive = false;
            t->fn = nullptr;
        }
    }
    compact();
}

void Scheduler::unscheduleEverything() {
    for (auto& t : timers_) {
        t->alive = false;
        t->fn = nullptr;
    }
    compact();
    if (!updating_)
        systems_.clear();
    everyFrameSystems_ = 0;
}

size_t Scheduler::timerCount(const Node* target) const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [&](const auto& t) {
        return t->alive && t->target == target;
    }));
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->alive; }));
}

void Scheduler::addSystemUpdate(std::function<void(double)> fn, bool everyFrame) {
    systems_.push_back(std::move(fn));
    if (everyFrame)
        ++everyFrameSystems_;
}

void Scheduler::compact() {
    if (updating_)
        return;
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->alive; }),
        timers_.end());
}

double Scheduler::timeUntilNextFiring() const {
    if (everyFrameSystems_ > 0)
        return 0.0;
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& t : timers_) {
        if (!t->alive || !t->target->isRunning())
            continue;
        double wait = 0.0;
        if (t->delay > 0.0) {
            // While a delay is pending, elapsed counts towards it and not towards the interval.
            // With neither set, wait stays 0.
            wait = t->delay - t->elapsed;
        } else if (t->interval > 0.0) {
            wait = t->interval - t->elapsed;
        }
        soonest = std::min(soonest, std::max(0.0, wait));
        if (soonest <= 0.0)
            break;
    }
    return soonest;
}

void Scheduler::update(double dt) {
    if (dt < 0)
        dt = 0;
    updating_ = true;
    // Timers added by callbacks during this update wait for the next frame.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        // A callback that schedules a timer can make the vector reallocate, but each Timer has its
        // own heap block, so this pointer stays valid.
        Timer* t = timers_[i].get();
        if (!t->alive || !t->target->isRunning())
            continue;
        // Keep the node alive while its callback runs, even if the callback removes it.
        RefPtr<Node> guard(t->target);
        if (t->interval <= 0.0 && t->delay <= 0.0) {
            auto fn = t->fn;
            fn(static_cast<float>(dt));
            // The count is tested before it drops: a repeat of 2 goes 2, 1, 0 and the third firing
            // ends the timer. A negative count is left alone.
            if (t->alive && t->remaining >= 0 && t->remaining-- == 0)
                t->alive = false;
            continue;
        }
        t->elapsed += dt;
        if (t->delay > 0.0) {
            if (t->elapsed + kEpsilon < t->delay)
                continue;
            // Time beyond the delay counts towards the first interval. With delay 0.5, interval
            // 0.2 and one step of 1.0, the timer fires for the delay, keeps 0.5, then fires twice
            // below and keeps 0.1.
            t->elapsed -= t->delay;
            t->delay = 0.0;
            auto fn = t->fn;
            fn(static_cast<float>(dt));
            if (t->alive && t->remaining >= 0 && t->remaining-- == 0) {
                t->alive = false;
                continue;
            }
            if (t->interval <= 0.0) {
                t->elapsed = 0;
                continue;
            }
        }
        // Fire once for every whole interval that has passed.
        while (t->alive && t->interval > 0.0 && t->elapsed + kEpsilon >= t->interval) {
            t->elapsed -= t->interval;
            // The slack lets a firing come up to 1e-7 s early, which would leave a tiny negative
            // remainder.
            if (t->elapsed < 0)
                t->elapsed = 0;
            auto fn = t->fn;  // the callback may unschedule (and so clear) itself
            // Passes the interval, not the frame time: a 0.35 s frame on a 0.1 s timer gives three
            // calls of 0.1 and carries 0.05 over.
            fn(static_cast<float>(t->interval));
            if (t->alive && t->remaining >= 0 && t->remaining-- == 0)
                t->alive = false;
        }
    }
    const size_t systems = systems_.size();
    for (size_t i = 0; i < systems && i < systems_.size(); ++i) {
        // Copied because a system that adds another can reallocate the vector during its own call.
        // The added one waits for the next update.
        auto fn = systems_[i];
        fn(dt);
    }
    updating_ = false;
    compact();
}

}  // namespace q2d
