#pragma once
// Something a menu can press: enabled or not, selected while a finger is on it, activated
// (its callback called with the item) when the finger lifts inside it.

#include <functional>

#include "engine/scene/Node.h"

namespace q2d {

class MenuItem;
using MenuCallback = std::function<void(MenuItem*)>;

class MenuItem : public Node {
  public:
    static RefPtr<MenuItem> create(MenuCallback callback = nullptr);
    bool initWithCallback(MenuCallback callback);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    // Calls the callback (if enabled).
    virtual void activate();
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }

    // The area that takes touches, in the parent's space.
    Rect rect() const { return boundingBox(); }

  protected:
    MenuItem() = default;
    void callCallback();

  private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace q2d
