// Runs before main(): opens the game's own database in the browser's storage (IndexedDB) and
// reads the saved settings, for WebStorage.cpp (see WebStorage.h). The game does not start
// until the database has answered or a few seconds have passed; without an answer it starts
// without saved stars and says so on the page.

// One line of text shown over the top of the page for a while (a fixed element made here when
// the page has none), for what a player must know: stars that could not be saved or read.
function quilloryPageNotice(text) {
  if (typeof document === 'undefined') return;
  var notice = document.getElementById('quillory-notice');
  if (!notice) {
    notice = document.createElement('div');
    notice.id = 'quillory-notice';
    notice.setAttribute('role', 'status');
    notice.style.cssText =
      'position:fixed;left:50%;top:12px;transform:translateX(-50%);max-width:90vw;' +
      'padding:8px 16px;border-radius:8px;background:rgba(0,0,0,0.8);color:#f2e6c9;' +
      'font:600 16px/1.3 sans-serif;text-align:center;pointer-events:none;z-index:10';
    (document.body || document.documentElement).appendChild(notice);
  }
  notice.textContent = text;
  notice.hidden = false;
  clearTimeout(quilloryPageNotice.timer);
  quilloryPageNotice.timer = setTimeout(function () { notice.hidden = true; }, 12000);
}

var QuilloryStorage = {
  dbName: 'quillory',
  storeName: 'saves',
  recordKey: 'settings',
  journalPrefix: 'quillory-unsaved-',
  // How long the game waits for the database before it starts without it.
  openTimeoutMs: 3000,

  db: null,
  loadedKind: 0,      // 0 nothing stored, 1 text, 2 no storage
  loadedText: null,
  journalKey: null,   // this page's journal in local storage
  journalsRead: {},   // other pages' journals merged here: removed once a save is stored
  failureSaid: false,

  say: function (line) { console.log(line); },

  errorName: function (error) {
    if (!error) return 'no reason given';
    return error.name ? error.name + (error.message ? ': ' + error.message : '') : String(error);
  },

  asideKey: function () {
    return 'damaged-' + new Date().toISOString() + '-' + Math.floor(Math.random() * 1e6);
  },

  localStorage: function () {
    try {
      return window.localStorage || null;
    } catch (e) {
      return null;
    }
  },

  // Opens the database and reads the record, then calls done() (once, whatever happens).
  open: function (done) {
    var QS = QuilloryStorage;
    QS.journalKey = QS.journalPrefix + Date.now().toString(36) + '-' +
                    Math.floor(Math.random() * 1e9).toString(36);
    var finished = false;
    var finish = function (problem) {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      if (problem) {
        QS.loadedKind = 2;
        QS.say('settings: ' + problem + '; starting without the saved stars');
        quilloryPageNotice('Your saved stars could not be read: ' + problem +
                           '. The game starts without them.');
      }
      done();
    };
    var timer = setTimeout(function () {
      finish('the browser\'s storage did not answer within ' + QS.openTimeoutMs / 1000 + ' s');
    }, QS.openTimeoutMs);
    var idb = null;
    try {
      idb = window.indexedDB || null;
    } catch (e) {
      idb = null;
    }
    if (!idb) {
      finish('this browser keeps no storage for pages (no IndexedDB)');
      return;
    }
    var request;
    try {
      request = idb.open(QS.dbName, 1);
    } catch (e) {
      finish('the browser\'s storage refused to open (' + QS.errorName(e) + ')');
      return;
    }
    request.onupgradeneeded = function () {
      request.result.createObjectStore(QS.storeName);
    };
    request.onerror = function (event) {
      if (event && event.preventDefault) event.preventDefault();
      finish('the browser\'s storage refused to open (' + QS.errorName(request.error) + ')');
    };
    request.onsuccess = function () {
      var db = request.result;
      db.onversionchange = function () {
        db.close();
        if (QS.db === db) QS.db = null;
      };
      // A database that answers late still takes the saves: they merge with what it holds.
      QS.db = db;
      if (finished) return;
      QS.read(function (problem) { finish(problem); });
    };
  },

  // Reads the record into loadedText; a record that is not text is kept aside.
  read: function (done) {
    var QS = QuilloryStorage;
    var tx;
    try {
      tx = QS.db.transaction(QS.storeName, 'readwrite');
    } catch (e) {
      done('the browser\'s storage cannot be read (' + QS.errorName(e) + ')');
      return;
    }
    var store = tx.objectStore(QS.storeName);
    var get = store.get(QS.recordKey);
    get.onsuccess = function () {
      var value = get.result;
      if (typeof value === 'string') {
        QS.loadedKind = 1;
        QS.loadedText = value;
      } else if (value !== undefined) {
        var aside = QS.asideKey();
        store.put(value, aside);
        store.delete(QS.recordKey);
        QS.say('settings: the saved settings in the browser\'s storage are not text (' +
               Object.prototype.toString.call(value) + '); kept aside as \'' + aside +
               '\' and starting without them');
      }
    };
    tx.oncomplete = function () {
      if (QS.loadedKind === 0) {
        QS.readEarlier(function () { done(null); });
      } else {
        done(null);
      }
    };
    tx.onabort = function () {
      done('the browser\'s storage cannot be read (' + QS.errorName(tx.error) + ')');
    };
  },

  // The saves of earlier versions of the page, a copy of its whole file system in a database
  // named after the folder: only the settings file is taken from there, and only when it is
  // sound; nothing there is changed.
  readEarlier: function (done) {
    var QS = QuilloryStorage;
    var request;
    try {
      request = indexedDB.open('/save');
    } catch (e) {
      done();
      return;
    }
    request.onupgradeneeded = function () {
      request.transaction.abort();  // none there: nothing is made
    };
    request.onerror = function (event) {
      if (event && event.preventDefault) event.preventDefault();
      done();
    };
    request.onsuccess = function () {
      var db = request.result;
      var finish = function () {
        db.close();
        done();
      };
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        finish();
        return;
      }
      try {
        var get = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA')
                    .get('/save/settings.txt');
        get.onsuccess = function () {
          var entry = get.result;
          var bytes = entry && entry.contents;
          if (bytes && (ArrayBuffer.isView(bytes) || bytes instanceof ArrayBuffer)) {
            try {
              QS.loadedText = new TextDecoder('utf-8').decode(bytes);
              QS.loadedKind = 1;
            } catch (e) {
              // unreadable: started without
            }
          }
          finish();
        };
        get.onerror = function (event) {
          if (event && event.preventDefault) event.preventDefault();
          finish();
        };
      } catch (e) {
        finish();
      }
    };
  },

  // Keeps the stored record aside (it cannot be read) and removes it from where saves go.
  setAside: function (why) {
    var QS = QuilloryStorage;
    if (!QS.db) return;
    var aside = QS.asideKey();
    try {
      var tx = QS.db.transaction(QS.storeName, 'readwrite');
      var store = tx.objectStore(QS.storeName);
      var get = store.get(QS.recordKey);
      get.onsuccess = function () {
        if (get.result === undefined) return;
        store.put(get.result, aside);
        store.delete(QS.recordKey);
      };
    } catch (e) {
      return;
    }
    QS.say('settings: the saved settings in the browser\'s storage cannot be read (' + why +
           '); kept aside as \'' + aside + '\' and starting without them');
  },

  writeJournal: function (text) {
    var ls = QuilloryStorage.localStorage();
    if (!ls) return;
    try {
      ls.setItem(QuilloryStorage.journalKey, text);
    } catch (e) {
      // a full local storage: the database is still asked
    }
  },

  // Once a save is stored: this page's journal goes when nothing is left unsaved, and so do
  // the journals of other pages merged here, unless they changed since they were read.
  clearJournals: function (nothingUnsaved) {
    var QS = QuilloryStorage;
    var ls = QS.localStorage();
    if (!ls) return;
    try {
      if (nothingUnsaved) ls.removeItem(QS.journalKey);
      for (var key in QS.journalsRead) {
        if (ls.getItem(key) === QS.journalsRead[key]) ls.removeItem(key);
      }
      QS.journalsRead = {};
    } catch (e) {
      // left for a later page
    }
  },

  // One save (see WebStorage.cpp): read, merge and write the record in one transaction.
  save: function (id, journal) {
    var QS = QuilloryStorage;
    QS.writeJournal(journal);
    var answered = false;
    var answer = function (ok, problem) {
      if (answered) return;
      answered = true;
      var text = ok ? '' : problem;
      var size = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(size);
      stringToUTF8(text, ptr, size);
      _quillory_storage_done(id, ok ? 1 : 0, ptr);
      _free(ptr);
      if (ok) {
        QS.clearJournals(!_quillory_storage_unsaved());
      } else if (!QS.failureSaid) {
        QS.failureSaid = true;
        quilloryPageNotice('Your stars could not be saved (' + problem +
                           '). The game tries again after the next level.');
      }
    };
    if (!QS.db) {
      // Answered after this call, as a database would.
      setTimeout(function () {
        answer(false, QS.loadedKind === 2 ? 'this browser keeps no storage for the game'
                                          : 'the browser\'s storage is closed');
      }, 0);
      return;
    }
    var tx;
    var failure = null;
    try {
      tx = QS.db.transaction(QS.storeName, 'readwrite');
    } catch (e) {
      setTimeout(function () { answer(false, QS.errorName(e)); }, 0);
      return;
    }
    var store = tx.objectStore(QS.storeName);
    var get = store.get(QS.recordKey);
    get.onsuccess = function () {
      try {
        var value = get.result;
        var stored = typeof value === 'string' ? value : null;
        if (value !== undefined && stored === null) {
          store.put(value, QS.asideKey());  // not text: kept aside, not merged
        }
        var ptr = 0;
        if (stored !== null) {
          var size = lengthBytesUTF8(stored) + 1;
          ptr = _malloc(size);
          stringToUTF8(stored, ptr, size);
        }
        var merged = _quillory_storage_merge(id, ptr);
        if (ptr) _free(ptr);
        if (merged < 0) {
          tx.abort();
          return;
        }
        if (merged === 1) store.put(stored, QS.asideKey());
        store.put(UTF8ToString(_quillory_storage_merged_text()), QS.recordKey);
      } catch (e) {
        failure = e;
        try {
          tx.abort();
        } catch (ignored) {
          // already ending
        }
        return;
      }
      try {
        // Sent at once rather than when the page next idles: a tab about to go keeps it.
        if (tx.commit) tx.commit();
      } catch (e) {
        // the transaction has ended already; its abort handler answers
      }
    };
    tx.oncomplete = function () { answer(true, ''); };
    tx.onabort = function () {
      answer(false, QS.errorName(failure || tx.error || { name: 'AbortError' }));
    };
  },

  // Other pages' journals, handed to the game one by one.
  readJournals: function () {
    var QS = QuilloryStorage;
    var ls = QS.localStorage();
    if (!ls) return;
    var found = [];
    try {
      for (var i = 0; i < ls.length; ++i) {
        var key = ls.key(i);
        if (key && key.indexOf(QS.journalPrefix) === 0 && key !== QS.journalKey) found.push(key);
      }
    } catch (e) {
      return;
    }
    found.forEach(function (key) {
      var text = ls.getItem(key);
      if (text === null) return;
      QS.journalsRead[key] = text;
      var size = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(size);
      stringToUTF8(text, ptr, size);
      _quillory_storage_journal(ptr);
      _free(ptr);
    });
  },
};

Module['preRun'] = Module['preRun'] || [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(function () {
  addRunDependency('quillory-storage');
  QuilloryStorage.open(function () { removeRunDependency('quillory-storage'); });
  // What is not stored yet goes when the page is hidden or left.
  var flushNow = function () {
    if (typeof _quillory_storage_flush_now === 'function' && runtimeInitialized) {
      _quillory_storage_flush_now();
    }
  };
  window.addEventListener('pagehide', flushNow);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flushNow();
  });
});
