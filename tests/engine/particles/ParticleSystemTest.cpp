/*
 * Exercises particle effect nodes end to end on a headless engine: loading, falling back,
 * stepping, drawing, budgeting, caching and removal. Tests write small property lists and pictures
 * into a temporary resource root, create effects from them, and then either run whole engine
 * frames or step an emitter directly. Results are read back from the headless renderer's last
 * frame, from a recording renderer that keeps raw vertices, or from captured log lines. The
 * fixture rebuilds engine state around each test, because the director, the effect cache and the
 * resource root are shared by the whole process.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/base/FileSystem.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleBudget.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/engine/particles/ParticleTestData.h"

using q2d::DrawRecord;
using q2d::ParticleSystem;
using q2d::RefPtr;
using q2d::Vec2;
using namespace particles_test;

namespace {

// Keeps the vertices handed to drawTriangles (the headless renderer keeps only their bounds).
class VertexRecorder : public q2d::Renderer {
  public:
    // The other renderer calls are ignored, so a test that draws an effect through this class sees
    // just its triangle batches.
    void beginFrame(q2d::Size, q2d::Color4B) override {}
    void drawQuad(const q2d::Texture&, const Vec2[4], q2d::Color4B, q2d::BlendFunc,
                  std::string_view) override {}
    void drawTriangles(const q2d::Texture& texture, std::span<const q2d::Vertex> vertices,
                       q2d::BlendFunc blend, std::string_view name) override {
        // Counts calls until a test sets it back to zero, while the fields below hold the latest
        // batch alone; a test should check the count before trusting them.
        ++batches;
        // The span is only borrowed for the call, so its vertices are copied. The parameters hide
        // the members of the same name, hence the explicit this->.
        this->vertices.assign(vertices.begin(), vertices.end());
        this->blend = blend;
        this->name = std::string(name);
        this->texture = &texture;
    }
    void fillRect(const q2d::Rect&, q2d::Color4B) override {}
    void pushClip(const q2d::Rect&) override {}
    void popClip() override {}
    void endFrame() override {}

    int batches = 0;
    std::vector<q2d::Vertex> vertices;
    q2d::BlendFunc blend;
    std::string name;
    // Not owned: kept to compare identity with the effect's own texture, which must outlive the
    // recorder's use of it.
    const q2d::Texture* texture = nullptr;
};

// White, opaque, still particles of size 10 at the emitter, 50 a second for ever.
PlistText steadyEffect() {
    // The birth rate follows from two keys: maxParticles 50 divided by a lifespan of 1 s gives 50
    // a second. The finish size of -1 leaves the particles at their starting size, which is why
    // half-second-old ones still measure 10.
    PlistText t;
    t.integer("maxParticles", "50")
        .real("duration", "-1")
        .real("particleLifespan", "1")
        .real("startParticleSize", "10")
        .real("finishParticleSize", "-1")
        .real("startColorRed", "1")
        .real("startColorGreen", "1")
        .real("startColorBlue", "1")
        .real("startColorAlpha", "1")
        .real("finishColorRed", "1")
        .real("finishColorGreen", "1")
        .real("finishColorBlue", "1")
        .real("finishColorAlpha", "1")
        .real("sourcePositionx", "500")  // ignored: the node places the emitter
        .real("sourcePositiony", "500")
        .integer("blendFuncSource", "770")
        .integer("blendFuncDestination", "1");
    // Returned by value, so each test can chain further keys, such as the picture, without
    // affecting the others.
    return t;
}

// Gives each test its own resource directory, headless backend, empty effect cache and running
// scene. Tests that need only an emitter and a renderer can ignore the scene and step by hand.
class ParticleSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        oldRoot_ = q2d::FileSystem::resourceRoot();
        // The process id and the test's name keep the directories apart when several test
        // processes run at once.
        root_ = std::filesystem::temp_directory_path() /
                ("q2d-particles-node-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "Particles");
        q2d::FileSystem::setResourceRoot(root_.string());
        // The backend is in place before the director is reset and given a scene, so whatever they
        // set up finds the headless one.
        headless_ = std::make_unique<q2d::HeadlessBackend>();
        headless_->install();
        director().reset();
        // Tests reuse paths such as Particles/Spark.plist with different content, and definitions
        // are remembered by path; without this a test could get an earlier test's effect.
        ParticleSystem::clearCache();
        scene_ = q2d::Scene::create();
        director().runWithScene(scene_);
        // Written last, which is early enough: the picture is wanted only once a test creates or
        // prepares an effect.
        writeBytes("Particles/spark.png", makePng(8, 8));
    }
    void TearDown() override {
        // Goes roughly backwards through SetUp: the scene, the director's state and the cached
        // effects are released while the backend still exists, and the old root is restored before
        // the directory is deleted.
        scene_.reset();
        director().reset();
        ParticleSystem::clearCache();
        headless_.reset();
        q2d::FileSystem::setResourceRoot(oldRoot_);
        std::filesystem::remove_all(root_);
    }

    static q2d::Director& director() { return q2d::Director::getInstance(); }
    void write(const std::string& relative, const std::string& content) {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the next line loads it. Only the Particles directory exists under the root, so
        // paths must stay inside it.
        std::ofstream(root_ / relative, std::ios::binary) << content;
    }
    void writeBytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
        std::ofstream(root_ / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Advances the engine by n steps of 1/60 s, so 30 frames are half a second. Counts expected in
    // the tests are derived from this.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director().mainLoop(1.0 / 60.0);
    }
    // The particle batches of the last frame.
    std::vector<DrawRecord> particleDraws() const {
        std::vector<DrawRecord> out;
        // Effects are drawn as triangles, so the kind alone separates them from other records. The
        // records are copied, and stay valid when a later frame replaces this one.
        for (const auto& d : headless_->renderer().lastFrame().draws) {
            if (d.kind == DrawRecord::Triangles)
                out.push_back(d);
        }
        return out;
    }

    std::filesystem::path root_;
    std::string oldRoot_;
    std::unique_ptr<q2d::HeadlessBackend> headless_;
    RefPtr<q2d::Scene> scene_;
};

TEST_F(ParticleSystemTest, DrawsItsParticlesAtTheNodesPosition) {
    write("Particles/Spark.plist", steadyEffect().string("textureFileName", "spark.png").str());
    // Starts before create(), so messages from loading are caught as well as those from the
    // frames.
    q2d::LogCapture log;
    auto fx = ParticleSystem::create("Particles/Spark.plist");
    fx->setPosition(300, 200);
    scene_->addChild(fx);
    frames(30);
    // The streamed message is evaluated only when the check fails, that is when there is a line,
    // so front() is never called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    ASSERT_NE(fx->emitter(), nullptr);
    const size_t count = fx->emitter()->particleCount();
    // 30 frames are 0.5 s, and 50 births a second make 25. The margin of one allows for rounding
    // of the step at a birth's boundary.
    EXPECT_NEAR(static_cast<double>(count), 25.0, 1.0);
    const auto draws = particleDraws();
    ASSERT_EQ(draws.size(), 1u);
    const DrawRecord& d = draws[0];
    EXPECT_EQ(d.name, "Particles/Spark.plist");
    EXPECT_EQ(d.blend, q2d::BlendFunc::additive());
    // A particle is a quad made of two triangles with no shared vertices, hence six vertices each.
    EXPECT_EQ(d.vertexCount, count * 6);
    EXPECT_EQ(d.textureSize, q2d::Size(8, 8));
    EXPECT_FALSE(d.placeholder);
    EXPECT_EQ(d.opacity, 255);
    // Still particles of size 10 around the node's position, not the file's source position.
    EXPECT_NEAR(d.worldRect.midX(), 300.0f, 1e-3f);
    EXPECT_NEAR(d.worldRect.midY(), 200.0f, 1e-3f);
    EXPECT_NEAR(d.worldRect.size.width, 10.0f, 1e-3f);
    EXPECT_NEAR(d.worldRect.size.height, 10.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, DrawingAppliesTheWorldTransformOpacityAndTint) {
    write("Particles/Spark.plist", steadyEffect().string("textureFileName", "spark.png").str());
    auto fx = ParticleSystem::create("Particles/Spark.plist");
    // Steps the emitter by hand for 0.5 s, about 25 particles, with no scene or scheduler
    // involved.
    fx->emitter()->update(0.5f);
    fx->setColor({255, 0, 128});
    VertexRecorder rec;
    // The right-hand factor applies first: a local corner (5, -5) is scaled to (10, -15) and then
    // moved to (110, 35).
    const q2d::Affine world = q2d::Affine::translation(100, 50) * q2d::Affine::scaling(2, 3);
    fx->draw(rec, world, 128);
    ASSERT_EQ(rec.batches, 1);
    ASSERT_EQ(rec.vertices.size(), fx->emitter()->particleCount() * 6);
    EXPECT_EQ(rec.name, "Particles/Spark.plist");
    EXPECT_EQ(rec.texture, fx->texture());
    for (const auto& v : rec.vertices) {
        // Local corners are (+/-5, +/-5): scaled then moved.
        EXPECT_NEAR(std::abs(v.position.x - 100.0f), 10.0f, 1e-3f);
        EXPECT_NEAR(std::abs(v.position.y - 50.0f), 15.0f, 1e-3f);
        // The particles are white, so the tint comes through unchanged, and the opacity argument
        // of 128 becomes the alpha of an otherwise opaque colour.
        EXPECT_EQ(v.color, q2d::Color4B(255, 0, 128, 128));
    }
    // Transparent: nothing is drawn at all.
    rec.batches = 0;
    fx->draw(rec, world, 0);
    EXPECT_EQ(rec.batches, 0);
}

TEST_F(ParticleSystemTest, CascadedOpacityReachesTheBatch) {
    write("Particles/Spark.plist", steadyEffect().string("textureFileName", "spark.png").str());
    auto parent = q2d::Node::create();
    parent->setCascadeOpacityEnabled(true);
    // The effect itself keeps the full 255, so the product is 255 * 51 / 255 = 51, and the batch
    // must carry exactly the parent's value.
    parent->setOpacity(51);
    auto fx = ParticleSystem::create("Particles/Spark.plist");
    parent->addChild(fx);
    scene_->addChild(parent);
    frames(10);
    const auto draws = particleDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].opacity, 51);
}

TEST_F(ParticleSystemTest, EmbeddedPictureIsPreferredAndMayBeFlipped) {
    // The embedded picture is 4 x 2 while spark.png is 8 x 8, so the texture's size tells which of
    // the two was used.
    const std::string embedded = base64(compress(makePng(4, 2), true));
    write("Particles/Up.plist", steadyEffect()
                                    .string("textureFileName", "spark.png")
                                    .string("textureImageData", embedded)
                                    .str());
    write("Particles/Down.plist", steadyEffect()
                                      .string("textureFileName", "spark.png")
                                      .string("textureImageData", embedded)
                                      .integer("yCoordFlipped", "-1")
                                      .str());
    struct Case {
        const char* path;
        float topV;  // v of the quad's top edge
    };
    for (const Case& c : {Case{"Particles/Up.plist", 0.0f}, Case{"Particles/Down.plist", 1.0f}}) {
        SCOPED_TRACE(c.path);
        auto fx = ParticleSystem::create(c.path);
        ASSERT_NE(fx->texture(), nullptr);
        // An embedded picture has no file of its own, so its texture is keyed by the effect's path
        // plus a suffix, which keeps two effects' pictures apart.
        EXPECT_EQ(fx->texture()->path(), std::string(c.path) + "#textureImageData");
        EXPECT_EQ(fx->texture()->contentSize(), q2d::Size(4, 2));
        // At 50 births a second, 0.1 s yields about five particles; one is enough to inspect a
        // quad's corners.
        fx->emitter()->update(0.1f);
        VertexRecorder rec;
        fx->draw(rec, q2d::Affine::identity(), 255);
        ASSERT_GE(rec.vertices.size(), 6u);
        EXPECT_EQ(rec.vertices[2].uv.y, c.topV);      // top-right
        EXPECT_EQ(rec.vertices[0].uv.y, 1 - c.topV);  // bottom-left
    }
}

// A bad file never makes create() fail: one line names it, and the effect shows nothing or
// a soft dot.
TEST_F(ParticleSystemTest, BadFilesFallBackHarmlessly) {
    // The texture the effect should end up with: None means no emitter at all, Dot the built-in
    // soft dot, File the picture named by textureFileName.
    enum class Picture { None, Dot, File, Embedded };
    struct Case {
        const char* name;
        std::string content;  // empty: the file does not exist
        Picture picture;
        const char* mention;  // in a log line that names the file
    };
    // Valid base64 around validly compressed bytes, so unpacking succeeds and the failure comes
    // only when the bytes are read as a picture. The "%%%%" case fails earlier, at the decoding of
    // the text.
    const std::string notPng = base64(compress(bytesOf("hello, not a picture"), true));
    // This file exists but holds no picture, which separates "cannot be loaded" from the "not
    // found" reported for nope.png.
    write("Particles/garbage.png", "not a png at all");
    // Covers each stage at which loading can stop: the file, its syntax, the picture's path, the
    // picture itself and the embedded data. Where embedded data fails but spark.png is named, the
    // file picture is the next choice; the dot comes last.
    const std::vector<Case> cases = {
        {"Missing", "", Picture::None, "not found"},
        {"NotAPlist", "this is not a property list", Picture::None, "property list"},
        {"NoPicture", steadyEffect().str(), Picture::Dot, "no usable picture"},
        {"PictureMissing", steadyEffect().string("textureFileName", "nope.png").str(), Picture::Dot,
         "picture 'Particles/nope.png' not found"},
        {"PictureEscapes", steadyEffect().string("textureFileName", "../../etc/passwd").str(),
         Picture::Dot, "refused"},
        {"PictureAbsolute", steadyEffect().string("textureFileName", "/etc/hosts").str(),
         Picture::Dot, "refused"},
        {"PictureBroken", steadyEffect().string("textureFileName", "garbage.png").str(),
         Picture::Dot, "picture 'Particles/garbage.png' cannot be loaded"},
        {"EmbeddedNotAPicture",
         steadyEffect()
             .string("textureFileName", "spark.png")
             .string("textureImageData", notPng)
             .str(),
         Picture::File, "embedded picture cannot be decoded"},
        {"EmbeddedGarbage",
         steadyEffect()
             .string("textureFileName", "spark.png")
             .string("textureImageData", "%%%%")
             .str(),
         Picture::File, "textureImageData cannot be decoded"},
        {"EmbeddedBomb", steadyEffect().string("textureImageData", base64(compressionBomb())).str(),
         Picture::Dot, "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("Particles/") + c.name + ".plist";
        if (!c.content.empty())
            write(path, c.content);
        // A fresh capture for each case, so the line counts below belong to this file alone.
        q2d::LogCapture log;
        auto fx = ParticleSystem::create(path);
        ASSERT_TRUE(fx);
        ASSERT_FALSE(log.lines().empty());
        bool mentioned = false;
        for (const std::string& line : log.lines()) {
            // The texture cache reports the picture it could not load and does not know which
            // effect asked, so its line need not name the property list. It still counts towards
            // the limit of two.
            if (line.find("cannot load picture") != std::string::npos)
                continue;  // the cache's
            EXPECT_NE(line.find("'" + path + "'"), std::string::npos) << line;
            if (line.find(c.mention) != std::string::npos)
                mentioned = true;
        }
        EXPECT_TRUE(mentioned) << log.lines().front();
        EXPECT_LE(log.lines().size(), 2u);  // the definition's line and the picture's

        switch (c.picture) {
            case Picture::None:
                EXPECT_EQ(fx->emitter(), nullptr);
                EXPECT_FALSE(fx->isActive());
                break;
            case Picture::Dot:
                ASSERT_NE(fx->texture(), nullptr);
                EXPECT_EQ(fx->texture()->path(), ParticleSystem::kDotTextureKey);
                EXPECT_FALSE(fx->texture()->isPlaceholder());
                break;
            case Picture::File:
                ASSERT_NE(fx->texture(), nullptr);
                EXPECT_EQ(fx->texture()->path(), "Particles/spark.png");
                break;
            case Picture::Embedded:
                break;
        }

        // It lives in the scene like any node and draws at most its one batch.
        scene_->addChild(fx);
        // 5 frames are about 0.08 s, or four births at 50 a second, so a working effect has
        // something to draw.
        frames(5);
        EXPECT_EQ(particleDraws().size(), c.picture == Picture::None ? 0u : 1u);
        // Leaves the scene empty, so the next case's batch count sees its own effect alone.
        fx->removeFromParent();

        // The same file again: remembered, not reported again.
        const size_t before = log.lines().size();
        auto again = ParticleSystem::create(path);
        EXPECT_EQ(log.lines().size(), before);
        EXPECT_EQ(again->texture(), fx->texture());
    }
}

// A finished effect (emission over, every particle dead) draws nothing again: it leaves its
// parent by itself, unless told to stay, in which case a reset brings it back to life.
TEST_F(ParticleSystemTest, FinishedEffectRemovesItselfUnlessToldToStay) {
    // Emission ends at 0.1 s and the last particle lives 0.2 s more, so the effect is finished at
    // about 0.3 s. The keys repeated here must win over those steadyEffect() already set.
    write("Particles/Burst.plist", steadyEffect()
                                       .real("duration", "0.1")
                                       .real("particleLifespan", "0.2")
                                       .string("textureFileName", "spark.png")
                                       .str());
    for (const bool stays : {false, true}) {
        SCOPED_TRACE(stays ? "told to stay" : "by default");
        auto fx = ParticleSystem::create("Particles/Burst.plist");
        if (stays)
            fx->setAutoRemoveOnFinish(false);
        scene_->addChild(fx);
        // 3 frames are 0.05 s, still within the 0.1 s of emission.
        frames(3);
        EXPECT_EQ(particleDraws().size(), 1u);
        frames(30);  // half a second: emission over, every particle dead
        // The local reference keeps the effect alive after it has left the scene, so it can still
        // be questioned here.
        EXPECT_FALSE(fx->isActive());
        EXPECT_TRUE(particleDraws().empty());
        if (!stays) {
            EXPECT_EQ(fx->parent(), nullptr);
            EXPECT_EQ(scene_->childCount(), 0u);
            // Leaving the scene must also unschedule the effect, or the scheduler would go on
            // calling a node that may be gone.
            EXPECT_EQ(director().scheduler().timerCount(fx.get()), 0u);
            continue;
        }
        EXPECT_EQ(fx->parent(), scene_.get());
        fx->resetSystem();
        frames(3);
        EXPECT_TRUE(fx->isActive());
        EXPECT_EQ(particleDraws().size(), 1u);
        fx->removeFromParent();
    }
}

// Values allowed one by one do not multiply into a frozen frame: effects keep within a budget
// of births, of particles alive and of area drawn, and each cut is said once.
class ParticleBudgetTest : public ParticleSystemTest {
  protected:
    // An endless effect of `count` particles living `life` seconds, of size `size`.
    void writeEffect(const std::string& path, int count, double life, double size) {
        // steadyEffect() has already set the first three keys; the tests rely on the later values
        // taking effect. The birth rate becomes count / life.
        write(path, steadyEffect()
                        .integer("maxParticles", std::to_string(count))
                        .real("particleLifespan", std::to_string(life))
                        .real("startParticleSize", std::to_string(size))
                        .string("textureFileName", "spark.png")
                        .str());
    }
    // Adds the effects to the scene in order and also returns references to them. An effect is
    // destroyed only when both the scene and the returned list have let go of it.
    std::vector<RefPtr<ParticleSystem>> start(const std::string& path, int effects) {
        std::vector<RefPtr<ParticleSystem>> out;
        for (int i = 0; i < effects; ++i) {
            out.push_back(ParticleSystem::create(path));
            scene_->addChild(out.back());
        }
        return out;
    }
    // Reads each emitter without a check, so the effects must have loaded successfully.
    static size_t alive(const std::vector<RefPtr<ParticleSystem>>& fx) {
        size_t n = 0;
        for (const auto& f : fx)
            n += f->emitter()->particleCount();
        return n;
    }
};

TEST_F(ParticleBudgetTest, OneEffectIsBornNoFasterThanItsShare) {
    // 5000 particles living 2 s ask for 2500 births a second.
    writeEffect("Particles/Fast.plist", 5000, 2.0, 4);
    q2d::LogCapture log;
    auto fx = start("Particles/Fast.plist", 1);
    // One second is shorter than the 2 s lifespan, so no particle has died and the number alive
    // equals the number born.
    frames(60);
    EXPECT_NEAR(static_cast<double>(alive(fx)), q2d::ParticleBudget::kBirthsPerSecondPerSystem,
                2.0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("Particles/Fast.plist"), std::string::npos);
}

TEST_F(ParticleBudgetTest, AllEffectsTogetherKeepWithinTheTotal) {
    writeEffect("Particles/Many.plist", 5000, 2.5, 4);  // 2000 births a second each
    q2d::LogCapture log;
    // Six effects at 5000 / 2.5 = 2000 births a second ask for 12000 together. After one second
    // nothing has died, so the live count again measures births.
    auto fx = start("Particles/Many.plist", 6);
    frames(60);
    EXPECT_LE(alive(fx), static_cast<size_t>(q2d::ParticleBudget::kBirthsPerSecondTotal));
    EXPECT_GE(alive(fx), static_cast<size_t>(q2d::ParticleBudget::kBirthsPerSecondTotal) - 10);
    // Three seconds in all, past the 2.5 s lifespan: the oldest particles are dying, yet births
    // keep the count exactly at the live limit.
    frames(120);
    EXPECT_EQ(alive(fx), q2d::ParticleBudget::kLiveTotal);
    EXPECT_EQ(q2d::ParticleBudget::liveTotal(), q2d::ParticleBudget::kLiveTotal);
    EXPECT_EQ(log.lines().size(), 1u) << "one line for the cut, however often it cuts";
    // Effects that go hand back their share.
    fx.pop_back();
    // The last child is the effect just dropped from the list, so this releases its final
    // reference and its particles leave the running total.
    scene_->removeChild(scene_->children().back().get());
    EXPECT_EQ(q2d::ParticleBudget::liveTotal(), alive(fx));
}

TEST_F(ParticleBudgetTest, ParticlesDrawnInAFrameCoverTheScreenAtMostOnce) {
    // Each particle of size 4096 covers the whole 1024 x 768 screen.
    writeEffect("Particles/Huge.plist", 100, 10.0, 4096);
    writeEffect("Particles/Small.plist", 100, 10.0, 10);
    q2d::LogCapture log;
    auto huge = start("Particles/Huge.plist", 2);
    frames(60);
    // 100 particles living 10 s are 10 births a second, so about ten each after one second; nine
    // allows for rounding.
    ASSERT_GE(alive(huge), 2 * 9u);
    auto draws = particleDraws();
    size_t drawn = 0;
    for (const DrawRecord& d : draws)
        drawn += d.vertexCount / 6;
    // Both effects share the frame's area: some twenty particles are alive, but the first one
    // drawn uses up the whole screen's worth.
    EXPECT_EQ(drawn, 1u);
    // Small effects still draw in full when the budget allows; then the big ones take the rest.
    scene_->removeAllChildren();
    // Started before the huge effect, so it draws first. Its ten or so particles of 10 x 10 take
    // at most about 1000 of the screen's 786432 units, yet that is enough to leave too little for
    // a particle covering it all.
    auto small = start("Particles/Small.plist", 1);
    huge = start("Particles/Huge.plist", 1);
    frames(60);
    draws = particleDraws();
    ASSERT_EQ(draws.size(), 1u);  // the huge one has no room left
    EXPECT_EQ(draws[0].name, "Particles/Small.plist");
    EXPECT_EQ(draws[0].vertexCount, alive(small) * 6);
    // The capture spans both halves, so cutting Huge.plist again in the second half must not add a
    // line.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ParticleSystemTest, StandsStillWhileTheEngineIsPaused) {
    write("Particles/Spark.plist", steadyEffect().string("textureFileName", "spark.png").str());
    auto fx = ParticleSystem::create("Particles/Spark.plist");
    scene_->addChild(fx);
    // 20 frames give about 16 of the possible 50 particles. Staying well below the maximum
    // matters, since the count must still be able to grow after the pause.
    frames(20);
    const size_t count = fx->emitter()->particleCount();
    ASSERT_GT(count, 0u);
    director().pause();
    // The main loop keeps running while paused; it draws frames but must not advance the emitter.
    frames(20);
    EXPECT_EQ(fx->emitter()->particleCount(), count);
    EXPECT_EQ(particleDraws().size(), 1u);  // still drawn while paused
    director().resume();
    frames(10);
    EXPECT_GT(fx->emitter()->particleCount(), count);
}

TEST_F(ParticleSystemTest, DoesNotRunOutsideTheRunningScene) {
    write("Particles/Spark.plist", steadyEffect().string("textureFileName", "spark.png").str());
    auto fx = ParticleSystem::create("Particles/Spark.plist");
    frames(20);  // not in any scene yet
    EXPECT_EQ(fx->emitter()->particleCount(), 0u);
    scene_->addChild(fx);
    frames(20);
    EXPECT_GT(fx->emitter()->particleCount(), 0u);
    // Removed with clean-up and dropped: the frames after it must not touch it.
    fx->removeFromParent();
    // Drops the last reference held here, so a timer left behind would call into a destroyed node
    // during the next frames.
    fx.reset();
    frames(20);
    EXPECT_TRUE(particleDraws().empty());
}

TEST_F(ParticleSystemTest, EffectsShareOneDefinitionAndPicture) {
    write("Particles/Spark.plist", steadyEffect().string("textureFileName", "spark.png").str());
    // Taken as a baseline, so the final check counts only the decoding caused by these two
    // effects.
    const size_t decodes = director().textureCache().decodeCount();
    auto a = ParticleSystem::create("Particles/Spark.plist");
    // The new content is not a property list: had the second create() read it, b would have no
    // emitter.
    write("Particles/Spark.plist", "changed on disk");  // not read again
    auto b = ParticleSystem::create("Particles/Spark.plist");
    ASSERT_NE(a->emitter(), nullptr);
    ASSERT_NE(b->emitter(), nullptr);
    // Comparing addresses shows that both emitters use the same definition object, not equal
    // copies.
    EXPECT_EQ(&a->emitter()->definition(), &b->emitter()->definition());
    EXPECT_EQ(a->texture(), b->texture());
    EXPECT_EQ(director().textureCache().decodeCount(), decodes + 1);
}

}  // namespace

// An effect prepared ahead (as a level does while it fades in) is made later without reading
// its file or decoding its picture again, even after the change of screen's purge.
TEST_F(ParticleSystemTest, APreparedEffectLoadsNothingWhenFirstMade) {
    write("Particles/File.plist", steadyEffect().string("textureFileName", "spark.png").str());
    write("Particles/Embedded.plist",
          steadyEffect().string("textureImageData", base64(compress(makePng(4, 2), true))).str());
    for (const char* path : {"Particles/File.plist", "Particles/Embedded.plist"}) {
        SCOPED_TRACE(path);
        ParticleSystem::prepare(path);
        q2d::TextureCache& cache = director().textureCache();
        // Read after prepare(), so the decoding done ahead is already included and any further one
        // shows up as a difference.
        const size_t decodes = cache.decodeCount();
        // No node uses the texture yet, so it survives this purge only if preparing keeps hold of
        // it.
        cache.purgeUnused();
        // Makes a second reading of the file fail visibly, as the effect would then have no
        // emitter.
        write(path, "changed on disk");
        auto fx = ParticleSystem::create(path);
        ASSERT_NE(fx->emitter(), nullptr);
        ASSERT_NE(fx->texture(), nullptr);
        EXPECT_TRUE(fx->texture()->isDecoded());
        EXPECT_FALSE(fx->texture()->isPlaceholder());
        EXPECT_EQ(cache.decodeCount(), decodes);
    }
}
