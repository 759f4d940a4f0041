#pragma once
// A screen's root node inside a scene: as large as the visible area, lower-left corner at its
// position. Screens derive from it and build themselves in init().

#include "engine/scene/Node.h"

namespace q2d {

class Layer : public Node {
  public:
    static RefPtr<Layer> create();
    bool init() override;

    Layer() = default;
};

}  // namespace q2d
