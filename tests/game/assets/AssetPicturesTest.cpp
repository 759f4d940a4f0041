// The generated pictures against what the screens' layouts need of them: sizes, where they
// sit at their drawing scale, what must stay transparent, and that variants really differ.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "engine/image/PngInfo.h"
#include "shell/catalogue/AssetCatalogue.h"
#include "shell/catalogue/LevelTable.h"
#include "tests/game/assets/AssetTestSupport.h"

namespace {

using namespace asset_test;

struct PixelSize {
    int w = 0;
    int h = 0;
};

PixelSize sizeOf(const std::string& rel) {
    const std::vector<uint8_t> bytes = readBytes(assetRoot() / rel);
    q2d::PngInfo info;
    std::string error;
    EXPECT_TRUE(q2d::PngInfo::read(bytes, info, error)) << rel << ": " << error;
    return {info.width, info.height};
}

Rgba pixelsOf(const std::string& rel) {
    std::optional<Rgba> img = decodeRgbaPng(readBytes(assetRoot() / rel));
    EXPECT_TRUE(img.has_value()) << rel << " is not an RGBA PNG";
    return img.value_or(Rgba{});
}

std::string levelFile(int level, const std::string& what) {
    const std::string l = std::to_string(level);
    return "Final_Images/Gameplay/level_" + l + "/Level_" + l + "_" + what;
}

// ---- sizes -----------------------------------------------------------------------------------

TEST(AssetPictures, FullScreenBackdropsAreDesignSizedAndOpaque) {
    std::vector<std::string> backdrops{"Final_Images/Mainscreen/MainScreenBG.png",
                                       "Final_Images/Common/BG.png"};
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        backdrops.push_back(levelFile(level, "BG.png"));
    }
    for (const std::string& rel : backdrops) {
        const Rgba img = pixelsOf(rel);
        EXPECT_EQ(img.width, 1024) << rel;
        EXPECT_EQ(img.height, 768) << rel;
        size_t seeThrough = 0;
        for (size_t i = 3; i < img.px.size(); i += 4) {
            seeThrough += img.px[i] != 255;
        }
        EXPECT_EQ(seeThrough, 0u) << rel << " would show what lies behind the screen";
    }
}

// Where the level build puts each object, with the size it is drawn at on a 1024 x 768 screen
// (half its pixel size), in design units with y up.
struct ObjectBox {
    float x0, y0, x1, y1;
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
    float area() const { return w() * h(); }
};
ObjectBox objectBox(int level, int n) {
    const PixelSize p = sizeOf(levelFile(level, "Btn_" + std::to_string(n) + ".png"));
    const assets::DesignPoint c = kLevelPositions[level - 1][n - 1];
    return {c.x - p.w * 0.25f, c.y - p.h * 0.25f, c.x + p.w * 0.25f, c.y + p.h * 0.25f};
}
// The box of what an object's picture shows (its ink, alpha from one half), placed as above.
ObjectBox inkBox(int level, int n) {
    const std::optional<Rgba> img = decodeRgbaPng(
        readBytes(assetRoot() / levelFile(level, "Btn_" + std::to_string(n) + ".png")));
    if (!img) {
        return {0, 0, 0, 0};
    }
    int x0 = img->width, y0 = img->height, x1 = -1, y1 = -1;
    for (int y = 0; y < img->height; ++y) {
        for (int x = 0; x < img->width; ++x) {
            if (img->at(x, y)[3] >= 128) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
        }
    }
    const ObjectBox b = objectBox(level, n);
    // Rows run down in the picture, y runs up on the screen.
    return {b.x0 + x0 * 0.5f, b.y1 - y1 * 0.5f, b.x0 + x1 * 0.5f, b.y1 - y0 * 0.5f};
}
float overlapArea(const ObjectBox& a, const ObjectBox& b) {
    const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const float h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    return w > 0 && h > 0 ? w * h : 0.0f;
}

// Every object lies whole on the screen above the tray's shelf, big enough to make out and
// small enough to hide, and takes its own taps. The table stands three pairs so close that
// their pictures overlap: in level 3 (objects 8 and 9, nine units apart) the upper, narrower
// object leaves most of the lower one uncovered; in levels 7 and 10 the upper one's picture
// keeps off all that is seen of the lower one, so a tap there always finds it.
struct CloseGrant {
    int level, lower, higher;
    bool inkClear;
};
constexpr CloseGrant kCloseGrants[] = {{3, 8, 9, false}, {7, 4, 9, true}, {10, 2, 8, true}};
TEST(AssetPictures, ObjectsStandApartWholeOnTheScreen) {
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        for (int n = 1; n <= 10; ++n) {
            const ObjectBox b = objectBox(level, n);
            const std::string what =
                "level " + std::to_string(level) + " object " + std::to_string(n);
            EXPECT_GE(b.x0, 0) << what;
            EXPECT_LE(b.x1, 1024) << what;
            EXPECT_GE(b.y0, 104) << what << " dips behind the tray";
            EXPECT_LE(b.y1, 768) << what;
            EXPECT_GE(std::max(b.w(), b.h()), 30) << what << " is too small to make out";
            EXPECT_LE(std::max(b.w(), b.h()), 80) << what << " is too big to hide";
            for (int m = n + 1; m <= 10; ++m) {
                const ObjectBox o = objectBox(level, m);
                const float shared = overlapArea(b, o);
                const CloseGrant* grant = nullptr;
                for (const CloseGrant& g : kCloseGrants) {
                    if (g.level == level && g.lower == n && g.higher == m) {
                        grant = &g;
                    }
                }
                if (grant && !grant->inkClear) {
                    EXPECT_LT(o.w(), b.w() * 0.5f);
                    EXPECT_LT(shared, b.area() * 0.4f);
                } else if (grant) {
                    EXPECT_EQ(overlapArea(o, inkBox(level, n)), 0.0f)
                        << what << " is covered by object " << m << "'s tap box";
                } else {
                    EXPECT_EQ(shared, 0.0f) << what << " and object " << m << " overlap";
                }
            }
        }
    }
}

TEST(AssetPictures, ThumbnailsAreTrayCards) {
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        for (int n = 1; n <= 10; ++n) {
            const std::string thumb = levelFile(level, "Thumb_" + std::to_string(n) + ".png");
            const PixelSize t = sizeOf(thumb);
            // 85 x 55 units on screen: one card to a slot, the slots 108 units apart.
            EXPECT_EQ(t.w, 170) << thumb;
            EXPECT_EQ(t.h, 110) << thumb;
        }
    }
}

TEST(AssetPictures, HintMeterFramesShareOneSize) {
    for (int step = 1; step <= 60; ++step) {
        const std::string rel =
            "Final_Images/Gameplay/ui/HintsBtn/HintsBtn_" + std::to_string(step) + ".png";
        const PixelSize s = sizeOf(rel);
        EXPECT_EQ(s.w, 160) << rel;
        EXPECT_EQ(s.h, 160) << rel;
    }
}

TEST(AssetPictures, StarOverlaysMatchTheLevelButtonsTheyCover) {
    const PixelSize button = sizeOf("Final_Images/LevelScene/Level1Btn.png");
    for (int level = 2; level <= assets::kLevelCount; ++level) {
        const PixelSize b =
            sizeOf("Final_Images/LevelScene/Level" + std::to_string(level) + "Btn.png");
        EXPECT_EQ(b.w, button.w) << level;
        EXPECT_EQ(b.h, button.h) << level;
    }
    for (int stars = 0; stars <= 3; ++stars) {
        const PixelSize s = sizeOf("Final_Images/LevelScene/" + std::to_string(stars) + "Star.png");
        EXPECT_EQ(s.w, button.w) << stars;
        EXPECT_EQ(s.h, button.h) << stars;
    }
}

TEST(AssetPictures, DimmerScaledByTheScreenHeightCoversWideScreens) {
    const Rgba dim = pixelsOf("Final_Images/Common/darkBG.png");
    // Scaled uniformly by the visible height, it must cover every screen up to 4:1.
    EXPECT_GE(dim.width, 4 * dim.height);
    EXPECT_GE(dim.height, 1);
    for (int x = 0; x < dim.width; ++x) {
        for (int y = 0; y < dim.height; ++y) {
            const uint8_t* p = dim.at(x, y);
            EXPECT_EQ(p[0] + p[1] + p[2], 0) << "the dimmer is black";
            EXPECT_GE(p[3], 150);
            EXPECT_LE(p[3], 190);
        }
    }
}

// ---- places on screen ------------------------------------------------------------------------

// A picture as a screen draws it: centred on a design point at a scale.
struct Placed {
    const char* path;
    double x, y;
    double scale;
};

struct Rect {
    double x0, y0, x1, y1;
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool contains(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    bool contains(const Rect& o) const {
        return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1;
    }
};

Rect rectOf(const Placed& p) {
    const PixelSize s = sizeOf(p.path);
    const double hw = s.w * p.scale * 0.5, hh = s.h * p.scale * 0.5;
    return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

const Rect kDesignFrame{0, 0, 1024, 768};

struct Screen {
    const char* name;
    std::vector<Placed> pictures;  // must all lie on screen and not overlap one another
};

const Screen kScreens[] = {
    {"MainMenu",
     {{"Final_Images/Mainscreen/MainScreenTital.png", 305, 240, 1},
      {"Final_Images/Mainscreen/playbtn.png", 755, 302, 1},
      {"Final_Images/Mainscreen/morebtn.png", 755, 210, 1},
      {"Final_Images/Mainscreen/SoundBtnOff.png", 60, 715, 1}}},
    // The level strip at its left end: rows at 75 + 412.5 and 75 + 137.5, columns 400 apart.
    {"LevelSelect",
     {{"Final_Images/LevelScene/SelectlevelTitle.png", 512, 700, 1},
      {"Final_Images/Common/BackBtn.png", 100, 700, 1},
      {"Final_Images/LevelScene/Level1Btn.png", 200, 487.5, 1},
      {"Final_Images/LevelScene/Level2Btn.png", 200, 212.5, 1},
      {"Final_Images/LevelScene/Level3Btn.png", 600, 487.5, 1},
      {"Final_Images/LevelScene/Level4Btn.png", 600, 212.5, 1}}},
    {"MoreGames",
     {{"Final_Images/MoreGames/MoreGamesTital.png", 512, 700, 1},
      {"Final_Images/Common/BackBtn.png", 60, 700, 1},
      // The second game, centred at 1655 / 2, runs off the right edge until dragged in.
      {"Final_Images/AndroidGameAssets/And_GOMoreGames1.png", 1655.0 / 6, 384, 1}}},
    // The bottom band of a level: pause, hint meter and the four tray slots at half size.
    {"GameplayBand",
     {{"Final_Images/Gameplay/ui/PauseBtn.png", 311, 40, 0.5},
      {"Final_Images/Gameplay/ui/HintsBtn/HintsBtn_60.png", 967, 59, 0.5},
      {"Final_Images/Gameplay/level_1/Level_1_Thumb_1.png", 453, 40, 0.5},
      {"Final_Images/Gameplay/level_1/Level_1_Thumb_2.png", 562, 40, 0.5},
      {"Final_Images/Gameplay/level_1/Level_1_Thumb_3.png", 668, 40, 0.5},
      {"Final_Images/Gameplay/level_1/Level_1_Thumb_4.png", 778, 40, 0.5}}},
    {"PauseOverlay",
     {{"Final_Images/Popups/PausedTital.png", 512, 600, 1},
      {"Final_Images/Popups/ResumeBtn.png", 256, 300, 1},
      {"Final_Images/Popups/HomeBtn.png", 768, 300, 1}}},
    {"LevelCompleteButtons",
     {{"Final_Images/GameOverPopup/backGameBtn.png", 390, 258, 1},
      {"Final_Images/GameOverPopup/NextLevelBtn.png", 641, 258, 1},
      {"Final_Images/GameOverPopup/restartBtn.png", 510, 238, 1}}},
};

class ScreenLayout : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenLayout, PicturesLieOnScreenApart) {
    const std::vector<Placed>& pics = GetParam().pictures;
    std::vector<Rect> rects;
    for (const Placed& p : pics) {
        rects.push_back(rectOf(p));
        EXPECT_TRUE(kDesignFrame.contains(rects.back())) << p.path << " leaves the screen";
    }
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j) {
            EXPECT_FALSE(rects[i].overlaps(rects[j])) << pics[i].path << " and " << pics[j].path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AssetPictures, ScreenLayout, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AssetPictures, LevelButtonsFitTheScrollView) {
    // The view spans design y 75 to 625; a row at strip height 412.5 or 137.5.
    const PixelSize b = sizeOf("Final_Images/LevelScene/Level1Btn.png");
    EXPECT_LE(75 + 412.5 + b.h / 2.0, 625.0);
    EXPECT_GE(75 + 137.5 - b.h / 2.0, 75.0);
    EXPECT_LT(b.w, 400) << "columns are 400 apart";
}

TEST(AssetPictures, PromotedGamesFitTheirStrip) {
    // Three pictures across a 1655 x 450 strip, centred at W/6 x (2i - 1).
    for (int game = 1; game <= 3; ++game) {
        const PixelSize s = sizeOf("Final_Images/AndroidGameAssets/And_GOMoreGames" +
                                   std::to_string(game) + ".png");
        EXPECT_LT(s.w, 1655 / 3) << game;
        EXPECT_LE(s.h, 450) << game;
    }
}

TEST(AssetPictures, LevelCompletePanelHoldsItsFiguresStarsAndButtons) {
    const Rect panel = rectOf({"Final_Images/GameOverPopup/LevelCompleteBG.png", 512, 409, 1});
    EXPECT_TRUE(kDesignFrame.contains(panel));
    const std::vector<Placed> inside{{"Final_Images/GameOverPopup/GOStar1.png", 412, 475, 1},
                                     {"Final_Images/GameOverPopup/GOStar2.png", 616, 477, 1},
                                     {"Final_Images/GameOverPopup/GOStar3.png", 516, 506, 1},
                                     {"Final_Images/GameOverPopup/backGameBtn.png", 390, 258, 1},
                                     {"Final_Images/GameOverPopup/NextLevelBtn.png", 641, 258, 1},
                                     {"Final_Images/GameOverPopup/restartBtn.png", 510, 238, 1}};
    std::vector<Rect> buttons;
    for (const Placed& p : inside) {
        EXPECT_TRUE(panel.contains(rectOf(p))) << p.path;
    }
    for (size_t i = 3; i < inside.size(); ++i) {
        buttons.push_back(rectOf(inside[i]));
    }
    // The black score and time figures are written at these points, clear of the buttons.
    for (auto [x, y] : {std::pair{413.0, 355.0}, {642.0, 355.0}}) {
        EXPECT_TRUE(panel.contains(x, y));
        for (const Rect& b : buttons) {
            EXPECT_FALSE(b.contains(x, y - 20)) << x;
            EXPECT_FALSE(b.contains(x, y + 20)) << x;
        }
    }
}

// Stars and figures are placed by the screen's width while the panel keeps its shape, so on wide
// screens they drift from their 4:3 places: outwards by up to an eighth of the panel's width,
// the figures a little up and the stars a little down. Wherever they may land the panel must
// be free of edges (a socket or box cut to the 4:3 place would show beside them).
TEST(AssetPictures, LevelCompletePanelHasNoEdgesWhereStarsAndFiguresDrift) {
    const Rgba panel = pixelsOf("Final_Images/GameOverPopup/LevelCompleteBG.png");
    ASSERT_EQ(panel.width, 560);
    const int drift = panel.width * 12 / 100;
    struct Reach {
        const char* what;
        int cx, cy, halfW, halfH;   // the 4:3 place and half the size, panel pixels, y down
        int left, right, up, down;  // how far it may drift each way
    };
    const Reach reaches[] = {
        {"star 1", 180, 164, 50, 50, drift, 4, 4, 20},
        {"star 2", 384, 162, 50, 50, 4, drift, 4, 20},
        {"star 3", 284, 133, 50, 50, 12, 12, 4, 24},
        {"score", 181, 284, 35, 16, drift, 4, 16, 4},
        {"time", 410, 284, 50, 16, 4, drift, 16, 4},
    };
    auto luma = [&](int x, int y) {
        const uint8_t* p = panel.at(x, y);
        return (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]) * p[3] / 255.0;
    };
    for (const Reach& r : reaches) {
        // The title ribbon across the top is not the stars' business.
        const int y0 = std::max(100, r.cy - r.halfH - r.up), y1 = r.cy + r.halfH + r.down;
        const int x0 = r.cx - r.halfW - r.left, x1 = r.cx + r.halfW + r.right;
        double steepest = 0;
        int at[2] = {0, 0};
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const double step = std::max(std::fabs(luma(x + 1, y) - luma(x, y)),
                                             std::fabs(luma(x, y + 1) - luma(x, y)));
                if (step > steepest) {
                    steepest = step;
                    at[0] = x;
                    at[1] = y;
                }
            }
        }
        EXPECT_LT(steepest, 16.0) << r.what << " " << steepest << ": an edge at " << at[0] << ","
                                  << at[1];
    }
}

// ---- what must be see-through, and what must differ -----------------------------------------

bool golden(const uint8_t* p) {
    return p[3] > 200 && p[0] > 200 && p[1] > 140 && p[2] < 110;
}

TEST(AssetPictures, StarOverlaysShowTheButtonAndFillStarsLeftToRight) {
    for (int stars = 0; stars <= 3; ++stars) {
        const Rgba img = pixelsOf("Final_Images/LevelScene/" + std::to_string(stars) + "Star.png");
        ASSERT_GT(img.width, 0);
        // Everything above the bottom edge is clear, so the button beneath shows through.
        for (int y = 0; y < img.height * 55 / 100; ++y) {
            for (int x = 0; x < img.width; ++x) {
                ASSERT_EQ(img.at(x, y)[3], 0) << stars << "Star at " << x << "," << y;
            }
        }
        // Gold in the first `stars` thirds of the bottom band, none in the others.
        for (int third = 0; third < 3; ++third) {
            size_t gold = 0;
            for (int y = img.height * 55 / 100; y < img.height; ++y) {
                for (int x = third * img.width / 3; x < (third + 1) * img.width / 3; ++x) {
                    gold += golden(img.at(x, y));
                }
            }
            if (third < stars) {
                EXPECT_GT(gold, 100u) << stars << " stars, star " << third + 1 << " not filled";
            } else {
                EXPECT_EQ(gold, 0u) << stars << " stars, star " << third + 1 << " filled";
            }
        }
    }
}

TEST(AssetPictures, ObjectsAreCutOutsWithSomethingInTheMiddle) {
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        for (int n = 1; n <= 10; ++n) {
            const std::string rel = levelFile(level, "Btn_" + std::to_string(n) + ".png");
            const Rgba img = pixelsOf(rel);
            ASSERT_GT(img.width, 0) << rel;
            for (auto [x, y] : {std::pair{0, 0},
                                {img.width - 1, 0},
                                {0, img.height - 1},
                                {img.width - 1, img.height - 1}}) {
                EXPECT_EQ(img.at(x, y)[3], 0) << rel << " corner " << x << "," << y;
            }
            // Inked: more than half covered, which the object's soft shadow never is, over a
            // sixth of the box of what is inked (a picture the game centres near the screen's
            // edge has room on that side, to keep its ink clear of the edge).
            size_t solid = 0;
            int x0 = img.width, y0 = img.height, x1 = 0, y1 = 0;
            for (int y = 0; y < img.height; ++y) {
                for (int x = 0; x < img.width; ++x) {
                    if (img.at(x, y)[3] > 127) {
                        ++solid;
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x + 1);
                        y1 = std::max(y1, y + 1);
                    }
                }
            }
            ASSERT_GT(solid, 0u) << rel << " is empty";
            EXPECT_GT(solid, static_cast<size_t>((x1 - x0) * (y1 - y0)) / 6)
                << rel << " is nearly empty";
        }
    }
}

TEST(AssetPictures, EachLevelHidesTenDifferentObjects) {
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        std::map<std::vector<uint8_t>, int> seen;
        for (int n = 1; n <= 10; ++n) {
            const auto bytes =
                readBytes(assetRoot() / levelFile(level, "Btn_" + std::to_string(n) + ".png"));
            const auto [it, fresh] = seen.emplace(bytes, n);
            EXPECT_TRUE(fresh) << "level " << level << ": objects " << it->second << " and " << n
                               << " are the same picture";
        }
    }
}

// A coarse 8 x 6 thumbnail of a picture's colours, for telling scenes apart.
std::array<double, 8 * 6 * 3> coarse(const Rgba& img) {
    std::array<double, 8 * 6 * 3> out{};
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const size_t cell = static_cast<size_t>((y * 6 / img.height) * 8 + x * 8 / img.width);
            for (int c = 0; c < 3; ++c) {
                out[cell * 3 + c] += img.at(x, y)[c];
            }
        }
    }
    const double perCell = static_cast<double>(img.width) * img.height / 48.0;
    for (double& v : out) {
        v /= perCell;
    }
    return out;
}

TEST(AssetPictures, TheTenScenesLookDifferent) {
    std::vector<std::array<double, 144>> scenes;
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        scenes.push_back(coarse(pixelsOf(levelFile(level, "BG.png"))));
    }
    for (size_t a = 0; a < scenes.size(); ++a) {
        for (size_t b = a + 1; b < scenes.size(); ++b) {
            double diff = 0;
            for (size_t i = 0; i < scenes[a].size(); ++i) {
                diff += std::fabs(scenes[a][i] - scenes[b][i]);
            }
            EXPECT_GT(diff / scenes[a].size(), 12.0)
                << "levels " << a + 1 << " and " << b + 1 << " look alike";
        }
    }
}

TEST(AssetPictures, HintMeterBrightensAsItFills) {
    // Light inside the meter's well, sampled every ten steps, must grow from empty to full.
    double last = -1;
    for (int step : {1, 10, 20, 30, 40, 50, 59, 60}) {
        const Rgba img =
            pixelsOf("Final_Images/Gameplay/ui/HintsBtn/HintsBtn_" + std::to_string(step) + ".png");
        ASSERT_EQ(img.width, 160);
        double light = 0;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                if (std::hypot(x - 80.0, y - 80.0) < 50.0) {
                    const uint8_t* p = img.at(x, y);
                    light += (p[0] + p[1] + p[2]) * (p[3] / 255.0);
                }
            }
        }
        EXPECT_GT(light, last) << "step " << step;
        last = light;
    }
}

TEST(AssetPictures, PairedPicturesDiffer) {
    const std::pair<const char*, const char*> pairs[] = {
        {"Final_Images/Mainscreen/SoundBtnOn.png", "Final_Images/Mainscreen/SoundBtnOff.png"},
        {"Final_Images/Mainscreen/playbtn.png", "Final_Images/Mainscreen/morebtn.png"},
        {"Final_Images/Popups/ResumeBtn.png", "Final_Images/Popups/HomeBtn.png"},
        {"Final_Images/AndroidGameAssets/And_GOMoreGames1.png",
         "Final_Images/AndroidGameAssets/And_GOMoreGames2.png"},
        {"Final_Images/AndroidGameAssets/And_GOMoreGames2.png",
         "Final_Images/AndroidGameAssets/And_GOMoreGames3.png"},
        {"Final_Images/GameOverPopup/backGameBtn.png",
         "Final_Images/GameOverPopup/NextLevelBtn.png"},
        {"Final_Images/GameOverPopup/NextLevelBtn.png",
         "Final_Images/GameOverPopup/restartBtn.png"},
        {"Final_Images/Gameplay/ui/HintsBtn/HintsBtn_1.png",
         "Final_Images/Gameplay/ui/HintsBtn/HintsBtn_60.png"},
    };
    for (const auto& [a, b] : pairs) {
        EXPECT_NE(readBytes(assetRoot() / a), readBytes(assetRoot() / b)) << a << " and " << b;
    }
}

}  // namespace
