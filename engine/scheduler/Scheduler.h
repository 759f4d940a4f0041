#pragma once
// Timers of nodes, all driven by the director's one clock. A timer only advances while its node
// runs (is part of the running scene). When an interval passes several times in one long frame,
// the timer fires that many times. Callbacks may schedule, unschedule or remove nodes freely.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace q2d {

class Scheduler {
  public:
    // `repeat` < 0: fires until unscheduled; otherwise fires repeat + 1 times then goes away.
    // An existing timer with the same key on the same node only gets the new interval.
    void schedule(Node* target, const TimerKey& key, const std::string& name, float interval,
                  std::function<void(float)> fn, int repeat = -1, float delay = 0.0f);
    void unschedule(Node* target, const TimerKey& key, const std::string& name);
    bool isScheduled(const Node* target, const TimerKey& key, const std::string& name) const;
    void unscheduleAll(Node* target);
    void unscheduleEverything();
    size_t timerCount(const Node* target) const;
    size_t timerCount() const;

    // Per-frame system callbacks that are not tied to a node (the action manager). They run
    // after the node timers, in the order added, and are kept until the scheduler is cleared.
    // One that says its own when it has work (`everyFrame` false: the action manager, through
    // the director) does not keep a sleeping loop awake; any other wants every frame.
    void addSystemUpdate(std::function<void(double)> fn, bool everyFrame = true);

    void update(double dt);

    // Seconds until a timer of a running node next fires: 0 when one fires every frame,
    // infinity when none is scheduled.
    double timeUntilNextFiring() const;

  private:
    struct Timer {
        Node* target = nullptr;
        TimerKey key;
        std::string name;
        std::function<void(float)> fn;
        double interval = 0;
        double elapsed = 0;
        double delay = 0;
        int remaining = -1;  // firings left after the current one; < 0 = forever
        bool alive = true;
    };
    Timer* find(const Node* target, const TimerKey& key, const std::string& name) const;
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::function<void(double)>> systems_;
    size_t everyFrameSystems_ = 0;
    bool updating_ = false;
};

}  // namespace q2d
