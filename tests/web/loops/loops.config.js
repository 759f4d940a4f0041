// Long runs of the browser saves, by hand (not in CI): the page reloaded again and again
// moments after the last find, and two tabs of the game playing side by side for a minute.
//
//     bash tests/web/run.sh -c loops/loops.config.js            (both)
//     bash tests/web/run.sh -c loops/loops.config.js reload     (one of them)
//
// QUILLORY_LOOP_RELOADS (50) and QUILLORY_LOOP_SECONDS (60) set their lengths.
const base = require('../playwright.config.js');

module.exports = {
  ...base,
  testDir: __dirname,
  testMatch: '*.loop.js',
  timeout: 30 * 60 * 1000,
  workers: 1,
  use: {
    ...base.use,
    launchOptions: {
      ...base.use.launchOptions,
      // Two tabs play at once: neither is held back for being behind the other.
      args: [...base.use.launchOptions.args, '--disable-renderer-backgrounding',
             '--disable-backgrounding-occluded-windows', '--disable-background-timer-throttling'],
    },
  },
};
