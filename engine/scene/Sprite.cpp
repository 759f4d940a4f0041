/*
 * Shows one texture as a quad placed by the node's world transform. Both factories run init first
 * and then setTexture, whose texture overload stores the picture and resizes the node to it; draw
 * takes its corners from that size.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/NodeRuntime.h"

namespace q2d {

RefPtr<Sprite> Sprite::create(const std::string& path) {
    RefPtr<Sprite> s = adopt(new Sprite());
    if (!s->initWithFile(path))
        return nullptr;
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture> texture) {
    RefPtr<Sprite> s = adopt(new Sprite());
    if (!s->initWithTexture(std::move(texture)))
        return nullptr;
    return s;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return Node::init();
}

bool Sprite::initWithFile(const std::string& path) {
    if (!init())
        return false;
    setTexture(path);
    return true;
}

bool Sprite::initWithTexture(RefPtr<Texture> texture) {
    if (!init())
        return false;
    setTexture(std::move(texture));
    return true;
}

void Sprite::setTexture(const std::string& path) {
    NodeRuntime* runtime = NodeRuntime::current();
    // With no current runtime there is no cache to load from, so the sprite gets a null texture,
    // size zero, and draw returns early.
    setTexture(runtime ? runtime->textureCache().load(path) : RefPtr<Texture>());
}

void Sprite::setTexture(RefPtr<Texture> texture) {
    texture_ = std::move(texture);
    setContentSize(texture_ ? texture_->contentSize() : Size{});
}

void Sprite::draw(Renderer& renderer, const Affine& world, uint8_t opacity) {
    if (!texture_ || opacity == 0)
        return;
    const Size s = contentSize();
    // Corners go round the outline from the node's origin: (0,0), (w,0), (w,h), (0,h).
    const Vec2 corners[4] = {world.apply({0, 0}), world.apply({s.width, 0}),
                             world.apply({s.width, s.height}), world.apply({0, s.height})};
    renderer.drawQuad(*texture_, corners, Color4B(color(), opacity), blend_, texture_->path());
}

}  // namespace q2d
