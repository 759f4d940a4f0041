#pragma once
// The rules every back end's asset files keep, as one table that each back end's tests run on
// its own AssetFiles: a regular file is read whole (through a link too), and a FIFO, a device,
// a folder, a missing file or one over the bound is refused at once with a short reason, by
// read() and size() alike.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/backends/Backend.h"

namespace q2d::testsupport {

inline void expectAssetFileRules(AssetFiles& files) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "q2d-assetfiles-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    std::ofstream(dir / "seven.bin") << "7 bytes";
    std::ofstream(dir / "empty.bin").close();
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "seven.bin", dir / "link-to-seven");

    struct Case {
        std::string path;
        size_t maxBytes;
        std::optional<std::string> content;  // nullopt: refused
        const char* reason;                  // a phrase of the error when refused
        bool exists;
    };
    const Case cases[] = {
        {(dir / "seven.bin").string(), 7, "7 bytes", "", true},
        {(dir / "empty.bin").string(), 7, "", "", true},
        {(dir / "link-to-seven").string(), 100, "7 bytes", "", true},
        {(dir / "seven.bin").string(), 6, std::nullopt, "larger than 6 bytes", true},
        {(dir / "absent.bin").string(), 100, std::nullopt, "file not found", false},
        {(dir / "folder").string(), 100, std::nullopt, "not a regular file", true},
        // Opening a FIFO for reading waits for a writer; this must not.
        {(dir / "pipe").string(), 100, std::nullopt, "not a regular file", true},
        {"/dev/zero", 100, std::nullopt, "not a regular file", true},
        {"", 100, std::nullopt, "no file name", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        const auto bytes = files.read(c.path, c.maxBytes, error);
        ASSERT_EQ(bytes.has_value(), c.content.has_value()) << error;
        if (bytes) {
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *c.content);
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        }
        std::string sizeError;
        const auto size = files.size(c.path, sizeError);
        // size() knows no bound: only the kind of file decides.
        const bool readable =
            c.content.has_value() || std::string(c.reason).rfind("larger", 0) == 0;
        ASSERT_EQ(size.has_value(), readable) << sizeError;
        if (size && c.content) {
            EXPECT_EQ(*size, c.content->size());
        }
        EXPECT_EQ(files.exists(c.path), c.exists);
    }
    fs::remove_all(dir);
}

}  // namespace q2d::testsupport
