// The quillory executable run as a process of its own, the way a player or a CI job starts it:
// mistakes on its command line, a headless launch, and saved stars that outlive the process.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/SettingsStore.h"
#include "shell/catalogue/LevelTable.h"
#include "tests/game/assets/AssetTestSupport.h"
#include "tests/game/support/GameHarness.h"

namespace {

namespace fs = std::filesystem;

// The build names its executable only when it also generates the assets the game reads.
#ifdef QUILLORY_TEST_GAME

class Executable : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(scratch.ok()); }

    asset_test::RunResult run(const std::vector<std::string>& args) const {
        return asset_test::runProgram(asset_test::gameExecutable(), args, scratch.path());
    }
    // The values in a data folder's settings file; empty when there is none.
    static std::map<std::string, int> saved(const fs::path& dataDir) {
        return game_test::settingsOnDisk((dataDir / "settings.txt").string());
    }
    static std::string firstLine(const std::string& text) {
        return text.substr(0, text.find('\n'));
    }

    asset_test::ScratchDir scratch;
};

TEST_F(Executable, MistakesOnTheCommandLineExitWithTwoAndSayWhat) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--size", "12x"}, "--size wants WIDTHxHEIGHT"},
        {{"--headless", "--autoplay"}, "--autoplay needs a value"},
        {{"--headless", "--autoplay", "0"},
         "--autoplay wants levels from 1 to " + std::to_string(assets::kLevelCount)},
        {{"--assets", (scratch.path() / "nowhere").string()}, "--assets wants a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const asset_test::RunResult r = run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(firstLine(r.err).rfind("quillory: ", 0), 0u) << r.err;
        EXPECT_NE(firstLine(r.err).find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage: quillory"), std::string::npos);
        EXPECT_EQ(r.out, "") << "the game did not start";
    }
}

// Without --autoplay a headless run launches, runs a second of virtual time on the main menu
// and leaves; it logs the one start-up line and nothing else.
TEST_F(Executable, HeadlessLaunchComesUpOnTheMainMenuWithItsMusic) {
    const fs::path data = scratch.path() / "data";
    const asset_test::RunResult r = run({"--headless", "--data-dir", data.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "headless: the main menu is up with its music after 1 s of virtual time\n");
    EXPECT_EQ(r.err, "main: q2dNativeStartup\n");
    EXPECT_TRUE(saved(data).empty()) << "a launch saves nothing";
}

// Each run is a new process on the same data folder; level 3 is played with more or fewer
// wrong taps to earn 1, 2 or 3 stars. What is kept is the best so far.
TEST_F(Executable, SavedStarsAreRaisedButNeverLoweredFromOneRunToTheNext) {
    const fs::path data = scratch.path() / "data";
    struct Run {
        int wrongTaps;
        int earned;
        int kept;
    };
    const Run runs[] = {{5, 1, 1}, {1, 2, 2}, {0, 3, 3}, {5, 1, 3}, {1, 2, 3}};
    for (const Run& p : runs) {
        SCOPED_TRACE(std::to_string(p.wrongTaps) + " wrong taps");
        const asset_test::RunResult r =
            run({"--headless", "--data-dir", data.string(), "--autoplay", "3", "--wrong-taps",
                 std::to_string(p.wrongTaps)});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        const std::vector<std::string> lines = r.lines();
        ASSERT_FALSE(lines.empty());
        const std::string& level = lines.front();
        EXPECT_EQ(level.rfind("level 3: ", 0), 0u) << level;
        EXPECT_TRUE(level.ends_with(" stars " + std::to_string(p.earned))) << level;
        EXPECT_EQ(saved(data), (std::map<std::string, int>{{"level3Star", p.kept}}));
    }
}

// A data folder that cannot be made: the game says so, plays anyway, and the failed save is
// reported too (the headless run shows what the engine logs).
TEST_F(Executable, AnUnusableDataFolderIsReportedAndPlayGoesOn) {
    const fs::path file = scratch.path() / "a-file";
    std::ofstream(file) << "not a folder\n";
    const fs::path data = file / "data";
    const asset_test::RunResult r =
        run({"--headless", "--data-dir", data.string(), "--autoplay", "3"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(firstLine(r.out).rfind("level 3: score 100", 0), 0u) << r.out;
    EXPECT_NE(r.err.find("cannot create the data folder '" + data.string() + "'"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find((data / "settings.txt").string()), std::string::npos)
        << "the failed save names its file:\n"
        << r.err;
}

#endif  // QUILLORY_TEST_GAME

}  // namespace
