#pragma once
// Saved settings in the browser's own storage (IndexedDB), for the settings store.
//
// The settings live in one record of a database of their own, in the settings file's text.
// Before main() runs, web_storage_pre.js opens the database (for a few seconds at most) and
// reads the record; openWebSettings() then opens the store on it. Each flush is one
// IndexedDB transaction that reads the record, merges this page's changes into it by the
// store's rules and writes it back, so two tabs of the game never lose each other's stars.
// A stored record that cannot be read is kept aside under a key of its own and the store starts
// without it. Until a save has been stored, the changes it carries are also kept in the page's
// local storage, written at the moment of the flush, so that a tab closed or reloaded before
// the database has answered loses nothing: the next page to open merges them in.
//
// A save that fails (the storage is full, the transaction aborted) is logged, said once on the
// page, and its changes go with the next save. Without the storage (none in this browser, or
// it did not answer) the game plays without saved stars, and says so on the page.

namespace q2d {

// Opens the settings store on the browser's storage; call once, at the start of main().
void openWebSettings();

}  // namespace q2d
