#include "engine/services/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace fs = std::filesystem;
using q2d::SettingsStore;

namespace {

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A fresh folder per test and a fresh, closed store; log lines are captured.
class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillory-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "settings.txt";
        store().resetForTests();
    }
    void TearDown() override {
        store().resetForTests();
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    static SettingsStore& store() { return SettingsStore::getInstance(); }
    // A new process: nothing in memory, then the same file opened again.
    bool restart() {
        store().resetForTests();
        return store().open(file_.string());
    }

    fs::path dir_;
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
    };
    ASSERT_TRUE(store().open(file_.string()));
    for (const Entry& e : entries)
        store().setInteger(e.key, e.value);
    ASSERT_TRUE(store().flush());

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

TEST_F(SettingsStoreTest, LaterWritesReplaceEarlierOnes) {
    ASSERT_TRUE(store().open(file_.string()));
    store().setInteger("k", 1);
    ASSERT_TRUE(store().flush());
    store().setInteger("k", 3);
    ASSERT_TRUE(store().flush());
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
    ASSERT_TRUE(store().flush());
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_FALSE(fs::exists(file_.string() + ".tmp"));
}

TEST_F(SettingsStoreTest, EveryFlushWritesEvenWithoutAChange) {
    ASSERT_TRUE(store().open(file_.string()));
    store().setInteger("level2Star", 2);
    ASSERT_TRUE(store().flush());
    fs::remove(file_);
    store().setInteger("level2Star", 2);  // same value again
    ASSERT_TRUE(store().flush());
    ASSERT_TRUE(restart());
    EXPECT_EQ(store().getInteger("level2Star"), 2);
}

TEST_F(SettingsStoreTest, ReadsAHandWrittenFile) {
    writeText(file_, "quillory-settings 1\na%3Db=-3\nlevel1Star=3\nend 2\n");
    ASSERT_TRUE(store().open(file_.string()));
    EXPECT_EQ(store().getInteger("level1Star"), 3);
    EXPECT_EQ(store().getInteger("a=b"), -3);
}

// A crash during a flush leaves the old file and a temporary one beside it; the old file wins.
TEST_F(SettingsStoreTest, LeftOverTemporaryFileIsIgnoredAndRemoved) {
    const std::string temp = file_.string() + ".tmp";
    struct Case {
        const char* name;
        bool goodFileExists;
        std::string tempContent;
    };
    const std::vector<Case> cases = {
        {"half-written temp beside a good file", true, "quillory-settings 1\nk=99\n"},
        {"complete temp beside a good file", true, "quillory-settings 1\nk=99\nend 1\n"},
        {"temp from the very first save", false, "quillory-settings 1\nk=99\nend 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file_);
        if (c.goodFileExists)
            writeText(file_, "quillory-settings 1\nk=1\nend 1\n");
        writeText(temp, c.tempContent);

        ASSERT_TRUE(restart());
        EXPECT_EQ(store().getInteger("k"), c.goodFileExists ? 1 : 0);
        EXPECT_FALSE(fs::exists(temp));
        store().setInteger("k", 5);
        ASSERT_TRUE(store().flush());
        ASSERT_TRUE(restart());
        EXPECT_EQ(store().getInteger("k"), 5);
    }
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndTheStoreReadsEmpty) {
    struct Case {
        const char* name;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"garbage", "\x89PNG\r\n\x1a\n not settings at all"},
        {"no header", "k=1\nend 1\n"},
        {"unknown version", "quillory-settings 2\nk=1\nend 1\n"},
        {"header without line end", "quillory-settings 1"},
        {"cut off before the end line", "quillory-settings 1\nk=1\n"},
        {"cut off inside a line", "quillory-settings 1\nk=1\nend 1"},
        {"cut off inside a value", "quillory-settings 1\nk="},
        {"value is text", "quillory-settings 1\nk=three\nend 1\n"},
        {"value is a fraction", "quillory-settings 1\nk=1.5\nend 1\n"},
        {"value with a plus sign", "quillory-settings 1\nk=+1\nend 1\n"},
        {"value with trailing space", "quillory-settings 1\nk=1 \nend 1\n"},
        {"value too large", "quillory-settings 1\nk=2147483648\nend 1\n"},
        {"empty value", "quillory-settings 1\nk=\nend 1\n"},
        {"no equals sign", "quillory-settings 1\nk\nend 1\n"},
        {"bad escape", "quillory-settings 1\nk%G1=1\nend 1\n"},
        {"escape cut short", "quillory-settings 1\nk%4=1\nend 1\n"},
        {"raw space in key", "quillory-settings 1\na b=1\nend 1\n"},
        {"windows line ends", "quillory-settings 1\r\nk=1\r\nend 1\r\n"},
        {"key twice", "quillory-settings 1\nk=1\nk=2\nend 2\n"},
        {"end count too small", "quillory-settings 1\nk=1\nj=2\nend 1\n"},
        {"end count not a number", "quillory-settings 1\nk=1\nend one\n"},
        {"text after the end line", "quillory-settings 1\nk=1\nend 1\nj=2\n"},
        {"NUL byte", std::string("quillory-settings 1\nk=1") + '\0' + "\nend 1\n"},
        {"larger than allowed",
         "quillory-settings 1\n" + std::string(SettingsStore::kMaxFileBytes, 'x') + "\n"},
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
        ASSERT_TRUE(store().flush());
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

TEST_F(SettingsStoreTest, FailedFlushReturnsFalseAndKeepsValues) {
    struct Case {
        const char* name;
        void (*breakIt)(const fs::path& folder, const fs::path& file);
    };
    const std::vector<Case> cases = {
        {"folder removed", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); }},
        {"a folder where the file belongs",
         [](const fs::path&, const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
             fs::create_directory(file / "keep");
         }},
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
        ASSERT_TRUE(store().flush());
        store().setInteger("level5Star", 1);
        c.breakIt(folder, file);

        q2d::LogCapture log;
        EXPECT_FALSE(store().flush());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
        EXPECT_EQ(store().getInteger("level4Star"), 3);
        EXPECT_EQ(store().getInteger("level5Star"), 1);

        // Once the folder is usable again the next flush saves everything.
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(store().flush());
        store().resetForTests();
        ASSERT_TRUE(store().open(file.string()));
        EXPECT_EQ(store().getInteger("level4Star"), 3);
        EXPECT_EQ(store().getInteger("level5Star"), 1);
    }
}

TEST_F(SettingsStoreTest, ReadOnlyFolderFailsTheFlushAndKeepsTheOldFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    ASSERT_TRUE(store().open(file_.string()));
    store().setInteger("k", 1);
    ASSERT_TRUE(store().flush());
    store().setInteger("k", 2);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(store().getInteger("k"), 2);
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(readText(file_), "quillory-settings 1\nk=1\nend 1\n");
}

TEST_F(SettingsStoreTest, BlockedTemporaryFileFailsTheFlushAndKeepsTheOldFile) {
    // Holds for root too: a folder where the temporary file must go cannot be written over.
    ASSERT_TRUE(store().open(file_.string()));
    store().setInteger("k", 1);
    ASSERT_TRUE(store().flush());
    store().setInteger("k", 2);
    const fs::path blocker = file_.string() + ".tmp";
    fs::create_directories(blocker / "inside");
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(store().getInteger("k"), 2);
    EXPECT_EQ(readText(file_), "quillory-settings 1\nk=1\nend 1\n");
    fs::remove_all(blocker);
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(readText(file_), "quillory-settings 1\nk=2\nend 1\n");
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
    ASSERT_TRUE(store().flush());
    ASSERT_TRUE(restart());
    EXPECT_EQ(store().getInteger(longest), 1);
}

TEST_F(SettingsStoreTest, StoreTooLargeForItsFileIsNotWritten) {
    ASSERT_TRUE(store().open(file_.string()));
    store().setInteger("k", 1);
    ASSERT_TRUE(store().flush());
    // Keys of bytes that need escaping take three bytes each in the file.
    const std::string wide(SettingsStore::kMaxKeyBytes - 8, '\n');
    for (int i = 0; i < 400; ++i)
        store().setInteger(wide + std::to_string(i), i);
    EXPECT_FALSE(store().flush());
    EXPECT_TRUE(log_.contains("more than"));
    EXPECT_EQ(store().getInteger(wide + "399"), 399);
    ASSERT_TRUE(restart());
    EXPECT_EQ(store().getInteger("k"), 1) << "the last good file is kept";
}

// The hook hears every flush, with whether the file now holds what was flushed.
TEST_F(SettingsStoreTest, FlushHookHearsEveryFlushAndItsOutcome) {
    std::vector<bool> heard;
    store().setFlushHook([&heard](bool written) { heard.push_back(written); });
    store().setInteger("k", 1);
    EXPECT_FALSE(store().flush());  // no file yet
    ASSERT_TRUE(store().open(file_.string()));
    EXPECT_TRUE(store().flush());
    fs::remove_all(dir_);
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));

    store().setFlushHook(nullptr);
    fs::create_directories(dir_);
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SettingsStoreTest, EmptyPathKeepsTheStoreInMemory) {
    EXPECT_FALSE(store().open(""));
    EXPECT_FALSE(store().isOpen());
    store().setInteger("k", 1);
    EXPECT_EQ(store().getInteger("k"), 1);
    EXPECT_FALSE(store().flush());
}

}  // namespace
