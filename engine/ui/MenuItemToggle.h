#pragma once
// A menu item that steps through a list of items, showing one at a time. A tap advances the
// state and then calls the callback; setting the state from code does not call it.

#include <vector>

#include "engine/ui/MenuItem.h"

namespace q2d {

class MenuItemToggle : public MenuItem {
  public:
    static RefPtr<MenuItemToggle> create(std::vector<RefPtr<MenuItem>> items,
                                         MenuCallback callback);
    bool initWithItems(std::vector<RefPtr<MenuItem>> items, MenuCallback callback);

    void setSelectedIndex(size_t index);
    size_t selectedIndex() const { return index_; }
    MenuItem* selectedItem() const;
    size_t itemCount() const { return items_.size(); }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    MenuItemToggle() = default;

  private:
    void show();
    std::vector<RefPtr<MenuItem>> items_;
    size_t index_ = 0;
};

}  // namespace q2d
