#include "engine/backends/web/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/services/SettingsFile.h"
#include "engine/services/SettingsStore.h"

// web_storage.js
extern "C" {
char* quillory_storage_loaded(int* kind);
void quillory_storage_set_aside(const char* why);
void quillory_storage_read_journals();
void quillory_storage_save(int id, const char* journal);
}

namespace q2d {

namespace {

constexpr const char* kMediumName = "the browser's storage";
// What quillory_storage_loaded() found; 2 (no storage at all) opens the medium empty, as
// nothing stored does.
constexpr int kNothingStored = 0;
constexpr int kStoredText = 1;

// In a journal each key carries its rule: "h:" keeps the highest, "r:" replaces.
constexpr std::string_view kHighest = "h:";
constexpr std::string_view kReplace = "r:";

struct Outstanding {
    SettingsStore::PendingSave save;
    SettingsStore::SaveDone done;
    SettingsFile::Values merged;
};

std::map<int, Outstanding> g_outstanding;
int g_nextId = 1;
std::string g_mergedText;

std::string journalOf(const SettingsStore::PendingSave& save) {
    SettingsFile::Values marked;
    for (const auto& [key, merge] : save.changed) {
        const auto value = save.values.find(key);
        if (value == save.values.end())
            continue;
        const std::string_view rule =
            merge == SettingsStore::Merge::KeepHighest ? kHighest : kReplace;
        marked[std::string(rule) + key] = value->second;
    }
    return SettingsFile::serialize(marked);
}

void save(SettingsStore::PendingSave pending, SettingsStore::SaveDone done) {
    const int id = g_nextId++;
    const std::string journal = journalOf(pending);
    g_outstanding[id] = Outstanding{std::move(pending), std::move(done), {}};
    quillory_storage_save(id, journal.c_str());
}

}  // namespace

void openWebSettings() {
    SettingsStore& store = SettingsStore::getInstance();
    int kind = kNothingStored;
    char* loaded = quillory_storage_loaded(&kind);
    std::string text = loaded ? loaded : "";
    std::free(loaded);
    if (kind == kStoredText) {
        const SettingsFile::Parsed parsed = SettingsFile::parse(text);
        if (!parsed.readable) {
            // Kept aside, as a damaged settings file is; saves go on without it.
            quillory_storage_set_aside(parsed.problems.front().c_str());
            kind = kNothingStored;
        }
    }
    store.openMedium(kMediumName, kind == kStoredText ? &text : nullptr, save);
    // Changes of pages that ended before their saves were stored.
    quillory_storage_read_journals();
    if (store.hasUnsavedChanges())
        store.flush();
}

}  // namespace q2d

using q2d::g_outstanding;

// The save `id`'s transaction has read the stored record (null when there is none): the merged
// text to write comes from quillory_storage_merged_text(). Returns 1 when the stored text could
// not be read at all (the page keeps it aside in the same transaction), 0 otherwise, -1 for a
// save this page no longer knows.
extern "C" EMSCRIPTEN_KEEPALIVE int quillory_storage_merge(int id, const char* stored) {
    const auto it = g_outstanding.find(id);
    if (it == g_outstanding.end())
        return -1;
    q2d::SettingsFile::Values base;
    bool damaged = false;
    if (stored) {
        q2d::SettingsFile::Parsed parsed = q2d::SettingsFile::parse(stored);
        damaged = !parsed.readable && *stored != '\0';
        base = std::move(parsed.values);
    }
    it->second.merged = q2d::SettingsStore::mergeInto(base, it->second.save);
    q2d::g_mergedText = q2d::SettingsFile::serialize(it->second.merged);
    return damaged ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* quillory_storage_merged_text() {
    return q2d::g_mergedText.c_str();
}

// The save `id` is stored (ok) or not; `problem` says why not.
extern "C" EMSCRIPTEN_KEEPALIVE void quillory_storage_done(int id, int ok, const char* problem) {
    const auto it = g_outstanding.find(id);
    if (it == g_outstanding.end())
        return;
    q2d::Outstanding outstanding = std::move(it->second);
    g_outstanding.erase(it);
    q2d::SettingsFile::Saved saved;
    saved.written = ok != 0;
    if (saved.written) {
        saved.merged = std::move(outstanding.merged);
    } else {
        saved.notes.push_back(std::string("cannot keep the stars in ") + q2d::kMediumName + " (" +
                              (problem && *problem ? problem : "no reason given") +
                              "); what it kept before stays, and the next save tries again");
    }
    outstanding.done(std::move(saved));
}

// One journal of a page that ended before its save was stored: its changes are made again
// here, by their own rules, and go with the next save.
extern "C" EMSCRIPTEN_KEEPALIVE void quillory_storage_journal(const char* text) {
    const q2d::SettingsFile::Parsed parsed = q2d::SettingsFile::parse(text ? text : "");
    q2d::SettingsStore& store = q2d::SettingsStore::getInstance();
    for (const auto& [marked, value] : parsed.values) {
        const std::string_view key(marked);
        if (key.starts_with(q2d::kHighest)) {
            store.setInteger(marked.substr(q2d::kHighest.size()), value,
                             q2d::SettingsStore::Merge::KeepHighest);
        } else if (key.starts_with(q2d::kReplace)) {
            store.setInteger(marked.substr(q2d::kReplace.size()), value);
        }
    }
}

// The page is being hidden or left: what is not stored yet goes now.
extern "C" EMSCRIPTEN_KEEPALIVE void quillory_storage_flush_now() {
    q2d::SettingsStore& store = q2d::SettingsStore::getInstance();
    if (store.isOpen() && store.hasUnsavedChanges())
        store.flush();
}

// Whether this page still has changes that no save has stored.
extern "C" EMSCRIPTEN_KEEPALIVE int quillory_storage_unsaved() {
    return q2d::SettingsStore::getInstance().hasUnsavedChanges() ? 1 : 0;
}
