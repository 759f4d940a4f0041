// The game as a phone web app: what is downloaded before the main menu, the packages that come
// after (late, damaged, missing), the installable app that plays offline and takes a new build
// whole, the screen's shape and the failures said in words.
const { test, expect, chromium } = require('@playwright/test');
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const s = require('./support');

const site = process.env.QUILLORY_WEB_ROOT || path.resolve(__dirname, '../../build-web/site');
const settings = () => {
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  return JSON.parse(/var QuilloryBuild = (\{.*?\});<\/script>/s.exec(html)[1]);
};
const packageNamed = (name) => settings().packages.find((p) => p.name === name);
const chromiumArgs = ['--use-gl=swiftshader', '--enable-unsafe-swiftshader'];
const phone = { viewport: { width: 863, height: 360 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// A static server of our own on a free port, for a folder a test changes.
async function serve(dir) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = /port (\d+)/.exec(text);
      if (m) resolve(Number(m[1]));
    });
    server.on('exit', () => reject(new Error('the test server did not start')));
  });
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

// A persistent profile (installability and service workers as a person's browser has them).
async function profile(options = phone) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillory-profile-'));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: process.env.QUILLORY_CHROMIUM || '/usr/bin/chromium', headless: true, args: chromiumArgs,
    ...options,
  });
  return {
    context, page: context.pages()[0] || await context.newPage(),
    close: async () => { await context.close(); fs.rmSync(dir, { recursive: true, force: true }); },
  };
}

async function openLevel1(page) {
  await s.waitForScreen(page, 'main-menu');
  await s.tap(page, 755, 302);
  await s.waitForScreen(page, 'level-select');
  await s.tap(page, 200, 487.5);
  await s.waitForScreen(page, 'gameplay');
}

async function findFirstObject(page) {
  await s.tap(page, 815, 193);
  await expect.poll(async () => (await s.state(page)).found).toBe(1);
  expect((await s.state(page)).score).toBe(10);
}

// The slowest tests first (the installed app plays all ten levels): a worker that takes them
// late runs them alone at the end of the run.
// web/make_site.py run on these assets (and the pictures at twice the density beside them, as
// the build gives it) and templates into `out`; the build's settings. It shares the build's
// cache, so pictures and packages the build has made already are not made again.
function makeSite(assets, templates, out) {
  const a = settings();
  execFileSync('/usr/bin/python3', [path.resolve(__dirname, '../../web/make_site.py'), '--assets', assets,
    '--dense', path.join(path.dirname(assets), 'assets-2x'),
    '--icons', path.join(path.dirname(assets), 'icons'), '--js', path.join(site, a.script), '--wasm', path.join(site, a.wasm),
    '--templates', templates, '--out', out, '--cache', path.join(path.dirname(site), 'site-cache')], { stdio: 'ignore' });
  return JSON.parse(/var QuilloryBuild = (\{.*?\});<\/script>/s.exec(fs.readFileSync(path.join(out, 'index.html'), 'utf8'))[1]);
}
const generatedAssets = () => path.resolve(process.env.QUILLORY_NATIVE ? path.dirname(process.env.QUILLORY_NATIVE) : path.resolve(__dirname, '../../build'), 'assets');

test('a change to the page alone is a new version, which its service worker carries', () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillory-page-'));
  try {
    const templates = path.join(work, 'web');
    fs.cpSync(path.resolve(__dirname, '../../web'), templates, { recursive: true });
    const before = makeSite(generatedAssets(), templates, path.join(work, 'a'));
    fs.appendFileSync(path.join(templates, 'page.js'), '\n// a new line\n');
    const after = makeSite(generatedAssets(), templates, path.join(work, 'b'));
    expect(after.version).not.toBe(before.version);
    expect(after.packages).toEqual(before.packages);  // the same packages, under the same names
    expect(fs.readFileSync(path.join(work, 'b', 'sw.js'), 'utf8')).toContain(`'${after.version}'`);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test.describe('the installed app', () => {
  test('is installable, and after one visit loads and plays offline, URL parameters too', async () => {
    test.setTimeout(180000);
    const base = test.info().project.use.baseURL;
    const { context, page, close } = await profile();
    try {
      await page.goto(base + 'index.html');
      await s.waitForScreen(page, 'main-menu');
      await s.waitForDownloads(page);
      await page.waitForFunction(() => QuilloryLoader.offlineReady(), null, { timeout: 60000 });
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      expect(installabilityErrors).toEqual([]);
      const manifest = await (await page.request.get(base + 'app.webmanifest')).json();
      expect(manifest).toMatchObject({ name: 'Quillory', short_name: 'Quillory', display: 'fullscreen', orientation: 'landscape' });
      expect(manifest.icons.map((i) => i.sizes)).toEqual(['192x192', '512x512']);

      await context.setOffline(true);
      await page.reload();
      await openLevel1(page);
      await findFirstObject(page);
      // Every level's files are there: the autoplay of all ten, offline.
      const lines = s.consoleLines(page);
      await page.goto(base + 'index.html?autoplay=1-10');
      await s.waitForLine(page, lines, (l) => l.startsWith('autoplay: '), 150000);
      expect(lines).toContain('autoplay: 10 of 10 levels finished, total score 1000');
    } finally {
      await close();
    }
  });

  test('a new build replaces the kept one whole: the old plays until the new is complete, then only the new', async () => {
    test.setTimeout(240000);
    // Build A as it is; build B: the same code, one level's background changed.
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillory-builds-'));
    const served = path.join(work, 'served');
    fs.cpSync(site, served, { recursive: true });
    const a = settings();
    const assets = generatedAssets();
    const changed = path.join(work, 'assets');
    fs.cpSync(assets, changed, { recursive: true });
    const dense = path.resolve(assets, '../assets-2x');
    const changedDense = path.join(work, 'assets-2x');
    fs.cpSync(dense, changedDense, { recursive: true });
    // Level 1's background, at both densities, is level 2's.
    for (const [from, to] of [[assets, changed], [dense, changedDense]]) {
      fs.copyFileSync(path.join(from, 'Final_Images/Gameplay/level_2/Level_2_BG.png'),
                      path.join(to, 'Final_Images/Gameplay/level_1/Level_1_BG.png'));
    }
    const buildB = path.join(work, 'b');
    // The generator's icons stand beside its assets, as make_site expects.
    fs.cpSync(path.join(path.dirname(assets), 'icons'), path.join(work, 'icons'), { recursive: true });
    const b = makeSite(changed, path.resolve(__dirname, '../../web'), buildB);
    expect(b.version).not.toBe(a.version);
    const level1 = (x) => x.packages.find((p) => p.name === 'level-1').url;
    expect(level1(b)).not.toBe(level1(a));

    const server = await serve(served);
    const { context, page, close } = await profile();
    const version = () => page.evaluate(() => QuilloryBuild.version);
    try {
      await page.goto(server.url + 'index.html');
      await s.waitForScreen(page, 'main-menu');
      await s.waitForDownloads(page);
      await page.waitForFunction(() => QuilloryLoader.offlineReady(), null, { timeout: 60000 });
      expect(await version()).toBe(a.version);

      // The server now has build B only.
      fs.rmSync(served, { recursive: true, force: true });
      fs.cpSync(buildB, served, { recursive: true });
      let fetched = [];
      page.on('request', (r) => fetched.push(new URL(r.url()).pathname.slice(1)));
      await page.reload();
      await s.waitForScreen(page, 'main-menu');
      expect(await version()).toBe(a.version);  // the kept build, whole, while the new one comes
      await expect.poll(() => page.evaluate(() => caches.keys()), { timeout: 90000 }).toEqual([`quillory-${b.version}`]);
      fetched = [];
      await page.reload();
      await s.waitForScreen(page, 'main-menu');
      expect(await version()).toBe(b.version);
      // Everything this page asked for is build B's.
      const namesOfA = new Set([a.script, a.wasm, ...a.packages.map((p) => p.url)]);
      const namesOfB = new Set([b.script, b.wasm, ...b.packages.map((p) => p.url)]);
      await s.waitForDownloads(page);
      expect(fetched).toContain(b.script);
      expect(fetched).toContain(level1(b));
      expect(fetched.filter((f) => namesOfA.has(f) && !namesOfB.has(f))).toEqual([]);
      // And offline it is build B that plays, level 1 with its new background.
      await context.setOffline(true);
      await page.reload();
      expect(await version()).toBe(b.version);
      await openLevel1(page);
      await findFirstObject(page);
    } finally {
      await close();
      server.stop();
      fs.rmSync(work, { recursive: true, force: true });
    }
  });
});

test.describe('downloads', () => {
  test.use(phone);

  test('the main menu shows after at most 2 MB; the rest comes after it, level select and level 1 first', async ({ page }) => {
    await page.addInitScript(() => {
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (cb) => raf((t) => {
        cb(t);
        if (window.menuAt === undefined && window.Module && Module.calledRun) {
          const st = JSON.parse(UTF8ToString(Module._quillory_state()));
          if (st.screen === 'main-menu' && st.presented > 0) window.menuAt = performance.now();
        }
      });
    });
    await page.goto('index.html');
    await page.waitForFunction(() => window.menuAt !== undefined);
    await s.waitForDownloads(page);
    const seen = await page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      const all = performance.getEntriesByType('resource').map((r) => ({ name: new URL(r.name).pathname, end: r.responseEnd, start: r.startTime, bytes: r.transferSize }));
      // The page notes when the first frame reached the canvas; by the next animation frame the
      // state says it is the main menu.
      return { menuAt: QuilloryPage.firstFrameAt, seenAt: window.menuAt, page: nav.transferSize, all };
    });
    expect(seen.menuAt).toBeLessThanOrEqual(seen.seenAt);
    const before = seen.all.filter((r) => r.end <= seen.menuAt);
    const bytes = seen.page + before.reduce((a, r) => a + r.bytes, 0);
    expect(bytes).toBeGreaterThan(300000);  // the code and the menu's pictures did come
    expect(bytes).toBeLessThanOrEqual(2 * 1024 * 1024);
    // Before the menu: the code and the menu's package, nothing else.
    expect(before.map((r) => r.name).filter((n) => n.includes('/packages/')))
      .toEqual([expect.stringMatching(/\/packages\/menu\.[0-9a-f]+\.bin$/)]);
    // After it, one package at a time in the order a player needs them.
    const later = seen.all.filter((r) => r.name.includes('/packages/') && r.end > seen.menuAt)
      .sort((a, b) => a.start - b.start).map((r) => /packages\/([a-z0-9-]+)\./.exec(r.name)[1]);
    expect(later.slice(0, 5)).toEqual(['level-select', 'menu-music', 'play', 'level-1', 'game-music']);
    expect(new Set(later).size).toBe(settings().packages.length - 1);
  });

  test('a level whose package is late waits in its fade with a bar that fills, never a placeholder, then plays', async ({ page }) => {
    const level2 = packageNamed('level-2');
    let release;
    const held = new Promise((r) => { release = r; });
    await page.route(`**/${level2.url}`, async (route) => {
      // Arrives once the test lets it.
      const body = fs.readFileSync(path.join(site, level2.url));
      await held;
      await route.fulfill({ body, contentType: 'application/octet-stream' });
    });
    const lines = s.consoleLines(page);
    await page.goto('index.html');
    await s.waitForScreen(page, 'main-menu');
    await page.waitForFunction(() => ['level-select', 'play'].every((n) => QuilloryLoader.packages.find((p) => p.name === n).state === 'arrived'));
    await s.tap(page, 755, 302);
    await s.waitForScreen(page, 'level-select');
    await s.tap(page, 200, 212.5);  // level 2
    await s.waitForScreen(page, 'waiting');
    await expect.poll(() => page.evaluate(() => QuilloryLoader.packages.find((p) => p.name === 'level-2').state)).toBe('fetching');
    const waitingShot = await page.screenshot();
    // The bar's track is drawn in the middle of the dark screen.
    const box = s.gameBox(page.viewportSize());
    const bar = await s.region(page, waitingShot, [(box.x + box.width * 0.32) * 2, (box.y + box.height * 0.495) * 2,
                                                   (box.x + box.width * 0.68) * 2, (box.y + box.height * 0.505) * 2]);
    expect(bar.mean[0]).toBeGreaterThan(40);
    await page.waitForTimeout(1500);
    expect((await s.state(page)).screen).toBe('waiting');  // still waiting: never built without its pictures
    release();
    await s.waitForScreen(page, 'gameplay');
    expect((await s.state(page)).level).toBe(2);
    await s.tap(page, 741, 211);  // level 2's object 1
    await expect.poll(async () => (await s.state(page)).found).toBe(1);
    expect(lines.filter((l) => /placeholder|cannot load/.test(l))).toEqual([]);
  });

  test('a package that fails once is fetched again and nothing is said', async ({ page }) => {
    let failures = 0;
    await page.route('**/packages/level-select.*.bin', (route) => {
      if (failures++ === 0) return route.abort('connectionreset');
      return route.continue();
    });
    await page.goto('index.html');
    await s.waitForScreen(page, 'main-menu');
    await s.waitForDownloads(page);
    expect(failures).toBe(2);
    await expect(page.locator('#warning')).toBeHidden();
    await s.tap(page, 755, 302);
    await s.waitForScreen(page, 'level-select');
  });

  // A level's package that never arrives whole: tried three times, then said in words beside
  // the game, which goes on; tapping the words tries again.
  for (const [name, answer] of [
    ['is cut short', (body) => ({ body: body.subarray(0, body.length >> 1) })],
    ['has a flipped bit', (body) => { const b = Buffer.from(body); b[b.length >> 1] ^= 0x10; return { body: b }; }],
    ['is an HTML page', () => ({ body: '<!doctype html><title>Not found</title>'.padEnd(4000), contentType: 'text/html' })],
    ['is missing', () => ({ status: 404, body: 'not found' })],
  ]) {
    test(`a level's package that ${name} is tried three times, then said in words; the game goes on and tries again when asked`, async ({ page }) => {
      const level2 = packageNamed('level-2');
      const body = fs.readFileSync(path.join(site, level2.url));
      let tries = 0, broken = true;
      await page.route(`**/${level2.url}`, (route) => {
        ++tries;
        if (!broken) return route.continue();
        return route.fulfill({ contentType: 'application/octet-stream', ...answer(body) });
      });
      const lines = s.consoleLines(page);
      await page.goto('index.html');
      await s.waitForScreen(page, 'main-menu');
      const warning = page.locator('#warning');
      await expect(warning).toBeVisible({ timeout: 30000 });
      expect(tries).toBe(3);
      await expect(warning).toHaveText(/^Quillory could not download level 2: .+\. Tap here to try again\.$/);
      expect(lines.filter((l) => l.startsWith('page: '))).toHaveLength(1);
      // The game goes on: level 1 plays.
      await openLevel1(page);
      await findFirstObject(page);
      // Level 2 waits for its package (never a placeholder); the words tapped, it comes.
      broken = false;
      await warning.click();
      await expect(warning).toBeHidden();
      await expect.poll(() => page.evaluate(() => QuilloryLoader.packages.find((p) => p.name === 'level-2').state), { timeout: 20000 }).toBe('arrived');
      expect(lines.filter((l) => /placeholder|cannot load/.test(l))).toEqual([]);
    });
  }

  // What stops the game before it starts: one sentence on the page, one console line, and no
  // game of placeholders.
  for (const [name, pattern, route, said] of [
    ['the main menu\'s package is damaged', '**/packages/menu.*.bin',
     async (route) => { const r = await route.fetch(); const b = await r.body(); b[100] ^= 1; await route.fulfill({ response: r, body: b }); },
     /^Quillory could not download the main menu: it arrived damaged \(its checksum is wrong\)\. Check the connection and reload the page\.$/],
    ['the main menu\'s package is an HTML page', '**/packages/menu.*.bin',
     (route) => route.fulfill({ body: '<html>offline</html>', contentType: 'text/html' }),
     /^Quillory could not download the main menu: it arrived cut short \(20 bytes of \d+\)\. Check the connection and reload the page\.$/],
    ['the game\'s code does not compile', '**/quillory.*.wasm',
     (route) => route.fulfill({ body: Buffer.from('this is not WebAssembly at all'), contentType: 'application/wasm' }),
     /^Quillory could not start: this browser could not compile the game's code \(.+\)\. Reload the page; if it happens again, try another browser\.$/],
    ['the game\'s code cannot be fetched', '**/quillory.*.js',
     (route) => route.fulfill({ status: 404, body: 'not found' }),
     /^Quillory could not download its code \(quillory\.[0-9a-f]+\.js\)\. Check the connection and reload the page\.$/],
  ]) {
    test(`when ${name}, the page says so in one sentence`, async ({ page }) => {
      await page.route(pattern, route);
      const lines = s.consoleLines(page);
      await page.goto('index.html');
      const problem = page.locator('#problem');
      await expect(problem).toBeVisible({ timeout: 40000 });
      await expect(page.locator('#problem-text')).toHaveText(said);
      await page.waitForTimeout(500);
      expect(lines.filter((l) => l.startsWith('page: '))).toHaveLength(1);
      expect(lines.filter((l) => /placeholder|cannot load/.test(l))).toEqual([]);
      expect(await page.evaluate(() => !!(window.Module && Module.calledRun))).toBe(false);
    });
  }

  test('every file of the site has a .gz and a .br copy beside it that unpack to its bytes', () => {
    const zlib = require('zlib');
    const files = [];
    const walk = (dir) => {
      for (const f of fs.readdirSync(dir, { withFileTypes: true })) {
        const p = path.join(dir, f.name);
        if (f.isDirectory()) walk(p);
        else if (!/\.(gz|br)$/.test(f.name)) files.push(p);
      }
    };
    walk(site);
    expect(files.length).toBeGreaterThan(20);
    const wrong = files.filter((f) => {
      const bytes = fs.readFileSync(f);
      return !fs.existsSync(f + '.gz') || !fs.existsSync(f + '.br') ||
             !zlib.gunzipSync(fs.readFileSync(f + '.gz')).equals(bytes) ||
             !zlib.brotliDecompressSync(fs.readFileSync(f + '.br')).equals(bytes);
    });
    expect(wrong).toEqual([]);
  });

  test('every level package stays under 1.5 MB, with its level picture at twice the density in WebP', () => {
    const levels = settings().packages.filter((p) => p.level !== null);
    expect(levels.length).toBe(10);
    for (const p of levels) {
      expect(p.bytes, p.name).toBeLessThan(1500000);
      const blob = fs.readFileSync(path.join(site, p.url));
      const bg = p.files.find(([file]) => /_BG\.png$/.test(file));
      const [, at, length, type] = bg;
      const webp = blob.subarray(at, at + length);
      expect([type, webp.subarray(0, 4).toString(), webp.subarray(8, 12).toString()], bg[0]).toEqual(['image/webp', 'RIFF', 'WEBP']);
      // Its size, from a lossless header (after the signature byte: width and height less one,
      // 14 bits each) or, should the package have needed it, a lossy one (after the start code).
      const chunk = webp.subarray(12, 16).toString();
      expect(['VP8L', 'VP8 '], bg[0]).toContain(chunk);
      const bits = webp.readUInt32LE(21);
      const size = chunk === 'VP8L' ? [(bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1]
        : [webp.readUInt16LE(26) & 0x3fff, webp.readUInt16LE(28) & 0x3fff];
      expect(size, bg[0]).toEqual([2048, 1536]);
    }
  });

  test('every picture in the packages is the generator\'s, pixel for pixel (at twice the density where it paints one)', async ({ page }) => {
    test.setTimeout(180000);
    const assets = path.resolve(process.env.QUILLORY_NATIVE ? path.dirname(process.env.QUILLORY_NATIVE) : path.resolve(__dirname, '../../build'), 'assets');
    const dense = path.resolve(assets, '../assets-2x');
    await page.goto('licenses/');
    const pairs = [];
    let twice = 0;
    for (const p of settings().packages) {
      const blob = fs.readFileSync(path.join(site, p.url));
      for (const [file, at, length, type] of p.files) {
        if (!file.endsWith('.png')) continue;
        const made = fs.existsSync(path.join(dense, file)) ? path.join(dense, file) : path.join(assets, file);
        twice += made.startsWith(dense) ? 1 : 0;
        pairs.push([file, blob.subarray(at, at + length), fs.readFileSync(made), type || 'image/png']);
      }
    }
    expect(pairs.length).toBeGreaterThan(200);
    expect(twice).toBe(110);  // each level's picture and its ten objects
    let smaller = 0;
    for (let i = 0; i < pairs.length; i += 20) {
      const batch = pairs.slice(i, i + 20);
      smaller += batch.filter(([, shipped, made]) => shipped.length < made.length).length;
      const differ = await page.evaluate(async (list) => {
        const gl = new OffscreenCanvas(1, 1).getContext('webgl', { premultipliedAlpha: false });
        // Decoded as the game decodes them, read back unchanged through a texture.
        const pixels = async (b64, type) => {
          const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
          const bitmap = await createImageBitmap(new Blob([bytes], { type }),
                                                 { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
          const t = gl.createTexture();
          gl.bindTexture(gl.TEXTURE_2D, t);
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
          const fb = gl.createFramebuffer();
          gl.bindFramebuffer(gl.FRAMEBUFFER, fb);
          gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, t, 0);
          const out = new Uint8Array(bitmap.width * bitmap.height * 4);
          gl.readPixels(0, 0, bitmap.width, bitmap.height, gl.RGBA, gl.UNSIGNED_BYTE, out);
          gl.deleteFramebuffer(fb);
          gl.deleteTexture(t);
          return { w: bitmap.width, h: bitmap.height, out };
        };
        // A lossy WebP (a package over its limit ships its level picture so) only comes close:
        // 37 to 42 dB over the ten levels at the quality make_site takes.
        const lossy = (b64) => {
          const head = atob(b64.slice(0, 24));
          return head.startsWith('RIFF') && head.slice(12, 16) !== 'VP8L';
        };
        const psnr = (p, q) => {
          let se = 0, n = 0;
          for (let k = 0; k < p.length; k += 4) {
            for (let c = 0; c < 3; ++c) se += (p[k + c] - q[k + c]) ** 2;
            n += 3;
          }
          return se === 0 ? Infinity : 10 * Math.log10(255 * 255 * n / se);
        };
        const bad = [];
        for (const [file, a, b, type] of list) {
          const p = await pixels(a, type), q = await pixels(b, 'image/png');
          if (p.w !== q.w || p.h !== q.h) bad.push(file);
          else if (lossy(a) ? psnr(p.out, q.out) < 36 : p.out.some((v, k) => v !== q.out[k])) bad.push(file);
        }
        return bad;
      }, batch.map(([file, a, b, type]) => [file, a.toString('base64'), b.toString('base64'), type]));
      expect(differ).toEqual([]);
    }
    expect(smaller).toBeGreaterThan(pairs.length / 2);  // the recompression did something
  });
});

test.describe('the screen', () => {
  test('a Pixel 7 in landscape: the game draws 16:10 at the page\'s full height, the bars show its own picture blurred', async ({ browser }) => {
    const context = await browser.newContext({ viewport: { width: 863, height: 360 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto('index.html');
    await s.waitForScreen(page, 'main-menu');
    const st = await s.state(page);
    expect(st.view).toEqual([1229, 768]);
    const canvas = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
    expect(canvas[2]).toBeGreaterThanOrEqual(575);
    expect(canvas[3]).toBe(360);
    await page.waitForTimeout(500);
    const shot = await page.screenshot();
    // The bars: dark, not black, and not flat (the picture, blurred).
    for (const bar of [[4, 20, canvas[0] - 10, 340], [canvas[0] + canvas[2] + 10, 20, 859, 340]]) {
      const r = await s.region(page, shot, bar);
      expect(Math.max(...r.mean)).toBeGreaterThan(12);
      expect(Math.max(...r.mean)).toBeLessThan(140);
    }
    // A touch on a bar is not the game's; PLAY is where the stretched design frame puts it.
    await page.touchscreen.tap(20, 180);
    await page.waitForTimeout(300);
    expect((await s.state(page)).screen).toBe('main-menu');
    await s.tap(page, 755, 302);
    await s.waitForScreen(page, 'level-select');
    await context.close();
  });

  // The view follows the page's shape between 4:3 and 16:10, and keeps 16:10 beyond.
  for (const [w, h, view] of [[1024, 768, [1024, 768]], [1180, 820, [1105, 768]], [1280, 800, [1229, 768]], [800, 800, [1024, 768]]]) {
    test(`a ${w} x ${h} page has a ${view[0]} x ${view[1]} view, as large as the page allows`, async ({ browser }) => {
      const context = await browser.newContext({ viewport: { width: w, height: h } });
      const page = await context.newPage();
      await page.goto('index.html');
      await s.waitForScreen(page, 'main-menu');
      expect((await s.state(page)).view).toEqual(view);
      const r = await page.evaluate(() => { const b = document.getElementById('canvas').getBoundingClientRect(); return [b.width, b.height]; });
      const scale = Math.min(w / view[0], h / view[1]);
      expect(r[0]).toBeCloseTo(view[0] * scale, 0);
      expect(r[1]).toBeCloseTo(view[1] * scale, 0);
      await context.close();
    });
  }

  test('a phone held upright: a card asks to turn it and the game stands still under it; turned, it goes on', async ({ browser }) => {
    const context = await browser.newContext({ viewport: { width: 412, height: 839 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto('index.html');
    await page.waitForFunction(() => window.Module && Module.calledRun && JSON.parse(UTF8ToString(Module._quillory_state())).presented > 0);
    const card = page.locator('#turn-card');
    await expect(card).toBeVisible();
    await expect(card).toContainText('Turn your phone on its side to play.');
    const upright = await s.state(page);
    expect(upright).toMatchObject({ screen: 'main-menu', away: true });
    await page.waitForTimeout(700);
    expect((await s.state(page)).frames).toBe(upright.frames);  // no frame while upright
    await page.setViewportSize({ width: 839, height: 412 });
    await expect(card).toBeHidden();
    await expect.poll(async () => (await s.state(page)).frames).toBeGreaterThan(upright.frames + 10);
    expect((await s.state(page)).away).toBe(false);
    // In a level, upright again: the clock stands still.
    await openLevel1(page);
    await expect.poll(async () => (await s.state(page)).seconds, { timeout: 5000 }).toBeGreaterThan(0);
    await page.setViewportSize({ width: 412, height: 839 });
    await expect(card).toBeVisible();
    const still = await s.state(page);
    await page.waitForTimeout(2200);
    expect((await s.state(page)).seconds).toBe(still.seconds);
    await page.setViewportSize({ width: 839, height: 412 });
    await expect.poll(async () => (await s.state(page)).seconds, { timeout: 5000 }).toBeGreaterThan(still.seconds);
    await context.close();
  });

  test('the first tap asks for the whole screen and for landscape; a refused lock changes nothing', async ({ browser }) => {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.addInitScript(() => {
      window.locks = [];
      if (screen.orientation) {
        screen.orientation.lock = (o) => { window.locks.push(o); return Promise.reject(new DOMException('not here', 'NotSupportedError')); };
      }
    });
    const lines = s.consoleLines(page);
    await page.goto('index.html');
    await s.waitForScreen(page, 'main-menu');
    expect(await page.evaluate(() => !!document.fullscreenElement)).toBe(false);
    await s.tap(page, 300, 600);  // bare ground of the menu
    await expect.poll(() => page.evaluate(() => !!document.fullscreenElement)).toBe(true);
    await expect.poll(() => page.evaluate(() => window.locks)).toEqual(['landscape']);
    // The game goes on as before, and nothing is said of the refusal.
    await s.tap(page, 755, 302);
    await s.waitForScreen(page, 'level-select');
    expect(lines.filter((l) => /page:|orientation|fullscreen/i.test(l))).toEqual([]);
    await context.close();
  });

  test('a browser without WebGL gets a page that says so, and no game', async () => {
    const browser = await chromium.launch({ executablePath: process.env.QUILLORY_CHROMIUM || '/usr/bin/chromium', headless: true,
                                            args: [...chromiumArgs, '--disable-webgl'] });
    const page = await browser.newPage({ viewport: { width: 863, height: 360 } });
    const lines = s.consoleLines(page);
    const fetched = [];
    page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
    await page.goto(test.info().project.use.baseURL + 'index.html');
    await expect(page.locator('#problem-text')).toHaveText(/^Quillory cannot run in this browser: it gives the page no WebGL to draw with\./);
    await page.waitForTimeout(500);
    expect(lines.filter((l) => l.startsWith('page: '))).toHaveLength(1);
    expect(fetched.filter((f) => /\.(wasm|bin)$|quillory\.[0-9a-f]+\.js$/.test(f))).toEqual([]);
    await browser.close();
  });
});

