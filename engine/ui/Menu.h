#pragma once
// Holds menu items and presses them. A touch that begins on an enabled, visible item is
// claimed (and kept from everything beneath); items are tested from the last added to the
// first. The item shows its selected picture while the finger stays on it, and is activated
// when the finger lifts inside it; lifting outside, or a cancelled touch, activates nothing.
// Placed by its lower-left corner; as large as the visible area unless given a size.

#include <vector>

#include "engine/input/EventListener.h"
#include "engine/ui/MenuItem.h"

namespace q2d {

class Menu : public Node {
  public:
    static RefPtr<Menu> create();
    static RefPtr<Menu> createWithItems(std::vector<RefPtr<MenuItem>> items);
    bool initWithItems(std::vector<RefPtr<MenuItem>> items);

    void addItem(RefPtr<MenuItem> item);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // The item a touch is on right now, if any.
    MenuItem* trackedItem() const { return tracked_.get(); }

    void onExit() override;

  protected:
    Menu() = default;

  private:
    MenuItem* itemAt(Vec2 worldPoint);
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();

    bool enabled_ = true;
    RefPtr<MenuItem> tracked_;  // the item the touch began on
    bool inside_ = false;
    RefPtr<TouchListener> listener_;
};

}  // namespace q2d
