// A stand-in for a copy of the game, for the settings store's tests: it opens the store on a
// file and saves in a loop as the game does at the end of each level, restarting now and then.
//
//   settings_writer --file PATH [--name NAME] [--rounds N | --seconds S] [--seed N]
//                   [--keys N] [--restart-every N] [--as-nobody]
//
// Each round raises one of the keys "level1Star".."level<keys>Star" (picked at random) to a
// value that grows with the round, plus some noise, so that two copies running side by side
// keep overtaking each other; it is kept only if higher, as a best count is. It also sets
// "<name>-round" to the round number, then flushes and waits for the save. Every --restart-every
// rounds it opens the file again, as a new process would. --as-nobody drops root's privileges first
// (user and group 65534). At the end it prints, on stdout:
//   best <key> <highest value it asked to save>     one line per key it raised
//   round <name> <last round>
//   saves <flushes> written <written> failed <failed>
// Log lines of the store go to stderr. Exit status 0 unless the arguments are wrong (2) or
// the privileges cannot be dropped (3).

#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "engine/services/SettingsStore.h"

int main(int argc, char** argv) {
    std::string file;
    std::string name = "writer";
    long rounds = 100;
    double seconds = 0;
    unsigned seed = 1;
    int keys = 10;
    long restartEvery = 0;
    bool asNobody = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--as-nobody") {
            asNobody = true;
        } else if (!hasValue) {
            std::fprintf(stderr, "settings_writer: %s needs a value\n", arg.c_str());
            return 2;
        } else if (arg == "--file") {
            file = argv[++i];
        } else if (arg == "--name") {
            name = argv[++i];
        } else if (arg == "--rounds") {
            rounds = std::atol(argv[++i]);
        } else if (arg == "--seconds") {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--seed") {
            seed = static_cast<unsigned>(std::atol(argv[++i]));
        } else if (arg == "--keys") {
            keys = std::atoi(argv[++i]);
        } else if (arg == "--restart-every") {
            restartEvery = std::atol(argv[++i]);
        } else {
            std::fprintf(stderr, "settings_writer: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (file.empty() || keys < 1) {
        std::fprintf(stderr, "settings_writer: --file is needed\n");
        return 2;
    }
    if (asNobody && ::geteuid() == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
            std::perror("settings_writer: cannot drop privileges");
            return 3;
        }
    }

    q2d::SettingsStore& store = q2d::SettingsStore::getInstance();
    long flushes = 0, written = 0, failed = 0;
    store.setFlushHook([&](bool ok) { ++(ok ? written : failed); });
    store.open(file);

    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pickKey(1, keys);
    std::uniform_int_distribution<int> noise(0, 999);
    std::map<std::string, int> best;
    const auto start = std::chrono::steady_clock::now();
    long round = 0;
    for (;;) {
        if (seconds > 0) {
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            if (elapsed.count() >= seconds)
                break;
        } else if (round >= rounds) {
            break;
        }
        ++round;
        const std::string key = "level" + std::to_string(pickKey(random)) + "Star";
        const int value = static_cast<int>(std::min(round, 2000000L)) * 1000 + noise(random);
        // The game's rule: a count lower than the one held is not saved.
        if (store.getInteger(key) <= value) {
            store.setInteger(key, value, q2d::SettingsStore::Merge::KeepHighest);
            auto [it, inserted] = best.try_emplace(key, value);
            if (!inserted && it->second < value)
                it->second = value;
        }
        store.setInteger(name + "-round", static_cast<int>(round));
        store.flush();
        ++flushes;
        store.waitForSaves();
        if (restartEvery > 0 && round % restartEvery == 0)
            store.open(file);
    }
    store.waitForSaves();
    for (const auto& [key, value] : best)
        std::printf("best %s %d\n", key.c_str(), value);
    std::printf("round %s %ld\n", name.c_str(), round);
    std::printf("saves %ld written %ld failed %ld\n", flushes, written, failed);
    return 0;
}
