// The settings store seen by more than one process: two copies of the game saving on one data
// folder, and a copy that meets a file it may not read. The copies are the settings_writer
// helper (tests/engine/services/tools), which saves the way the game does.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/SettingsStore.h"
#include "tests/engine/services/SettingsTestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int>;
using settings_test::linesOf;
using settings_test::readText;

// One run of the helper as a process of its own, its output kept in files beside it.
class Writer {
  public:
    Writer(const fs::path& outDir, const std::string& name, std::vector<std::string> args)
        : out_(outDir / (name + ".out")), err_(outDir / (name + ".err")) {
        args.insert(args.begin(), QUILLORY_TEST_SETTINGS_WRITER);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        started_ = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    // Waits for the end; the exit status, or -1 when it did not run or end normally.
    int wait() {
        if (!started_)
            return -1;
        started_ = false;
        int status = 0;
        if (::waitpid(pid_, &status, 0) != pid_ || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
    ~Writer() { wait(); }
    std::string out() const { return readText(out_); }
    std::string err() const { return readText(err_); }

    // The "best <key> <value>" lines of its report.
    Values best() const {
        Values out;
        for (const std::string& line : linesOf(this->out())) {
            std::istringstream words(line);
            std::string word, key;
            int value = 0;
            if (words >> word >> key >> value && word == "best")
                out[key] = value;
        }
        return out;
    }

  private:
    fs::path out_;
    fs::path err_;
    pid_t pid_ = -1;
    bool started_ = false;
};

class SettingsStoreProcesses : public settings_test::FolderTest {
  protected:
    void SetUp() override {
        FolderTest::SetUp();
        data_ = dir_ / "data";
        fs::create_directories(data_);
        file_ = data_ / "settings.txt";
    }
    fs::path data_;
    fs::path file_;
};

// Two copies of the game save at once on one file, restarting now and then: the file always
// parses, no save fails, each copy's own key is kept, and every level holds the best count
// either copy saved.
TEST_F(SettingsStoreProcesses, TwoCopiesSavingAtOnceKeepEveryBestCount) {
    const std::string rounds = "100";
    Writer a(dir_, "a",
             {"--file", file_.string(), "--name", "a", "--rounds", rounds, "--seed", "1",
              "--restart-every", "10"});
    Writer b(dir_, "b",
             {"--file", file_.string(), "--name", "b", "--rounds", rounds, "--seed", "2",
              "--restart-every", "7"});
    ASSERT_EQ(a.wait(), 0) << a.err();
    ASSERT_EQ(b.wait(), 0) << b.err();
    for (const Writer* w : {&a, &b}) {
        EXPECT_NE(w->out().find("saves " + rounds + " written " + rounds + " failed 0"),
                  std::string::npos)
            << w->out() << w->err();
        EXPECT_EQ(w->err(), "");
    }

    Values onDisk;
    std::string error;
    ASSERT_TRUE(q2d::SettingsStore::parse(readText(file_), onDisk, error)) << error;
    Values expected = a.best();
    for (const auto& [key, value] : b.best()) {
        auto [it, inserted] = expected.try_emplace(key, value);
        if (!inserted && it->second < value)
            it->second = value;
    }
    ASSERT_FALSE(expected.empty());
    expected["a-round"] = std::stoi(rounds);
    expected["b-round"] = std::stoi(rounds);
    EXPECT_EQ(onDisk, expected);
    for (const auto& entry : fs::directory_iterator(data_)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "settings.txt" || name == "settings.txt.lock") << name << " left";
    }
}

// A settings file this process may not read (another user's, readable by its owner only) is
// never replaced: the copy says so once, plays on, and each save fails with a line. As root
// the copy gives up root's rights first; otherwise the file's mode keeps its owner out too.
TEST_F(SettingsStoreProcesses, AFileThatCannotBeReadIsNeverReplaced) {
    const std::string content = "quillory-settings 1\nlevel1Star=3\nend 1\n";
    settings_test::writeText(file_, content);
    std::vector<std::string> args = {"--file", file_.string(), "--rounds", "3"};
    if (::geteuid() == 0) {
        // The other user may go through and even write in the folder, but not read the file.
        fs::permissions(dir_, fs::perms::all);
        fs::permissions(data_, fs::perms::all);
        fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
        args.push_back("--as-nobody");
    } else {
        fs::permissions(file_, fs::perms::none);
    }
    Writer w(dir_, "unreadable", args);
    ASSERT_EQ(w.wait(), 0) << w.err();
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_EQ(readText(file_), content);
    EXPECT_NE(w.out().find("saves 3 written 0 failed 3"), std::string::npos) << w.out();
    const std::vector<std::string> lines = linesOf(w.err());
    ASSERT_EQ(lines.size(), 4u) << w.err();  // opening, then each of the three saves
    for (const std::string& line : lines)
        EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
    EXPECT_NE(lines[0].find("cannot be read"), std::string::npos) << lines[0];
}

// A lock file left by a run as root (root's, readable by root alone) does not stop the saves of
// the player's own copy: it saves under the folder's lock, says once that the lock file cannot
// be used, and replaces nothing but the settings file.
TEST_F(SettingsStoreProcesses, ALockFileOfAnotherUserDoesNotStopTheSaves) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to leave a lock file that another user cannot open";
    const std::string content = "quillory-settings 1\nlevel1Star=3\nend 1\n";
    settings_test::writeText(file_, content);
    const fs::path lock = data_ / "settings.txt.lock";
    settings_test::writeText(lock, "");
    fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write);
    // The player (user nobody) owns the folder and the file; the lock file stays root's.
    ASSERT_EQ(::chown(data_.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(file_.c_str(), 65534, 65534), 0);
    fs::permissions(dir_, fs::perms::all);

    Writer w(dir_, "nobody", {"--file", file_.string(), "--rounds", "3", "--as-nobody"});
    ASSERT_EQ(w.wait(), 0) << w.err();
    EXPECT_NE(w.out().find("saves 3 written 3 failed 0"), std::string::npos) << w.out() << w.err();
    const std::vector<std::string> lines = linesOf(w.err());
    ASSERT_EQ(lines.size(), 1u) << w.err();
    EXPECT_NE(lines[0].find("lock file '" + lock.string() + "' cannot be used"), std::string::npos)
        << lines[0];

    Values onDisk;
    std::string error;
    ASSERT_TRUE(q2d::SettingsStore::parse(readText(file_), onDisk, error)) << error;
    EXPECT_EQ(onDisk.at("writer-round"), 3);
    EXPECT_GE(onDisk.at("level1Star"), 3);
    EXPECT_EQ(readText(lock), "");
    struct stat st {};
    ASSERT_EQ(::stat(lock.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u) << "the lock file is left as it was";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.txt", "settings.txt.lock"}));
}

}  // namespace
