#pragma once
// A particle effect in the scene graph: a node that runs a ParticleEmitter every frame while
// it is part of the running scene and draws its particles as one batch: upright sprites when
// none of them turns and the node is neither turned nor mirrored, else triangles. The node's
// position is the emitter's position (the file's sourcePosition is not used); particles move
// with the node. Every effect keeps within the shared ParticleBudget. Once an effect has
// finished (it emits no more and its last particle has died) it draws nothing again, so it
// removes itself from its parent, unless told to stay.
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
    // Reads the file's definition and loads its picture now, for an effect a screen will show
    // later: the frame that first creates it then loads nothing. The picture is kept through
    // purges until an effect uses it.
    static void prepare(const std::string& plistPath);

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
    // True (the default): the effect leaves its parent, with clean-up, once it has finished.
    // False: it stays, drawing nothing, until a reset brings it back.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool autoRemoveOnFinish() const { return autoRemove_; }

    // Forgets the remembered definitions and picture decisions (tests, a fresh start).
    static void clearCache();

    // The generated picture used when an effect's own cannot be loaded.
    static constexpr const char* kDotTextureKey = "q2d:particle-dot";

  protected:
    ParticleSystem() = default;
    ~ParticleSystem() override;

  private:
    bool initWithDefinition(std::shared_ptr<const ParticleDefinition> definition,
                            const std::string& path);
    void step(float dt);
    // Brings the budget's count of particles alive up to date with this effect's.
    void countLive();

    std::string path_;
    std::unique_ptr<ParticleEmitter> emitter_;
    RefPtr<Texture> texture_;
    BlendFunc blend_ = BlendFunc::normal();
    bool flipV_ = false;
    bool autoRemove_ = true;
    size_t counted_ = 0;              // particles alive as last told to the budget
    std::vector<Vertex> vertices_;    // reused every frame
    std::vector<UprightQuad> quads_;  // reused every frame
};

}  // namespace q2d
