#include "engine/services/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "tests/engine/services/SettingsTestSupport.h"

namespace fs = std::filesystem;
using q2d::SettingsStore;
using Values = std::map<std::string, int>;
using Merge = SettingsStore::Merge;
using settings_test::readText;
using settings_test::writeText;

namespace {

// What another copy of the game would leave: a whole new file, put in place at once.
void replaceFile(const fs::path& path, const Values& values) {
    const fs::path temp = path.string() + ".other";
    writeText(temp, SettingsStore::serialize(values));
    fs::rename(temp, path);
}

// The values of a file that must read without a single problem.
Values cleanValues(const fs::path& path) {
    Values values;
    std::string error;
    EXPECT_TRUE(SettingsStore::parse(readText(path), values, error)) << error;
    return values;
}

// Files in `folder` whose names start with `prefix`.
std::vector<std::string> filesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            out.push_back(name);
    }
    return out;
}

// A fresh folder per test and a fresh, closed store; log lines are captured.
class SettingsStoreTest : public settings_test::FolderTest {
  protected:
    void SetUp() override {
        FolderTest::SetUp();
        file_ = dir_ / "settings.txt";
        store().resetForTests();
    }
    void TearDown() override {
        store().resetForTests();
        FolderTest::TearDown();
    }
    static SettingsStore& store() { return SettingsStore::getInstance(); }
    // A new process: nothing in memory, then the same file opened again.
    bool restart() {
        store().resetForTests();
        return store().open(file_.string());
    }
    // A flush that has landed (or failed) by the time it returns.
    static bool save() {
        store().flush();
        return store().waitForSaves();
    }
    // Temporary files of saves beside the settings file.
    std::vector<std::string> temporaryFiles() const {
        return filesStartingWith(dir_, "settings.txt.tmp");
    }

    fs::path file_;
    q2d::LogCapture log_;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
    struct Entry {
        std::string key;
        int value;
    };
    const std::vector<Entry> entries = {
        {"level3Star", 2},
        {"negative", -17},
        {"largest", INT_MAX},
        {"smallest", INT_MIN},
        {"zero", 0},
        {"with space and = and % signs", 5},
        {"line\nbreak\rand\ttab", 6},
        {std::string("nul\0inside", 10), 7},
        {"caf\xC3\xA9 \xE2\x98\x85", 8},
        {"", 9},
        {"end 3", 10},
        {"%41", 11},
        {" quillory-settings 1", 12},
    };
    ASSERT_TRUE(store().open(file_.string()));
    for (const Entry& e : entries)
        store().setInteger(e.key, e.value);
    ASSERT_TRUE(save());

    ASSERT_TRUE(restart());
    for (const Entry& e : entries) {
        EXPECT_EQ(store().getInteger(e.key, -1), e.value) << "key '" << e.key << "'";
    }
    EXPECT_EQ(store().getInteger("A", -1), -1) << "an escape in the key text is kept literally";
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SettingsStoreTest, AbsentKeyReadsAsDefault) {
    ASSERT_TRUE(store().open(file_.string()));
    EXPECT_EQ(store().getInteger("level1Star"), 0);
    EXPECT_EQ(store().getInteger("level1Star", 4), 4);
    store().setInteger("level1Star", 3);
    EXPECT_EQ(store().getInteger("level1Star", 4), 3);
    EXPECT_EQ(store().getInteger("level1star"), 0) << "keys are case-sensitive";
}

TEST_F(SettingsStoreTest, ReadingInARangeGivesTheNearestValidValue) {
    const std::vector<std::pair<int, int>> storedAndRead = {
        {INT_MIN, 0}, {-1, 0}, {0, 0}, {1, 1}, {3, 3}, {4, 3}, {7, 3}, {INT_MAX, 3}};
    for (const auto& [stored, read] : storedAndRead) {
        store().setInteger("k", stored);
        EXPECT_EQ(store().getIntegerInRange("k", 0, 3), read) << stored;
        EXPECT_EQ(store().getInteger("k"), stored) << "the value itself is kept";
    }
    EXPECT_EQ(store().getIntegerInRange("absent", 0, 3), 0);
    EXPECT_EQ(store().getIntegerInRange("absent", 0, 3, -1), -1);
}

TEST_F(SettingsStoreTest, KeepHighestNeverLowersTheValueHeld) {
    store().setInteger("best", 5, Merge::KeepHighest);
    store().setInteger("best", 2, Merge::KeepHighest);
    EXPECT_EQ(store().getInteger("best"), 5);
    store().setInteger("best", 8, Merge::KeepHighest);
    EXPECT_EQ(store().getInteger("best"), 8);
    store().setInteger("best", 1);
    EXPECT_EQ(store().getInteger("best"), 1) << "a plain set replaces";
}

TEST_F(SettingsStoreTest, LaterWritesReplaceEarlierOnes) {
    ASSERT_TRUE(store().open(file_.string()));
    store().setInteger("k", 1);
    ASSERT_TRUE(save());
    store().setInteger("k", 3);
    ASSERT_TRUE(save());
    ASSERT_TRUE(restart());
    EXPECT_EQ(store().getInteger("k"), 3);
}

TEST_F(SettingsStoreTest, BeforeOpenTheStoreLivesInMemoryOnly) {
    EXPECT_FALSE(store().isOpen());
    EXPECT_TRUE(store().filePath().empty());
    store().setInteger("k", 4);
    EXPECT_EQ(store().getInteger("k"), 4);
    EXPECT_FALSE(store().flush());
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(log_.lines().size(), 1u) << "the missing file is reported once";
    EXPECT_TRUE(fs::is_empty(dir_));

    // Opening binds the store to the file's content.
    writeText(file_, "quillory-settings 1\nk=9\nend 1\n");
    ASSERT_TRUE(store().open(file_.string()));
    EXPECT_EQ(store().filePath(), file_.string());
    EXPECT_EQ(store().getInteger("k"), 9);
}

TEST_F(SettingsStoreTest, OpenWithoutAFileStartsEmptyAndFlushCreatesIt) {
    ASSERT_TRUE(store().open(file_.string()));
    EXPECT_FALSE(fs::exists(file_));
    store().setInteger("k", 1);
    ASSERT_TRUE(save());
    EXPECT_EQ(cleanValues(file_), (Values{{"k", 1}}));
    EXPECT_TRUE(temporaryFiles().empty());
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SettingsStoreTest, EveryFlushWritesEvenWithoutAChange) {
    ASSERT_TRUE(store().open(file_.string()));
    store().setInteger("level2Star", 2);
    ASSERT_TRUE(save());
    fs::remove(file_);
    store().setInteger("level2Star", 2);  // same value again
    ASSERT_TRUE(save());
    ASSERT_TRUE(restart());
    EXPECT_EQ(store().getInteger("level2Star"), 2);
}

// A damaged line costs that line only: the others are read, each skipped line is named in the
// log, the file stays where it is, and the next save writes it whole again.
// ASCII text as an editor saves it in UTF-16, with its byte-order mark.
std::string utf16(const std::string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : text) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

TEST_F(SettingsStoreTest, DamagedLinesAreSkippedAndTheRestIsKept) {
    struct Case {
        const char* name;
        std::string content;
        Values read;
        size_t logLines;
        const char* named;  // a text the first log line holds
    };
    std::string manyBad = "quillory-settings 1\n";
    for (int i = 0; i < 25; ++i)
        manyBad += "garbage\n";
    manyBad += "level1Star=1\nend 1\n";
    const std::vector<Case> cases = {
        {"windows line ends",
         "quillory-settings 1\r\nlevel1Star=3\r\nend 1\r\n",
         {{"level1Star", 3}},
         0,
         ""},
        {"byte-order mark",
         "\xEF\xBB\xBFquillory-settings 1\nlevel1Star=2\nend 1\n",
         {{"level1Star", 2}},
         0,
         ""},
        {"spaces and tabs",
         "quillory-settings 1  \nlevel1Star=2 \t\n level2Star = 1\nend 2 \n",
         {{"level1Star", 2}, {"level2Star", 1}},
         0,
         ""},
        {"blank lines",
         "quillory-settings 1\n\nlevel1Star=2\n\nend 1\n\n",
         {{"level1Star", 2}},
         0,
         ""},
        {"escaped key",
         "quillory-settings 1\na%3Db=-3\nlevel1Star=3\nend 2\n",
         {{"a=b", -3}, {"level1Star", 3}},
         0,
         ""},
        {"a value in words",
         "quillory-settings 1\nlevel1Star=3\nlevel2Star=three\nlevel3Star=1\nend 3\n",
         {{"level1Star", 3}, {"level3Star", 1}},
         1,
         "line 3: value is not an integer"},
        {"a value that is not quite a number",
         "quillory-settings 1\nlevel1Star=2\nlevel2Star=3.\nlevel3Star=.5\nlevel4Star=1e3\n"
         "level5Star=++1\nend 5\n",
         {{"level1Star", 2}},
         4,
         "line 3"},
        {"no equals sign",
         "quillory-settings 1\nlevel1Star=3\nlevel2Star\nend 2\n",
         {{"level1Star", 3}},
         1,
         "line 3"},
        {"bad escape",
         "quillory-settings 1\nk%G1=1\nlevel1Star=3\nend 2\n",
         {{"level1Star", 3}},
         1,
         "line 2"},
        {"NUL byte",
         std::string("quillory-settings 1\nlevel1Star=2\nk=1") + '\0' + "\nend 2\n",
         {{"level1Star", 2}},
         1,
         "line 3: contains a NUL byte"},
        {"key twice",
         "quillory-settings 1\nlevel1Star=2\nlevel1Star=1\nend 2\n",
         {{"level1Star", 2}},
         1,
         "line 3: the key appears before"},
        {"cut off inside a line",
         "quillory-settings 1\nlevel1Star=3\nlevel2St",
         {{"level1Star", 3}},
         2,
         "line 3"},
        {"cut off before the end line",
         "quillory-settings 1\nlevel1Star=3\n",
         {{"level1Star", 3}},
         1,
         "no end line"},
        {"a line gone missing",
         "quillory-settings 1\nlevel1Star=3\nend 2\n",
         {{"level1Star", 3}},
         1,
         "line 3: the end line counts 2"},
        {"no header", "level1Star=3\nend 1\n", {{"level1Star", 3}}, 1, "line 1: no header line"},
        {"damaged header",
         "quillorx-settings 1\nlevel1Star=3\nend 1\n",
         {{"level1Star", 3}},
         1,
         "line 1"},
        {"entries after the end line",
         "quillory-settings 1\nlevel1Star=3\nend 1\nlevel2Star=2\n",
         {{"level1Star", 3}, {"level2Star", 2}},
         0,
         ""},
        {"many damaged lines", manyBad, {{"level1Star", 1}}, 11, "line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeText(file_, c.content);
        q2d::LogCapture log;

        EXPECT_EQ(restart(), c.logLines == 0);
        for (const auto& [key, value] : c.read)
            EXPECT_EQ(store().getInteger(key, -100), value) << key;
        ASSERT_EQ(log.lines().size(), c.logLines);
        if (c.logLines > 0) {
            EXPECT_NE(log.lines()[0].find(file_.string()), std::string::npos) << log.lines()[0];
            EXPECT_NE(log.lines()[0].find(c.named), std::string::npos) << log.lines()[0];
        }
        EXPECT_EQ(readText(file_), c.content) << "left as it is until a save";
        EXPECT_TRUE(filesStartingWith(dir_, "settings.txt.corrupt").empty());

        store().setInteger("new", 1);
        ASSERT_TRUE(save());
        Values expected = c.read;
        expected["new"] = 1;
        EXPECT_EQ(cleanValues(file_), expected);
    }
}

// Text as people and their editors write it reads without a problem: values with a plus sign,
// a fraction or more digits than an int holds (the nearest whole int), lone CR line ends,
// UTF-16 with its byte-order mark.
TEST_F(SettingsStoreTest, TextAsPeopleAndEditorsWriteItIsRead) {
    struct Case {
        const char* name;
        std::string content;
        Values read;
    };
    const std::vector<Case> cases = {
        {"values with a plus sign, a fraction, or too large for an int",
         "quillory-settings 1\nlevel1Star=+3\nlevel2Star=3.0\nlevel3Star=99999999999\n"
         "level4Star=-99999999999\nlevel5Star=2.5\nlevel6Star=1.49\nend 6\n",
         {{"level1Star", 3},
          {"level2Star", 3},
          {"level3Star", INT_MAX},
          {"level4Star", INT_MIN},
          {"level5Star", 3},
          {"level6Star", 1}}},
        {"old Mac line ends",
         "quillory-settings 1\rlevel1Star=3\rlevel2Star=1\rend 2\r",
         {{"level1Star", 3}, {"level2Star", 1}}},
        {"UTF-16, little end first",
         utf16("quillory-settings 1\r\nlevel1Star=3\r\nend 1\r\n", false),
         {{"level1Star", 3}}},
        {"UTF-16, big end first",
         utf16("quillory-settings 1\nlevel1Star=2\nend 1\n", true),
         {{"level1Star", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(file_, c.content);
        q2d::LogCapture log;
        EXPECT_TRUE(restart());
        for (const auto& [key, value] : c.read)
            EXPECT_EQ(store().getInteger(key, -100), value) << key;
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_TRUE(filesStartingWith(dir_, "settings.txt.corrupt").empty());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // A best count too large for an int reads as the most stars a level has.
    writeText(file_, "quillory-settings 1\nlevel1Star=99999999999\nend 1\n");
    ASSERT_TRUE(restart());
    EXPECT_EQ(store().getIntegerInRange("level1Star", 0, 3), 3);
}

// A file in which nothing can be read is kept aside, whole, and the store starts empty.
TEST_F(SettingsStoreTest, AFileWithNothingReadableIsMovedAside) {
    struct Case {
        const char* name;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"only blank lines", "\n  \r\n\n"},
        {"a picture", "\x89PNG\r\n\x1a\n not settings at all"},
        {"text of another program", "hello world\nsome more words\n"},
        {"another version", "quillory-settings 2\nk=1\nend 1\n"},
        {"larger than allowed",
         "quillory-settings 1\nk=1\n" + std::string(SettingsStore::kMaxFileBytes, 'x') + "\n"},
    };
    const std::string aside = file_.string() + ".corrupt-1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(aside);
        writeText(file_, c.content);
        q2d::LogCapture log;

        EXPECT_FALSE(restart());
        EXPECT_EQ(store().getInteger("k", -1), -1);
        EXPECT_FALSE(fs::exists(file_));
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(readText(aside), c.content);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file_.string() + "'"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(aside), std::string::npos) << log.lines()[0];

        // The store goes on working on the same path.
        store().setInteger("k", 2);
        ASSERT_TRUE(save());
        ASSERT_TRUE(restart());
        EXPECT_EQ(store().getInteger("k"), 2);
        fs::remove(file_);
    }
}

TEST_F(SettingsStoreTest, EarlierCorruptCopiesAreNeverOverwritten) {
    const std::string first = file_.string() + ".corrupt-1";
    const std::string second = file_.string() + ".corrupt-2";
    writeText(first, "older copy");
    writeText(file_, "newer garbage");
    EXPECT_FALSE(restart());
    EXPECT_EQ(readText(first), "older copy");
    EXPECT_EQ(readText(second), "newer garbage");
    EXPECT_TRUE(log_.contains(second));
}

// Something that is there but cannot be read as a file is never replaced: opening says so in
// one line and play goes on in memory; every save fails with a line of its own. (These hold for
// root too; a file root may not read is in the two-process tests.)
TEST_F(SettingsStoreTest, WhatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& dir)> make;  // returns the settings path
        std::function<bool(const fs::path& dir)> unchanged;
    };
    const std::vector<Case> cases = {
        {"a loop of links",
         [](const fs::path& dir) {
             fs::create_symlink("other.txt", dir / "settings.txt");
             fs::create_symlink("settings.txt", dir / "other.txt");
             return dir / "settings.txt";
         },
         [](const fs::path& dir) {
             return fs::is_symlink(dir / "settings.txt") &&
                    fs::read_symlink(dir / "settings.txt") == "other.txt";
         }},
        {"a folder in its place",
         [](const fs::path& dir) {
             fs::create_directories(dir / "settings.txt");
             return dir / "settings.txt";
         },
         [](const fs::path& dir) { return fs::is_directory(dir / "settings.txt"); }},
        {"a pipe in its place",
         [](const fs::path& dir) {
             EXPECT_EQ(::mkfifo((dir / "settings.txt").c_str(), 0644), 0);
             return dir / "settings.txt";
         },
         [](const fs::path& dir) { return fs::is_fifo(dir / "settings.txt"); }},
        {"a file where its folder should be",
         [](const fs::path& dir) {
             writeText(dir / "data", "a file");
             return dir / "data" / "settings.txt";
         },
         [](const fs::path& dir) { return readText(dir / "data") == "a file"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path path = c.make(dir_);
        store().resetForTests();
        q2d::LogCapture log;

        EXPECT_FALSE(store().open(path.string()));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(path.string()), std::string::npos) << log.lines()[0];
        store().setInteger("level1Star", 3);
        EXPECT_EQ(store().getInteger("level1Star"), 3) << "play goes on";
        for (int attempt = 1; attempt <= 2; ++attempt) {
            EXPECT_FALSE(save());
            ASSERT_EQ(log.lines().size(), 1u + attempt);
            EXPECT_NE(log.lines().back().find(path.string()), std::string::npos)
                << log.lines().back();
        }
        EXPECT_TRUE(c.unchanged(dir_));
    }
}

// A settings file that is a link stays a link: reads and saves go to the file it points at.
TEST_F(SettingsStoreTest, ALinkedFileIsWrittenThroughToItsTarget) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // name in dir_ -> link text
        bool targetExists;
    };
    const fs::path real = dir_ / "real";
    const std::vector<Case> cases = {
        {"relative link", {{"settings.txt", "real/target.txt"}}, true},
        {"absolute link", {{"settings.txt", (real / "target.txt").string()}}, true},
        {"chain of links", {{"settings.txt", "middle"}, {"middle", "real/target.txt"}}, true},
        {"link to a file not made yet", {{"settings.txt", "real/target.txt"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(real);
        for (const auto& [name, text] : c.links)
            fs::create_symlink(text, dir_ / name);
        if (c.targetExists)
            writeText(real / "target.txt", "quillory-settings 1\nlevel1Star=2\nend 1\n");

        EXPECT_TRUE(restart());
        EXPECT_EQ(store().getInteger("level1Star"), c.targetExists ? 2 : 0);
        store().setInteger("level2Star", 3);
        ASSERT_TRUE(save());
        EXPECT_TRUE(fs::is_symlink(file_));
        EXPECT_EQ(fs::read_symlink(file_), c.links.front().second);
        Values expected = {{"level2Star", 3}};
        if (c.targetExists)
            expected["level1Star"] = 2;
        EXPECT_EQ(cleanValues(real / "target.txt"), expected);
        EXPECT_TRUE(filesStartingWith(real, "target.txt.tmp").empty());
    }
}

// Another copy of the game saved while this one played: keys set here go in by their rule,
// every other key keeps what the other copy saved, and this copy reads the result back.
TEST_F(SettingsStoreTest, ASaveMergesWithWhatAnotherCopySaved) {
    writeText(file_, SettingsStore::serialize({{"untouched", 1}, {"onlyHere", 1}}));
    ASSERT_TRUE(restart());
    store().setInteger("replaced", 1);                        // Replace: ours wins
    store().setInteger("bestTheirs", 2, Merge::KeepHighest);  // theirs is higher
    store().setInteger("bestOurs", 3, Merge::KeepHighest);    // ours is higher
    replaceFile(file_, {{"replaced", 5},
                        {"bestTheirs", 3},
                        {"bestOurs", 1},
                        {"untouched", 7},  // changed there, not here
                        {"theirs", 4}});   // a key only they have
    // "onlyHere" is gone from their file (never set here since it was read): it is kept.

    ASSERT_TRUE(save());
    const Values merged = {{"replaced", 1},  {"bestTheirs", 3}, {"bestOurs", 3},
                           {"untouched", 7}, {"theirs", 4},     {"onlyHere", 1}};
    EXPECT_EQ(cleanValues(file_), merged);
    for (const auto& [key, value] : merged)
        EXPECT_EQ(store().getInteger(key), value) << key;
}

// A value set while its save is under way is not undone when that save reports back.
TEST_F(SettingsStoreTest, AChangeMadeDuringASaveIsKeptForTheNext) {
    ASSERT_TRUE(store().open(file_.string()));
    store().setInteger("k", 1);
    store().flush();
    store().setInteger("k", 2);
    EXPECT_TRUE(store().waitForSaves());
    EXPECT_EQ(store().getInteger("k"), 2);
    replaceFile(file_, {{"k", 7}});
    ASSERT_TRUE(save());
    EXPECT_EQ(cleanValues(file_), (Values{{"k", 2}})) << "still a change of this copy";
}

// Saves that died before their rename leave temporary files; the real file wins, and the
// next save clears them away.
TEST_F(SettingsStoreTest, TemporaryFilesOfInterruptedSavesAreClearedByTheNextSave) {
    writeText(file_, "quillory-settings 1\nk=1\nend 1\n");
    writeText(file_.string() + ".tmp", "quillory-settings 1\nk=99\n");
    writeText(file_.string() + ".tmp-4242-0", "quillory-settings 1\nk=98\nend 1\n");
    fs::create_directories(file_.string() + ".tmp-1-2-folder");  // not ours to remove
    writeText(file_.string() + ".tmp-notes", "a file of the player's");

    ASSERT_TRUE(restart());
    EXPECT_EQ(store().getInteger("k"), 1);
    store().setInteger("j", 5);
    ASSERT_TRUE(save());
    std::vector<std::string> kept = temporaryFiles();
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept,
              (std::vector<std::string>{"settings.txt.tmp-1-2-folder", "settings.txt.tmp-notes"}));
    EXPECT_EQ(cleanValues(file_), (Values{{"j", 5}, {"k", 1}}));
}

TEST_F(SettingsStoreTest, FailedSaveKeepsValuesAndItsChangesForTheNext) {
    struct Case {
        const char* name;
        void (*breakIt)(const fs::path& folder, const fs::path& file);
    };
    const std::vector<Case> cases = {
        {"folder removed", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); }},
        {"the folder is a file",
         [](const fs::path& folder, const fs::path&) {
             fs::remove_all(folder);
             writeText(folder, "x");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / "data";
        const fs::path file = folder / "settings.txt";
        fs::remove_all(folder);
        fs::create_directories(folder);
        store().resetForTests();
        ASSERT_TRUE(store().open(file.string()));
        store().setInteger("level4Star", 3);
        ASSERT_TRUE(save());
        store().setInteger("level5Star", 1);
        c.breakIt(folder, file);

        q2d::LogCapture log;
        EXPECT_FALSE(save());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
        EXPECT_EQ(store().getInteger("level4Star"), 3);
        EXPECT_EQ(store().getInteger("level5Star"), 1);

        // Once the folder is usable again the next save writes everything; the change that
        // failed still counts as this copy's against what another copy left meanwhile.
        fs::remove_all(folder);
        fs::create_directories(folder);
        replaceFile(file, {{"level5Star", 0}});
        ASSERT_TRUE(save());
        EXPECT_EQ(cleanValues(file), (Values{{"level4Star", 3}, {"level5Star", 1}}));
    }
}

// A write that fails half way (here: the file size limit, which binds root too) leaves the
// old file as it was and no temporary file behind.
TEST_F(SettingsStoreTest, AFailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(store().open(file_.string()));
    store().setInteger("k", 1);
    ASSERT_TRUE(save());
    const std::string before = readText(file_);
    store().setInteger("a long key that takes the file past the limit", 2);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = before.size() + 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_TRUE(log_.contains("write of"));
    EXPECT_EQ(readText(file_), before);
    EXPECT_TRUE(temporaryFiles().empty());
    ASSERT_TRUE(save());
    EXPECT_EQ(cleanValues(file_).size(), 2u);
}

TEST_F(SettingsStoreTest, ReadOnlyFolderFailsTheFlushAndKeepsTheOldFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    ASSERT_TRUE(store().open(file_.string()));
    store().setInteger("k", 1);
    ASSERT_TRUE(save());
    store().setInteger("k", 2);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(save());
    EXPECT_EQ(store().getInteger("k"), 2);
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(readText(file_), "quillory-settings 1\nk=1\nend 1\n");
}

TEST_F(SettingsStoreTest, OverlongKeyIsRefused) {
    ASSERT_TRUE(store().open(file_.string()));
    const std::string longest(SettingsStore::kMaxKeyBytes, 'k');
    const std::string tooLong(SettingsStore::kMaxKeyBytes + 1, 'k');
    store().setInteger(longest, 1);
    store().setInteger(tooLong, 2);
    EXPECT_EQ(store().getInteger(longest), 1);
    EXPECT_EQ(store().getInteger(tooLong), 0);
    EXPECT_EQ(log_.lines().size(), 1u);
    ASSERT_TRUE(save());
    ASSERT_TRUE(restart());
    EXPECT_EQ(store().getInteger(longest), 1);
}

TEST_F(SettingsStoreTest, StoreTooLargeForItsFileIsNotWritten) {
    ASSERT_TRUE(store().open(file_.string()));
    store().setInteger("k", 1);
    ASSERT_TRUE(save());
    // Keys of bytes that need escaping take three bytes each in the file.
    const std::string wide(SettingsStore::kMaxKeyBytes - 8, '\n');
    for (int i = 0; i < 400; ++i)
        store().setInteger(wide + std::to_string(i), i);
    EXPECT_FALSE(save());
    EXPECT_TRUE(log_.contains("more than"));
    EXPECT_EQ(store().getInteger(wide + "399"), 399);
    ASSERT_TRUE(restart());
    EXPECT_EQ(store().getInteger("k"), 1) << "the last good file is kept";
}

TEST_F(SettingsStoreTest, EmptyPathKeepsTheStoreInMemory) {
    EXPECT_FALSE(store().open(""));
    EXPECT_FALSE(store().isOpen());
    store().setInteger("k", 1);
    EXPECT_EQ(store().getInteger("k"), 1);
    EXPECT_FALSE(store().flush());
}

// Background saves report on the main thread only, once for every flush, in order.
TEST_F(SettingsStoreTest, FlushHookHearsEveryFlushOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<bool> heard;
    bool onMainThread = true;
    store().setFlushHook([&](bool written) {
        heard.push_back(written);
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    });
    store().setInteger("k", 1);
    EXPECT_FALSE(store().flush());  // no file yet: known at once
    EXPECT_EQ(heard, (std::vector<bool>{false}));

    ASSERT_TRUE(store().open(file_.string()));
    for (int i = 0; i < 5; ++i) {
        store().setInteger("k", i);
        EXPECT_TRUE(store().flush());
    }
    EXPECT_EQ(heard.size(), 1u) << "not before the main thread asks";
    EXPECT_TRUE(store().waitForSaves());
    EXPECT_EQ(heard, (std::vector<bool>{false, true, true, true, true, true}));

    fs::remove_all(dir_);
    store().flush();
    EXPECT_FALSE(store().waitForSaves());
    EXPECT_EQ(heard.back(), false);
    EXPECT_TRUE(onMainThread);

    store().setFlushHook(nullptr);
    fs::create_directories(dir_);
    EXPECT_TRUE(save());
    EXPECT_EQ(heard.size(), 7u);
}

// Saves in the foreground (as where there are no threads) write within flush().
TEST_F(SettingsStoreTest, ForegroundSavesWriteWithinTheFlush) {
    store().setBackgroundSaves(false);
    std::vector<bool> heard;
    store().setFlushHook([&heard](bool written) { heard.push_back(written); });
    ASSERT_TRUE(store().open(file_.string()));
    store().setInteger("k", 1);
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_EQ(cleanValues(file_), (Values{{"k", 1}}));
    fs::remove_all(dir_);
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// However many saves are queued, a reader sees the old file or a newer one, whole, and never
// an older one after a newer.
TEST_F(SettingsStoreTest, BackgroundSavesLandWholeAndInOrder) {
    ASSERT_TRUE(store().open(file_.string()));
    int hooks = 0;
    store().setFlushHook([&hooks](bool written) { hooks += written ? 1 : 0; });
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::atomic<int> backwards{0};
    std::thread reader([&] {
        int seen = 0;
        while (!stop.load()) {
            const std::string text = readText(file_);
            if (text.empty())
                continue;  // not written yet
            Values values;
            std::string error;
            if (!SettingsStore::parse(text, values, error)) {
                ++torn;
                continue;
            }
            const int k = values["k"];
            if (k < seen)
                ++backwards;
            seen = k;
        }
    });
    constexpr int kSaves = 300;
    for (int i = 1; i <= kSaves; ++i) {
        store().setInteger("k", i);
        store().flush();
        if (i % 50 == 0)
            store().poll();
    }
    EXPECT_TRUE(store().waitForSaves());
    stop = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(backwards.load(), 0);
    EXPECT_EQ(hooks, kSaves);
    EXPECT_EQ(cleanValues(file_), (Values{{"k", kSaves}}));
}

}  // namespace

// A medium that answers later, as a browser's storage does: each save is merged by the store's
// rules into what the medium holds when it is stored (another tab may have saved meanwhile),
// the merged values come back into memory, and a failed save leaves its changes for the next.
class SettingsMediumTest : public SettingsStoreTest {
  protected:
    struct Asked {
        SettingsStore::PendingSave save;
        SettingsStore::SaveDone done;
    };
    void open(const std::string* text) {
        store().openMedium("the test medium", text,
                           [this](SettingsStore::PendingSave save, SettingsStore::SaveDone done) {
                               asked_.push_back(Asked{std::move(save), std::move(done)});
                           });
    }
    // Stores the oldest save asked for into `held` (what the medium holds) and answers it.
    void store1(Values& held) {
        ASSERT_FALSE(asked_.empty());
        Asked a = std::move(asked_.front());
        asked_.erase(asked_.begin());
        held = SettingsStore::mergeInto(held, a.save);
        q2d::SettingsFile::Saved saved;
        saved.written = true;
        saved.merged = held;
        a.done(std::move(saved));
    }
    void fail1(const std::string& why) {
        ASSERT_FALSE(asked_.empty());
        Asked a = std::move(asked_.front());
        asked_.erase(asked_.begin());
        q2d::SettingsFile::Saved saved;
        saved.notes.push_back(why);
        a.done(std::move(saved));
    }
    std::vector<Asked> asked_;
};

TEST_F(SettingsMediumTest, SavesMergeWithWhatAnotherTabStoredMeanwhile) {
    const std::string text = SettingsStore::serialize({{"level1Star", 2}, {"volume", 5}});
    open(&text);
    EXPECT_EQ(store().getInteger("level1Star"), 2);
    EXPECT_TRUE(asked_.empty()) << "opening saves nothing";

    store().setInteger("level1Star", 3, Merge::KeepHighest);
    store().setInteger("level2Star", 1, Merge::KeepHighest);
    EXPECT_TRUE(store().flush());
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(store().hasUnsavedChanges()) << "not stored until the medium answers";

    // Meanwhile another tab stored level 2 higher, level 6, and a new volume.
    Values held = {{"level1Star", 2}, {"level2Star", 3}, {"level6Star", 3}, {"volume", 7}};
    store1(held);
    const Values expected = {
        {"level1Star", 3}, {"level2Star", 3}, {"level6Star", 3}, {"volume", 7}};
    EXPECT_EQ(held, expected);
    for (const auto& [key, value] : expected)
        EXPECT_EQ(store().getInteger(key), value) << key;
    EXPECT_FALSE(store().hasUnsavedChanges());
    EXPECT_TRUE(store().waitForSaves());
}

TEST_F(SettingsMediumTest, AFailedSaveIsLoggedAndTheNextCarriesItsChanges) {
    open(nullptr);
    store().setInteger("level4Star", 2, Merge::KeepHighest);
    store().flush();
    fail1("the medium refused it");
    EXPECT_TRUE(log_.contains("the medium refused it"));
    EXPECT_FALSE(store().waitForSaves());
    EXPECT_TRUE(store().hasUnsavedChanges());
    EXPECT_EQ(store().getInteger("level4Star"), 2);

    store().setInteger("level5Star", 1, Merge::KeepHighest);
    store().flush();
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].save.changed.count("level4Star"), 1u);
    EXPECT_EQ(asked_[0].save.changed.count("level5Star"), 1u);
    Values held;
    store1(held);
    EXPECT_EQ(held, (Values{{"level4Star", 2}, {"level5Star", 1}}));
    EXPECT_FALSE(store().hasUnsavedChanges());
}

TEST_F(SettingsMediumTest, ChangesMadeWhileASaveIsOutAndLateAnswersAreKeptApart) {
    open(nullptr);
    store().setInteger("volume", 3);
    store().flush();
    store().setInteger("volume", 4);  // set again before the first save is stored
    store().flush();
    Values held;
    store1(held);
    EXPECT_EQ(store().getInteger("volume"), 4) << "the older save does not undo the newer value";
    EXPECT_TRUE(store().hasUnsavedChanges());
    store1(held);
    EXPECT_EQ(held.at("volume"), 4);
    EXPECT_FALSE(store().hasUnsavedChanges());

    // An answer to a save of the store as it was before it was opened again changes nothing.
    store().setInteger("level1Star", 3, Merge::KeepHighest);
    store().flush();
    open(nullptr);
    Values other = {{"level1Star", 1}};
    store1(other);
    EXPECT_EQ(store().getInteger("level1Star", -1), -1);
    EXPECT_FALSE(store().hasUnsavedChanges());
}
