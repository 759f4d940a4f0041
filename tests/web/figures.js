// Figures of the web build in headless Chromium, by hand (not a test):
//
//     node tests/web/figures.js            (after building build-web/)
//     QUILLORY_WEB_ROOT=DIR node tests/web/figures.js     (another build's page)
//
// - the sizes of the files the page downloads before the main menu (and what gzip and brotli
//   make of them);
// - the bytes and the time from navigation to the first frame of the main menu, on a fast and a
//   slow 4G profile (Network.emulateNetworkConditions), at 1x and 4x CPU throttling, for a first
//   (cold) visit and for a repeat visit, online (whatever the browser kept) and offline;
// - the longest frame of the fade into level 1 at 4x CPU and a device pixel ratio of 1: the
//   script time of the longest animation-frame callback, and the longest gap between two frames;
// - the share of the screen the game draws on a Pixel 7 in portrait and landscape and on an iPad;
// - the script time of the browser's frames while level 1 is played by touch and while the
//   main menu stands still.
const { chromium } = require('@playwright/test');
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const root = process.env.QUILLORY_WEB_ROOT || path.resolve(__dirname, '../../build-web/site');
const port = Number(process.env.QUILLORY_WEB_PORT || 8766);
const base = `http://127.0.0.1:${port}/`;
const chromiumPath = process.env.QUILLORY_CHROMIUM || '/usr/bin/chromium';
const chromiumArgs = ['--use-gl=swiftshader', '--enable-unsafe-swiftshader'];

const networks = {
  'fast 4G': { offline: false, latency: 165, downloadThroughput: 1012500, uploadThroughput: 1012500 },
  'slow 4G': { offline: false, latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375 },
};

// Times every animation-frame callback of the page, notes the gaps between frames and when the
// main menu is first drawn.
function timeFrames() {
  window.frameTimes = [];
  window.frameGaps = [];
  let last = 0;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    if (last) window.frameGaps.push(start - last);
    last = start;
    cb(t);
    window.frameTimes.push(performance.now() - start);
    if (window.firstMenuFrame === undefined && window.Module && Module.calledRun && Module._quillory_state) {
      const st = JSON.parse(UTF8ToString(Module._quillory_state()));
      if (st.screen === 'main-menu' && st.presented > 0) window.firstMenuFrame = performance.now();
    }
  });
}

const stats = (xs) => {
  if (!xs.length) return { frames: 0 };
  const sorted = [...xs].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { frames: xs.length, mean: +(xs.reduce((a, b) => a + b, 0) / xs.length).toFixed(3),
           p95: +at(0.95).toFixed(3), max: +sorted[sorted.length - 1].toFixed(3) };
};

const state = (page) => page.evaluate(() => JSON.parse(UTF8ToString(Module._quillory_state())));
const untilScreen = (page, screen, timeout = 120000) => page.waitForFunction((sc) => {
  if (!window.Module || !Module.calledRun) return false;
  const st = JSON.parse(UTF8ToString(Module._quillory_state()));
  return st.screen === sc && !st.fading && st.frames > 0;
}, screen, { timeout });

// The view in points: the page reports it; a page that does not shows 1024 x 768.
async function viewSize(page) {
  const st = await state(page);
  return st.view ? { width: st.view[0], height: st.view[1] } : { width: 1024, height: 768 };
}

// The game's box on the page (CSS pixels): the view fitted into the canvas, centred.
async function gameBox(page) {
  const view = await viewSize(page);
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  const s = Math.min(r.width / view.width, r.height / view.height);
  return { x: r.left + (r.width - view.width * s) / 2, y: r.top + (r.height - view.height * s) / 2,
           width: view.width * s, height: view.height * s, scale: s, view };
}

async function tapDesign(page, x, y) {
  const b = await gameBox(page);
  await page.touchscreen.tap(b.x + (x * b.view.width / 1024) * b.scale,
                             b.y + (b.view.height - y * b.view.height / 768) * b.scale);
}

// Waits until the page has nothing more to download (a page without background downloads is
// done at once), and until its service worker, if it has one, controls it with a full cache.
async function waitForBackground(page) {
  await page.waitForFunction(() => !window.QuilloryLoader || window.QuilloryLoader.allArrived(), null,
                             { timeout: 300000 });
  await page.waitForFunction(() => !window.QuilloryLoader || window.QuilloryLoader.offlineReady(), null,
                             { timeout: 300000 }).catch(() => {});
}

async function loadFigures(page) {
  return page.evaluate(() => {
    // The page notes when its first frame (the main menu) reached the canvas; a page that does
    // not is timed by the first animation frame whose state shows the main menu drawn.
    const until = window.QuilloryPage && QuilloryPage.firstFrameAt !== undefined ? QuilloryPage.firstFrameAt
                                                                                  : window.firstMenuFrame;
    const nav = performance.getEntriesByType('navigation')[0];
    let bytes = nav.transferSize;
    for (const r of performance.getEntriesByType('resource')) if (r.responseEnd <= until) bytes += r.transferSize;
    return { firstMenuFrameMs: +until.toFixed(0), bytesBeforeMenu: bytes };
  });
}

async function visits(browser, network, cpu) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillory-figures-'));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath, headless: true, args: chromiumArgs,
    viewport: { width: 863, height: 360 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true,
  });
  const out = {};
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.addInitScript(timeFrames);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
    await cdp.send('Network.emulateNetworkConditions', networks[network]);
    const visit = async (name, offline) => {
      if (offline) await cdp.send('Network.emulateNetworkConditions', { ...networks[network], offline: true });
      try {
        await page.goto(base + 'index.html', { timeout: 300000 });
        await page.waitForFunction(() => window.firstMenuFrame !== undefined, null, { timeout: 300000 });
        out[name] = await loadFigures(page);
      } catch (e) {
        out[name] = { failed: String(e.message).split('\n')[0] };
      }
      if (offline) await cdp.send('Network.emulateNetworkConditions', networks[network]);
    };
    await visit('cold', false);
    if (!out.cold.failed) await waitForBackground(page);
    await visit('repeat', false);
    if (!out.repeat.failed) await waitForBackground(page);
    await visit('repeat offline', true);
  } finally {
    await context.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  return out;
}

async function fadeFrames(browser) {
  const context = await browser.newContext({ viewport: { width: 863, height: 360 }, deviceScaleFactor: 1,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.addInitScript(timeFrames);
  await page.goto(base + 'index.html');
  await untilScreen(page, 'main-menu');
  await waitForBackground(page);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await tapDesign(page, 755, 302);
  await untilScreen(page, 'level-select');
  await page.waitForTimeout(1000);
  await page.evaluate(() => { window.frameTimes = []; window.frameGaps = []; });
  await tapDesign(page, 200, 487.5);
  await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._quillory_state())).fading, null, { timeout: 5000 });
  await untilScreen(page, 'gameplay');
  const f = await page.evaluate(() => ({ times: window.frameTimes, gaps: window.frameGaps }));
  await context.close();
  return { callback: stats(f.times), gapBetweenFrames: stats(f.gaps) };
}

async function screenShare(browser) {
  const profiles = [
    ['Pixel 7 portrait', { width: 412, height: 839 }, 2.625],
    ['Pixel 7 landscape', { width: 863, height: 360 }, 2.625],
    ['iPad landscape', { width: 1180, height: 820 }, 2],
    ['iPad portrait', { width: 820, height: 1180 }, 2],
  ];
  const out = {};
  for (const [name, viewport, scale] of profiles) {
    const context = await browser.newContext({ viewport, deviceScaleFactor: scale, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(base + 'index.html');
    await untilScreen(page, 'main-menu');
    await page.waitForTimeout(300);
    const b = await gameBox(page);
    const card = await page.evaluate(() => {
      const c = document.getElementById('turn-card');
      return !!c && getComputedStyle(c).display !== 'none' && !c.hidden;
    });
    out[name] = { drawn: `${Math.round(b.width)} x ${Math.round(b.height)} of ${viewport.width} x ${viewport.height}`,
                  share: +((b.width * b.height) / (viewport.width * viewport.height) * 100).toFixed(1),
                  turnCard: card };
    await context.close();
  }
  return out;
}

async function playFigures(browser) {
  const out = {};
  for (const [name, viewport, scale] of [['desktop 1024x768', { width: 1024, height: 768 }, 1],
                                           ['phone 844x390 at 3x', { width: 844, height: 390 }, 3]]) {
    const context = await browser.newContext({ viewport, deviceScaleFactor: scale, hasTouch: true });
    const page = await context.newPage();
    await page.addInitScript(timeFrames);
    await page.goto(base + 'index.html');
    await untilScreen(page, 'main-menu');
    await waitForBackground(page);
    await page.waitForTimeout(1000);
    const before = await state(page);
    await page.evaluate(() => { window.frameTimes = []; });
    await page.waitForTimeout(3000);
    const idle = stats(await page.evaluate(() => window.frameTimes));
    const after = await state(page);
    idle.gameFrames = after.frames - before.frames;
    idle.framesDrawn = after.presented - before.presented;
    await tapDesign(page, 755, 302);
    await untilScreen(page, 'level-select');
    await tapDesign(page, 200, 487.5);
    await untilScreen(page, 'gameplay');
    await page.evaluate(() => { window.frameTimes = []; });
    const objects = [[815, 193], [697, 160], [463, 138], [673, 356], [345, 212], [300, 150],
                     [589, 194], [484, 194], [484, 320], [539, 267]];
    for (const [x, y] of objects) {
      await tapDesign(page, x, y);
      await page.waitForTimeout(250);
    }
    await page.waitForTimeout(2500);  // the level-complete panel counts up and flies its stars
    const play = stats(await page.evaluate(() => window.frameTimes));
    const end = await state(page);
    out[name] = { idleMainMenu: idle, level1: { ...play, found: end.found, lastDrawCalls: end.drawCalls } };
    await context.close();
  }
  return out;
}

function fileSizes() {
  const sizes = {};
  const walk = (dir) => {
    for (const f of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, f.name);
      if (f.isDirectory()) walk(p);
      else if (!/\.(gz|br)$/.test(f.name)) {
        const bytes = fs.readFileSync(p);
        sizes[path.relative(root, p)] = { bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length,
                                           brotli: zlib.brotliCompressSync(bytes).length };
      }
    }
  };
  walk(root);
  let total = { bytes: 0, gzip: 0, brotli: 0 };
  for (const s of Object.values(sizes)) for (const k of Object.keys(total)) total[k] += s[k];
  return { total, files: sizes };
}

async function main() {
  const only = process.argv.slice(2);
  const want = (w) => only.length === 0 || only.includes(w);
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', root],
                       { stdio: 'ignore' });
  try {
    await new Promise((r) => setTimeout(r, 800));
    const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumArgs });
    if (want('files')) {
      const f = fileSizes();
      const big = Object.entries(f.files).filter(([n]) => !n.startsWith('licenses/') && !n.startsWith('icons/'));
      console.log('files', JSON.stringify({ total: f.total, files: Object.fromEntries(big) }));
    }
    if (want('load')) {
      for (const network of Object.keys(networks)) {
        for (const cpu of [1, 4]) console.log(`load ${network} cpu ${cpu}x`, JSON.stringify(await visits(browser, network, cpu)));
      }
    }
    if (want('fade')) console.log('fade into level 1, cpu 4x, dpr 1', JSON.stringify(await fadeFrames(browser)));
    if (want('screen')) console.log('screen share', JSON.stringify(await screenShare(browser)));
    if (want('play')) {
      for (const [name, f] of Object.entries(await playFigures(browser))) console.log(name, JSON.stringify(f));
    }
    await browser.close();
  } finally {
    server.kill();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
