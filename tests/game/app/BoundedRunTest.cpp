// The quillory executable where it once hung or was killed: data folders with a lock file that
// is a pipe, a link or a folder, a lock another copy holds for good, a file size limit below the
// settings file's size, and a windowed start with no display. Each run is bounded: a copy that
// hangs is killed and fails the test.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/game/assets/AssetTestSupport.h"
#include "tests/game/support/GameHarness.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int>;

#ifdef QUILLORY_TEST_GAME

struct Bounded {
    bool timedOut = false;
    bool signalled = false;
    int status = -1;  // the exit status, or the signal that ended it
    double seconds = 0;
    std::string out;
    std::string err;
};

// Runs `argv` with its output in pipes (a file size limit must not cut the test's own record)
// and kills it once `limitSeconds` have passed.
Bounded runBounded(const std::vector<std::string>& args, double limitSeconds) {
    Bounded r;
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
        return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        r.err = "cannot start " + args.front();
        return r;
    }
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    int open = 2;
    while (open > 0) {
        const double left =
            limitSeconds - std::chrono::duration<double>(Clock::now() - start).count();
        if (left <= 0) {
            r.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left * 1000) + 1) < 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& f : fds) {
        if (f.fd >= 0)
            ::close(f.fd);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (WIFEXITED(status)) {
        r.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        r.signalled = true;
        r.status = WTERMSIG(status);
    }
    return r;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class BoundedRun : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.ok());
        data = scratch.path() / "data";
        fs::create_directories(data);
        file = data / "settings.txt";
    }
    // One level played headless from the main menu on this data folder.
    std::vector<std::string> playLevel3() const {
        return {asset_test::gameExecutable().string(),
                "--headless",
                "--autoplay",
                "3",
                "--data-dir",
                data.string()};
    }
    Values saved() const { return game_test::settingsOnDisk(file.string()); }

    asset_test::ScratchDir scratch;
    fs::path data;
    fs::path file;
};

// A lock file the game cannot use: it starts at once, saves under the folder's own lock with
// one line naming the lock file, and writes nothing but settings.txt (a link's target stays).
TEST_F(BoundedRun, AnUnusableLockFileNeitherBlocksNorStopsTheSave) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& lock, const fs::path& elsewhere);
        const char* says;
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& lock, const fs::path&) { ::mkfifo(lock.c_str(), 0644); },
         "a pipe"},
        {"a link to another file",
         [](const fs::path& lock, const fs::path& elsewhere) {
             std::ofstream(elsewhere) << "the player's own file\n";
             fs::create_symlink(elsewhere, lock);
         },
         "symbolic link"},
        {"a folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); },
         "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.path() / "elsewhere");
        fs::remove_all(data);
        fs::create_directories(data);
        const fs::path lock = data / "settings.txt.lock";
        const fs::path elsewhere = scratch.path() / "elsewhere";
        c.make(lock, elsewhere);
        const std::vector<std::string> before = namesIn(data);

        const Bounded r = runBounded(playLevel3(), 30);
        ASSERT_FALSE(r.timedOut) << "the game hung:\n" << r.err;
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.rfind("level 3: score 100", 0), 0u) << r.out;
        EXPECT_EQ(saved(), (Values{{"level3Star", 3}}));
        EXPECT_NE(r.err.find("lock file '" + lock.string() + "' cannot be used"), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        std::vector<std::string> after = before;
        after.push_back("settings.txt");
        std::sort(after.begin(), after.end());
        EXPECT_EQ(namesIn(data), after);
        if (fs::exists(elsewhere)) {
            EXPECT_EQ(readAll(elsewhere), "the player's own file\n");
        }
    }
}

// Another copy holds the lock and never lets go (stopped inside its save, say): this copy
// still starts, plays, and ends a couple of seconds after its level with one line, the file
// as it was and no temporary file left.
TEST_F(BoundedRun, ALockHeldForGoodDelaysNeitherTheStartNorTheEnd) {
    const std::string before = "quillory-settings 1\nlevel1Star=2\nend 1\n";
    std::ofstream(file) << before;
    const int held = ::open((data / "settings.txt.lock").c_str(), O_RDONLY | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const Bounded start = runBounded(
        {asset_test::gameExecutable().string(), "--headless", "--data-dir", data.string()}, 20);
    EXPECT_FALSE(start.timedOut) << "the start waited for the lock";
    EXPECT_EQ(start.status, 0) << start.err;
    EXPECT_LT(start.seconds, 5);

    const Bounded play = runBounded(playLevel3(), 30);
    ::close(held);
    ASSERT_FALSE(play.timedOut) << "the end waited for the lock";
    EXPECT_EQ(play.status, 0) << play.err;
    EXPECT_LT(play.seconds, 10);
    EXPECT_EQ(play.out.rfind("level 3: score 100", 0), 0u) << play.out;
    EXPECT_NE(play.err.find("the last save did not finish within 2 s"), std::string::npos)
        << play.err;
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(namesIn(data), (std::vector<std::string>{"settings.txt", "settings.txt.lock"}));
}

// A file size limit below the size of the settings file: the save fails with one line naming
// the limit's error, the process lives on to its normal end, and no temporary file is left.
TEST_F(BoundedRun, AFileSizeLimitFailsTheSaveWithoutKillingTheGame) {
    std::string before = "quillory-settings 1\n";
    for (int i = 0; i < 100; ++i)
        before += "padding" + std::to_string(i) + "=1000000\n";
    before += "end 100\n";
    ASSERT_GT(before.size(), 1024u);
    std::ofstream(file) << before;

    std::vector<std::string> args = {"/bin/sh", "-c", "ulimit -f 1 && exec \"$0\" \"$@\""};
    for (const std::string& a : playLevel3())
        args.push_back(a);
    const Bounded r = runBounded(args, 30);
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_FALSE(r.signalled) << "ended by signal " << r.status << "\n" << r.err;
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("level 3: score 100", 0), 0u) << r.out;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(namesIn(data), (std::vector<std::string>{"settings.txt", "settings.txt.lock"}));
}

// No display to open a window on: one line says so and points to --headless, and the game
// ends with a failure instead of running unseen.
TEST_F(BoundedRun, AWindowedStartWithNoDisplaySaysSoAndEnds) {
    const Bounded r =
        runBounded({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                    "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
                    asset_test::gameExecutable().string(), "--data-dir", data.string()},
                   20);
    ASSERT_FALSE(r.timedOut) << "the game ran on with no display";
    EXPECT_NE(r.status, 0);
    std::vector<std::string> said;
    for (size_t at = 0; (at = r.err.find("quillory: ", at)) != std::string::npos; ++at)
        said.push_back(r.err.substr(at, r.err.find('\n', at) - at));
    ASSERT_EQ(said.size(), 1u) << r.err;
    EXPECT_NE(said[0].find("no display"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("--headless"), std::string::npos) << said[0];
    EXPECT_EQ(r.out, "");
}

#endif  // QUILLORY_TEST_GAME

}  // namespace
