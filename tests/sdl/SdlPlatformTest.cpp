// Platform services of the SDL back end: which links may be opened, the screen saver switch,
// the review prompt requests, and SDL key codes mapped to the engine's.
#include <gtest/gtest.h>

#include "engine/backends/sdl/SdlKeyMap.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/base/Log.h"
#include "tests/sdl/SdlTestSupport.h"

namespace q2d {
namespace {

// Checks that link filtering and key mapping give the expected answer for each row of a table, and
// that the platform object's stateful services change as they are called. The two tables go
// through static or free functions and need no platform object. The other tests each build their
// own SdlPlatform, so remembered flags and counts don't carry over. SDL's video state is
// process-wide, so the screen saver test starts and shuts it down itself.
struct UrlCase {
    std::string url;
    bool openable;
};

TEST(SdlPlatformTest, OnlyPlainHttpAndHttpsLinksWithAHostAreOpenable) {
    // The NUL row passes its length, 20 characters of address plus the NUL and "evil" making 25;
    // without it the string would stop at the NUL and become an acceptable link. The last row
    // exceeds kMaxUrlLength by the 20 characters of its prefix.
    const UrlCase cases[] = {
        {"https://example.com", true},
        {"http://example.com/apps?id=12&ref=quillory#top", true},
        {"HTTPS://Example.com/Path_(1)", true},
        {"https://example.com/a%20b", true},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"http://?q", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n--new-window", false},
        {"https://example.com/\t", false},
        {std::string("https://example.com/\0evil", 25), false},
        {"https://example.com/\x7f", false},
        {"https://exämple.com", false},
        {"https://example.com/\"quoted\"", false},
        {"https://example.com/`cmd`", false},
        {"https://example.com/|pipe", false},
        {"", false},
        {"https://example.com/" + std::string(SdlPlatform::kMaxUrlLength, 'a'), false},
    };
    // The quotes in the failure message keep the empty string and trailing blanks visible.
    for (const UrlCase& c : cases)
        EXPECT_EQ(SdlPlatform::isOpenableUrl(c.url), c.openable) << "'" << c.url << "'";
}

TEST(SdlPlatformTest, RefusedLinkIsNotOpenedAndIsReportedInOnePrintableLine) {
    SdlPlatform platform;
    LogCapture log;
    // A refused scheme carrying a line break and a terminal colour sequence, either of which could
    // garble the log if written raw.
    EXPECT_FALSE(platform.openURL("file:///etc/passwd\n\x1b[31m"));
    // Has to stop the test on failure, since the next checks index the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos);
    EXPECT_EQ(log.lines()[0].find('\x1b'), std::string::npos);
    EXPECT_TRUE(log.contains("file:///etc/passwd"));
}

TEST(SdlPlatformTest, ReviewPromptRequestsAreRememberedWithoutShowingAnything) {
    SdlPlatform platform;
    platform.reviewPromptInit(nullptr);
    platform.reviewPromptShow(false);
    EXPECT_EQ(platform.reviewInitCount(), 1);
    EXPECT_EQ(platform.reviewShowCount(), 1);
    EXPECT_FALSE(platform.lastReviewFlag());
    // The flag follows the latest request, so it turns from false to true here while the count
    // goes from 1 to 2.
    platform.reviewPromptShow(true);
    EXPECT_EQ(platform.reviewShowCount(), 2);
    EXPECT_TRUE(platform.lastReviewFlag());
}

TEST(SdlPlatformTest, KeepScreenOnHoldsOffTheScreenSaverOnceVideoRuns) {
    SdlPlatform platform;
    platform.setKeepScreenOn(true);  // before video starts: remembered
    EXPECT_TRUE(platform.keepScreenOn());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL turns the screen saver off by default when video starts; without this the next check
    // would pass even if applyScreenSaver did nothing.
    SDL_EnableScreenSaver();
    platform.applyScreenSaver();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // With video running, the switch takes effect at once, with no further applyScreenSaver call.
    platform.setKeepScreenOn(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    platform.setKeepScreenOn(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

TEST(SdlPlatformDeathTest, TerminateRunsTheHookThenExitsWithTheStatus) {
    // This style runs the test again from its start in a fresh child process, so the platform and
    // its hook are set up there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SdlPlatform platform;
    // The hook writes to stderr because that is the stream EXPECT_EXIT matches its text against.
    platform.setBeforeExit([] { std::fputs("sound closed\n", stderr); });
    EXPECT_EXIT(platform.terminateProcess(3), ::testing::ExitedWithCode(3), "sound closed");
}

struct KeyCase {
    SDL_Keycode sdl;
    KeyCode expected;
};

TEST(SdlKeyMapTest, SdlKeysBecomeTheEngineCodes) {
    // Letters map to upper-case codes: SDLK_z is 122 but 90 is expected, and q is the 17th letter,
    // hence A + 16. Keypad Enter counts as Enter, while keypad 5 is Other rather than a digit.
    const KeyCase cases[] = {
        {SDLK_ESCAPE, KeyCode::Back},
        {SDLK_AC_BACK, KeyCode::Back},
        {SDLK_a, KeyCode::A},
        {SDLK_q, static_cast<KeyCode>(int(KeyCode::A) + 16)},
        {SDLK_z, static_cast<KeyCode>(90)},
        {SDLK_0, KeyCode::Digit0},
        {SDLK_7, static_cast<KeyCode>(55)},
        {SDLK_9, static_cast<KeyCode>(57)},
        {SDLK_F1, KeyCode::F1},
        {SDLK_F12, static_cast<KeyCode>(41)},
        {SDLK_LEFT, KeyCode::Left},
        {SDLK_RIGHT, KeyCode::Right},
        {SDLK_UP, KeyCode::Up},
        {SDLK_DOWN, KeyCode::Down},
        {SDLK_RETURN, KeyCode::Enter},
        {SDLK_KP_ENTER, KeyCode::Enter},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_DELETE, KeyCode::Delete},
        {SDLK_HOME, KeyCode::Home},
        {SDLK_END, KeyCode::End},
        {SDLK_PAGEUP, KeyCode::PageUp},
        {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_LSHIFT, KeyCode::Shift},
        {SDLK_RCTRL, KeyCode::Ctrl},
        {SDLK_LALT, KeyCode::Alt},
        {SDLK_F13, KeyCode::Other},
        {SDLK_KP_5, KeyCode::Other},
        {SDLK_VOLUMEUP, KeyCode::Other},
        {SDLK_UNKNOWN, KeyCode::Other},
    };
    // Comparing as int makes a failure print both codes as numbers, next to SDL's name for the
    // key.
    for (const KeyCase& c : cases)
        EXPECT_EQ(int(keyCodeFromSdl(c.sdl)), int(c.expected)) << SDL_GetKeyName(c.sdl);
}

}  // namespace
}  // namespace q2d
