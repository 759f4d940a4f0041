#pragma once
// Small, stable engine touch ids for a platform's finger ids (SDL's 64-bit finger ids, the
// page's touch identifiers). The mouse is touch 0; each finger that comes down takes the
// smallest free id from 1 and keeps it until it lifts, so a finger's id never changes during a
// gesture and never equals the mouse's.

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace q2d {

inline constexpr int kMousePointerId = 0;

template <class Key>
class PointerIds {
  public:
    // More fingers than this at once are ignored.
    static constexpr size_t kMaxFingers = 10;

    // The engine id of a finger coming down; nullopt when that finger is already down (a
    // repeated event) or too many are.
    std::optional<int> press(Key key) {
        if (find(key) || down_.size() >= kMaxFingers)
            return std::nullopt;
        int id = 1;
        while (
            std::any_of(down_.begin(), down_.end(), [id](const auto& d) { return d.second == id; }))
            ++id;
        down_.emplace_back(key, id);
        return id;
    }
    // The engine id of a finger that is down.
    std::optional<int> find(Key key) const {
        for (const auto& d : down_) {
            if (d.first == key)
                return d.second;
        }
        return std::nullopt;
    }
    // The finger lifts: its id, now free again.
    std::optional<int> release(Key key) {
        for (auto it = down_.begin(); it != down_.end(); ++it) {
            if (it->first == key) {
                const int id = it->second;
                down_.erase(it);
                return id;
            }
        }
        return std::nullopt;
    }
    // Every finger down, forgotten (to cancel them all).
    std::vector<int> releaseAll() {
        std::vector<int> ids;
        for (const auto& d : down_)
            ids.push_back(d.second);
        down_.clear();
        return ids;
    }
    bool empty() const { return down_.empty(); }

  private:
    std::vector<std::pair<Key, int>> down_;
};

}  // namespace q2d
