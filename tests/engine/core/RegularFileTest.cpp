// Reading files whole: only regular files (a link to one is fine), never a FIFO, a device or a
// folder, and never more than asked for.
#include "engine/base/RegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/FileSystem.h"

namespace q2d {
namespace {

namespace fs = std::filesystem;

TEST(RegularFileTest, OnlyRegularFilesAreRead) {
    std::string tmpl = (fs::temp_directory_path() / "q2d-regular-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    std::ofstream(dir / "seven.txt") << "7 bytes";
    std::ofstream(dir / "empty.txt").close();
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink(dir / "seven.txt", dir / "link-to-seven");
    fs::create_symlink(dir / "pipe", dir / "link-to-pipe");

    struct Case {
        std::string path;
        size_t maxBytes;
        std::optional<std::string> content;  // nullopt: refused
        const char* reason;                  // a phrase of the error when refused
    };
    const Case cases[] = {
        {(dir / "seven.txt").string(), 100, "7 bytes", ""},
        {(dir / "seven.txt").string(), 7, "7 bytes", ""},
        {(dir / "empty.txt").string(), 100, "", ""},
        {(dir / "link-to-seven").string(), 100, "7 bytes", ""},
        {(dir / "seven.txt").string(), 6, std::nullopt, "larger than 6 bytes"},
        {(dir / "absent.txt").string(), 100, std::nullopt, "file not found"},
        {dir.string(), 100, std::nullopt, "not a regular file"},
        // Opening a FIFO for reading waits for a writer; these must not.
        {(dir / "pipe").string(), 100, std::nullopt, "not a regular file"},
        {(dir / "link-to-pipe").string(), 100, std::nullopt, "not a regular file"},
        {"/dev/zero", 100, std::nullopt, "not a regular file"},
        {"/dev/null", 100, std::nullopt, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        const auto bytes = readRegularFile(c.path, c.maxBytes, error);
        ASSERT_EQ(bytes.has_value(), c.content.has_value()) << error;
        if (bytes) {
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *c.content);
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
        // The engine's one way of reading asset files follows the same rule.
        EXPECT_EQ(FileSystem::readFile(c.path, c.maxBytes).has_value(), c.content.has_value());
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace q2d
