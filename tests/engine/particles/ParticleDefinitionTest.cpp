/*
 * Checks how property list text becomes a ParticleDefinition and how files of it are loaded.
 * PlistText builds the XML, and parseText passes its bytes and a path to parse(), which either
 * returns nothing and fills the error string, or returns a definition whose warnings name the
 * values it had to repair. The second half goes through load(), with real files below a temporary
 * resource root, and watches the cache and the log. Cache and resource root are shared by the
 * whole process, so the fixture clears the one and restores the other around each test.
 */
#include "engine/particles/ParticleDefinition.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/FileSystem.h"
#include "engine/base/Log.h"
#include "tests/engine/particles/ParticleTestData.h"

using q2d::BlendFactor;
using q2d::ParticleDefinition;
using namespace particles_test;

namespace {

// The path matters although the bytes are passed in: its folder, here Particles, is what texture
// names are resolved against.
std::optional<ParticleDefinition> parseText(const std::string& xml, std::string& error,
                                            const std::string& path = "Particles/Test.plist") {
    return ParticleDefinition::parse(bytesOf(xml), path, error);
}

// Looks for a fragment in any of the warnings, so a file with several repairs can be checked for
// one of them whatever their order. With no warnings the answer is false.
bool hasWarning(const ParticleDefinition& d, const std::string& needle) {
    for (const auto& w : d.warnings) {
        if (w.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

// A gravity-mode sparkle as a particle editor exports it: reals and integers mixed.
std::string gravitySparkle() {
    // The variances of the finish colour's red, green and blue are left out on purpose, so the
    // reader has to fill in 0 beside the alpha variance that is given. textureImageData is present
    // but empty, which must count as having no picture and not as a decoding failure.
    return PlistText()
        .integer("maxParticles", "120")
        .real("duration", "-1")
        .integer("emitterType", "0")
        .real("sourcePositionx", "160.5")
        .real("sourcePositiony", "240")
        .real("sourcePositionVariancex", "7")
        .integer("sourcePositionVariancey", "3")
        .real("angle", "90")
        .real("angleVariance", "20")
        .real("particleLifespan", "0.8")
        .real("particleLifespanVariance", "0.25")
        .integer("blendFuncSource", "770")
        .integer("blendFuncDestination", "1")
        .real("yCoordFlipped", "-1")
        .real("startParticleSize", "24")
        .real("startParticleSizeVariance", "6")
        .real("finishParticleSize", "4")
        .real("finishParticleSizeVariance", "1")
        .real("rotationStart", "10")
        .real("rotationStartVariance", "5")
        .real("rotationEnd", "190")
        .real("rotationEndVariance", "15")
        .real("startColorRed", "1")
        .real("startColorGreen", "0.85")
        .real("startColorBlue", "0.2")
        .real("startColorAlpha", "1")
        .real("startColorVarianceRed", "0")
        .real("startColorVarianceGreen", "0.1")
        .real("startColorVarianceBlue", "0.1")
        .real("startColorVarianceAlpha", "0")
        .real("finishColorRed", "1")
        .real("finishColorGreen", "0.3")
        .real("finishColorBlue", "0")
        .integer("finishColorAlpha", "0")
        .real("finishColorVarianceAlpha", "0.05")
        .real("speed", "140")
        .real("speedVariance", "30")
        .real("gravityx", "0")
        .real("gravityy", "-200")
        .real("radialAcceleration", "-15")
        .real("radialAccelVariance", "4")
        .real("tangentialAcceleration", "25")
        .real("tangentialAccelVariance", "2")
        .string("textureFileName", "spark.png")
        .string("textureImageData", "")
        .string("configName", "sparkle")
        .str();
}

TEST(ParticleDefinition, ReadsAGravityModeDefinition) {
    std::string error;
    const auto d = parseText(gravitySparkle(), error);
    ASSERT_TRUE(d) << error;
    // The streamed text is evaluated on failure alone, so front() is not called on an empty list
    // when the check passes.
    EXPECT_TRUE(d->warnings.empty()) << d->warnings.front();

    EXPECT_EQ(d->maxParticles, 120);
    EXPECT_EQ(d->duration, -1.0f);
    EXPECT_EQ(d->mode, ParticleDefinition::Mode::Gravity);
    // Values such as 160.5 have an exact binary form and can be compared with plain equality.
    // Those like 0.8 do not, which is why the lifespan below is compared with a tolerance.
    EXPECT_EQ(d->sourcePosition, q2d::Vec2(160.5f, 240.0f));
    EXPECT_EQ(d->sourcePositionVariance, q2d::Vec2(7.0f, 3.0f));
    EXPECT_EQ(d->angle, 90.0f);
    EXPECT_EQ(d->angleVariance, 20.0f);
    EXPECT_FLOAT_EQ(d->particleLifespan, 0.8f);
    EXPECT_FLOAT_EQ(d->particleLifespanVariance, 0.25f);
    // The rate is maxParticles divided by the lifespan: 120 / 0.8 = 150 births a second.
    EXPECT_FLOAT_EQ(d->emissionRate(), 150.0f);
    // Source 770 and destination 1 are SrcAlpha and One in the table of MapsEveryBlendFactor, and
    // that pair is the additive blend.
    EXPECT_EQ(d->blend, q2d::BlendFunc::additive());
    EXPECT_EQ(d->yCoordFlipped, -1);

    EXPECT_EQ(d->startParticleSize, 24.0f);
    EXPECT_EQ(d->startParticleSizeVariance, 6.0f);
    EXPECT_TRUE(d->hasFinishSize());
    EXPECT_EQ(d->finishParticleSize, 4.0f);
    EXPECT_EQ(d->finishParticleSizeVariance, 1.0f);
    EXPECT_EQ(d->rotationStart, 10.0f);
    EXPECT_EQ(d->rotationStartVariance, 5.0f);
    EXPECT_EQ(d->rotationEnd, 190.0f);
    EXPECT_EQ(d->rotationEndVariance, 15.0f);
    // The parentheses around the colour are needed: without them the preprocessor would split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(d->startColor, (q2d::Color4F{1.0f, 0.85f, 0.2f, 1.0f}));
    EXPECT_EQ(d->startColorVariance, (q2d::Color4F{0.0f, 0.1f, 0.1f, 0.0f}));
    EXPECT_EQ(d->finishColor, (q2d::Color4F{1.0f, 0.3f, 0.0f, 0.0f}));
    EXPECT_EQ(d->finishColorVariance, (q2d::Color4F{0.0f, 0.0f, 0.0f, 0.05f}));

    EXPECT_EQ(d->speed, 140.0f);
    EXPECT_EQ(d->speedVariance, 30.0f);
    EXPECT_EQ(d->gravity, q2d::Vec2(0.0f, -200.0f));
    EXPECT_EQ(d->radialAcceleration, -15.0f);
    EXPECT_EQ(d->radialAccelVariance, 4.0f);
    EXPECT_EQ(d->tangentialAcceleration, 25.0f);
    EXPECT_EQ(d->tangentialAccelVariance, 2.0f);

    EXPECT_EQ(d->textureFileName, "spark.png");
    EXPECT_EQ(d->texturePath, "Particles/spark.png");
    EXPECT_TRUE(d->textureImage.empty());
}

TEST(ParticleDefinition, ReadsARadiusModeDefinition) {
    // The number tags are swapped against the gravity sample: maxParticles and emitterType come as
    // reals here, minRadius as an integer. Either tag has to do for either kind of field.
    const std::string xml = PlistText()
                                .real("maxParticles", "40")
                                .real("duration", "2.5")
                                .real("emitterType", "1")
                                .real("particleLifespan", "2")
                                .real("maxRadius", "80")
                                .real("maxRadiusVariance", "10")
                                .integer("minRadius", "5")
                                .real("minRadiusVariance", "2")
                                .real("rotatePerSecond", "-180")
                                .real("rotatePerSecondVariance", "30")
                                .real("finishParticleSize", "-1")
                                .str();
    std::string error;
    const auto d = parseText(xml, error);
    ASSERT_TRUE(d) << error;
    EXPECT_TRUE(d->warnings.empty());
    EXPECT_EQ(d->mode, ParticleDefinition::Mode::Radius);
    EXPECT_EQ(d->maxParticles, 40);
    EXPECT_EQ(d->duration, 2.5f);
    EXPECT_EQ(d->maxRadius, 80.0f);
    EXPECT_EQ(d->maxRadiusVariance, 10.0f);
    EXPECT_EQ(d->minRadius, 5.0f);
    EXPECT_EQ(d->minRadiusVariance, 2.0f);
    EXPECT_EQ(d->rotatePerSecond, -180.0f);
    EXPECT_EQ(d->rotatePerSecondVariance, 30.0f);
    // A finish size of -1 means the particle has no finish size of its own. The value is accepted
    // without a warning, unlike a negative start size, which is clamped to 0.
    EXPECT_FALSE(d->hasFinishSize());
    EXPECT_FLOAT_EQ(d->emissionRate(), 20.0f);
}

TEST(ParticleDefinition, MissingKeysTakeTheirDefaults) {
    std::string error;
    const auto d = parseText(PlistText().string("configName", "bare").str(), error);
    ASSERT_TRUE(d) << error;
    EXPECT_TRUE(d->warnings.empty());  // leaving keys out is not a fault
    // A definition made without any file, to compare its member defaults with what parsing yields.
    const ParticleDefinition fresh;
    EXPECT_EQ(d->maxParticles, 1);  // 0 is below the least count
    EXPECT_EQ(d->duration, 0.0f);
    EXPECT_EQ(d->mode, ParticleDefinition::Mode::Gravity);
    // A missing lifespan ends up at the lower limit, just as the count does, and without a
    // warning. The lifespan divides the count in emissionRate(), so it must not stay 0.
    EXPECT_EQ(d->particleLifespan, ParticleDefinition::kMinLifespan);
    EXPECT_EQ(d->blend, q2d::BlendFunc::normal());
    EXPECT_EQ(d->yCoordFlipped, 1);
    EXPECT_EQ(d->startColor, (q2d::Color4F{0, 0, 0, 0}));
    EXPECT_EQ(d->finishColor, (q2d::Color4F{0, 0, 0, 0}));
    EXPECT_EQ(d->startParticleSize, 0.0f);
    EXPECT_EQ(d->finishParticleSize, 0.0f);
    // Leaving the key out is not the same as -1: the finish size is then a real 0, and particles
    // shrink to nothing over their life.
    EXPECT_TRUE(d->hasFinishSize());
    EXPECT_EQ(d->gravity, q2d::Vec2());
    EXPECT_EQ(d->speed, 0.0f);
    EXPECT_EQ(d->maxRadius, 0.0f);
    EXPECT_TRUE(d->textureFileName.empty());
    EXPECT_TRUE(d->texturePath.empty());
    EXPECT_TRUE(d->textureImage.empty());
    // What a default-made definition says agrees with an empty file.
    EXPECT_EQ(fresh.blend, d->blend);
    EXPECT_EQ(fresh.maxParticles, d->maxParticles);
}

TEST(ParticleDefinition, MapsEveryBlendFactor) {
    struct Case {
        int gl;
        BlendFactor factor;
    };
    // Each number is written to both keys, so source and destination are shown to go through the
    // same mapping, and none of the ten may raise a warning.
    const std::vector<Case> cases = {
        {0, BlendFactor::Zero},       {1, BlendFactor::One},
        {768, BlendFactor::SrcColor}, {769, BlendFactor::OneMinusSrcColor},
        {770, BlendFactor::SrcAlpha}, {771, BlendFactor::OneMinusSrcAlpha},
        {772, BlendFactor::DstAlpha}, {773, BlendFactor::OneMinusDstAlpha},
        {774, BlendFactor::DstColor}, {775, BlendFactor::OneMinusDstColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gl);
        std::string error;
        const auto d = parseText(PlistText()
                                     .integer("blendFuncSource", std::to_string(c.gl))
                                     .integer("blendFuncDestination", std::to_string(c.gl))
                                     .str(),
                                 error);
        ASSERT_TRUE(d) << error;
        EXPECT_EQ(d->blend.src, c.factor);
        EXPECT_EQ(d->blend.dst, c.factor);
        EXPECT_TRUE(d->warnings.empty());
    }
}

TEST(ParticleDefinition, ResolvesTheTextureAgainstTheDefinitionsFolder) {
    struct Case {
        const char* plist;
        const char* name;
        const char* resolved;  // empty: refused
    };
    // Going up with ".." is allowed as long as the result stays below the resource root:
    // Particles/../Final_Images/dot.png becomes Final_Images/dot.png, while a second ".." would
    // climb above the root and is refused. Backslashes and drive letters are refused too, although
    // POSIX systems do not treat them as path syntax.
    const std::vector<Case> cases = {
        {"Particles/Touch.plist", "spark.png", "Particles/spark.png"},
        {"Particles/Touch.plist", "fx/spark.png", "Particles/fx/spark.png"},
        {"Particles/Touch.plist", "../Final_Images/dot.png", "Final_Images/dot.png"},
        {"Particles/Touch.plist", "./spark.png", "Particles/spark.png"},
        {"Touch.plist", "spark.png", "spark.png"},
        {"Particles/Touch.plist", "../../etc/passwd", ""},
        {"Particles/Touch.plist", "/etc/passwd", ""},
        {"Particles/Touch.plist", "..\\..\\boot.ini", ""},
        {"Particles/Touch.plist", "C:/Windows/win.ini", ""},
        {"Particles/Touch.plist", "spark\n.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto d =
            parseText(PlistText().string("textureFileName", c.name).str(), error, c.plist);
        ASSERT_TRUE(d) << error;
        // The name is kept as the file gave it even when it is refused; it is texturePath that
        // stays empty. Code that opens the texture has to use the path and not the name.
        EXPECT_EQ(d->textureFileName, c.name);
        EXPECT_EQ(d->texturePath, c.resolved);
        EXPECT_EQ(d->warnings.empty(), std::string(c.resolved) != "");
        if (!d->warnings.empty()) {
            EXPECT_TRUE(hasWarning(*d, "textureFileName"));
            // The last row has a line break in its name. A warning that repeated it raw would
            // split one log entry in two.
            EXPECT_EQ(d->warnings.front().find('\n'), std::string::npos);  // safe to log
        }
    }
}

TEST(ParticleDefinition, DecodesAnEmbeddedGzipPicture) {
    const auto png = makePng(16, 8);
    const std::string xml = PlistText()
                                .string("textureFileName", "fallback.png")
                                .string("textureImageData", base64(compress(png, true)))
                                .str();
    std::string error;
    const auto d = parseText(xml, error);
    ASSERT_TRUE(d) << error;
    EXPECT_TRUE(d->warnings.empty());
    EXPECT_EQ(d->textureImage, png);
    // Both sources of the texture survive parsing: the decoded picture and the resolved path of
    // the named file. parse() does not drop one in favour of the other.
    EXPECT_EQ(d->texturePath, "Particles/fallback.png");
}

// Hostile and careless files, one row each: the reader must not crash, must stay bounded, and
// must either refuse the file with a reason or repair the value and say so.
TEST(ParticleDefinition, HostileInputIsRefusedOrRepaired) {
    using Check = std::function<void(const ParticleDefinition&)>;
    // A row without a check expects the whole file to be refused, and a row with one expects a
    // usable definition plus a warning. The loop at the end branches on that alone.
    struct Case {
        const char* name;
        std::string xml;
        const char* problem;  // in the error when refused, in a warning when repaired
        Check check;          // null: the file must be refused
    };
    // Builds a list with a single key, so the other fields keep their defaults. The value is given
    // as raw XML, which lets a row use a wrong tag or text that is no number.
    auto one = [](const std::string& key, const std::string& valueXml) {
        return PlistText().raw(key, valueXml).str();
    };
    // The 5000 dictionaries are never closed, so the text is malformed as well as deep. The reason
    // expected is the nesting limit, which means the limit has to act while the text is being read
    // and not once the tree is complete.
    std::string deep = "<plist><dict><key>x</key>";
    for (int i = 0; i < 5000; ++i)
        deep += "<dict><key>k</key>";
    const std::string truncated = gravitySparkle().substr(0, gravitySparkle().size() / 2);

    // Text that is no number inside a real tag refuses the file, whereas a string tag where a
    // number belongs is just a wrong type and is repaired. Limits apply before narrowing:
    // 2000000000000 does not fit 32 bits yet must become 5000, and a blend factor of 1.5 must not
    // be cut to 1. The 6 MiB of base64 stand for 4718592 bytes, above the picture cap of 4194304,
    // while the file itself is still accepted; at 9 MiB the file is refused outright.
    const std::vector<Case> cases = {
        {"not xml", "\x1f\x8b\x08 binary junk", "not a readable property list", nullptr},
        {"json", "{\"maxParticles\": 10}", "not a readable property list", nullptr},
        {"truncated", truncated, "not a readable property list", nullptr},
        {"deep nesting", deep, "nested more than", nullptr},
        {"bad number", one("speed", "<real>fast</real>"), "not a number", nullptr},
        {"huge number", one("speed", "<real>1e999</real>"), "speed is not finite",
         [](const ParticleDefinition& d) { EXPECT_EQ(d.speed, 0.0f); }},
        {"nan", one("duration", "<real>nan</real>"), "duration is not finite",
         [](const ParticleDefinition& d) { EXPECT_EQ(d.duration, 0.0f); }},
        {"infinite lifespan", one("particleLifespan", "<real>-inf</real>"), "not finite",
         [](const ParticleDefinition& d) {
             // A value that is not finite is read as 0 and then meets the field's own limits, so
             // the lifespan lands on its minimum rather than on 0.
             EXPECT_EQ(d.particleLifespan, ParticleDefinition::kMinLifespan);
         }},
        {"large but finite", one("gravityy", "<real>-1e30</real>"), "clamped",
         [](const ParticleDefinition& d) { EXPECT_EQ(d.gravity.y, -1.0e6f); }},
        {"negative count", one("maxParticles", "<integer>-50</integer>"), "clamped to 1",
         [](const ParticleDefinition& d) { EXPECT_EQ(d.maxParticles, 1); }},
        {"giant count", one("maxParticles", "<integer>2000000000000</integer>"), "clamped to 5000",
         [](const ParticleDefinition& d) { EXPECT_EQ(d.maxParticles, 5000); }},
        {"count as text", one("maxParticles", "<string>lots</string>"), "not a number",
         [](const ParticleDefinition& d) { EXPECT_EQ(d.maxParticles, 1); }},
        {"negative lifespan", one("particleLifespan", "<real>-3</real>"), "clamped",
         [](const ParticleDefinition& d) {
             EXPECT_EQ(d.particleLifespan, ParticleDefinition::kMinLifespan);
             // With a lifespan of 0 this division would give infinity, and an emitter could not
             // work out how many births are due.
             EXPECT_TRUE(std::isfinite(d.emissionRate()));
         }},
        {"giant size", one("startParticleSize", "<real>1e9</real>"), "clamped",
         [](const ParticleDefinition& d) {
             // The limit is named and not written as a number, so the row keeps holding if the
             // constant is changed.
             EXPECT_EQ(d.startParticleSize, ParticleDefinition::kMaxParticleSize);
         }},
        {"negative size", one("startParticleSize", "<real>-4</real>"), "clamped",
         [](const ParticleDefinition& d) { EXPECT_EQ(d.startParticleSize, 0.0f); }},
        {"colour out of range", one("startColorRed", "<real>7</real>"), "clamped to 1",
         [](const ParticleDefinition& d) { EXPECT_EQ(d.startColor.r, 1.0f); }},
        {"unknown blend", one("blendFuncSource", "<integer>9999</integer>"), "not a blend factor",
         [](const ParticleDefinition& d) { EXPECT_EQ(d.blend, q2d::BlendFunc::normal()); }},
        {"fractional blend", one("blendFuncDestination", "<real>1.5</real>"), "not a blend factor",
         [](const ParticleDefinition& d) { EXPECT_EQ(d.blend, q2d::BlendFunc::normal()); }},
        {"unknown mode", one("emitterType", "<integer>7</integer>"), "emitterType 7",
         [](const ParticleDefinition& d) { EXPECT_EQ(d.mode, ParticleDefinition::Mode::Gravity); }},
        {"texture name as number", one("textureFileName", "<integer>5</integer>"), "not text",
         [](const ParticleDefinition& d) { EXPECT_TRUE(d.texturePath.empty()); }},
        {"path escape", one("textureFileName", "<string>../../etc/passwd</string>"), "refused",
         [](const ParticleDefinition& d) { EXPECT_TRUE(d.texturePath.empty()); }},
        {"absolute path", one("textureFileName", "<string>/etc/passwd</string>"), "refused",
         [](const ParticleDefinition& d) { EXPECT_TRUE(d.texturePath.empty()); }},
        {"garbage base64", one("textureImageData", "<string>!!not base64!!</string>"),
         "textureImageData cannot be decoded",
         [](const ParticleDefinition& d) { EXPECT_TRUE(d.textureImage.empty()); }},
        {"base64 of text",
         one("textureImageData",
             "<string>" + base64(bytesOf("not a picture at all")) + "</string>"),
         "neither gzip/zlib",
         [](const ParticleDefinition& d) { EXPECT_TRUE(d.textureImage.empty()); }},
        {"huge base64",
         one("textureImageData", "<string>" + std::string(6u << 20, 'A') + "</string>"),
         "larger than 4194304",
         [](const ParticleDefinition& d) { EXPECT_TRUE(d.textureImage.empty()); }},
        {"gzip bomb", one("textureImageData", "<string>" + base64(compressionBomb()) + "</string>"),
         "larger than 4194304",
         [](const ParticleDefinition& d) { EXPECT_TRUE(d.textureImage.empty()); }},
        {"file too large", one("configName", "<string>" + std::string(9u << 20, 'x') + "</string>"),
         "larger than", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto d = parseText(c.xml, error);
        // Refused and repaired rows report in different places: the reason for a refusal is in the
        // error string, the note on a repair is in the definition's warnings.
        if (!c.check) {
            EXPECT_FALSE(d);
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
            continue;
        }
        // Stops at this row on failure, since the lines below dereference the optional.
        ASSERT_TRUE(d) << error;
        EXPECT_TRUE(hasWarning(*d, c.problem))
            << (d->warnings.empty() ? std::string("no warning") : d->warnings.front());
        c.check(*d);
    }
}

// load(): reads through the resource root, caches, and reports each file once.
class ParticleDefinitionLoad : public ::testing::Test {
  protected:
    // Process id and test name go into the folder name so that test runs going on at the same time
    // do not share files. The cache is cleared once the new root is set, because a definition
    // remembered under the same relative path would otherwise hide the file this test writes.
    void SetUp() override {
        oldRoot_ = q2d::FileSystem::resourceRoot();
        root_ = std::filesystem::temp_directory_path() /
                ("q2d-particles-def-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "Particles");
        q2d::FileSystem::setResourceRoot(root_.string());
        ParticleDefinition::clearCache();
    }
    // Runs after a failed assertion too. The old root is put back before the folder is removed, so
    // the process is not left pointing at a folder that is gone.
    void TearDown() override {
        ParticleDefinition::clearCache();
        q2d::FileSystem::setResourceRoot(oldRoot_);
        std::filesystem::remove_all(root_);
    }
    // Replaces an existing file. The temporary stream is closed at the end of the statement, so
    // the content is on disk before a following load() reads it. The folder has to exist; SetUp
    // creates Particles.
    void write(const std::string& relative, const std::string& content) {
        std::ofstream(root_ / relative, std::ios::binary) << content;
    }

    std::filesystem::path root_;
    // The resource root in force before the test, kept for TearDown.
    std::string oldRoot_;
};

TEST_F(ParticleDefinitionLoad, ReadsOnceAndCaches) {
    write("Particles/Spark.plist", gravitySparkle());
    q2d::LogCapture log;
    const auto first = ParticleDefinition::load("Particles/Spark.plist");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->maxParticles, 120);
    // Changing the file does not matter any more: the definition is remembered.
    write("Particles/Spark.plist", "garbage");
    // Compares pointers: the second call has to hand out the very same object. Had it read the
    // file again, the garbage would have given null.
    EXPECT_EQ(ParticleDefinition::load("Particles/Spark.plist"), first);
    EXPECT_TRUE(log.lines().empty());
    ParticleDefinition::clearCache();
    // With the cache cleared the file is read again, and its new content is refused. The log is
    // checked before this point because a refused file is reported there.
    EXPECT_FALSE(ParticleDefinition::load("Particles/Spark.plist"));
}

TEST_F(ParticleDefinitionLoad, ReportsEachBadFileInOneLine) {
    write("Particles/Broken.plist", "<plist><dict><key>a</key></plist>");
    // Three values of this file need repair, but together they may take just one line in the log.
    write("Particles/Odd.plist", PlistText()
                                     .real("maxParticles", "99999")
                                     .real("duration", "nan")
                                     .string("textureFileName", "/abs.png")
                                     .str());
    struct Case {
        const char* path;
        bool usable;
        std::vector<const char*> mentions;
    };
    // "Particles" is the folder itself: it exists but cannot be read as a file, which gets a
    // different message from a missing one. The empty name has a message of its own, as there is
    // no path to quote.
    const std::vector<Case> cases = {
        {"Particles/Missing.plist", false, {"'Particles/Missing.plist'", "not found", "nothing"}},
        {"Particles/Broken.plist", false, {"'Particles/Broken.plist'", "property list"}},
        {"Particles", false, {"'Particles'", "cannot be read"}},
        {"", false, {"no file name"}},
        {"Particles/Odd.plist",
         true,
         {"'Particles/Odd.plist'", "maxParticles 99999 clamped to 5000", "duration is not finite",
          "refused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        q2d::LogCapture log;
        EXPECT_EQ(ParticleDefinition::load(c.path) != nullptr, c.usable);
        // Failures are remembered as well: a missing or broken file gives null again without a
        // second report, so code that asks for it repeatedly does not flood the log.
        EXPECT_EQ(ParticleDefinition::load(c.path) != nullptr, c.usable);  // cached, silent
        // The capture is new for each row, so the count starts at zero and covers both calls. It
        // has to hold before lines()[0] is used below.
        ASSERT_EQ(log.lines().size(), 1u);
        for (const char* m : c.mentions)
            EXPECT_TRUE(log.contains(m)) << log.lines()[0];
    }
}

}  // namespace
