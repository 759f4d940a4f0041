// Runs before main(): the saved progress is read from the browser's storage (IndexedDB) into
// /save, where the game's settings store finds its file. Without storage (a private window
// may refuse it) the game starts without saved progress and says so once.
Module['preRun'] = Module['preRun'] || [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('quillory-saves');
  FS.syncfs(true, function (error) {
    if (error) {
      console.log('settings: cannot read the saved progress from this browser (' +
                  (error && error.name ? error.name : error) + '); starting without it');
    }
    removeRunDependency('quillory-saves');
  });
});
