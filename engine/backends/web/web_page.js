// Page glue of the web back end (see WebBackend.h and WebPlatform.h): links, the screen wake
// lock, the console log, the history entry that turns the browser's back navigation into the
// game's back key and the page shown once the game has closed.

var QuilloryPageLibrary = {
  $QP: {
    wantAwake: false,
    wakeLock: null,
    wakeLockSaid: false,
    ended: false,

    say: function (line) {
      console.log(line);
    },

    // The Screen Wake Lock, while it is wanted and the page is in sight (the browser lets it
    // go whenever the page is hidden).
    keepAwake: function () {
      if (!QP.wantAwake || QP.ended || QP.wakeLock || document.visibilityState !== 'visible')
        return;
      if (!('wakeLock' in navigator)) {
        if (!QP.wakeLockSaid) QP.say('platform: this browser cannot keep the screen on');
        QP.wakeLockSaid = true;
        return;
      }
      QP.wakeLock = 'asking';
      navigator.wakeLock.request('screen').then(function (lock) {
        QP.wakeLock = lock;
        lock.addEventListener('release', function () { QP.wakeLock = null; });
        if (!QP.wantAwake || QP.ended) lock.release();
      }, function (error) {
        QP.wakeLock = null;
        if (!QP.wakeLockSaid) {
          QP.say('platform: the browser would not keep the screen on (' +
                 (error && error.name ? error.name : error) + ')');
        }
        QP.wakeLockSaid = true;
      });
    },

    letGo: function () {
      if (QP.wakeLock && QP.wakeLock !== 'asking') QP.wakeLock.release();
    },

    isTrap: function (state) {
      return !!state && state.quillory === 'back';
    },
  },

  quillory_page_log__deps: ['$QP'],
  quillory_page_log: function (linePtr) {
    QP.say(UTF8ToString(linePtr));
  },

  // A new tab, with no handle back on this page; only http and https links.
  quillory_page_open_url__deps: ['$QP'],
  quillory_page_open_url: function (urlPtr) {
    var url;
    try {
      url = new URL(UTF8ToString(urlPtr));
    } catch (e) {
      return 0;
    }
    if (url.protocol !== 'http:' && url.protocol !== 'https:') return 0;
    window.open(url.href, '_blank', 'noopener,noreferrer');
    return 1;
  },

  quillory_page_keep_screen_on__deps: ['$QP'],
  quillory_page_keep_screen_on: function (on) {
    QP.wantAwake = !!on;
    if (QP.wantAwake) QP.keepAwake();
    else QP.letGo();
  },

  // The back navigation: the page adds one history entry of its own (at the first touch,
  // click or key: browsers pass over entries a page adds before the player has acted) and
  // turns going back from it into the back key, adding it again afterwards. When that back
  // key ends the game, the page goes on back to where the player came from.
  quillory_page_trap_back__deps: ['$QP'],
  quillory_page_trap_back: function () {
    var arm = function () {
      if (QP.ended || QP.isTrap(history.state)) return;
      history.pushState({ quillory: 'back' }, '');
    };
    var gestures = ['pointerup', 'touchend', 'keyup'];
    var first = function () {
      gestures.forEach(function (e) { window.removeEventListener(e, first, true); });
      arm();
    };
    gestures.forEach(function (e) { window.addEventListener(e, first, true); });
    window.addEventListener('popstate', function (event) {
      if (QP.ended || QP.isTrap(event.state)) return;
      if (_quillory_back_navigation()) {
        QP.ended = true;
        history.back();
        return;
      }
      arm();
    });
    document.addEventListener('visibilitychange', function () { QP.keepAwake(); });
  },

  // The game has closed (its back key on the main menu): a tab cannot close itself, so the
  // page says so and starts the game again when touched.
  quillory_page_ended__deps: ['$QP'],
  quillory_page_ended: function () {
    QP.ended = true;
    QP.letGo();
    var notice = document.getElementById('quillory-ended');
    if (notice) {
      notice.hidden = false;
      notice.addEventListener('click', function () { location.reload(); });
    }
    QP.say('quillory: the game has closed');
  },

  quillory_page_canvas_left: function (canvasPtr) {
    var c = document.querySelector(UTF8ToString(canvasPtr));
    return c ? c.getBoundingClientRect().left : 0;
  },

  quillory_page_canvas_top: function (canvasPtr) {
    var c = document.querySelector(UTF8ToString(canvasPtr));
    return c ? c.getBoundingClientRect().top : 0;
  },

  // fsync of a page's file: the files live in memory, so there is nothing to wait for (saved
  // progress goes to the browser's storage on its own way, see WebStorage.h).
  fd_sync__sig: 'ii',
  fd_sync__deps: ['$FS'],
  fd_sync: function (fd) {
    return FS.getStream(fd) ? 0 : {{{ cDefine('EBADF') }}};
  },

  // --- the page's loader and shape (web/page.js; a page without it has every file and no
  // card) -----------------------------------------------------------------------------------

  // 2: here; -1: failed for good; otherwise the share that has arrived.
  quillory_page_files_state: function (joinedPtr) {
    if (!window.QuilloryLoader) return 2;
    return QuilloryLoader.filesState(UTF8ToString(joinedPtr).split('\n'));
  },

  quillory_page_begin_downloads: function () {
    if (window.QuilloryLoader) QuilloryLoader.menuShown();
  },

  quillory_page_everything_here: function () {
    return !window.QuilloryLoader || QuilloryLoader.allArrived() ? 1 : 0;
  },

  // 1 while the loader still has this file (a full path under /assets) to download.
  quillory_page_file_coming: function (pathPtr) {
    var path = UTF8ToString(pathPtr);
    var p = path.indexOf('/assets/') === 0 && window.QuilloryLoader && QuilloryLoader.byPath[path.substring(8)];
    return p && p.state !== 'arrived' ? 1 : 0;
  },

  quillory_page_window_width: function () { return window.innerWidth || 0; },
  quillory_page_window_height: function () { return window.innerHeight || 0; },

  quillory_page_set_view: function (width, height) {
    if (window.QuilloryPage) QuilloryPage.setView(width, height);
  },

  quillory_page_is_portrait: function () {
    return window.QuilloryPage && QuilloryPage.portrait ? 1 : 0;
  },

  quillory_page_frame_presented: function (first) {
    if (window.QuilloryPage && QuilloryPage.framePresented) QuilloryPage.framePresented(!!first);
  },

  quillory_page_set_backdrop: function (picturePtr) {
    if (window.QuilloryPage && QuilloryPage.setBackdrop) QuilloryPage.setBackdrop(UTF8ToString(picturePtr));
  },

};

mergeInto(LibraryManager.library, QuilloryPageLibrary);
