#pragma once
// One finger (or the mouse's left button) from press to release.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace q2d {

class Touch : public Ref {
  public:
    Touch(int id, Vec2 location)
        : id_(id), start_(location), previous_(location), location_(location) {}

    int id() const { return id_; }
    // Scene coordinates (points, origin lower-left).
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    Vec2 delta() const { return location_ - previous_; }

    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
    }

  private:
    int id_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

// Passed to listeners beside the touch or key; carries nothing the game needs yet.
class Event {
  public:
    enum class Type { Touch, Keyboard, Scroll };
    explicit Event(Type t) : type_(t) {}
    Type type() const { return type_; }

  private:
    Type type_;
};

}  // namespace q2d
