/*
 * Turns one finger's touch into a press on one child item. Creation registers a touch listener
 * whose callbacks form a small state machine: a touch that begins stores its item in tracked_,
 * moves keep inside_ in step with the finger, and an end or a cancel clears tracked_. Hit tests go
 * through itemAt, so the same rules decide where a press starts, stays and counts.
 */
#include "engine/ui/Menu.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"

namespace q2d {

RefPtr<Menu> Menu::create() {
    return createWithItems({});
}

RefPtr<Menu> Menu::createWithItems(std::vector<RefPtr<MenuItem>> items) {
    RefPtr<Menu> m = adopt(new Menu());
    if (!m->initWithItems(std::move(items)))
        return nullptr;
    return m;
}

bool Menu::initWithItems(std::vector<RefPtr<MenuItem>> items) {
    if (!Node::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().visibleSize());
    for (auto& i : items)
        addItem(std::move(i));

    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    Director::getInstance().eventDispatcher().addListenerWithSceneGraphPriority(listener_, this);
    return true;
}

void Menu::addItem(RefPtr<MenuItem> item) {
    if (item)
        addChild(std::move(item));
}

// Walks the children in reverse sorted order, so of two overlapping items the later one wins.
// Hidden and disabled items are skipped rather than blocking, so an item beneath them can still be
// hit.
MenuItem* Menu::itemAt(Vec2 worldPoint) {
    const auto& kids = sortedChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        const Vec2 local = item->convertToNodeSpace(worldPoint);
        const Size s = item->contentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // While one item is tracked a second finger is refused, so tracked_ belongs to a single touch.
    if (tracked_ || !enabled_ || !isVisibleInTree())
        return false;
    MenuItem* item = itemAt(touch->location());
    if (!item)
        return false;
    tracked_ = RefPtr<MenuItem>(item);
    inside_ = true;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracked_)
        return;
    // Asks for the topmost hit, not just the item's own area: sliding onto an overlapping item
    // above it counts as leaving.
    const bool inside = tracked_->isEnabled() && tracked_->isVisible() &&
                        itemAt(touch->location()) == tracked_.get();
    if (inside != inside_) {
        inside_ = inside;
        if (inside) {
            tracked_->selected();
        } else {
            tracked_->unselected();
        }
    }
}

void Menu::touchEnded(Touch* touch) {
    if (!tracked_)
        return;
    // The callback run by activate may remove the item or this menu, so both are held here.
    // tracked_ is cleared first, so the callback already finds no press under way.
    RefPtr<MenuItem> item = tracked_;
    RefPtr<Menu> self(this);
    tracked_.reset();
    item->unselected();
    // An item taken out of the menu during the press is not activated.
    if (item->parent() == this && item->isEnabled() && itemAt(touch->location()) == item.get()) {
        item->activate();
    }
}

void Menu::touchCancelled() {
    if (tracked_)
        tracked_->unselected();
    tracked_.reset();
}

void Menu::onExit() {
    // Ends a press still under way, so the item does not stay selected after the menu leaves.
    touchCancelled();
    Node::onExit();
}

}  // namespace q2d
