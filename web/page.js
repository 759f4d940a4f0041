// The page around the game (written into index.html by make_site.py, with QuilloryBuild: the
// build's version, its code's file names and the table of its packages):
//
// - QuilloryLoader fetches the packages: the main menu's with the page, before the game starts,
//   the others in the background once the main menu shows, in the table's order, one at a time;
//   a package the game waits for goes first. Each is checked (its size and CRC-32) before its
//   files go into the game's file system under /assets; one that fails is tried three times,
//   then said on the page in words.
// - QuilloryPage: one sentence on the page (and one console line) for what stops the game (no
//   WebGL, code that does not compile, a package that cannot be had); the card that asks to turn
//   the phone, under which the game stands still; fullscreen and the landscape lock on the first
//   tap; the blurred picture beside the game where the page is wider or narrower than it; the
//   service worker that keeps the build for offline play.
(function () {
  'use strict';
  var build = window.QuilloryBuild;
  var root = '/assets/';

  // --- what the page says -------------------------------------------------------------------
  var Page = window.QuilloryPage = {
    said: [],
    // One sentence that stops the game: over everything, and once on the console.
    stop: function (sentence) {
      var box = document.getElementById('problem');
      if (box.dataset.said === sentence) return;
      box.dataset.said = sentence;
      document.getElementById('problem-text').textContent = sentence;
      box.hidden = false;
      document.getElementById('loading').hidden = true;
      console.log('page: ' + sentence);
      Page.said.push(sentence);
    },
    // One sentence beside the game, which goes on: a download that failed in the background.
    warn: function (sentence, onTap) {
      var bar = document.getElementById('warning');
      document.getElementById('warning-text').textContent = sentence;
      bar.hidden = false;
      bar.onclick = function () {
        bar.hidden = true;
        if (onTap) onTap();
      };
      console.log('page: ' + sentence);
      Page.said.push(sentence);
    },
    clearWarning: function () {
      document.getElementById('warning').hidden = true;
    },
  };

  // --- packages -----------------------------------------------------------------------------
  var crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; ++n) {
        var c = n;
        for (var k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xFFFFFFFF;
    for (var i = 0; i < bytes.length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }

  function label(p) {
    if (p.level) return 'level ' + p.level;
    return ({
      'menu': 'the main menu', 'level-select': 'the level select', 'menu-music': 'the menu music',
      'play': 'the game screen', 'game-music': 'the game music', 'more-games': 'the more-games page',
    })[p.name] || 'the game\'s files';
  }

  var kTries = 3;
  var kRetryDelaysMs = [1000, 3000];

  var Loader = window.QuilloryLoader = {
    packages: build.packages.map(function (p, i) {
      return { name: p.name, url: p.url, bytes: p.bytes, crc32: p.crc32, level: p.level,
               files: p.files, order: i, beforeStart: p.beforeStart,
               state: 'queued', received: 0, tries: 0, wanted: false, data: null, error: '' };
    }),
    byPath: {},
    background: false,  // the main menu shows: the rest may come
    active: 0,
    runtimeReady: false,
    listeners: [],
    offline: false,

    allArrived: function () {
      return Loader.packages.every(function (p) { return p.state === 'arrived'; });
    },
    offlineReady: function () {
      return Loader.offline;
    },

    // The state of the files at these paths (relative to /assets): 2 when all are there, -1 when
    // a package of theirs failed for good, else the share that has arrived of the packages
    // still coming. The packages asked for go before the others.
    filesState: function (paths) {
      var wanted = [];
      paths.forEach(function (path) {
        var p = Loader.byPath[path];
        if (p && wanted.indexOf(p) < 0) wanted.push(p);
      });
      // The share of what is still coming (what has arrived already does not fill the bar).
      var done = 0, total = 0, failed = false, waiting = false;
      wanted.forEach(function (p) {
        if (p.state === 'arrived') return;
        total += p.bytes;
        waiting = true;
        done += Math.min(p.received, p.bytes);
        if (p.state === 'failed') failed = true;
        if (!p.wanted) {
          p.wanted = true;
          Loader.pump();
        }
      });
      if (!waiting) return 2;
      if (failed) return -1;
      return total > 0 ? Math.min(0.999, done / total) : 0;
    },

    // Tries again every package that failed for good (the player asked for it).
    retryFailed: function () {
      Loader.packages.forEach(function (p) {
        if (p.state === 'failed') {
          p.state = 'queued';
          p.tries = 0;
          p.received = 0;
          p.wanted = true;
        }
      });
      Page.clearWarning();
      Loader.pump();
    },

    // Calls `f` once the file at `path` is there (at once when it is, or when it belongs to no
    // package). The file keeps its place in the order: music, say, is not worth a wait.
    whenArrived: function (path, f) {
      var p = Loader.byPath[path];
      if (!p || p.state === 'arrived') {
        f();
        return;
      }
      Loader.listeners.push({ p: p, f: f });
    },

    pump: function () {
      var next = function (filter) {
        var best = null;
        Loader.packages.forEach(function (p) {
          if (p.state === 'queued' && filter(p) && (!best || p.order < best.order)) best = p;
        });
        return best;
      };
      // The main menu's package at once; once the menu shows, what the game waits for two at a
      // time, the rest one at a time in order.
      for (;;) {
        var p = null;
        if (Loader.active < 2) p = next(function (q) { return q.beforeStart || (q.wanted && Loader.background); });
        if (!p && Loader.active < 1 && Loader.background) p = next(function () { return true; });
        if (!p) break;
        Loader.fetch(p);
      }
      if (Loader.background && Loader.allArrived() && !Loader.workerAsked) {
        Loader.workerAsked = true;
        Loader.keepForOffline();
      }
    },

    fetch: function (p) {
      p.state = 'fetching';
      p.received = 0;
      ++p.tries;
      ++Loader.active;
      var settle = function (error) {
        --Loader.active;
        if (!error) {
          p.state = 'arrived';
          Loader.arrived(p);
        } else if (p.tries < kTries) {
          console.log('loader: ' + label(p) + ': ' + error + '; trying again');
          p.state = 'waiting';
          setTimeout(function () {
            p.state = 'queued';
            Loader.pump();
          }, kRetryDelaysMs[p.tries - 1] || 3000);
        } else {
          p.state = 'failed';
          p.error = error;
          Loader.failed(p);
        }
        Loader.pump();
      };
      fetch(p.url).then(function (response) {
        if (!response.ok) throw new Error('the server answered ' + response.status);
        if (!response.body || !response.body.getReader) return response.arrayBuffer().then(function (b) { return new Uint8Array(b); });
        var reader = response.body.getReader();
        var chunks = [], length = 0;
        var read = function () {
          return reader.read().then(function (r) {
            if (r.done) {
              var all = new Uint8Array(length), at = 0;
              chunks.forEach(function (c) { all.set(c, at); at += c.length; });
              return all;
            }
            chunks.push(r.value);
            length += r.value.length;
            p.received = length;
            if (length > p.bytes) throw new Error('it is larger than it should be (' + length + ' bytes of ' + p.bytes + ')');
            return read();
          });
        };
        return read();
      }).then(function (bytes) {
        if (bytes.length !== p.bytes) throw new Error('it arrived cut short (' + bytes.length + ' bytes of ' + p.bytes + ')');
        if (crc32(bytes) !== p.crc32) throw new Error('it arrived damaged (its checksum is wrong)');
        return bytes;
      }).then(function (bytes) {
        p.data = bytes;
        settle(null);
      }, function (error) {
        var why = error && error.message ? error.message : String(error);
        if (error && error.name === 'TypeError') why = 'the network did not answer (' + why + ')';
        settle(why);
      });
    },

    arrived: function (p) {
      if (Loader.runtimeReady) Loader.unpack(p);
      if (p.beforeStart && Loader.runtimeReady) Module.removeRunDependency('quillory-menu');
    },

    // The bytes of a file that came in a package, as a Blob (no copy): the browser decodes
    // pictures from it off the main thread. Null for other files.
    fileBlob: function (path) {
      var p = Loader.byPath[path];
      if (!p || !p.blob) return null;
      var f = p.fileAt[path];
      // A picture's type is its format's: a WebP picture keeps its PNG name (the table says).
      return p.blob.slice(f[1], f[1] + f[2], f[3] || (/\.png$/i.test(path) ? 'image/png' : ''));
    },

    unpack: function (p) {
      if (!p.data) return;
      var data = p.data;
      p.data = null;
      try {
        p.blob = new Blob([data]);
      } catch (e) {
        p.blob = null;
      }
      p.files.forEach(function (f) {
        var path = root + f[0];
        var folder = path.substring(0, path.lastIndexOf('/'));
        Module.FS.mkdirTree(folder);
        Module.FS.writeFile(path, data.subarray(f[1], f[1] + f[2]), { canOwn: true });
      });
      Loader.listeners = Loader.listeners.filter(function (l) {
        if (l.p !== p) return true;
        l.f();
        return false;
      });
    },

    failed: function (p) {
      var sentence = 'Quillory could not download ' + label(p) + ': ' + p.error + '.';
      if (p.beforeStart) {
        Page.stop(sentence + ' Check the connection and reload the page.');
        return;
      }
      Page.warn(sentence + ' Tap here to try again.', Loader.retryFailed);
    },

    // Before main(): the files that have arrived go in; the game starts once the main menu's are
    // there.
    preRun: function () {
      Loader.runtimeReady = true;
      var menuThere = true;
      Loader.packages.forEach(function (p) {
        if (p.state === 'arrived') Loader.unpack(p);
        else if (p.beforeStart) menuThere = false;
      });
      if (!menuThere) Module.addRunDependency('quillory-menu');
    },

    // The main menu shows: the rest may come now.
    menuShown: function () {
      if (Loader.background) return;
      Loader.background = true;
      Loader.pump();
    },

    // The service worker keeps this build's files for offline play; it is asked for once every
    // package is here (so that it finds them in the browser's cache and downloads nothing
    // again).
    keepForOffline: function () {
      if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
      navigator.serviceWorker.register('sw.js').then(function () {
        return navigator.serviceWorker.ready;
      }).then(function () {
        var check = function () {
          caches.has('quillory-' + build.version).then(function (has) {
            if (has && navigator.serviceWorker.controller) Loader.offline = true;
            else setTimeout(check, 250);
          });
        };
        check();
      }, function (error) {
        console.log('page: this browser will not keep the game for offline play (' +
                    (error && error.message ? error.message : error) + ')');
      });
    },
  };
  Loader.packages.forEach(function (p) {
    p.fileAt = {};
    p.files.forEach(function (f) {
      Loader.byPath[f[0]] = p;
      p.fileAt[f[0]] = f;
    });
  });

  // --- the game's module --------------------------------------------------------------------
  var webgl = (function () {
    try {
      var c = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && (c.getContext('webgl') || c.getContext('experimental-webgl')));
    } catch (e) {
      return false;
    }
  })();
  Page.canStart = false;
  if (typeof WebAssembly !== 'object') {
    Page.stop('Quillory cannot run in this browser: it has no WebAssembly. Try a current browser.');
  } else if (!webgl) {
    Page.stop('Quillory cannot run in this browser: it gives the page no WebGL to draw with. ' +
              'Turn on hardware acceleration or try another browser.');
  } else {
    Page.canStart = true;
  }

  var fill = document.getElementById('loading-fill');
  var text = document.getElementById('loading-text');
  window.Module = {
    canvas: document.getElementById('canvas'),
    locateFile: function (name) {
      return /\.wasm$/.test(name) ? build.wasm : name;
    },
    preRun: [Loader.preRun],
    setStatus: function () {},
    monitorRunDependencies: function () {},
    onAbort: function (what) {
      var why = String(what || '');
      if (/CompileError|LinkError|WebAssembly|wasm/i.test(why)) {
        Page.stop('Quillory could not start: this browser could not compile the game\'s code (' +
                  why.replace(/^.*?(CompileError|LinkError)/, '$1').slice(0, 160) + '). Reload the page; if it happens again, try another browser.');
      } else {
        Page.stop('Quillory stopped: ' + why.slice(0, 200) + '. Reload the page to play again.');
      }
    },
  };

  // The loading bar: the main menu's package, the code and the page's own files.
  var menuPackage = Loader.packages.filter(function (p) { return p.beforeStart; })[0];
  var showProgress = function () {
    var loading = document.getElementById('loading');
    if (loading.hidden) return;
    if (menuPackage) {
      var share = Math.min(1, menuPackage.received / Math.max(1, menuPackage.bytes));
      fill.style.width = (100 * share).toFixed(1) + '%';
      text.textContent = 'Loading… ' + Math.round(100 * share) + '%';
    }
    requestAnimationFrame(showProgress);
  };
  if (Page.canStart) {
    requestAnimationFrame(showProgress);
    Loader.pump();  // the main menu's package comes with the code
  }

  // --- the shape of the page ----------------------------------------------------------------
  var touchDevice = function () {
    return matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  };
  // Phones in portrait: a card asks to turn the phone; the game stands still under it.
  var portraitQuery = matchMedia('(orientation: portrait)');
  Page.portrait = false;
  Page.checkShape = function () {
    var portrait = portraitQuery.matches && touchDevice();
    document.getElementById('turn-card').hidden = !portrait;
    if (portrait !== Page.portrait) {
      Page.portrait = portrait;
      if (window.Module && Module._quillory_page_portrait && Module.calledRun) Module._quillory_page_portrait(portrait ? 1 : 0);
    }
  };
  if (portraitQuery.addEventListener) portraitQuery.addEventListener('change', Page.checkShape);
  window.addEventListener('resize', Page.checkShape);

  // The game's view in points (the back end says it when it opens the view): the canvas is that
  // shape, as large as the page allows, centred.
  Page.setView = function (width, height) {
    var style = document.documentElement.style;
    style.setProperty('--view-aspect', String(width / height));
    Page.view = [width, height];
  };

  // Beside the game, where the page has another shape: the running screen's background,
  // covering the page, blurred and darkened by CSS (the compositor does it: the game's frames
  // pay nothing for it).
  var backdrop = document.getElementById('backdrop');
  var backdropUrl = null;
  Page.setBackdrop = function (picture) {
    var blob = picture ? Loader.fileBlob(picture) : null;
    if (!blob) return;  // not one of the packages' pictures: the last one stays
    var url = URL.createObjectURL(blob);
    backdrop.style.backgroundImage = 'url("' + url + '")';
    if (backdropUrl) URL.revokeObjectURL(backdropUrl);
    backdropUrl = url;
    Page.backdrop = picture;
  };

  // A frame has reached the canvas: the first ends the loading page and lets the rest of the
  // game come.
  Page.framePresented = function (first) {
    if (!first) return;
    document.getElementById('loading').hidden = true;
    Page.firstFrameAt = performance.now();
    Loader.menuShown();
  };

  // The first tap asks for the whole screen, and then for landscape, where the browser allows
  // (a refusal changes nothing).
  var asked = false;
  var askForScreen = function () {
    if (asked) return;
    asked = true;
    window.removeEventListener('touchend', askForScreen, true);
    var d = document.documentElement;
    var lock = function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    };
    if (document.fullscreenElement || matchMedia('(display-mode: fullscreen)').matches || !d.requestFullscreen) {
      lock();
      return;
    }
    try {
      d.requestFullscreen({ navigationUI: 'hide' }).then(lock, function () {});
    } catch (e) {
    }
  };
  window.addEventListener('touchend', askForScreen, true);

  if (Page.canStart) {
    var script = document.createElement('script');
    script.src = build.script;
    script.onerror = function () {
      Page.stop('Quillory could not download its code (' + build.script + '). Check the connection and reload the page.');
    };
    document.body.appendChild(script);
  }
  Page.checkShape();
})();
