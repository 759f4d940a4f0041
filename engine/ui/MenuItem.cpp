#include "engine/ui/MenuItem.h"

namespace q2d {

RefPtr<MenuItem> MenuItem::create(MenuCallback callback) {
    RefPtr<MenuItem> item = adopt(new MenuItem());
    if (!item->initWithCallback(std::move(callback)))
        return nullptr;
    return item;
}

bool MenuItem::initWithCallback(MenuCallback callback) {
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(callback);
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::activate() {
    if (enabled_)
        callCallback();
}

void MenuItem::callCallback() {
    if (!callback_)
        return;
    // The callback may remove this item (or its whole scene); keep both alive for the call.
    RefPtr<MenuItem> self(this);
    MenuCallback cb = callback_;
    cb(this);
}

}  // namespace q2d
