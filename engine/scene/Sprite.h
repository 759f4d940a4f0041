#pragma once
// A picture. Its content size is the picture's size in points; anchored at its centre.

#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace q2d {

class Sprite : public Node {
  public:
    // Never null for a bad file: the texture cache logs it and a placeholder stands in.
    static RefPtr<Sprite> create(const std::string& picturePath);
    static RefPtr<Sprite> createWithTexture(RefPtr<Texture> texture);
    bool init() override;
    bool initWithFile(const std::string& picturePath);
    bool initWithTexture(RefPtr<Texture> texture);

    // Shows another picture; the content size follows the new picture.
    void setTexture(const std::string& picturePath);
    void setTexture(RefPtr<Texture> texture);
    Texture* texture() const { return texture_.get(); }

    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc blendFunc() const { return blend_; }

    void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) override;

  protected:
    Sprite() = default;

  private:
    RefPtr<Texture> texture_;
    BlendFunc blend_ = BlendFunc::normal();
};

}  // namespace q2d
