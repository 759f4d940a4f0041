// The generated particle definitions, sounds and font against what the game asks of them.

#include <gtest/gtest.h>

#include <cctype>

#include "engine/particles/ParticleDefinition.h"
#include "shell/catalogue/AssetCatalogue.h"
#include "tests/game/assets/AssetTestSupport.h"

namespace {

using namespace asset_test;
using Mode = q2d::ParticleDefinition::Mode;

// Parses one generated definition, relative to the asset root. A parse failure is recorded with
// EXPECT because gtest's ASSERT macros can't be used in a function that returns a value. The
// caller then gets a default definition, so its own checks may fail as well; the first message is
// the one to read.
q2d::ParticleDefinition definition(const std::string& rel) {
    const std::vector<uint8_t> bytes = readBytes(assetRoot() / rel);
    std::string error;
    std::optional<q2d::ParticleDefinition> def = q2d::ParticleDefinition::parse(bytes, rel, error);
    EXPECT_TRUE(def.has_value()) << rel << ": " << error;
    return def.value_or(q2d::ParticleDefinition{});
}

// The duration bounds are inclusive, while the longest life must stay strictly below maxLife.
struct Effect {
    const char* path;
    Mode mode;
    double minDuration, maxDuration;  // seconds of emission
    double maxLife;                   // longest life of a particle
    bool additive;
    bool embedsPicture;
};

const Effect kEffects[] = {
    {"Particles/TouchParticle.plist", Mode::Gravity, 0.1, 0.4, 1.0, true, true},
    // The hint keeps marking its object for a few seconds, then lets the spot go.
    {"Particles/Hint_ZT.plist", Mode::Radius, 5.0, 8.0, 3.0, true, false},
    {"Particles/Hint_ZT_.plist", Mode::Gravity, 5.0, 8.0, 3.0, true, false},
};

class Effects : public ::testing::TestWithParam<Effect> {};

TEST_P(Effects, DefinitionIsWhatTheGameExpects) {
    const Effect& e = GetParam();
    const q2d::ParticleDefinition d = definition(e.path);
    EXPECT_TRUE(d.warnings.empty()) << e.path << ": " << (d.warnings.empty() ? "" : d.warnings[0]);
    EXPECT_EQ(d.mode, e.mode);
    EXPECT_GE(d.duration, e.minDuration) << "a finite burst, not endless";
    EXPECT_LE(d.duration, e.maxDuration);
    // The worst case is the base life plus its variance. With the duration bound this limits the
    // whole effect: the touch burst emits for at most 0.4 s and its last particle lives under 1 s,
    // so it is over within 1.4 s.
    EXPECT_LT(d.particleLifespan + d.particleLifespanVariance, e.maxLife);
    EXPECT_GT(d.maxParticles, 10);
    // Both sides are booleans, so a row with additive set to false would demand some other blend,
    // not merely skip the check.
    EXPECT_EQ(d.blend == q2d::BlendFunc::additive(), e.additive);
    EXPECT_GT(d.startParticleSize, 0.0f);
    EXPECT_GT(d.startColor.a, 0.5f) << "particles are born visible";
    EXPECT_LT(d.finishColor.a, 0.1f) << "and fade out";
    if (e.embedsPicture) {
        const std::optional<Rgba> img = decodeRgbaPng(d.textureImage);
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(img.has_value()) << "the embedded picture decodes";
        EXPECT_GE(img->width, 16);
    } else {
        // A definition that names its picture must not carry a copy too, and the named path has to
        // decode when resolved from the asset root.
        EXPECT_TRUE(d.textureImage.empty());
        EXPECT_EQ(d.texturePath, assets::kSparkPicture);
        EXPECT_TRUE(decodeRgbaPng(readBytes(assetRoot() / d.texturePath)).has_value());
    }
    if (e.mode == Mode::Radius) {
        EXPECT_GT(d.maxRadius, d.minRadius) << "sparkles circle inwards";
        EXPECT_NE(d.rotatePerSecond, 0.0f);
    } else {
        EXPECT_GT(d.speed, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(AssetEffects, Effects, ::testing::ValuesIn(kEffects),
                         [](const auto& info) {
                             std::string n = fs::path(info.param.path).stem().string();
                             // gtest takes only letters, digits and underscores in a parameter's
                             // name, and names must be unique: the two hints stay apart by the
                             // trailing underscore alone. The cast matters because isalnum is
                             // undefined for negative char values.
                             for (char& c : n) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return n;
                         });

TEST(AssetEffects, TheTwoHintLayersDiffer) {
    const q2d::ParticleDefinition a = definition("Particles/Hint_ZT.plist");
    const q2d::ParticleDefinition b = definition("Particles/Hint_ZT_.plist");
    EXPECT_NE(a.mode, b.mode);
    EXPECT_NE(a.startColor.b, b.startColor.b);
}

// Seconds of sound in a generated MP3: its frames (less the leading Info frame) of 1152
// samples at 44.1 kHz.
double seconds(const std::string& rel) {
    const std::vector<uint8_t> bytes = readBytes(assetRoot() / rel);
    const std::vector<size_t> frames = mp3FrameOffsets(bytes);
    EXPECT_FALSE(frames.empty()) << rel << " is not a clean run of MP3 frames";
    // An empty list must stop here: the unsigned size less one would wrap to a huge count, and
    // bytes[2] might not exist.
    if (frames.empty()) {
        return 0;
    }
    // Bits 2 and 3 of the third header byte hold the sample rate index, 0 being 44.1 kHz in
    // MPEG-1: 0x90 gives 0, 0x94 gives 1. Only the first frame's header is looked at.
    EXPECT_EQ(bytes[2] >> 2 & 3, 0) << rel << " is not 44.1 kHz";
    // For 45 s a file needs 1723 sounding frames (45.01 s), so 1724 with the Info frame.
    return static_cast<double>(frames.size() - 1) * 1152.0 / 44100.0;
}

TEST(AssetEffects, SoundsLastAsLongAsTheirPurpose) {
    const struct {
        const char* path;
        double minSeconds, maxSeconds;
    } sounds[] = {
        {"Sounds/MainScreen.mp3", 45, 70},    {"Sounds/GamePlay.mp3", 45, 70},
        {"Sounds/ClickSound.MP3", 0.05, 1.0}, {"Sounds/HintsAvailable.MP3", 0.2, 1.0},
        {"Sounds/HintClicked.MP3", 0.2, 1.0}, {"Sounds/ObjClicked.MP3", 0.2, 1.0},
    };
    for (const auto& s : sounds) {
        const double t = seconds(s.path);
        EXPECT_GE(t, s.minSeconds) << s.path;
        EXPECT_LE(t, s.maxSeconds) << s.path;
    }
}

TEST(AssetEffects, EverySoundIsItsOwn) {
    std::vector<std::vector<uint8_t>> seen;
    for (const assets::AssetFile& a : assets::gameAssetFiles()) {
        if (a.kind != assets::AssetKind::Sound) {
            continue;
        }
        const std::vector<uint8_t> bytes = readBytes(assetRoot() / a.path);
        for (const auto& other : seen) {
            EXPECT_NE(bytes, other) << a.path;
        }
        seen.push_back(bytes);
    }
    // Keeps the loop from passing on an empty or shortened catalogue, where there would be little
    // or nothing to compare.
    EXPECT_EQ(seen.size(), 6u);
}

TEST(AssetEffects, FontIsATrueTypeFile) {
    const std::vector<uint8_t> f = readBytes(assetRoot() / assets::kGameFont);
    // The signature bytes are indexed below, so a shorter file has to end the test here.
    ASSERT_GE(f.size(), 12u);
    // Either outline flavour is accepted: version 1.0 for TrueType, or OTTO for OpenType with CFF
    // outlines. Nothing past these four bytes is examined.
    const bool trueType = f[0] == 0 && f[1] == 1 && f[2] == 0 && f[3] == 0;
    const bool openType = f[0] == 'O' && f[1] == 'T' && f[2] == 'T' && f[3] == 'O';
    EXPECT_TRUE(trueType || openType);
}

}  // namespace
