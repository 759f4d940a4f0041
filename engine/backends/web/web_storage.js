// The calls of WebStorage.cpp into the page's storage glue (QuilloryStorage, in
// web_storage_pre.js, which runs before main()).

var QuilloryStorageLibrary = {
  // The record read before main(), as malloc'd text (null when none); `kindPtr` gets 0 for a
  // first run, 1 for text, 2 when there is no storage to read.
  quillory_storage_loaded__deps: ['malloc'],
  quillory_storage_loaded: function (kindPtr) {
    var QS = QuilloryStorage;
    HEAP32[kindPtr >> 2] = QS.loadedKind;
    if (QS.loadedKind !== 1 || QS.loadedText === null) return 0;
    var size = lengthBytesUTF8(QS.loadedText) + 1;
    var ptr = _malloc(size);
    stringToUTF8(QS.loadedText, ptr, size);
    return ptr;
  },

  quillory_storage_set_aside: function (whyPtr) {
    QuilloryStorage.setAside(UTF8ToString(whyPtr));
  },

  quillory_storage_read_journals: function () {
    QuilloryStorage.readJournals();
  },

  quillory_storage_save: function (id, journalPtr) {
    QuilloryStorage.save(id, UTF8ToString(journalPtr));
  },
};

mergeInto(LibraryManager.library, QuilloryStorageLibrary);
