#pragma once
// A throw-away resource root with real PNG pictures of chosen sizes, for tests that build
// sprites and buttons.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/image/PngEncoder.h"

namespace q2d::test {

class PictureFolder {
  public:
    PictureFolder() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "q2d-pictures-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data()))
            root_ = made;
    }
    ~PictureFolder() {
        std::error_code ec;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ec);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    const std::string& root() const { return root_; }
    // Writes a w x h picture under the relative path and returns the path.
    std::string add(const std::string& relative, int w, int h,
                    Color4B colour = Color4B(200, 100, 50, 255)) {
        writePng(root_ + "/" + relative, solidImage(w, h, colour));
        return relative;
    }
    void addFile(const std::string& relative, const std::string& content) const {
        std::filesystem::create_directories(
            std::filesystem::path(root_ + "/" + relative).parent_path());
        FILE* f = std::fopen((root_ + "/" + relative).c_str(), "wb");
        if (f) {
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
        }
    }

  private:
    std::string root_;
};

}  // namespace q2d::test
