/*
 * Shows one of up to three child pictures according to the enabled and selected flags kept in
 * MenuItem. Each state change first updates the base flag and then calls updateShown, which asks
 * shownImage for the choice and hides the other pictures. The pictures are held as children; the
 * members here are bare pointers to them.
 */
#include "engine/ui/MenuItemSprite.h"

namespace q2d {

RefPtr<MenuItemSprite> MenuItemSprite::create(RefPtr<Node> normal, RefPtr<Node> selected,
                                              RefPtr<Node> disabled, MenuCallback callback) {
    RefPtr<MenuItemSprite> item = adopt(new MenuItemSprite());
    if (!item->initWithImages(std::move(normal), std::move(selected), std::move(disabled),
                              std::move(callback))) {
        return nullptr;
    }
    return item;
}

bool MenuItemSprite::initWithImages(RefPtr<Node> normal, RefPtr<Node> selected,
                                    RefPtr<Node> disabled, MenuCallback callback) {
    if (!initWithCallback(std::move(callback)))
        return false;
    // Pins the picture's lower-left corner to the item's and adds it as a child. A missing picture
    // gives null, which shownImage and updateShown allow for.
    auto place = [this](RefPtr<Node>& image) -> Node* {
        if (!image)
            return nullptr;
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        Node* raw = image.get();
        addChild(image);
        return raw;
    };
    normal_ = place(normal);
    selected_ = place(selected);
    disabled_ = place(disabled);
    if (normal_)
        setContentSize(normal_->contentSize());
    updateShown();
    return true;
}

// Disabled is tested before selected, so an item disabled while pressed shows its disabled
// picture, or the normal one if it has none. The result is null when the fallback is needed and
// there is no normal picture.
Node* MenuItemSprite::shownImage() const {
    if (!isEnabled())
        return disabled_ ? disabled_ : normal_;
    if (isSelected())
        return selected_ ? selected_ : normal_;
    return normal_;
}

void MenuItemSprite::updateShown() {
    Node* shown = shownImage();
    for (Node* n : {normal_, selected_, disabled_}) {
        if (n)
            n->setVisible(n == shown);
    }
}

void MenuItemSprite::setEnabled(bool enabled) {
    // The base call must come first, since shownImage reads the flag it sets.
    MenuItem::setEnabled(enabled);
    updateShown();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateShown();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateShown();
}

}  // namespace q2d
