#pragma once
// A particle effect in the scene graph: a node that runs a ParticleEmitter every frame while
// it is part of the running scene and draws its particles as one triangle batch. The node's
// position is the emitter's position (the file's sourcePosition is not used); particles move
// with the node. A finished emitter with no particles left draws nothing; the node itself
// stays until its owner removes it.
//
//   auto sparkle = ParticleSystem::create("Particles/Hint_ZT.plist");
//   sparkle->setPosition(button->position());
//   layer->addChild(sparkle);

#include <memory>
#include <string>
#include <vector>

#include "engine/particles/ParticleDefinition.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace q2d {

class ParticleSystem : public Node {
  public:
    // Never null. A definition that cannot be read logs one line naming the file and yields a
    // system that shows nothing; a picture that cannot be loaded logs one line and is replaced
    // by a soft white dot. Definitions and those decisions are remembered per file, so a file
    // is read (and a problem reported) once.
    static RefPtr<ParticleSystem> create(const std::string& plistPath);
    // An effect from a definition made in code. `name` is used as the draw's debug name and
    // names the file in messages; the picture is chosen as for a file of that path.
    static RefPtr<ParticleSystem> createWithDefinition(
        std::shared_ptr<const ParticleDefinition> definition, const std::string& name);

    void onEnter() override;
    void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) override;

    // Null when the definition could not be used.
    ParticleEmitter* emitter() const { return emitter_.get(); }
    Texture* texture() const { return texture_.get(); }
    const std::string& plistPath() const { return path_; }
    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    // Still emitting or particles alive.
    bool isActive() const { return emitter_ && emitter_->isActive(); }
    // Starts emitting again from time zero, dropping the living particles.
    void resetSystem();
    // Emits no more; the living particles play out.
    void stopSystem();

    // Forgets the remembered definitions and picture decisions (tests, a fresh start).
    static void clearCache();

    // The generated picture used when an effect's own cannot be loaded.
    static constexpr const char* kDotTextureKey = "q2d:particle-dot";

  protected:
    ParticleSystem() = default;

  private:
    bool initWithDefinition(std::shared_ptr<const ParticleDefinition> definition,
                            const std::string& path);
    void step(float dt);

    std::string path_;
    std::unique_ptr<ParticleEmitter> emitter_;
    RefPtr<Texture> texture_;
    BlendFunc blend_ = BlendFunc::normal();
    bool flipV_ = false;
    std::vector<Vertex> vertices_;  // reused every frame
};

}  // namespace q2d
