// Figures of the web build in headless Chromium, by hand (not a test):
//
//     node tests/web/figures.js            (after building build-web/)
//
// - the time from navigation to the first frame of the main menu, and the bytes downloaded
//   until then;
// - the sizes of the files (and what gzip would make of them);
// - the script time of each browser frame (performance.now() around the page's animation-frame
//   callback) while level 1 is played by touch, and while the main menu stands still, with
//   the frames the renderer actually drew.
const { chromium } = require('@playwright/test');
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const root = process.env.QUILLORY_WEB_ROOT || path.resolve(__dirname, '../../build-web');
const port = Number(process.env.QUILLORY_WEB_PORT || 8766);
const base = `http://127.0.0.1:${port}/`;

// Times every animation-frame callback of the page and notes when the main menu is first drawn.
function timeFrames() {
  window.frameTimes = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    cb(t);
    window.frameTimes.push(performance.now() - start);
    if (window.firstMenuFrame === undefined && window.Module && Module.calledRun) {
      const st = JSON.parse(UTF8ToString(Module._quillory_state()));
      if (st.screen === 'main-menu' && st.presented > 0) window.firstMenuFrame = performance.now();
    }
  });
}

const stats = (xs) => {
  const sorted = [...xs].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { frames: xs.length, mean: +(xs.reduce((a, b) => a + b, 0) / xs.length).toFixed(3),
           p95: +at(0.95).toFixed(3), max: +sorted[sorted.length - 1].toFixed(3) };
};

async function main() {
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', root],
                       { stdio: 'ignore' });
  try {
    await new Promise((r) => setTimeout(r, 800));
    const browser = await chromium.launch({
      executablePath: process.env.QUILLORY_CHROMIUM || '/usr/bin/chromium', headless: true,
      args: ['--use-gl=swiftshader', '--enable-unsafe-swiftshader'],
    });
    const sizes = {};
    for (const f of ['index.html', 'quillory.js', 'quillory.wasm', 'quillory-data.js', 'quillory.data']) {
      const bytes = fs.readFileSync(path.join(root, f));
      sizes[f] = { bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
    }
    console.log('files', JSON.stringify(sizes));

    for (const [name, viewport, scale] of [['desktop 1024x768', { width: 1024, height: 768 }, 1],
                                             ['phone 844x390 at 3x', { width: 844, height: 390 }, 3]]) {
      const context = await browser.newContext({ viewport, deviceScaleFactor: scale, hasTouch: true });
      const page = await context.newPage();
      await page.addInitScript(timeFrames);
      await page.goto(base + 'index.html');
      await page.waitForFunction(() => window.firstMenuFrame !== undefined, null, { timeout: 60000 });
      const load = await page.evaluate(() => {
        const until = window.firstMenuFrame;
        const nav = performance.getEntriesByType('navigation')[0];
        let bytes = nav.transferSize;
        for (const r of performance.getEntriesByType('resource')) if (r.responseEnd <= until) bytes += r.transferSize;
        return { firstMenuFrameMs: +until.toFixed(1), bytesBeforeMenu: bytes };
      });
      const state = () => page.evaluate(() => JSON.parse(UTF8ToString(Module._quillory_state())));
      // The main menu standing still for three seconds.
      await page.waitForTimeout(1000);
      const before = await state();
      await page.evaluate(() => { window.frameTimes = []; });
      await page.waitForTimeout(3000);
      const idle = stats(await page.evaluate(() => window.frameTimes));
      const after = await state();
      idle.gameFrames = after.frames - before.frames;
      idle.framesDrawn = after.presented - before.presented;

      // Level 1 played by touch: play, level 1, its ten objects in turn.
      const s = Math.min(viewport.width / 1024, viewport.height / 768);
      const tap = (x, y) => page.touchscreen.tap((viewport.width - 1024 * s) / 2 + x * s,
                                                 (viewport.height - 768 * s) / 2 + (768 - y) * s);
      const until = (screen) => page.waitForFunction((sc) => {
        const st = JSON.parse(UTF8ToString(Module._quillory_state()));
        return st.screen === sc && !st.fading;
      }, screen);
      await tap(755, 302);
      await until('level-select');
      await tap(200, 487.5);
      await until('gameplay');
      await page.evaluate(() => { window.frameTimes = []; });
      const objects = [[815, 193], [697, 160], [463, 138], [673, 356], [345, 212], [300, 150],
                       [589, 194], [484, 194], [484, 320], [539, 267]];
      for (const [x, y] of objects) {
        await tap(x, y);
        await page.waitForTimeout(250);
      }
      await page.waitForTimeout(2500);  // the level-complete panel counts up and flies its stars
      const play = stats(await page.evaluate(() => window.frameTimes));
      const end = await state();
      console.log(name, JSON.stringify({ ...load, idleMainMenu: idle, level1: { ...play, found: end.found, lastDrawCalls: end.drawCalls } }));
      await context.close();
    }
    await browser.close();
  } finally {
    server.kill();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
