// What the browser tests share: the game's state as the page reports it, points of the design
// frame on the page, pictures compared in the browser, and the native game for reference.
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const nativeGame = process.env.QUILLORY_NATIVE || path.resolve(__dirname, '../../build/quillory');
const nativeEnv = { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' };

// The running screen, fades, pause, the level's score and clock, frames drawn (see WebMain.cpp).
async function state(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._quillory_state())));
}

// Waits until `screen` is running with no fade under way, drawn at least once (touches find
// their buttons in the scene as last drawn).
async function waitForScreen(page, screen, timeout = 20000) {
  await page.waitForFunction((s) => {
    if (!window.Module || !Module.calledRun) return false;  // the game has not started yet
    const st = JSON.parse(UTF8ToString(Module._quillory_state()));
    return st.screen === s && !st.fading && st.frames > 0;
  }, screen, { timeout });
}

// Every line the page writes to its console, in order.
function consoleLines(page) {
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  return lines;
}

// Until a line for which `match` is true has come to the console (`lines`, of consoleLines):
// on the console event itself, not on a poll of the lines.
async function waitForLine(page, lines, match, timeout = 20000) {
  if (lines.some(match)) return;
  await page.waitForEvent('console', { predicate: (m) => match(m.text()), timeout });
}

// The game's view in points on a page of this size, as the page picks it: 768 high, as wide as
// the page's landscape shape between 4:3 and 16:10.
function viewFor(viewport) {
  const aspect = Math.min(1.6, Math.max(4 / 3, Math.max(viewport.width, viewport.height) /
                                                Math.min(viewport.width, viewport.height)));
  return { width: Math.round(768 * aspect), height: 768 };
}

// The game's box on a page of this size (CSS pixels): the view scaled uniformly to fit, centred.
function gameBox(viewport, view = viewFor(viewport)) {
  const s = Math.min(viewport.width / view.width, viewport.height / view.height);
  return { x: (viewport.width - view.width * s) / 2, y: (viewport.height - view.height * s) / 2,
           width: view.width * s, height: view.height * s, scale: s, view };
}

// Where a point of the 1024 x 768 design frame shows on a page of this size (CSS pixels): the
// design frame stretches over the view, which is scaled uniformly to fit, centred.
function pagePoint(viewport, x, y, view = viewFor(viewport)) {
  const b = gameBox(viewport, view);
  return {
    x: b.x + (x * view.width / 1024) * b.scale,
    y: b.y + (view.height - y * view.height / 768) * b.scale,
  };
}

async function tap(page, x, y) {
  const p = pagePoint(page.viewportSize(), x, y);
  await page.touchscreen.tap(p.x, p.y);
}

// From the main menu into level 1: PLAY, then level 1's button on the level select.
async function openLevel1(page) {
  await waitForScreen(page, 'main-menu');
  await tap(page, 755, 302);
  await waitForScreen(page, 'level-select');
  await tap(page, 200, 487.5);
  await waitForScreen(page, 'gameplay');
}

// Runs `fn(images, arg)` in the page on decoded pictures (PNG buffers), each given as
// {width, height, data} with data RGBA bytes; returns what it returns.
async function withPictures(page, pngs, fn, arg) {
  return page.evaluate(async ({ encoded, source, arg }) => {
    const images = [];
    for (const b64 of encoded) {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = canvas.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      images.push({ width: bitmap.width, height: bitmap.height,
                    data: g.getImageData(0, 0, bitmap.width, bitmap.height).data });
    }
    return new Function('images', 'arg', `return (${source})(images, arg);`)(images, arg);
  }, { encoded: pngs.map((b) => b.toString('base64')), source: fn.toString(), arg });
}

// How far two pictures of the same size differ: the mean difference per channel (0..255) and
// the share of pixels where some channel differs by more than `tolerance`.
async function difference(page, a, b, tolerance = 32) {
  return withPictures(page, [a, b], ([p, q], tol) => {
    if (p.width !== q.width || p.height !== q.height) return { sizes: [p.width, p.height, q.width, q.height] };
    let sum = 0, off = 0;
    for (let i = 0; i < p.data.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(p.data[i + k] - q.data[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > tol) ++off;
    }
    const n = p.data.length / 4;
    return { mean: sum / (n * 3), offShare: off / n };
  }, tolerance);
}

// The colours of a picture at some points (image pixels from the top-left).
async function colours(page, png, points) {
  return withPictures(page, [png], ([p], pts) => pts.map(([x, y]) => {
    const i = (Math.round(y) * p.width + Math.round(x)) * 4;
    return [p.data[i], p.data[i + 1], p.data[i + 2]];
  }), points);
}

// The mean colour and the spread of a rectangle of a picture (image pixels).
async function region(page, png, [x0, y0, x1, y1]) {
  return withPictures(page, [png], ([p], r) => {
    let n = 0, sum = [0, 0, 0], sq = 0;
    for (let y = r[1]; y < r[3]; ++y) {
      for (let x = r[0]; x < r[2]; ++x) {
        const i = (y * p.width + x) * 4;
        for (let k = 0; k < 3; ++k) sum[k] += p.data[i + k];
        sq += p.data[i] * p.data[i] + p.data[i + 1] * p.data[i + 1] + p.data[i + 2] * p.data[i + 2];
        ++n;
      }
    }
    const mean = sum.map((s) => s / n);
    const spread = Math.sqrt(Math.max(0, sq / n - mean.reduce((a, m) => a + m * m, 0)));
    return { mean, spread };
  }, [x0, y0, x1, y1].map(Math.round));
}

// The native game (the desktop build beside this one) run with these arguments; its output.
function runNative(args) {
  if (!fs.existsSync(nativeGame)) {
    throw new Error(`the native game is not built (${nativeGame}); tests/web/run.sh builds it`);
  }
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'quillory-native-'));
  try {
    return execFileSync(nativeGame, [...args, '--data-dir', path.join(data, 'saves')],
                        { env: nativeEnv, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// The screens the native game passes through on an autoplay of level 1 (SDL's renderer).
function nativeScreenshots() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillory-shots-'));
  runNative(['--headless', '--autoplay', '1', '--screenshot-dir', dir]);
  const shots = {};
  for (const f of fs.readdirSync(dir)) shots[f.replace(/^\d+-|\.png$/g, '')] = fs.readFileSync(path.join(dir, f));
  fs.rmSync(dir, { recursive: true, force: true });
  return shots;
}

// Until every package of the page has arrived.
async function waitForDownloads(page, timeout = 60000) {
  await page.waitForFunction(() => window.QuilloryLoader && QuilloryLoader.allArrived(), null, { timeout });
}

// The number of levels, as the native game says it when asked for level 0.
function levelCount() {
  try {
    runNative(['--headless', '--autoplay', '0']);
  } catch (e) {
    const said = /levels from 1 to (\d+)/.exec(String(e.stderr));
    if (said) return Number(said[1]);
  }
  throw new Error('the native game did not say how many levels it has');
}

module.exports = {
  state, waitForScreen, waitForDownloads, consoleLines, waitForLine, viewFor, gameBox, pagePoint, tap, openLevel1,
  withPictures, difference, colours, region,
  runNative, nativeScreenshots, levelCount,
};
