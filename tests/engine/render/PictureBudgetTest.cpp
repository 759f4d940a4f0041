// The decoded pictures held at once are bounded in sum: the picture that would take them past
// the budget becomes a placeholder with one line naming it, whether its loader can read its
// size from the file's header first or only by decoding it; pictures let go of make room again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/base/Log.h"
#include "engine/render/PictureBudget.h"
#include "engine/render/TextureCache.h"

namespace q2d {
namespace {

class NullHandle : public TextureHandle {
  public:
    void prepare() override {}
};

// Every picture is 4096 x 4096, the largest one picture may be (64 MB decoded).
class LargePictures : public TextureLoader {
  public:
    explicit LargePictures(bool readsHeaders) : readsHeaders_(readsHeaders) {}
    bool probeFile(const std::string&, int& w, int& h) override {
        if (!readsHeaders_)
            return false;
        w = h = kSide;
        return true;
    }
    bool loadFile(const std::string&, LoadedTexture& out, std::string&) override {
        ++decodes;
        out.handle = std::make_unique<NullHandle>();
        out.pixelWidth = out.pixelHeight = kSide;
        return true;
    }
    bool loadMemory(std::span<const uint8_t>, LoadedTexture&, std::string&) override {
        return false;
    }
    bool loadImage(const Image& image, LoadedTexture& out, std::string&) override {
        out.handle = std::make_unique<NullHandle>();
        out.pixelWidth = image.width;
        out.pixelHeight = image.height;
        return true;
    }
    static constexpr int kSide = 4096;
    int decodes = 0;

  private:
    bool readsHeaders_;
};

TEST(PictureBudget, AScreenOfLargePicturesIsBoundedInSum) {
    for (const bool readsHeaders : {true, false}) {
        SCOPED_TRACE(readsHeaders ? "sizes read from the headers" : "sizes known once decoded");
        HeadlessBackend headless;
        headless.install();
        LargePictures loader(readsHeaders);
        Backend b = headless.interfaces();
        b.textures = &loader;
        installBackend(b);
        {
            TextureCache cache;
            const int64_t each = PictureBudget::bytesOf(LargePictures::kSide, LargePictures::kSide);
            const int fit = static_cast<int>(PictureBudget::kScreenBytes / each);
            ASSERT_GE(fit, 2);
            std::vector<RefPtr<Texture>> held;
            LogCapture log;
            for (int i = 0; i < fit; ++i)
                held.push_back(cache.load("level/big-" + std::to_string(i) + ".png"));
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
            for (const RefPtr<Texture>& t : held)
                EXPECT_FALSE(t->isPlaceholder());
            EXPECT_EQ(cache.heldBytes(), fit * each);

            RefPtr<Texture> over = cache.load("level/one-too-many.png");
            EXPECT_TRUE(over->isPlaceholder());
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find("'level/one-too-many.png'"), std::string::npos)
                << log.lines()[0];
            EXPECT_NE(log.lines()[0].find("512 MB"), std::string::npos) << log.lines()[0];
            // Only the small placeholder came in.
            EXPECT_LE(cache.heldBytes() - fit * each, PictureBudget::bytesOf(64, 64));
            if (readsHeaders) {
                EXPECT_EQ(loader.decodes, fit) << "refused before it was decoded";
            }

            // The screen lets go of two of its pictures: a new one fits again.
            held.resize(fit - 2);
            cache.purgeUnused();
            EXPECT_FALSE(cache.load("level/next-screen.png")->isPlaceholder());
        }
        uninstallBackend();
    }
}

}  // namespace
}  // namespace q2d
