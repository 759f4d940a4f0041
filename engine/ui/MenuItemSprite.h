#pragma once
// A menu item shown by one of three pictures: normal, selected (while pressed) and disabled.
// Missing selected or disabled pictures fall back to the normal one. Its content size is that
// of the normal picture.

#include "engine/ui/MenuItem.h"

namespace q2d {

class MenuItemSprite : public MenuItem {
  public:
    static RefPtr<MenuItemSprite> create(RefPtr<Node> normal, RefPtr<Node> selected,
                                         RefPtr<Node> disabled, MenuCallback callback);
    bool initWithImages(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled,
                        MenuCallback callback);

    Node* normalImage() const { return normal_; }
    Node* selectedImage() const { return selected_; }
    Node* disabledImage() const { return disabled_; }
    // The picture on show now.
    Node* shownImage() const;

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

  protected:
    MenuItemSprite() = default;

  private:
    void updateShown();
    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace q2d
