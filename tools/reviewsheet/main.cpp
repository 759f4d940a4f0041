// review_sheet: one picture per level for judging its art at a glance, made from the files the
// game reads. On the left the level as a 1024 x 768 screen shows it (the background with the
// ten objects at their places, at half their pixel size); on the right a small key with every
// object's box and number, and the ten tray thumbnails in order. Given the emoji font the
// generator used, it builds the level again and adds every object's measures under the screen
// (its size, edge contrast, look-alikes, nearest clutter, cover and what stands around it),
// marking in red every object that breaks one of the generator's rules.
//
//   review_sheet --assets <build>/assets --out DIR [--emoji NotoColorEmoji.ttf] [--level N]...
//
// Writes DIR/level_N.png for the levels asked for (all ten when none is named).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/OptionTable.h"
#include "engine/image/PngEncoder.h"
#include "shell/catalogue/AssetCatalogue.h"
#include "shell/catalogue/LevelTable.h"
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Items.h"
#include "tools/assetgen/Levels.h"
#include "tools/assetgen/Scenes.h"
#include "tools/assetgen/Text.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

struct Options {
    std::string assets, out, emoji;
    std::vector<int> levels;
    bool help = false;
};

cli::OptionTable optionTable(Options& o) {
    cli::OptionTable t;
    t.program = "review_sheet";
    t.about =
        "Writes DIR/level_N.png: level N's scene with its objects in place, a key of their\n"
        "boxes and numbers, and its thumbnails. Every level when no --level is given.\n";
    t.text("assets", "DIR", "the resource root the game reads", o.assets).mustBeGiven();
    t.text("out", "DIR", "where the sheets go", o.out).mustBeGiven();
    t.text("emoji", "FILE.ttf",
           "the colour emoji font the generator used: adds every object's measures and marks\n"
           "the rules it breaks",
           o.emoji);
    t.numbers("level", "N", "a level to show (again for each one)", o.levels, 1,
              assets::kLevelCount);
    t.flag("help", "print this help", o.help).enoughAlone();
    return t;
}

std::optional<Canvas> loadPicture(const std::string& path, std::string& error) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        error = "cannot read the picture '" + path + "': " + IMG_GetError();
        return std::nullopt;
    }
    std::optional<Canvas> c = canvasFromSurface(s);
    SDL_FreeSurface(s);
    if (!c) {
        error = "cannot convert the picture '" + path + "'";
    }
    return c;
}

void frame(Canvas& c, float x0, float y0, float x1, float y1, Col col) {
    c.fill(outline(RRect{x0, y0, x1, y1, 0}, 0.75f), col);
}

// Text with its left end at x.
void leftText(Canvas& c, Fonts& fonts, const std::string& text, float x, float cy,
              const TextStyle& style) {
    drawText(c, fonts, text, x + fonts.width(text, style.size, style.bold) * 0.5f, cy, style);
}

std::string oneDecimal(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

// The measures of every object under the screen and its key, a red line for each rule broken.
void drawMeasures(Canvas& sheet, Fonts& fonts, const LevelMeasures& m, float y0,
                  const std::vector<std::string>& names) {
    TextStyle head;
    head.size = 14;
    head.shadowBlur = 0;
    head.shadowDy = 0;
    head.top = head.bottom = hex(0xc8c0d8);
    TextStyle row = head;
    row.bold = false;
    row.top = row.bottom = hex(0xf4f0fa);
    TextStyle bad = row;
    bad.top = bad.bottom = hex(0xff6a5a);
    const float cols[] = {14, 40, 190, 280, 360, 450, 540, 620, 690};
    const char* titles[] = {"#",          "object", "size pt", "contrast", "look-alikes",
                            "nearest pt", "cover",  "around",  "light"};
    for (size_t c = 0; c < 9; ++c) {
        leftText(sheet, fonts, titles[c], cols[c], y0, head);
    }
    for (size_t i = 0; i < m.objects.size(); ++i) {
        const ObjectMeasures& o = m.objects[i];
        const float y = y0 + 20 + static_cast<float>(i) * 18;
        const TextStyle& st = o.broken.empty() ? row : bad;
        const std::string cells[] = {
            std::to_string(i + 1),
            i < names.size() ? names[i] : "",
            oneDecimal(o.ink.x1 - o.ink.x0) + " x " + oneDecimal(o.ink.y1 - o.ink.y0),
            oneDecimal(o.edgeContrast) + (o.popOut ? " pops out" : ""),
            std::to_string(o.lookAlikes),
            oneDecimal(o.nearestClutter),
            oneDecimal(o.cover * 100) + "%",
            std::to_string(o.neighbours),
            o.tintGap < 0 ? std::string("-") : oneDecimal(o.tintGap)};
        for (size_t c = 0; c < 9; ++c) {
            leftText(sheet, fonts, cells[c], cols[c], y, st);
        }
    }
    const float sx = 770;
    leftText(sheet, fonts,
             "pop-outs " + std::to_string(m.popOuts) + ", partly covered " +
                 std::to_string(m.partlyCovered) + ", turned " + std::to_string(m.turned) +
                 ", clutter in the upper half " + std::to_string(m.upperPieces),
             sx, y0, head);
    if (m.broken.empty()) {
        leftText(sheet, fonts, "every rule kept", sx, y0 + 20, row);
    }
    for (size_t i = 0; i < m.broken.size() && i < 10; ++i) {
        leftText(sheet, fonts, m.broken[i], sx, y0 + 20 + static_cast<float>(i) * 18, bad);
    }
}

std::optional<std::string> writeSheet(int level, const std::string& assetRoot,
                                      const std::string& out, Fonts& fonts, EmojiFont* emoji) {
    const std::string l = std::to_string(level);
    const std::string root = assetRoot + "/";
    std::string error;
    const std::optional<Canvas> bg = loadPicture(root + assets::levelBackground(level), error);
    if (!bg) {
        return error;
    }
    std::vector<Canvas> objects, thumbs;
    for (int n = 1; n <= assets::kObjectsPerLevel; ++n) {
        std::optional<Canvas> o = loadPicture(root + assets::levelObject(level, n), error);
        std::optional<Canvas> t = loadPicture(root + assets::levelThumbnail(level, n), error);
        if (!o || !t) {
            return error;
        }
        objects.push_back(std::move(*o));
        thumbs.push_back(std::move(*t));
    }

    // The measures, when the generator's inputs are at hand: the level built again, as the
    // generator built it.
    std::optional<LevelMeasures> measures;
    std::vector<std::string> names;
    if (emoji) {
        LevelContent content;
        std::string err;
        if (!buildLevelContent(level, *emoji, content, err)) {
            return err;
        }
        measures = measureLevelContent(content);
        for (const SeenObject& o : content.seen.objects) {
            names.push_back(o.name);
        }
    }

    constexpr float kTitle = 48, kSide = 540, kW = 1024, kH = 768;
    const float table = measures ? 216.0f : 0.0f;
    Canvas sheet(static_cast<int>(kW + kSide), static_cast<int>(kTitle + kH + table));
    sheet.fill(RRect{0, 0, kW + kSide, kTitle + kH + table, 0}, hex(0x2a2630));
    TextStyle title;
    title.size = 30;
    drawText(sheet, fonts, "Level " + l + ": " + levelSceneName(level), (kW + kSide) * 0.5f,
             kTitle * 0.5f, title);

    // The screen as a 1024 x 768 display shows it: the backdrop fills it, objects at half size.
    const float sx = kW / static_cast<float>(bg->width()),
                sy = kH / static_cast<float>(bg->height());
    Canvas screen(static_cast<int>(kW), static_cast<int>(kH));
    screen.draw(*bg, 0, 0, std::min(sx, sy));
    const auto& positions = kLevelPositions[level - 1];
    for (size_t i = 0; i < static_cast<size_t>(assets::kObjectsPerLevel); ++i) {
        const Canvas& o = objects[i];
        screen.draw(o, positions[i].x - o.width() * 0.25f, kH - positions[i].y - o.height() * 0.25f,
                    0.5f);
    }
    sheet.draw(screen, 0, kTitle, 1.0f);

    // The key: the same screen at half size, every object's box and number on it.
    const float kx = kW + 14, ky = kTitle + 10, ks = 0.5f;
    sheet.draw(screen, kx, ky, ks);
    sheet.fill(RRect{kx, ky, kx + kW * ks, ky + kH * ks, 0}, hex(0x000000, 0.35f));
    TextStyle number;
    number.size = 15;
    number.shadowBlur = 1;
    number.shadowDy = 1;
    for (size_t i = 0; i < static_cast<size_t>(assets::kObjectsPerLevel); ++i) {
        const Canvas& o = objects[i];
        const float cx = kx + positions[i].x * ks, cy = ky + (kH - positions[i].y) * ks;
        const float hw = o.width() * 0.25f * ks, hh = o.height() * 0.25f * ks;
        const bool broken = measures && !measures->objects[i].broken.empty();
        frame(sheet, cx - hw, cy - hh, cx + hw, cy + hh, broken ? hex(0xff4030) : hex(0xffe040));
        if (broken) {
            frame(sheet, cx - hw - 2, cy - hh - 2, cx + hw + 2, cy + hh + 2, hex(0xff4030));
        }
        drawText(sheet, fonts, std::to_string(i + 1), cx, cy, number);
    }

    // The thumbnails in object order, at the size the tray shows them on a 1024 x 768 screen.
    const float tx = kW + 20, ty = ky + kH * ks + 24;
    for (size_t i = 0; i < static_cast<size_t>(assets::kObjectsPerLevel); ++i) {
        const float cx = tx + 50 + static_cast<float>(i % 5) * 100;
        const float cy = ty + 36 + static_cast<float>(i / 5) * 92;
        const Canvas& t = thumbs[i];
        sheet.draw(t, cx - t.width() * 0.25f, cy - t.height() * 0.25f, 0.5f);
        drawText(sheet, fonts, std::to_string(i + 1), cx, cy + t.height() * 0.25f + 13, number);
    }

    if (measures) {
        drawMeasures(sheet, fonts, *measures, kTitle + kH + 16, names);
    }

    const std::string path = out + "/level_" + l + ".png";
    if (!q2d::writePng(path, sheet.toImage())) {
        return "cannot write '" + path + "'";
    }
    std::printf("review_sheet: %s\n", path.c_str());
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    const cli::OptionTable table = optionTable(o);
    if (auto mistake = cli::parseOptions(table, {argv + 1, argv + argc})) {
        std::fprintf(stderr, "review_sheet: %s\n%s", mistake->c_str(),
                     cli::helpText(table).c_str());
        return cli::kMistakeStatus;
    }
    if (o.help) {
        std::fputs(cli::helpText(table).c_str(), stdout);
        return 0;
    }
    if (o.levels.empty()) {
        for (int n = 1; n <= assets::kLevelCount; ++n) {
            o.levels.push_back(n);
        }
    }
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec) {
        std::fprintf(stderr, "review_sheet: cannot create '%s': %s\n", o.out.c_str(),
                     ec.message().c_str());
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "review_sheet: cannot start the font renderer: %s\n", TTF_GetError());
        return 1;
    }
    int status = 0;
    {
        Fonts fonts(o.assets + "/" + assets::kGameFont);
        std::unique_ptr<EmojiFont> emoji;
        if (!o.emoji.empty()) {
            emoji = std::make_unique<EmojiFont>(o.emoji);
            if (!emoji->ok()) {
                std::fprintf(stderr, "review_sheet: '%s' is not a usable colour emoji font\n",
                             o.emoji.c_str());
                emoji.reset();
                status = 1;
            }
        }
        for (int level : status == 0 ? o.levels : std::vector<int>{}) {
            if (auto e = writeSheet(level, o.assets, o.out, fonts, emoji.get())) {
                std::fprintf(stderr, "review_sheet: %s\n", e->c_str());
                status = 1;
            }
        }
    }
    TTF_Quit();
    return status;
}
