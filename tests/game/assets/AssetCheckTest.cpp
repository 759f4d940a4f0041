// quillory --check-assets on the generated resource root and on damaged copies of it.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/image/PngEncoder.h"
#include "shell/catalogue/AssetCatalogue.h"
#include "tests/engine/particles/ParticleTestData.h"
#include "tests/game/assets/AssetTestSupport.h"

namespace {

using namespace asset_test;

void cutTo(const fs::path& p, size_t bytes) {
    std::vector<uint8_t> d = readBytes(p);
    ASSERT_LT(bytes, d.size()) << p;
    d.resize(bytes);
    writeBytes(p, d);
}

void writeText(const fs::path& p, const std::string& text) {
    writeBytes(p, std::vector<uint8_t>(text.begin(), text.end()));
}

// A scratch copy of the generated root that a test may damage.
class DamagedRoot : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        ASSERT_TRUE(fs::exists(gameExecutable())) << gameExecutable() << " has not been built";
        root_ = scratch_.path() / "assets";
        fs::copy(assetRoot(), root_, fs::copy_options::recursive);
    }

    fs::path file(const std::string& rel) const { return root_ / rel; }
    RunResult check() const {
        return runProgram(gameExecutable(), {"--check-assets", "--assets", root_.string()},
                          scratch_.path());
    }
    // The report without its summary line.
    static std::vector<std::string> problems(const RunResult& r) {
        std::vector<std::string> v;
        for (const std::string& l : r.lines()) {
            if (l.rfind("asset check:", 0) != 0) {
                v.push_back(l);
            }
        }
        return v;
    }

    ScratchDir scratch_;
    fs::path root_;
};

TEST(AssetCheck, GeneratedRootIsComplete) {
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    ASSERT_TRUE(fs::exists(gameExecutable())) << gameExecutable() << " has not been built";
    const RunResult r = runProgram(
        gameExecutable(), {"--check-assets", "--assets", assetRoot().string()}, scratch.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> lines = r.lines();
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_NE(lines[0].find("all " + std::to_string(assets::gameAssetFiles().size()) + " files"),
              std::string::npos)
        << lines[0];
}

TEST_F(DamagedRoot, DeletedPictureAndCutSoundAreTheOnlyLines) {
    fs::remove(file("Final_Images/Common/BackBtn.png"));
    cutTo(file("Sounds/ObjClicked.MP3"), fs::file_size(file("Sounds/ObjClicked.MP3")) / 2);
    const RunResult r = check();
    EXPECT_EQ(r.exitCode, 1);
    const std::vector<std::string> p = problems(r);
    ASSERT_EQ(p.size(), 2u) << r.out;
    EXPECT_EQ(p[0], "missing: Final_Images/Common/BackBtn.png");
    EXPECT_EQ(p[1].rfind("broken: Sounds/ObjClicked.MP3: ", 0), 0u) << p[1];
    const std::vector<std::string> all = r.lines();
    ASSERT_FALSE(all.empty());
    EXPECT_NE(all.back().find("2 of"), std::string::npos) << all.back();
}

TEST_F(DamagedRoot, MissingParticlePictureReportsItAndTheEffectsThatNameIt) {
    fs::remove(file(assets::kSparkPicture));
    const RunResult r = check();
    EXPECT_EQ(r.exitCode, 1);
    const std::vector<std::string> p = problems(r);
    // The touch burst carries its own copy of the picture and stays good.
    const std::set<std::string> expected{
        std::string("missing: ") + assets::kSparkPicture,
        std::string("broken: Particles/Hint_ZT.plist: its picture ") + assets::kSparkPicture +
            " is missing",
        std::string("broken: Particles/Hint_ZT_.plist: its picture ") + assets::kSparkPicture +
            " is missing"};
    EXPECT_EQ(std::set<std::string>(p.begin(), p.end()), expected);
    EXPECT_EQ(p.size(), expected.size());
}

// Pictures each within the bounds, too many of them for one screen: the check names the level
// and fails, as the game would refuse the picture that takes the screen past its budget.
TEST_F(DamagedRoot, ALevelWhosePicturesTogetherAreTooLargeIsNamed) {
    q2d::Image img;
    img.width = img.height = 4096;  // the largest a picture may be: 64 MB decoded
    img.rgba.assign(size_t(img.width) * img.height * 4, 0x80);
    const std::vector<uint8_t> png = q2d::encodePng(img);
    writeBytes(file(assets::levelBackground(3)), png);
    for (int object = 1; object <= 8; ++object) {
        writeBytes(file(assets::levelObject(3, object)), png);
    }
    const RunResult r = check();
    EXPECT_EQ(r.exitCode, 1);
    const std::vector<std::string> p = problems(r);
    ASSERT_EQ(p.size(), 1u) << r.out;
    EXPECT_EQ(p[0].rfind("too large: level 3: ", 0), 0u) << p[0];
    EXPECT_NE(p[0].find("512 MB"), std::string::npos) << p[0];
}

// A real PNG one pixel wider than any loader of the game takes.
std::vector<uint8_t> tooWidePng() {
    q2d::Image img;
    img.width = 8193;
    img.height = 1;
    img.rgba.assign(size_t(img.width) * 4, 0x80);
    return q2d::encodePng(img);
}

// Replaces the text of the embedded picture of a particle definition.
void replaceEmbeddedPicture(const fs::path& f, const std::string& base64) {
    const std::vector<uint8_t> bytes = readBytes(f);
    const std::string s(bytes.begin(), bytes.end());
    const std::string key = "<key>textureImageData</key>";
    ASSERT_NE(s.find(key), std::string::npos);
    const size_t open = s.find("<string>", s.find(key));
    writeText(f, s.substr(0, open + 8) + base64 + s.substr(s.find("</string>", open)));
}

// One kind of damage per row: what is done to the copy (given its root), the file it
// touches, and so the one line that must name it.
struct Damage {
    const char* name;
    const char* path;
    std::function<void(const fs::path& file)> apply;
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamageKinds : public DamagedRoot, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamageKinds, OneLineNamesTheFile) {
    GetParam().apply(file(GetParam().path));
    const RunResult r = check();
    EXPECT_EQ(r.exitCode, 1);
    const std::vector<std::string> p = problems(r);
    ASSERT_EQ(p.size(), 1u) << r.out;
    EXPECT_EQ(p[0].rfind(std::string("broken: ") + GetParam().path + ": ", 0), 0u) << p[0];
}

const Damage kDamage[] = {
    // Whole frames only are kept: each one left is complete, so only the frame count that
    // the file records at its start can tell that it was cut.
    {"SoundCutBetweenFrames", "Sounds/MainScreen.mp3",
     [](const fs::path& f) {
         const std::vector<size_t> frames = mp3FrameOffsets(readBytes(f));
         ASSERT_GT(frames.size(), 10u);
         cutTo(f, frames[frames.size() / 2]);
     }},
    {"SoundCutInsideAFrame", "Sounds/GamePlay.mp3",
     [](const fs::path& f) {
         const std::vector<size_t> frames = mp3FrameOffsets(readBytes(f));
         ASSERT_GT(frames.size(), 10u);
         cutTo(f, frames[frames.size() / 3] + 100);
     }},
    {"SoundReplacedByText", "Sounds/HintClicked.MP3",
     [](const fs::path& f) { writeText(f, "not a sound"); }},
    {"PictureCutShort", "Final_Images/Common/BG.png",
     [](const fs::path& f) { cutTo(f, fs::file_size(f) - 20); }},
    {"EmptyPicture", "Final_Images/Gameplay/ui/PauseBtn.png",
     [](const fs::path& f) { writeText(f, ""); }},
    {"PictureReplacedByText", "Final_Images/GameOverPopup/GOStar2.png",
     [](const fs::path& f) { writeText(f, "a star"); }},
    {"DefinitionNotAPropertyList", "Particles/Hint_ZT.plist",
     [](const fs::path& f) { writeText(f, "{}\n"); }},
    // Base64 of bytes that are neither gzip nor a picture.
    {"EmbeddedParticlePictureSpoilt", "Particles/TouchParticle.plist",
     [](const fs::path& f) { replaceEmbeddedPicture(f, "AAAAAAAAAAAA"); }},
    // Pictures that decode but that the game's loaders refuse for their size.
    {"PictureTooLargeForTheGame", "Final_Images/Common/BackBtn.png",
     [](const fs::path& f) { writeBytes(f, tooWidePng()); }},
    {"EmbeddedParticlePictureTooLargeForTheGame", "Particles/TouchParticle.plist",
     [](const fs::path& f) {
         const std::vector<uint8_t> png = tooWidePng();
         replaceEmbeddedPicture(f, particles_test::base64(particles_test::compress(png, true)));
     }},
    {"FontNotAFont", "fonts/arial.ttf", [](const fs::path& f) { writeText(f, "font"); }},
    // Cut in half it still opens and lays out text, but every glyph comes out blank.
    {"FontCutShort", "fonts/arial.ttf", [](const fs::path& f) { cutTo(f, fs::file_size(f) / 2); }},
    // Cut after its glyphs: it still opens and draws every character, but its last tables run
    // past the end of the file.
    {"FontCutAtNinetyPercent", "fonts/arial.ttf",
     [](const fs::path& f) { cutTo(f, fs::file_size(f) * 9 / 10); }},
    {"FontCutAtNinetyNinePercent", "fonts/arial.ttf",
     [](const fs::path& f) { cutTo(f, fs::file_size(f) * 99 / 100); }},
    {"FontOneByteShort", "fonts/arial.ttf",
     [](const fs::path& f) { cutTo(f, fs::file_size(f) - 1); }},
};

INSTANTIATE_TEST_SUITE_P(AssetCheck, DamageKinds, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
