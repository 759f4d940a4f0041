#pragma once
// The root of what the director runs. As large as the visible area, lower-left corner at its
// position.

#include "engine/scene/Node.h"

namespace q2d {

class Scene : public Node {
  public:
    static RefPtr<Scene> create();
    bool init() override;

    Scene() = default;
};

}  // namespace q2d
