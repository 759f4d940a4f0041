#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/backends/Backend.h"
#include "engine/base/FileSystem.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleBudget.h"
#include "engine/render/TextureCache.h"

namespace q2d {

namespace {

// Where an effect's picture comes from, decided once per definition file.
enum class PictureSource { Embedded, File, Dot };

std::map<std::string, PictureSource>& pictureDecisions() {
    // The director forgets the decisions when it resets; told so on first use.
    static auto* decisions = [] {
        auto* made = new std::map<std::string, PictureSource>();
        Director::getInstance().addResetHook([made] { made->clear(); });
        return made;
    }();
    return *decisions;
}

// A white disc whose alpha falls off smoothly from the centre to the rim.
Image makeSoftDot() {
    constexpr int kSide = 32;
    Image img;
    img.width = img.height = kSide;
    img.rgba.resize(kSide * kSide * 4);
    const float centre = (kSide - 1) * 0.5f;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float d = std::hypot(x - centre, y - centre) / (kSide * 0.5f);
            const float t = std::clamp(1.0f - d, 0.0f, 1.0f);
            uint8_t* p = &img.rgba[(y * kSide + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(t * t * (3.0f - 2.0f * t) * 255.0f));
        }
    }
    return img;
}

}  // namespace

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistPath) {
    return createWithDefinition(ParticleDefinition::load(plistPath), plistPath);
}

RefPtr<ParticleSystem> ParticleSystem::createWithDefinition(
    std::shared_ptr<const ParticleDefinition> definition, const std::string& name) {
    RefPtr<ParticleSystem> system = adopt(new ParticleSystem());
    system->initWithDefinition(std::move(definition), name);
    return system;
}

void ParticleSystem::prepare(const std::string& plistPath) {
    // An effect made and dropped: the definition, the choice of picture and the picture stay
    // remembered, as for any effect of the file.
    const RefPtr<ParticleSystem> ahead = create(plistPath);
    if (!ahead->texture_)
        return;
    ahead->texture_->handle();  // its pixels decoded and uploaded now
    Director::getInstance().textureCache().prefetch(ahead->texture_->path());
}

bool ParticleSystem::initWithDefinition(std::shared_ptr<const ParticleDefinition> definition,
                                        const std::string& path) {
    if (!init())
        return false;
    path_ = path;
    if (!definition)
        return true;  // shows nothing; the loader has said why

    blend_ = definition->blend;
    TextureCache& cache = Director::getInstance().textureCache();
    const std::string decisionKey = FileSystem::fullPath(path);
    auto& decisions = pictureDecisions();
    const auto known = decisions.find(decisionKey);
    const bool firstTime = known == decisions.end();
    PictureSource source = firstTime ? PictureSource::Embedded : known->second;

    std::string problems;  // reported once per file, in one line
    if (source == PictureSource::Embedded) {
        if (!definition->textureImage.empty()) {
            texture_ = cache.loadMemory(path + "#textureImageData", definition->textureImage);
            if (texture_) {
                flipV_ = definition->yCoordFlipped < 0;
            } else {
                problems = "the embedded picture cannot be decoded";
            }
        }
        if (!texture_)
            source = PictureSource::File;
    }
    if (source == PictureSource::File) {
        const std::string& file = definition->texturePath;
        if (!file.empty() && assetFiles().exists(FileSystem::fullPath(file))) {
            texture_ = cache.load(file);
            // The cache has already reported a broken picture; a dot looks better than its
            // checker placeholder.
            if (texture_ && texture_->isPlaceholder()) {
                texture_.reset();
                if (!problems.empty())
                    problems += "; ";
                problems += "picture '" + file + "' cannot be loaded";
            }
        } else {
            if (!problems.empty())
                problems += "; ";
            problems += file.empty() ? std::string("no usable picture file named")
                                     : "picture '" + file + "' not found";
        }
        if (!texture_)
            source = PictureSource::Dot;
    }
    if (source == PictureSource::Dot) {
        static const Image dot = makeSoftDot();
        texture_ = cache.loadImage(kDotTextureKey, dot);
        flipV_ = false;
    }
    if (firstTime && !problems.empty()) {
        logLine("particles", "'" + path + "': " + problems +
                                 (source == PictureSource::Dot ? "; drawing a soft dot" : ""));
    }
    decisions[decisionKey] = source;

    emitter_ = std::make_unique<ParticleEmitter>(std::move(definition));
    if (emitter_->birthRate() < emitter_->definition().emissionRate()) {
        ParticleBudget::reportCut(
            path, "asks for " + std::to_string(std::lround(emitter_->definition().emissionRate())) +
                      " births a second; one effect has at most " +
                      std::to_string(std::lround(ParticleBudget::kBirthsPerSecondPerSystem)));
    }
    return true;
}

ParticleSystem::~ParticleSystem() {
    ParticleBudget::recordLive(-static_cast<int64_t>(counted_));
}

void ParticleSystem::countLive() {
    const size_t now = emitter_ ? emitter_->particleCount() : 0;
    ParticleBudget::recordLive(static_cast<int64_t>(now) - static_cast<int64_t>(counted_));
    counted_ = now;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Scheduling again only sets the interval; after a clean-up this brings the timer back.
    if (isActive())
        schedule(&ParticleSystem::step, 0.0f);
}

void ParticleSystem::step(float dt) {
    if (!emitter_)
        return;
    const size_t allowed =
        ParticleBudget::birthsAllowed(Director::getInstance().totalTime(), static_cast<double>(dt));
    const ParticleEmitter::StepResult result = emitter_->update(dt, allowed);
    ParticleBudget::recordBirths(result.births);
    countLive();
    if (result.refused > 0) {
        ParticleBudget::reportCut(
            path_, "all effects together may have " +
                       std::to_string(std::lround(ParticleBudget::kBirthsPerSecondTotal)) +
                       " births a second and " + std::to_string(ParticleBudget::kLiveTotal) +
                       " particles alive; births cut");
    }
    if (emitter_->isActive())
        return;
    // Nothing left to simulate, and nothing to draw ever again unless reset.
    unschedule(&ParticleSystem::step);
    if (autoRemove_ && parent())
        removeFromParent(true);  // the scheduler keeps this node alive until the call returns
}

void ParticleSystem::resetSystem() {
    if (!emitter_)
        return;
    emitter_->reset();
    countLive();
    if (isRunning() && emitter_->isActive())
        schedule(&ParticleSystem::step, 0.0f);
}

void ParticleSystem::stopSystem() {
    if (emitter_)
        emitter_->stopEmitting();
}

void ParticleSystem::draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) {
    if (!emitter_ || !texture_ || displayedOpacity == 0 || emitter_->particleCount() == 0)
        return;
    // The drawing budget is in screen points squared; the emitter counts in its own units.
    Director& director = Director::getInstance();
    const Size visible = director.visibleSize();
    const double screen = static_cast<double>(visible.width) * visible.height;
    const double areaScale =
        std::abs(static_cast<double>(world.a) * world.d - static_cast<double>(world.b) * world.c);
    if (!(areaScale > 0) || !(screen > 0))
        return;
    const uint64_t frame = director.frameCount();
    // Particles that never turn, on a node that is upright and unmirrored, are rectangles
    // standing upright on screen: the renderer may copy the picture instead of drawing
    // triangles (by default it draws the very triangles of the other way).
    const bool upright = !flipV_ && emitter_->neverTurns() && world.b == 0.0f && world.c == 0.0f &&
                         world.a > 0.0f && world.d > 0.0f;
    const double budget = ParticleBudget::fillLeft(frame, screen) / areaScale;
    // Built straight in world coordinates with the node's tint and opacity, into buffers that
    // only ever grow (so nothing is cleared or filled in twice a frame).
    const size_t count = emitter_->particleCount();
    const ParticleEmitter::Placement place{world, Color4B(color(), displayedOpacity)};
    ParticleEmitter::DrawnPart drawn;
    if (upright) {
        if (quads_.size() < count)
            quads_.resize(count);
        drawn = emitter_->placeUpright(quads_, place, budget, screen / areaScale);
    } else {
        if (vertices_.size() < count * 6)
            vertices_.resize(count * 6);
        drawn = emitter_->placeVertices(vertices_, place, flipV_, budget, screen / areaScale);
    }
    ParticleBudget::recordFill(frame, drawn.area * areaScale);
    if (drawn.particles < count) {
        static_assert(ParticleBudget::kFillPerFrame == 1.0, "the line below names the budget");
        ParticleBudget::reportCut(path_,
                                  "the particles of all effects together may cover the "
                                  "screen once a frame; some are not drawn");
    }
    if (drawn.particles == 0)
        return;
    if (upright) {
        renderer.drawUprightQuads(*texture_, std::span(quads_).first(drawn.particles), blend_,
                                  path_);
    } else {
        renderer.drawTriangles(*texture_, std::span(vertices_).first(drawn.particles * 6), blend_,
                               path_);
    }
}

void ParticleSystem::clearCache() {
    pictureDecisions().clear();
    ParticleDefinition::clearCache();
    ParticleBudget::reset();
}

}  // namespace q2d
