// The more-games page as a player meets it: three promoted games on a strip, each opening its
// own store page, and the ways back to the main menu.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/services/Platform.h"
#include "menus/MainScene.h"
#include "menus/MoreGamesScene.h"
#include "shell/DesignFrame.h"
#include "tests/game/menus/MenuTestSupport.h"

using game_test::GameHarness;
using namespace menus_test;

namespace {

// Opens the more-games page from the main menu through GameHarness and checks its three pictures,
// the strip they sit on, the store links and the ways back. Pictures are found in the last frame
// by path and place, while buttonCentre reads the live position, so a tap still lands after the
// strip has moved. Opened links are read from the recorded platform calls. Games are numbered from
// 1 throughout, both in the picture names and in the calls to the page.
std::string promoPicture(int game) {
    return "Final_Images/AndroidGameAssets/And_GOMoreGames" + std::to_string(game) + ".png";
}

// Where promoted game i shows with the strip at its left end, on screen.
q2d::Vec2 screenCentreAtLeftEnd(int game) {
    // The strip is 1655 units wide in three equal columns, whose centres lie at 1, 3 and 5 sixths
    // of it: about 275.8, 827.5 and 1379.2.
    return designPoint(1655.0f / 6 * static_cast<float>(2 * game - 1), 384);
}

q2d::Vec2 buttonCentre(MoreGamesScene* page, int game) {
    return centreOf(page->gameButton(game)->worldBoundingBox());
}

// The 1.1 seconds outlast the 1-second fade; the result is null if the page did not open, so
// callers check it first.
MoreGamesScene* openFromTheMainMenu(GameHarness& game) {
    game.tap(designPoint(755, 210));  // more
    game.advance(1.1);
    return game.runningLayer<MoreGamesScene>();
}

// Starts near the right edge to have room for the whole way left, then waits 3 seconds so that the
// strip is at rest when positions are read.
void dragStripLeft(GameHarness& game, float designUnits) {
    game.drag(designPoint(900, 384), designPoint(900 - designUnits, 384), 30);
    game.advance(3.0);
}

}  // namespace

TEST(MoreGames, LaysItselfOutInTheDesignFrame) {
    GameHarness game({1280, 800});
    MoreGamesScene* page = openFromTheMainMenu(game);
    ASSERT_NE(page, nullptr);

    struct Case {
        std::string picture;
        q2d::Vec2 centre;
    };
    const Case cases[] = {
        {"Final_Images/Common/BG.png", {640, 400}},
        {"Final_Images/MoreGames/MoreGamesTital.png", designPoint(512, 700)},
        {"Final_Images/Common/BackBtn.png", designPoint(60, 700)},
        {promoPicture(1), screenCentreAtLeftEnd(1)},
        {promoPicture(2), screenCentreAtLeftEnd(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_TRUE(drawnNear(game, c.picture, c.centre, 0.01f));
    }
    // Asks the page for its picture names, which covers the third game too, although it is out of
    // view here.
    for (int i = 1; i <= MoreGamesScene::kGameCount; ++i) {
        EXPECT_EQ(page->buttonImage(i), promoPicture(i));
    }

    // The scroll view covers the lower 600 units across the whole width.
    std::optional<q2d::DrawRecord> promo1 = game.draw(promoPicture(1));
    ASSERT_TRUE(promo1 && promo1->clip);
    EXPECT_NEAR(promo1->clip->origin.x, 0, 0.01f);
    EXPECT_NEAR(promo1->clip->origin.y, 0, 0.01f);
    EXPECT_NEAR(promo1->clip->size.width, 1280, 0.01f);
    // The y of a converted point serves as a height, which works because the design origin maps to
    // the screen's corner.
    EXPECT_NEAR(promo1->clip->size.height, designPoint(0, 600).y, 0.01f);
    // The strip's 1655 units less the 1024 in view leave 631 to travel, counted as a negative
    // offset.
    EXPECT_NEAR(page->scrollView()->minOffset().x, -designPoint(631, 0).x, 0.05f);

    std::optional<q2d::DrawRecord> back = game.draw("Final_Images/Common/BackBtn.png");
    std::optional<q2d::DrawRecord> title = game.draw("Final_Images/MoreGames/MoreGamesTital.png");
    std::optional<q2d::DrawRecord> bg = game.draw("Final_Images/Common/BG.png");
    ASSERT_TRUE(back && title && bg);
    EXPECT_LT(bg->order, title->order);
    EXPECT_LT(title->order, back->order);
    EXPECT_LT(back->order, promo1->order);
}

TEST(MoreGames, TheThirdGameComesIntoViewByDragging) {
    GameHarness game;
    MoreGamesScene* page = openFromTheMainMenu(game);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(seenAt(game, promoPicture(1)));
    EXPECT_TRUE(seenAt(game, promoPicture(2)));
    EXPECT_FALSE(seenAt(game, promoPicture(3)));
    // The third centre, at about 1379, lies beyond the 1024 units in view.
    EXPECT_GT(buttonCentre(page, 3).x, visibleSize().width);

    // 500 units bring the third centre from about 1379 to 879 or further left, inside the view; it
    // cannot come to rest left of 748, where the strip ends.
    dragStripLeft(game, 500);
    EXPECT_TRUE(seenAt(game, promoPicture(3)));
}

TEST(MoreGames, DraggingPastEitherEndBouncesBack) {
    GameHarness game;
    MoreGamesScene* page = openFromTheMainMenu(game);
    ASSERT_NE(page, nullptr);
    q2d::ScrollView* view = page->scrollView();

    game.drag(designPoint(300, 384), designPoint(700, 384), 10, /*release=*/false);
    // In range, the offset runs from minOffset().x to 0, so a positive value means the strip is
    // held beyond its left end.
    EXPECT_GT(view->contentOffset().x, 0);
    game.touchUp(designPoint(700, 384));
    game.advance(3.0);
    EXPECT_NEAR(view->contentOffset().x, 0, 0.5f);
    EXPECT_TRUE(drawnNear(game, promoPicture(1), screenCentreAtLeftEnd(1), 0.5f));

    // One drag of 900 units is more than the whole travel of 631, so it passes the right end
    // without a second one.
    game.drag(designPoint(1000, 384), designPoint(100, 384), 10, /*release=*/false);
    EXPECT_LT(view->contentOffset().x, view->minOffset().x);
    game.touchUp(designPoint(100, 384));
    game.advance(3.0);
    EXPECT_NEAR(view->contentOffset().x, view->minOffset().x, 0.5f);
    // The third centre after the full travel: 1379.2 - 631, about 748.2.
    EXPECT_TRUE(drawnNear(game, promoPicture(3), designPoint(5 * 1655.0f / 6 - 631, 384), 0.5f));
}

// Each picture opens its own store page, and only that one; the page stays.
TEST(MoreGames, EachGameOpensItsOwnStorePage) {
    // Listed in game order, so game i is compared with links[i - 1]; two links swapped between
    // buttons would fail.
    const char* const links[] = {more_games_config::kStoreLink1, more_games_config::kStoreLink2,
                                 more_games_config::kStoreLink3};
    for (int i = 1; i <= MoreGamesScene::kGameCount; ++i) {
        SCOPED_TRACE(i);
        GameHarness game;
        MoreGamesScene* page = openFromTheMainMenu(game);
        ASSERT_NE(page, nullptr);
        // The third picture has to be dragged into view before it can be tapped. Its place is then
        // read live by buttonCentre.
        if (i == 3) {
            dragStripLeft(game, 500);
        }
        const size_t mark = game.audioCalls().size();
        game.tap(buttonCentre(page, i));

        EXPECT_EQ(timesPlayed(game, mark, q2d::AudioCall::PlayEffect, kTapSound), 1);
        const auto opened = platformCalls(game, q2d::PlatformCall::OpenURL);
        // Exactly one link was opened in this game; the harness is new for each picture, so
        // earlier links are not in the list.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].url, links[i - 1]);
        // Long enough for a 1-second fade to finish, so the same page still running means that the
        // tap started no change of screen.
        game.advance(1.1);
        EXPECT_EQ(game.runningLayer<MoreGamesScene>(), page);
    }
}

TEST(MoreGames, TheStoreLinksAreDistinctWebLinks) {
    std::set<std::string> seen;
    for (int i = 1; i <= MoreGamesScene::kGameCount; ++i) {
        const char* link = MoreGamesScene::storeLink(i);
        // Has to stop the test on null, because the lines below build a std::string from the link.
        ASSERT_NE(link, nullptr) << i;
        std::string reason;
        EXPECT_TRUE(q2d::Platform::isAcceptableURL(link, &reason)) << link << ": " << reason;
        // rfind with position 0 only tries a match at the very start, so this tests for the
        // prefix.
        EXPECT_EQ(std::string(link).rfind("https://", 0), 0u) << link;
        seen.insert(link);
    }
    // A set drops duplicates, so three entries mean that no two games share a link.
    EXPECT_EQ(seen.size(), 3u);
    // Numbers just outside 1 to 3 give null and not a neighbouring link.
    EXPECT_EQ(MoreGamesScene::storeLink(0), nullptr);
    EXPECT_EQ(MoreGamesScene::storeLink(4), nullptr);
}

TEST(MoreGames, ALinkThatFailsToOpenLeavesThePageAsItWas) {
    GameHarness game;
    MoreGamesScene* page = openFromTheMainMenu(game);
    ASSERT_NE(page, nullptr);
    // Set before the tap, so that the platform reports failure for this very request.
    game.backend().platform().setOpenURLResult(false);
    game.tap(screenCentreAtLeftEnd(1));
    game.advance(1.0);
    // The request was made once and is not repeated after the failure.
    EXPECT_EQ(platformCalls(game, q2d::PlatformCall::OpenURL).size(), 1u);
    EXPECT_EQ(game.runningLayer<MoreGamesScene>(), page);
    EXPECT_TRUE(seenAt(game, promoPicture(1)));
}

TEST(MoreGames, BackButtonAndBackKeyReturnToANewMainMenu) {
    struct Case {
        const char* name;
        bool useKey;
    };
    for (const Case c : {Case{"button", false}, Case{"key", true}}) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        ASSERT_NE(openFromTheMainMenu(game), nullptr);
        // The back button sits at x 60 on this page, not at 100 as on the level select.
        leaveByBackToANewMainMenu(game, c.useKey, designPoint(60, 700));
        EXPECT_TRUE(platformCalls(game, q2d::PlatformCall::OpenURL).empty());
    }
}

TEST(MoreGames, OtherKeysDoNothing) {
    GameHarness game;
    MoreGamesScene* page = openFromTheMainMenu(game);
    ASSERT_NE(page, nullptr);
    const size_t mark = game.audioCalls().size();
    // Backspace is a key of its own, apart from Back, and must not leave the page.
    for (q2d::KeyCode key : {q2d::KeyCode::Enter, q2d::KeyCode::Space, q2d::KeyCode::Backspace,
                             q2d::KeyCode::Menu, q2d::KeyCode::Other}) {
        game.key(key);
        game.advance(0.2);
        EXPECT_EQ(game.runningLayer<MoreGamesScene>(), page) << static_cast<int>(key);
    }
    EXPECT_TRUE(audioSince(game, mark).empty());
    EXPECT_TRUE(platformCalls(game, q2d::PlatformCall::OpenURL).empty());
}
