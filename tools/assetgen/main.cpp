// assetgen: writes every picture, sound and particle definition the game reads, and copies the
// font, into a resource root. Run by the build:
//
//   assetgen --out <build>/assets --font .../LiberationSans-Regular.ttf
//            --emoji .../NotoColorEmoji.ttf [--notice /usr/share/doc/<package>/copyright ...]
//            [--icons <build>/icons] [--dense <build>/assets-2x]
//
// Everything is painted or synthesised from code and the two fonts, deterministically; nothing
// is downloaded and nothing is cached outside the output folder. The licence notices of the
// fonts are copied beside the assets, into licenses/<package>.txt; the desktop icon, which the
// game does not read, goes into a folder of its own for the install. With --dense, each level's
// picture and its objects' pictures are painted a second time at two pixels per unit (the
// level picture 2048 x 1536) into a folder of their own, under the same names, for the web
// site to ship; the game's own assets stay as they are.

#include <SDL_ttf.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/OptionTable.h"
#include "engine/image/PngEncoder.h"
#include "shell/catalogue/AssetCatalogue.h"
#include "tools/assetgen/AppIcon.h"
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Items.h"
#include "tools/assetgen/Levels.h"
#include "tools/assetgen/Particles.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/Scenes.h"
#include "tools/assetgen/Sounds.h"

namespace fs = std::filesystem;
using namespace assetgen;
using assets::AssetFile;
using assets::AssetKind;
using assets::gameAssetFiles;

namespace {

// Turns the command line into a folder of finished game assets. main checks the fonts, makes the
// folders and copies the font and notices on its own thread, then describes each remaining file as
// a job and lets a pool of workers run them. A job returns nothing on success or a message, and
// messages are gathered, so one failure doesn't stop the others. The work goes in two rounds
// because the level buttons need scene cards left in memory by the level jobs. Output is shared by
// the workers and counts what was written; a last pass checks that every listed asset exists.
struct Options {
    std::string out;
    std::string font;
    std::string emoji;
    std::vector<std::string> notices;
    std::string icons;
    std::string dense;
    int jobs = 0;
    bool help = false;
};

// The table is tied to the fields of `o`, and parsing writes through it, so `o` has to outlive the
// table. Here that holds because main keeps both as locals.
cli::OptionTable optionTable(Options& o) {
    cli::OptionTable t;
    t.program = "assetgen";
    t.about = std::string(
                  "Writes the game's pictures, sounds and particle definitions into DIR, copies "
                  "the font\nto DIR/") +
              assets::kGameFont +
              " and each notice to DIR/licenses/<its folder's name>.txt. The\n"
              "hidden objects and the clutter around them come from the colour emoji font.\n";
    t.text("out", "DIR", "the resource root to write", o.out).mustBeGiven();
    t.text("font", "FILE.ttf", "the game font", o.font).mustBeGiven();
    t.text("emoji", "FILE.ttf", "the colour emoji font", o.emoji).mustBeGiven();
    t.texts("notice", "FILE", "a font's licence notice to ship (again for each one)", o.notices);
    t.text("icons", "DIR", "also the game's icon, as DIR/hicolor/<size>/apps/quillory.png",
           o.icons);
    t.text("dense", "DIR",
           "also each level's picture and objects at twice the density, into DIR (same names)",
           o.dense);
    // Zero lies outside the accepted range, so a `jobs` of 0 afterwards means that the option
    // wasn't given and main picks the number itself.
    t.number("jobs", "N", "painters at work at once (default: the cores, at most 8)", o.jobs, 1,
             64);
    // Lets a bare --help through although three other options must be given.
    t.flag("help", "print this help", o.help).enoughAlone();
    return t;
}

// Writes files under one root and remembers their names. Workers share one instance by reference:
// the writing itself takes no lock, as jobs write different paths, and the mutex guards just the
// set of names. Folders must exist beforehand, since none is made here.
class Output {
  public:
    explicit Output(std::string root) : root_(std::move(root)) {}

    // Like the other writers, gives nothing on success and a message naming the relative path on
    // failure, which a job can return as it is.
    std::optional<std::string> picture(const std::string& rel, const Canvas& c) {
        return image(rel, c.toImage());
    }
    std::optional<std::string> image(const std::string& rel, const q2d::Image& img) {
        if (!q2d::writePng(root_ + "/" + rel, img)) {
            return "cannot write " + rel;
        }
        note(rel);
        return std::nullopt;
    }
    // A file that won't open leaves the stream failed, the write then does nothing, and the one
    // test after it covers that case too.
    std::optional<std::string> bytes(const std::string& rel, const void* data, size_t size) {
        std::ofstream f(root_ + "/" + rel, std::ios::binary | std::ios::trunc);
        f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!f) {
            return "cannot write " + rel;
        }
        note(rel);
        return std::nullopt;
    }
    // Takes the lock because workers may still be adding names. A path written twice counts once,
    // as the names are a set.
    size_t written() {
        std::lock_guard<std::mutex> lock(mutex_);
        return written_.size();
    }
    const std::string& root() const { return root_; }

  private:
    // Called after a successful write, so a failed file is left out of the count.
    void note(const std::string& rel) {
        std::lock_guard<std::mutex> lock(mutex_);
        written_.insert(rel);
    }
    std::string root_;
    std::mutex mutex_;
    std::set<std::string> written_;
};

using Job = std::function<std::optional<std::string>()>;

// Runs the jobs on `threads` workers; returns the errors they reported.
std::vector<std::string> runJobs(const std::vector<Job>& jobs, int threads) {
    // The next job to hand out. Each increment gives one worker one index, so no job runs twice
    // and a long job doesn't hold up the rest. With three jobs and two workers, indices 0 to 2 are
    // run, 3 and 4 send the workers home.
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::vector<std::string> errors;
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::optional<std::string> e;
            // An exception that left a thread's function would end the whole program, so it is
            // turned into an ordinary message and the worker goes on to its next job.
            try {
                e = jobs[i]();
            } catch (const std::exception& ex) {
                e = std::string("failed: ") + ex.what();
            }
            if (e) {
                std::lock_guard<std::mutex> lock(mutex);
                errors.push_back(*e);
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is a worker as well. With one thread no pool is made
    // and the jobs run here in their order.
    for (int t = 1; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    // The workers use this function's locals by reference, so they must all have finished before
    // it returns. After the joins the errors can be read without the lock; they stand in the order
    // the jobs failed, not the order of the list.
    for (std::thread& t : pool) {
        t.join();
    }
    return errors;
}

}  // namespace

// Leaves with kMistakeStatus for a wrong command line, 1 for anything that couldn't be made and 0
// for success or help. Problems with the fonts, folders and notices end the run at once, before
// any painting starts.
int main(int argc, char** argv) {
    Options options;
    const cli::OptionTable table = optionTable(options);
    // The program's own name is skipped. A mistake sends the help to stderr, while help that was
    // asked for goes to stdout.
    if (auto mistake = cli::parseOptions(table, {argv + 1, argv + argc})) {
        std::fprintf(stderr, "assetgen: %s\n%s", mistake->c_str(), cli::helpText(table).c_str());
        return cli::kMistakeStatus;
    }
    if (options.help) {
        std::fputs(cli::helpText(table).c_str(), stdout);
        return 0;
    }
    const Options* opt = &options;
    const auto started = std::chrono::steady_clock::now();

    // The font first: without it there are no labels and no game font.
    {
        std::ifstream f(opt->font, std::ios::binary);
        // Opening isn't enough: a file may open and have nothing to read. Peeking at the first
        // byte finds that and gives a plainer message than the font library would.
        if (!f || f.peek() == std::ifstream::traits_type::eof()) {
            std::fprintf(stderr, "assetgen: cannot read the font file '%s'\n", opt->font.c_str());
            return 1;
        }
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "assetgen: cannot start the font renderer: %s\n", TTF_GetError());
        return 1;
    }
    // Opened and closed again merely to learn whether the library accepts it. Stopping here saves
    // finding out from many jobs later.
    if (TTF_Font* probe = TTF_OpenFont(opt->font.c_str(), 24)) {
        TTF_CloseFont(probe);
    } else {
        std::fprintf(stderr, "assetgen: '%s' is not a usable TrueType font: %s\n",
                     opt->font.c_str(), TTF_GetError());
        TTF_Quit();
        return 1;
    }

    // The hidden objects come from the colour font; without it there is no level to play.
    auto emojiFont = std::make_unique<EmojiFont>(opt->emoji);
    // Loading alone doesn't show that the font holds the pictures wanted, so one known glyph is
    // looked up as a sample.
    if (!emojiFont->ok() || !emojiFont->has(0x1F34E)) {
        std::fprintf(stderr, "assetgen: '%s' is not a usable colour emoji font\n",
                     opt->emoji.c_str());
        // Held by a pointer so that it can be let go by hand before TTF_Quit. Left to the end of
        // main, it would be destroyed after the library was shut down. The later exits keep the
        // same order.
        emojiFont.reset();
        TTF_Quit();
        return 1;
    }

    // Every folder up front, so that workers never race to create one.
    std::error_code ec;
    fs::create_directories(fs::path(opt->out) / "licenses", ec);
    for (const AssetFile& a : gameAssetFiles()) {
        // Each asset's parent folder is made, and one that exists already is no error, so running
        // again into the same root works.
        fs::create_directories(fs::path(opt->out) / fs::path(a.path).parent_path(), ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot create folders under '%s': %s\n",
                         opt->out.c_str(), ec.message().c_str());
            emojiFont.reset();
            TTF_Quit();
            return 1;
        }
    }
    const bool dense = !opt->dense.empty();
    if (dense) {
        // The loop ends once a level leaves an error behind, so `ec` still holds it for the test
        // below.
        for (int level = 1; level <= assets::kLevelCount && !ec; ++level) {
            fs::create_directories(
                fs::path(opt->dense) / fs::path(assets::levelBackground(level)).parent_path(), ec);
            // Object 1 stands for its level: it is its parent folder that is made, and the level's
            // other object pictures are written without another folder being created.
            fs::create_directories(
                fs::path(opt->dense) / fs::path(assets::levelObject(level, 1)).parent_path(), ec);
        }
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot create folders under '%s': %s\n",
                         opt->dense.c_str(), ec.message().c_str());
            emojiFont.reset();
            TTF_Quit();
            return 1;
        }
    }
    Output out(opt->out);
    // Without --dense the root is empty. The level jobs test `dense` before they write to it.
    Output denseOut(dense ? opt->dense : std::string());
    // Copied here and not by a job, so it isn't among the files that `out` counts. Overwriting
    // lets a second run replace the first one's copy.
    fs::copy_file(opt->font, fs::path(opt->out) / assets::kGameFont,
                  fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot copy the font to '%s/%s': %s\n", opt->out.c_str(),
                     assets::kGameFont, ec.message().c_str());
        emojiFont.reset();
        TTF_Quit();
        return 1;
    }
    std::vector<std::string> errors;
    for (const std::string& notice : opt->notices) {
        // /usr/share/doc/<package>/copyright becomes licenses/<package>.txt.
        const std::string package = fs::path(notice).parent_path().filename().string();
        const fs::path to = fs::path(opt->out) / "licenses" / (package + ".txt");
        // A notice given as a bare file name has no parent folder and so no package name, and is
        // refused. Two notices from folders of the same name would share one target, the later
        // replacing the earlier.
        if (package.empty() || !fs::is_regular_file(notice, ec) ||
            !fs::copy_file(notice, to, fs::copy_options::overwrite_existing, ec)) {
            std::fprintf(stderr, "assetgen: cannot copy the licence notice '%s'\n", notice.c_str());
            emojiFont.reset();
            TTF_Quit();
            return 1;
        }
    }
    {
        // The block bounds the life of `fonts` and of all that the jobs refer to: both rounds end
        // inside it, and `fonts` is gone before TTF_Quit below.
        EmojiFont& emoji = *emojiFont;
        Fonts fonts(opt->font);
        // The core count may be reported as 0 when unknown, which the clamp raises to 1; 16 cores
        // give 8. A number given by --jobs is taken as it is, so 12 means 12.
        const int threads =
            opt->jobs > 0
                ? opt->jobs
                : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));

        // Painted once and then just read by the jobs: as a picture of its own, and in encoded
        // form inside the particle definitions.
        const q2d::Image spark = sparkParticle().toImage();
        const std::vector<uint8_t> sparkPng = q2d::encodePng(spark);
        // Both lists have their full length before any job starts. Each level writes its own slot
        // and nothing resizes them, so the workers need no lock. The 1 by 1 canvas is a
        // placeholder until the level's card is made.
        std::vector<Canvas> sceneCards(assets::kLevelCount, Canvas(1, 1));
        std::vector<size_t> clutterCounts(assets::kLevelCount, 0);

        std::vector<Job> first;
        // Sounds take longest: start them first.
        for (const AssetFile& a : gameAssetFiles()) {
            if (a.kind != AssetKind::Sound) {
                continue;
            }
            // The path is copied because the job runs after this loop, when `a` no longer refers
            // to anything.
            first.push_back([&out, path = a.path]() -> std::optional<std::string> {
                const std::vector<float> pcm = synthesiseSound(path);
                if (pcm.empty()) {
                    return "no sound is made for " + path;
                }
                // The ending chooses the encoder's rate, 96 for a path ending in .mp3 and 128 for
                // any other.
                const bool music = path.ends_with(".mp3");
                std::string err;
                const std::vector<uint8_t> mp3 = encodeMp3(pcm, kSampleRate, music ? 96 : 128, err);
                if (mp3.empty()) {
                    return path + ": " + err;
                }
                return out.bytes(path, mp3.data(), mp3.size());
            });
        }
        for (int level = 1; level <= assets::kLevelCount; ++level) {
            first.push_back([&out, &denseOut, dense, &sceneCards, &clutterCounts, &emoji,
                             level]() -> std::optional<std::string> {
                LevelContent content;
                std::string err;
                // The last argument is the density: 2 asks for the larger pictures as well.
                if (!buildLevelContent(level, emoji, content, err, dense ? 2 : 1)) {
                    return err;
                }
                if (dense) {
                    paintTray(content.denseScene);
                    if (auto e =
                            denseOut.picture(assets::levelBackground(level), content.denseScene)) {
                        return e;
                    }
                    // The large scene is written by now, so a tiny canvas takes its place and
                    // frees about three million pixels while the rest of this level, and others
                    // beside it, are still being worked on.
                    content.denseScene = Canvas(1, 1);
                    for (int n = 1; n <= assets::kObjectsPerLevel; ++n) {
                        // Objects are numbered from 1 in file names and from 0 in the list.
                        const PlacedObject& o = content.objects[static_cast<size_t>(n - 1)];
                        if (auto e =
                                denseOut.picture(assets::levelObject(level, n), o.densePicture)) {
                            return e;
                        }
                    }
                }
                clutterCounts[static_cast<size_t>(level - 1)] = content.clutter.size();
                // A copy, because the tray is painted onto it further down while `content` is
                // still to be measured with its scene as built.
                Canvas scene = content.scene;
                Canvas card(300, 225);
                // The scale is 225 / 768, about 0.293, which brings the 1024 units of width to 300
                // and fills the card exactly. It is drawn before the tray is painted, so the level
                // button shows the bare scene.
                card.draw(scene, 0, 0, 225.0f / kSceneHeight);
                sceneCards[static_cast<size_t>(level - 1)] = card;
                paintTray(scene);
                if (auto e = out.picture(assets::levelBackground(level), scene)) {
                    return e;
                }
                for (int n = 1; n <= assets::kObjectsPerLevel; ++n) {
                    const PlacedObject& o = content.objects[static_cast<size_t>(n - 1)];
                    if (auto e = out.picture(assets::levelObject(level, n), o.picture)) {
                        return e;
                    }
                    if (auto e = out.picture(assets::levelThumbnail(level, n), o.thumbnail)) {
                        return e;
                    }
                }
                // Written all the same, so that the review sheets can show what is wrong.
                const LevelMeasures measures = measureLevelContent(content);
                // Broken rules make the job fail although its pictures are on disk, so the run
                // ends with status 1. They are joined into one message, as a job can return just
                // one.
                if (!measures.broken.empty()) {
                    std::string all =
                        "a level breaks " + std::to_string(measures.broken.size()) + " rules:";
                    for (const std::string& b : measures.broken) {
                        all += "\n  " + b;
                    }
                    return all;
                }
                return std::nullopt;
            });
        }
        for (int step = 1; step <= assets::kHintMeterSteps; ++step) {
            // The step is captured by value, since the loop variable has moved on by the time a
            // worker gets here.
            first.push_back([&out, &fonts, step] {
                return out.picture(assets::hintMeter(step), hintMeter(fonts, step));
            });
        }
        // Wraps a path and a painting function into a job. Both are moved in, and the painting
        // happens on the worker, not here. Functions that capture by reference rely on `fonts` and
        // the loop-free locals living until the first round is over.
        auto picture = [&](std::string path, std::function<Canvas()> paint) {
            first.push_back([&out, path = std::move(path), paint = std::move(paint)] {
                return out.picture(path, paint());
            });
        };
        picture(assets::kMainMenuBackground, [] {
            Canvas c(kSceneWidth, kSceneHeight);
            paintMenuScene(c);
            return c;
        });
        picture(assets::kPlainBackground, [] {
            Canvas c(kSceneWidth, kSceneHeight);
            paintPlainBackdrop(c);
            return c;
        });
        picture(assets::kMainMenuTitle, [&] { return titleLogo(fonts); });
        picture(assets::kPlayButton,
                [&] { return textButton(fonts, "PLAY", hex(0x3ab84a), 280, 84, Icon::None); });
        picture(assets::kMoreGamesButton, [&] {
            return textButton(fonts, "MORE GAMES", hex(0x3a86e0), 280, 84, Icon::None);
        });
        picture(assets::kSoundSwitchWhileOn, [] { return soundButton(true); });
        picture(assets::kSoundSwitchWhileOff, [] { return soundButton(false); });
        picture(assets::kBackButton, [&] { return backButton(fonts); });
        picture(assets::kLevelSelectTitle,
                [&] { return titleBanner(fonts, "Select Level", hex(0x3a86e0)); });
        picture(assets::kMoreGamesTitle,
                [&] { return titleBanner(fonts, "More Games", hex(0xb03ad0)); });
        picture(assets::kPausedTitle, [&] { return titleBanner(fonts, "Paused", hex(0xe8503a)); });
        // Four pictures, as a level may also show no stars. The flying stars further down start at
        // 1.
        for (int stars = 0; stars <= 3; ++stars) {
            picture(assets::levelStars(stars), [stars] { return starsOverlay(stars); });
        }
        for (int game = 1; game <= assets::kPromotedGames; ++game) {
            picture(assets::promoPoster(game), [&fonts, game] { return promoCard(fonts, game); });
        }
        picture(assets::kPauseButton, [] { return pauseButton(); });
        picture(assets::kResumeButton,
                [&] { return textButton(fonts, "RESUME", hex(0x3ab84a), 250, 100, Icon::Play); });
        picture(assets::kHomeButton,
                [&] { return textButton(fonts, "HOME", hex(0x3a86e0), 250, 100, Icon::Home); });
        picture(assets::kLevelCompletePanel, [&] { return levelCompletePanel(fonts); });
        picture(assets::kLevelCompleteBackButton,
                [] { return roundButton(Icon::Home, hex(0x3a86e0)); });
        picture(assets::kNextLevelButton, [] { return roundButton(Icon::Next, hex(0x3ab84a)); });
        picture(assets::kRestartButton, [] { return roundButton(Icon::Restart, hex(0xf08a2a)); });
        for (int star = 1; star <= 3; ++star) {
            picture(assets::awardStar(star), [star] { return flyingStar(star); });
        }
        // Scaled by the screen height to dim everything beneath an overlay: four times as wide
        // as high covers every screen up to 4:1.
        first.push_back([&out] {
            // Black at 170 of 255 hides two thirds of what lies beneath. One row is enough because
            // the colour is even: stretched to a height of 768, the picture is 3072 wide.
            return out.image(assets::kDimmer, q2d::solidImage(4, 1, {0, 0, 0, 170}));
        });
        first.push_back([&out, &spark] { return out.image(assets::kSparkPicture, spark); });
        for (const AssetFile& a : gameAssetFiles()) {
            if (a.kind != AssetKind::ParticleEffect) {
                continue;
            }
            first.push_back([&out, &sparkPng, path = a.path]() -> std::optional<std::string> {
                // The spark's encoded bytes are handed to each definition. An empty text means
                // that the listed path has no definition, which is reported instead of leaving an
                // empty file.
                const std::string text = particleDefinition(path, sparkPng);
                if (text.empty()) {
                    return "no particle definition is made for " + path;
                }
                return out.bytes(path, text.data(), text.size());
            });
        }
        // The desktop icon in every size, when asked for: it is installed, not read by the game.
        for (int size : opt->icons.empty() ? std::vector<int>{} : appIconSizes()) {
            // Without --icons the list of sizes is empty and the body doesn't run.
            const std::string side = std::to_string(size);
            const fs::path png =
                fs::path(opt->icons) / "hicolor" / (side + "x" + side) / "apps" / "quillory.png";
            // Made here, before the workers start. If it fails, the job's own write fails too and
            // gives the message.
            fs::create_directories(png.parent_path(), ec);
            // Written directly and not through `out`, as the icons have another root; they are
            // therefore not in the final count.
            first.push_back([png, size]() -> std::optional<std::string> {
                if (!q2d::writePng(png.string(), appIcon(size).toImage())) {
                    return "cannot write " + png.string();
                }
                return std::nullopt;
            });
        }
        // Returns when every job of the first round has finished, which is what makes the scene
        // cards ready for the second.
        errors = runJobs(first, threads);

        // The level buttons show their scenes, painted above.
        std::vector<Job> second;
        for (int level = 1; level <= assets::kLevelCount; ++level) {
            // Kept out of the first round because its order of finishing isn't fixed: a button job
            // there could read a card before its level had drawn it.
            second.push_back([&out, &fonts, &sceneCards, level] {
                return out.picture(
                    assets::levelSelectButton(level),
                    levelButton(fonts, level, sceneCards[static_cast<size_t>(level - 1)]));
            });
        }
        // Runs even when the first round had errors, so that all problems come out in one go. A
        // level that failed early still has its placeholder card.
        const std::vector<std::string> more = runJobs(second, threads);
        errors.insert(errors.end(), more.begin(), more.end());
        // The counts are shown just for a clean run; after a failure some level might still stand
        // at 0.
        if (errors.empty()) {
            std::string counts;
            for (int level = 1; level <= assets::kLevelCount; ++level) {
                counts += (level > 1 ? ", " : "") + std::to_string(level) + " " +
                          levelSceneName(level) + " " +
                          std::to_string(clutterCounts[static_cast<size_t>(level - 1)]);
            }
            std::printf("assetgen: pieces of clutter per level: %s\n", counts.c_str());
        }
    }
    emojiFont.reset();
    TTF_Quit();

    // Everything the game reads must now be there (what failed has said so already).
    for (const AssetFile& a : errors.empty() ? gameAssetFiles() : std::vector<AssetFile>{}) {
        // The font was copied and checked near the start, so it needs no second look.
        if (a.kind == AssetKind::Font) {
            continue;
        }
        // Finds an asset that is listed but for which no job was written, a gap that no job could
        // report. Skipped after other errors, as the missing files would just repeat them.
        if (!fs::exists(fs::path(opt->out) / a.path, ec)) {
            errors.push_back("nothing was made for " + a.path);
        }
    }
    for (const std::string& e : errors) {
        std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    }
    // Tested after the check above, so a missing file also fails the build step.
    if (!errors.empty()) {
        return 1;
    }
    // The steady clock isn't disturbed by changes to the system's time.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Counts what went through `out`, which leaves out the font, the notices and the icons.
    std::printf("assetgen: %zu files and the font written to %s in %.1f s\n", out.written(),
                opt->out.c_str(), seconds);
    if (dense) {
        std::printf("assetgen: %zu pictures at twice the density written to %s\n",
                    denseOut.written(), opt->dense.c_str());
    }
    return 0;
}
