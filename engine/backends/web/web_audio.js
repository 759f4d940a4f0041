// Web Audio glue of the web back end (see WebAudioDevice.h): one music channel and
// overlapping effects, each file decoded once by the browser.
//
// Graph: music source -> music gain -> destination; effect source -> its gain -> its stereo
// panner -> effects gain -> destination. The context starts suspended, as browsers want, and is
// resumed by the first touch, click or key; music asked for before then starts at that moment,
// effects asked for before then are dropped (they belong to their moment).

var QuilloryAudioLibrary = {
  $QA: {
    ctx: null,
    musicGain: null,
    effectsGain: null,
    sounds: {},    // path -> {buffer, waiting: [callbacks], failed}
    music: null,   // {path, loop, source, ended}
    effects: {},   // handle -> {source, stopped}
    nextHandle: 1,
    hidden: false,
    // How late an effect may start when its file is still being decoded.
    lateEffectSeconds: 0.25,

    running: function () {
      return QA.ctx !== null && QA.ctx.state === 'running';
    },

    // The decoded file, or null while it decodes (`then` runs once it is there).
    sound: function (path, then) {
      var s = QA.sounds[path];
      if (!s) {
        s = QA.sounds[path] = { buffer: null, waiting: [], failed: false };
        var decode = function () {
          var bytes;
          try {
            bytes = FS.readFile(path);
          } catch (e) {
            s.failed = true;
            s.waiting = [];
            console.log("audio: cannot play '" + path + "': cannot read the file (" + e + ")");
            return;
          }
          QA.ctx.decodeAudioData(bytes.buffer).then(function (buffer) {
            s.buffer = buffer;
            var waiting = s.waiting;
            s.waiting = [];
            waiting.forEach(function (f) { f(buffer); });
          }, function (error) {
            s.failed = true;
            s.waiting = [];
            console.log("audio: cannot play '" + path + "': not a playable sound (" +
                        (error && error.name ? error.name : error) + ")");
          });
        };
        // A file the page is still downloading is decoded once it arrives (the page's loader
        // keeps the game's files under /assets).
        var coming = path.indexOf('/assets/') === 0 && window.QuilloryLoader &&
                     QuilloryLoader.byPath[path.substring(8)];
        if (coming && coming.state !== 'arrived') QuilloryLoader.whenArrived(path.substring(8), decode);
        else decode();
        if (s.failed) return null;
      }
      if (s.buffer) return s.buffer;
      if (!s.failed && then) s.waiting.push(then);
      return null;
    },

    // Starts the music asked for, once its file is decoded and the context runs.
    startMusic: function () {
      var m = QA.music;
      if (!m || m.source || m.ended || !QA.running()) return;
      var buffer = QA.sounds[m.path] && QA.sounds[m.path].buffer;
      if (!buffer) return;
      var source = QA.ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = m.loop;
      source.connect(QA.musicGain);
      source.onended = function () {
        if (QA.music === m && !m.loop) m.ended = true;
      };
      source.start();
      m.source = source;
    },

    resumeOnGesture: function () {
      var events = ['pointerup', 'touchend', 'mousedown', 'keydown', 'click'];
      var resume = function () {
        if (!QA.ctx || QA.hidden) return;
        QA.ctx.resume().then(function () {
          if (QA.running()) {
            events.forEach(function (e) { window.removeEventListener(e, resume, true); });
            QA.startMusic();
          }
        }, function () {});
      };
      events.forEach(function (e) { window.addEventListener(e, resume, true); });
    },
  },

  quillory_audio_init__deps: ['$QA'],
  quillory_audio_init: function () {
    if (QA.ctx) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      console.log('audio: this browser has no Web Audio; sound is off');
      return;
    }
    QA.ctx = new Context();
    QA.musicGain = QA.ctx.createGain();
    QA.effectsGain = QA.ctx.createGain();
    QA.musicGain.connect(QA.ctx.destination);
    QA.effectsGain.connect(QA.ctx.destination);
    QA.ctx.onstatechange = function () { QA.startMusic(); };
    if (!QA.running()) QA.resumeOnGesture();
  },

  quillory_audio_play_music__deps: ['$QA'],
  quillory_audio_play_music: function (pathPtr, loop) {
    if (!QA.ctx) return;
    var path = UTF8ToString(pathPtr);
    if (QA.music && QA.music.source) {
      QA.music.source.onended = null;
      QA.music.source.stop();
    }
    var m = QA.music = { path: path, loop: !!loop, source: null, ended: false };
    if (QA.sound(path, function () { if (QA.music === m) QA.startMusic(); })) QA.startMusic();
  },

  quillory_audio_stop_music__deps: ['$QA'],
  quillory_audio_stop_music: function () {
    if (QA.music && QA.music.source) {
      QA.music.source.onended = null;
      QA.music.source.stop();
    }
    QA.music = null;
  },

  // A track is on the channel: playing, or waiting for its file or for the first touch.
  quillory_audio_music_playing__deps: ['$QA'],
  quillory_audio_music_playing: function () {
    var m = QA.music;
    if (!m || m.ended) return 0;
    var s = QA.sounds[m.path];
    return s && !s.failed ? 1 : 0;
  },

  quillory_audio_play_effect__deps: ['$QA'],
  quillory_audio_play_effect: function (pathPtr, loop, pitch, pan, gain) {
    if (!QA.running()) return 0;
    var path = UTF8ToString(pathPtr);
    var handle = QA.nextHandle++;
    if (QA.nextHandle > 0x7fffffff) QA.nextHandle = 1;
    var effect = QA.effects[handle] = { source: null, stopped: false };
    var askedAt = QA.ctx.currentTime;
    var start = function (buffer) {
      if (effect.stopped || QA.ctx.currentTime - askedAt > QA.lateEffectSeconds) {
        delete QA.effects[handle];
        return;
      }
      var source = QA.ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = !!loop;
      source.playbackRate.value = pitch;
      var level = QA.ctx.createGain();
      level.gain.value = gain;
      var last = level;
      source.connect(level);
      if (QA.ctx.createStereoPanner) {
        var panner = QA.ctx.createStereoPanner();
        panner.pan.value = pan;
        level.connect(panner);
        last = panner;
      }
      last.connect(QA.effectsGain);
      source.onended = function () { delete QA.effects[handle]; };
      source.start();
      effect.source = source;
    };
    var buffer = QA.sound(path, start);
    if (buffer) start(buffer);
    if (QA.sounds[path].failed) {
      delete QA.effects[handle];
      return 0;
    }
    return handle;
  },

  quillory_audio_stop_effect__deps: ['$QA'],
  quillory_audio_stop_effect: function (handle) {
    var effect = QA.effects[handle];
    if (!effect) return;
    effect.stopped = true;
    if (effect.source) effect.source.stop();
    delete QA.effects[handle];
  },

  quillory_audio_set_volumes__deps: ['$QA'],
  quillory_audio_set_volumes: function (music, effects) {
    if (!QA.ctx) return;
    QA.musicGain.gain.value = music;
    QA.effectsGain.gain.value = effects;
  },

  // Drops decoded files that nothing plays and nothing waits for.
  quillory_audio_purge__deps: ['$QA'],
  quillory_audio_purge: function () {
    var inUse = {};
    if (QA.music) inUse[QA.music.path] = true;
    Object.keys(QA.effects).forEach(function (h) {
      var e = QA.effects[h];
      if (e.source && e.source.buffer) {
        Object.keys(QA.sounds).forEach(function (p) {
          if (QA.sounds[p].buffer === e.source.buffer) inUse[p] = true;
        });
      }
    });
    Object.keys(QA.sounds).forEach(function (p) {
      var s = QA.sounds[p];
      if (!inUse[p] && s.buffer && s.waiting.length === 0) delete QA.sounds[p];
    });
  },

  // Out of sight, the sound stands still; back in sight it carries on (if it ever started).
  quillory_audio_set_hidden__deps: ['$QA'],
  quillory_audio_set_hidden: function (hidden) {
    QA.hidden = !!hidden;
    if (!QA.ctx) return;
    if (QA.hidden) {
      QA.wasRunning = QA.running();
      if (QA.wasRunning) QA.ctx.suspend();
    } else if (QA.wasRunning) {
      QA.ctx.resume();
    }
  },
};

mergeInto(LibraryManager.library, QuilloryAudioLibrary);
