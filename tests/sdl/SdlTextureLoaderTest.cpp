// Decoding pictures with SDL_image: real files and memory, bounded sizes, clear reasons for
// bad input, and pictures that outlive the window or come before it.
#include <gtest/gtest.h>

#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/backends/sdl/SdlRenderContext.h"
#include "engine/backends/sdl/SdlTexture.h"
#include "engine/image/PngEncoder.h"
#include "tests/engine/support/BadPictures.h"
#include "tests/sdl/SdlTestSupport.h"

namespace q2d {
namespace {

using sdltest::colorNear;

// Runs the loader's file, memory, decoded-pixel and header-only entries and checks what comes
// back: a size, a drawn colour, or a refusal with its reason. Where a colour is checked, the
// LoadedTexture is moved into a Texture, drawn between beginFrame and endFrame, and one pixel is
// read back from the offscreen frame. The refusal tests stop at the error text or the false result
// and draw nothing. The last two tests build their own back end, because their subject is the
// order in which picture, view and back end come and go.
class SdlTextureLoaderTest : public sdltest::OffscreenTest {
  protected:
    // Each test gets a fresh fixture and so a fresh folder, which lets tests reuse plain file
    // names without meeting each other's files.
    sdltest::TempFolder dir;
};

TEST_F(SdlTextureLoaderTest, PngFileDecodesToItsSizeAndColours) {
    const std::string path = dir.path("orange.png");
    ASSERT_TRUE(writePng(path, solidImage(6, 3, Color4B(250, 120, 10, 255))));
    LoadedTexture lt;
    std::string error;
    ASSERT_TRUE(sdl->textures().loadFile(path, lt, error)) << error;
    EXPECT_EQ(lt.pixelWidth, 6);
    EXPECT_EQ(lt.pixelHeight, 3);
    ASSERT_NE(lt.handle, nullptr);
    // The sizes and the handle are checked above because this move hands the contents of lt to the
    // texture.
    Texture t(path, std::move(lt), false);

    beginFrame();
    quad(t, Rect(10, 10, 60, 30));
    renderer().endFrame();
    // World y counts from the bottom, so (40, 25) is read from frame row 100 - 1 - 25 = 74. The
    // point lies well inside the quad, away from its edges.
    EXPECT_TRUE(colorNear(worldPixel(40, 25), Color4B(250, 120, 10, 255), 1));
}

TEST_F(SdlTextureLoaderTest, PngInMemoryDecodesLikeAFile) {
    const std::vector<uint8_t> bytes = encodePng(solidImage(5, 7, Color4B(1, 2, 3, 255)));
    LoadedTexture lt;
    std::string error;
    ASSERT_TRUE(sdl->textures().loadMemory(bytes, lt, error)) << error;
    EXPECT_EQ(lt.pixelWidth, 5);
    EXPECT_EQ(lt.pixelHeight, 7);
}

// A PNG that claims to be 100000 pixels wide, cut short after its header chunk.
std::vector<uint8_t> hugePngHeader() {
    std::vector<uint8_t> png = encodePng(solidImage(2, 2, Color4B(0, 0, 0, 255)));
    const uint32_t w = 100000;
    // A PNG starts with an 8-byte signature, then a 4-byte chunk length and the 4-byte name IHDR,
    // so the width sits at bytes 16 to 19, highest byte first. 100000 is 0x000186A0 and becomes 00
    // 01 86 A0; the height stays 2.
    png[16] = uint8_t(w >> 24);
    png[17] = uint8_t(w >> 16);
    png[18] = uint8_t(w >> 8);
    png[19] = uint8_t(w);
    return png;
}

// A small picture in a format SDL_image reads but the game does not use.
std::vector<uint8_t> bmpPicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    // Room to spare: the pixels take 4 * 4 * 4 = 64 bytes and the BMP headers little more. The
    // stream writes into this vector's storage, so it must not be reallocated while the stream is
    // open.
    std::vector<uint8_t> out(4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    // The last argument 0 leaves the stream open, since its position afterwards gives the length
    // of the file.
    SDL_SaveBMP_RW(s, rw, 0);
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// How this loader words each kind of refusal.
const char* reasonOf(test::Refusal r) {
    // Each text is searched for inside the loader's error, so the message may say more around it.
    // There is no default case, which lets a compiler that checks switches point out a Refusal
    // added later.
    switch (r) {
        case test::Refusal::Missing:
            return "not found";
        case test::Refusal::Empty:
            return "empty";
        case test::Refusal::NotPng:
            return "not a PNG picture";
        case test::Refusal::CutHeader:
            return "cut-off PNG header";
        case test::Refusal::UnreadablePng:
            return "not a readable picture";
        case test::Refusal::TooLarge:
            return "too large";
    }
    return "?";
}

// The bad files every loader refuses (tests/engine/support/BadPictures.h), and a real BMP
// picture that SDL_image itself would read: formats the game does not use never reach a
// decoder.
TEST_F(SdlTextureLoaderTest, BadFilesFailWithAReasonNamingTheProblem) {
    std::vector<test::BadPicture> cases = test::badPictures();
    cases.push_back({"BMP picture written by SDL", bmpPicture(), test::Refusal::NotPng});
    for (const test::BadPicture& c : cases) {
        SCOPED_TRACE(c.name);
        const bool missing = c.refusal == test::Refusal::Missing;
        // A missing file has no bytes to write, so its path is simply never created. The other
        // cases overwrite the same bad.png in turn.
        const std::string path = missing ? dir.path("absent.png") : dir.write("bad.png", c.bytes);
        LoadedTexture lt;
        std::string error;
        EXPECT_FALSE(sdl->textures().loadFile(path, lt, error));
        EXPECT_NE(error.find(reasonOf(c.refusal)), std::string::npos) << error;
        EXPECT_EQ(lt.handle, nullptr);
        if (!missing) {
            // Without this, the reason left by loadFile could satisfy the check on loadMemory.
            error.clear();
            EXPECT_FALSE(sdl->textures().loadMemory(c.bytes, lt, error));
            EXPECT_NE(error.find(reasonOf(c.refusal)), std::string::npos) << error;
            EXPECT_EQ(lt.handle, nullptr);
        }
    }
}

TEST_F(SdlTextureLoaderTest, HeaderGivesThePngSizeWithoutDecodingAndNothingElsePasses) {
    const std::string png = dir.path("wide.png");
    ASSERT_TRUE(writePng(png, solidImage(37, 5, Color4B(1, 2, 3, 255))));
    int w = 0, h = 0;
    ASSERT_TRUE(sdl->textures().probeFile(png, w, h));
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 5);
    const std::string text = "this is not a picture, only words";
    // Four different refusals: no file at all, words under a .png name, a PNG header with a huge
    // width, and a folder instead of a file.
    for (const std::string& path : {dir.path("absent.png"), dir.write("text.png", text),
                                    dir.write("huge.png", hugePngHeader()), dir.root()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(sdl->textures().probeFile(path, w, h));
    }
}

TEST_F(SdlTextureLoaderTest, FileDecodedOnAnotherThreadDrawsOnceOnTheDrawingThread) {
    const std::string path = dir.path("teal.png");
    ASSERT_TRUE(writePng(path, solidImage(6, 6, Color4B(0, 128, 128, 255))));
    LoadedTexture lt;
    std::string error;
    bool ok = false;
    // The result travels out in ok, because a fatal assertion in the lambda would leave only the
    // lambda and not the test.
    std::thread decoding([&] { ok = sdl->textures().loadFile(path, lt, error); });
    // After the join, ok, lt and error can be read here without a lock.
    decoding.join();
    ASSERT_TRUE(ok) << error;
    Texture t(path, std::move(lt), false);
    beginFrame();
    quad(t, Rect(10, 10, 60, 30));
    renderer().endFrame();
    EXPECT_TRUE(colorNear(worldPixel(40, 25), Color4B(0, 128, 128, 255), 0));
}

#if defined(__linux__)
// A decoding thread gives way to drawing (a lower priority, once for each thread); the drawing
// thread keeps its own.
TEST_F(SdlTextureLoaderTest, DecodingThreadsGiveWayToDrawing) {
    const std::string path = dir.path("plum.png");
    ASSERT_TRUE(writePng(path, solidImage(4, 4, Color4B(120, 40, 90, 255))));
    auto niceness = [] {
        // On Linux niceness belongs to the thread, so the thread id is passed to get the calling
        // thread's own value.
        return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    };
    const int drawing = niceness();
    // Starts equal to the drawing thread's value, so the comparison below fails unless the worker
    // reports a change.
    int decoding = drawing;
    std::thread worker([&] {
        LoadedTexture lt;
        std::string error;
        EXPECT_TRUE(sdl->textures().loadFile(path, lt, error)) << error;
        decoding = niceness();
    });
    worker.join();
    // A higher niceness means a lower priority.
    EXPECT_GT(decoding, drawing);
    // The same load on the drawing thread must leave its niceness as measured at the start.
    LoadedTexture lt;
    std::string error;
    ASSERT_TRUE(sdl->textures().loadFile(path, lt, error)) << error;
    EXPECT_EQ(niceness(), drawing);
}
#endif

TEST_F(SdlTextureLoaderTest, DecodedPixelsMustMatchTheirStatedSize) {
    struct Case {
        const char* name;
        int w, h;
        size_t bytes;
    };
    // A 4 by 4 picture needs 64 bytes; the first two cases give 63 and 68. In the zero-width and
    // too-wide cases the byte count agrees with the stated size, so only the size itself can be
    // the ground for refusal.
    const Case cases[] = {
        {"too few bytes", 4, 4, 4 * 4 * 4 - 1},
        {"too many bytes", 4, 4, 4 * 4 * 4 + 4},
        {"zero width", 0, 4, 0},
        {"negative height", 4, -1, 0},
        {"wider than allowed", SdlTextureLoader::kMaxSide + 1, 1,
         size_t(SdlTextureLoader::kMaxSide + 1) * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img;
        img.width = c.w;
        img.height = c.h;
        img.rgba.resize(c.bytes);
        LoadedTexture lt;
        std::string error;
        EXPECT_FALSE(sdl->textures().loadImage(img, lt, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(SdlTextureLifetimeTest, PictureLoadedBeforeTheViewOpensDrawsOnceItDoes) {
    SdlOptions o;
    o.offscreen = true;
    o.width = 64;
    o.height = 32;
    o.audio = false;
    SdlBackend sdl(o);
    ASSERT_TRUE(sdl.start());
    LoadedTexture lt;
    std::string error;
    // No view is open yet, so the picture has to keep what it needs until a renderer exists to
    // draw it.
    ASSERT_TRUE(sdl.textures().loadImage(solidImage(2, 2, Color4B(0, 200, 0, 255)), lt, error))
        << error;
    Texture t("early", std::move(lt), false);

    sdl.openView("late", ContextAttributes{});
    sdl.renderer().beginFrame(Size(64, 32), Color4B(0, 0, 0, 255));
    // The quad covers the whole 64 by 32 frame, so the pixel read below lies inside it.
    const Vec2 corners[4] = {{0, 0}, {64, 0}, {64, 32}, {0, 32}};
    sdl.renderer().drawQuad(t, corners, Color4B(255, 255, 255, 255), BlendFunc::normal(), "early");
    sdl.renderer().endFrame();
    EXPECT_TRUE(colorNear(sdl.pixelAt(30, 15), Color4B(0, 200, 0, 255), 1));
}

TEST(SdlTextureLifetimeTest, PictureOutlivingTheBackEndLetsGoOfItsTextureSafely) {
    // Declared outside the block so that it is still alive when the back end is destroyed at the
    // closing brace.
    std::unique_ptr<Texture> survivor;
    {
        SdlOptions o;
        o.offscreen = true;
        o.audio = false;
        SdlBackend sdl(o);
        ASSERT_TRUE(sdl.start());
        sdl.openView("short-lived", ContextAttributes{});
        LoadedTexture lt;
        std::string error;
        ASSERT_TRUE(sdl.textures().loadImage(solidImage(2, 2, Color4B(1, 1, 1, 255)), lt, error));
        survivor = std::make_unique<Texture>("survivor", std::move(lt), false);
        auto* handle = dynamic_cast<SdlTexture*>(survivor->handle());
        ASSERT_NE(handle, nullptr);
        // Shows that there was a texture to let go of; otherwise the null check after the block
        // would prove nothing.
        EXPECT_NE(handle->gpuTexture(), nullptr);
    }
    // The renderer is gone and took its textures along: the handle holds none any more, and
    // releasing it afterwards frees nothing twice (the sanitizer build checks that).
    auto* handle = dynamic_cast<SdlTexture*>(survivor->handle());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->gpuTexture(), nullptr);
    // Releases the picture explicitly while no back end exists, which is the moment under test.
    survivor.reset();
}

}  // namespace
}  // namespace q2d
