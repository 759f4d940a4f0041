/*
 * Cycles through a list of items of which only the current one is a child. items_ keeps a
 * reference to each, so those off show stay alive, and index_ names the current one. Pressed and
 * enabled states are passed on to the items, but a tap runs the toggle's callback, not theirs.
 */
#include "engine/ui/MenuItemToggle.h"

namespace q2d {

RefPtr<MenuItemToggle> MenuItemToggle::create(std::vector<RefPtr<MenuItem>> items,
                                              MenuCallback callback) {
    RefPtr<MenuItemToggle> t = adopt(new MenuItemToggle());
    if (!t->initWithItems(std::move(items), std::move(callback)))
        return nullptr;
    return t;
}

bool MenuItemToggle::initWithItems(std::vector<RefPtr<MenuItem>> items, MenuCallback callback) {
    if (!initWithCallback(std::move(callback)))
        return false;
    for (auto& i : items) {
        if (i)
            items_.push_back(std::move(i));
    }
    index_ = 0;
    show();
    return true;
}

MenuItem* MenuItemToggle::selectedItem() const {
    return index_ < items_.size() ? items_[index_].get() : nullptr;
}

// Brings the child in line with index_: takes out the previous item, then fits the toggle to the
// new one. With no items the toggle shrinks to nothing.
void MenuItemToggle::show() {
    MenuItem* current = selectedItem();
    if (current && current->parent() == this)
        return;
    for (auto& i : items_) {
        if (i->parent() == this)
            removeChild(i.get(), false);
    }
    if (!current) {
        setContentSize({0, 0});
        return;
    }
    // The toggle is as large as the item on show, which sits at its centre.
    const Rect box = current->boundingBox();
    // The distance from the item's lower-left corner to its anchor. A 100 by 40 item anchored at
    // its centre and placed at (0, 0) has its box origin at (-50, -20), so it moves to (50, 20)
    // and fills the toggle exactly.
    const Vec2 offset = current->position() - box.origin;
    setContentSize(box.size);
    current->setPosition(offset);
    current->setEnabled(isEnabled());
    addChild(RefPtr<Node>(current));
}

void MenuItemToggle::setSelectedIndex(size_t index) {
    if (index >= items_.size() || index == index_)
        return;
    // Otherwise the old item would still look pressed when its turn came round again.
    if (MenuItem* old = selectedItem())
        old->unselected();
    index_ = index;
    show();
}

void MenuItemToggle::activate() {
    if (!isEnabled() || items_.empty())
        return;
    RefPtr<MenuItemToggle> self(this);
    // Wraps round: with three items, index 2 goes to 0. A single item stays put, yet the callback
    // still runs.
    setSelectedIndex((index_ + 1) % items_.size());
    callCallback();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* i = selectedItem())
        i->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* i = selectedItem())
        i->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (auto& i : items_)
        i->setEnabled(enabled);
}

}  // namespace q2d
