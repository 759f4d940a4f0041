/*
 * Checks the platform services by calling their static functions and reading what the headless
 * platform recorded. Links get the closest look: each must pass the acceptance check before it
 * reaches the platform's opener, and a refused one leaves a log line instead of a call. The other
 * tests show that arguments, results and debug lines pass through unchanged. The recorder belongs
 * to the fixture, which GoogleTest builds anew for each test, so call indexes start at 0.
 */
#include "engine/services/Platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/base/Log.h"

using q2d::Platform;
using q2d::PlatformCall;

namespace {

class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override { headless_.install(); }
    q2d::HeadlessPlatform& recorder() { return headless_.platform(); }

    q2d::HeadlessBackend headless_;
};

TEST_F(PlatformTest, OpensOnlyPlainHttpLinks) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"https://play.google.com/store/apps/details?id=com.example.game", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/path#part", true},
        {"https://example.com:8080/a%20b", true},
        {"https://" + std::string(2048 - 8, 'a'), true},
        {"https://" + std::string(2048 - 7, 'a'), false},
        {"", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.example", false},
        {"https:example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"https://example.com/\tx", false},
        {"https://example.com/\x7f", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/$(reboot)", true},  // harmless: no shell ever sees it
        {"https://exa\xC3\xA9mple.com", false},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters so that the links of about 2048 do not flood a failure message.
        SCOPED_TRACE(c.url.substr(0, 60));
        recorder().clear();
        // Made anew for each case, so the line counts below belong to one link only.
        q2d::LogCapture log;
        std::string reason;
        // The check and the opening must agree. Both run before the counts are taken, so the two
        // together may leave only one call or one log line.
        EXPECT_EQ(Platform::isAcceptableURL(c.url, &reason), c.accepted) << reason;
        EXPECT_EQ(Platform::openURL(c.url), c.accepted);
        if (c.accepted) {
            ASSERT_EQ(recorder().calls().size(), 1u);
            EXPECT_EQ(recorder().calls()[0].kind, PlatformCall::OpenURL);
            EXPECT_EQ(recorder().calls()[0].url, c.url);
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_TRUE(recorder().calls().empty());
            EXPECT_FALSE(reason.empty());
            ASSERT_EQ(log.lines().size(), 1u);
            // The logged line must carry the same reason that the check returned.
            EXPECT_NE(log.lines()[0].find(reason), std::string::npos) << log.lines()[0];
        }
    }
}

TEST_F(PlatformTest, RefusedLinkIsLoggedWithoutItsControlCharacters) {
    q2d::LogCapture log;
    // The link is 515 characters long, so a line under 200 also shows that the log cuts it short.
    EXPECT_FALSE(Platform::openURL("https://x.com/\n" + std::string(500, 'a')));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos);
    EXPECT_LT(log.lines()[0].size(), 200u);
}

TEST_F(PlatformTest, TheOpenersAnswerIsPassedBack) {
    // The link itself is acceptable, so the false result can only come from the opener, and the
    // call is still recorded.
    recorder().setOpenURLResult(false);
    EXPECT_FALSE(Platform::openURL("https://example.com"));
    EXPECT_EQ(recorder().calls().size(), 1u);
}

TEST_F(PlatformTest, CallsAreForwardedInOrder) {
    int configuration = 0;
    Platform::reviewPromptInit(nullptr);
    Platform::reviewPromptInit(&configuration);
    Platform::reviewPromptShow(false);
    Platform::reviewPromptShow(true);
    Platform::setKeepScreenOn(true);
    // The recorder only notes a termination and returns, which lets the test go on and make a
    // second one with another status.
    Platform::terminateProcess(3);
    Platform::terminateProcess(0);

    const auto& calls = recorder().calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].kind, PlatformCall::ReviewPromptInit);
    EXPECT_EQ(calls[0].configuration, nullptr);
    // Compares addresses: the configuration pointer is handed on as it is, null included.
    EXPECT_EQ(calls[1].configuration, &configuration);
    EXPECT_EQ(calls[2].kind, PlatformCall::ReviewPromptShow);
    EXPECT_FALSE(calls[2].flag);
    EXPECT_TRUE(calls[3].flag);
    EXPECT_EQ(calls[4].kind, PlatformCall::KeepScreenOn);
    EXPECT_TRUE(calls[4].flag);
    EXPECT_EQ(calls[5].kind, PlatformCall::Terminate);
    EXPECT_EQ(calls[5].status, 3);
    EXPECT_EQ(calls[6].status, 0);
    EXPECT_TRUE(recorder().keepScreenOn());
    EXPECT_EQ(recorder().terminationStatus(), 3) << "the first termination counts";
}

// A LogCapture takes the engine's own lines, so the empty capture shows that debugLog goes
// straight to the platform, with tag and text kept apart.
TEST_F(PlatformTest, DebugLogGoesToThePlatformLogEvenWhileEngineLinesAreCaptured) {
    q2d::LogCapture capture;
    Platform::debugLog("quillory", "module loaded");
    ASSERT_EQ(recorder().logLines().size(), 1u);
    EXPECT_EQ(recorder().logLines()[0].tag, "quillory");
    EXPECT_EQ(recorder().logLines()[0].line, "module loaded");
    EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
