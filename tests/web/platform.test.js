// What the page asks of the browser: sound after the first touch, links in a new tab, the screen
// kept on, and the game standing still while its tab is out of sight.
const { test, expect } = require('@playwright/test');
const s = require('./support');

test.use({ viewport: { width: 1024, height: 768 }, hasTouch: true });

// Headless Chromium lets any page play sound at once; a phone's browser does not. This makes
// the page's audio context start as a phone's does, suspended until resume() is called, and
// notes what is decoded and started.
function phoneAudio() {
  window.decoded = 0;
  window.started = [];
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(...a) {
      super(...a);
      this.blocked = true;
      super.suspend();
    }
    get state() { return this.blocked ? 'suspended' : super.state; }
    resume() {
      this.blocked = false;
      return super.resume();
    }
    decodeAudioData(...a) {
      ++window.decoded;
      return super.decodeAudioData(...a);
    }
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...a) {
    window.started.push({ seconds: this.buffer.duration, loop: this.loop, rate: this.playbackRate.value });
    return start.apply(this, a);
  };
}

const audio = (page) => page.evaluate(() => ({
  state: QA.ctx.state,
  music: QA.music && QA.music.path,
  musicStarted: !!(QA.music && QA.music.source),
  decoded: window.decoded,
  files: Object.keys(QA.sounds).length,
  started: window.started,
  volumes: [QA.musicGain.gain.value, QA.effectsGain.gain.value],
}));

test('sound starts at the first touch: the music asked for before it, then the effects; each file is decoded once', async ({ page }) => {
  await page.addInitScript(phoneAudio);
  await page.goto('index.html');
  await s.waitForScreen(page, 'main-menu');
  await expect.poll(async () => (await audio(page)).decoded).toBe(1);
  let a = await audio(page);
  expect(a).toMatchObject({ state: 'suspended', music: '/assets/Sounds/MainScreen.mp3', musicStarted: false });
  expect(a.started).toEqual([]);

  await s.tap(page, 300, 600);  // bare ground of the menu: only a touch
  await expect.poll(async () => (await audio(page)).musicStarted).toBe(true);
  a = await audio(page);
  expect(a.state).toBe('running');
  expect(a.started).toEqual([{ seconds: expect.any(Number), loop: false, rate: 1 }]);  // as the game asks
  expect(a.started[0].seconds).toBeGreaterThan(40);

  await s.tap(page, 755, 302);  // PLAY: the tap effect, once its file is decoded
  await expect.poll(async () => (await audio(page)).started.length).toBe(2);
  a = await audio(page);
  expect(a.started[1].loop).toBe(false);
  expect(a.started[1].seconds).toBeLessThan(1);

  // Back to a new main menu, which asks for its track again, and PLAY once more: nothing is
  // decoded a second time.
  await s.waitForScreen(page, 'level-select');
  await s.tap(page, 100, 700);
  await s.waitForScreen(page, 'main-menu');
  await s.tap(page, 755, 302);
  await s.waitForScreen(page, 'level-select');
  a = await audio(page);
  expect(a.decoded).toBe(a.files);
  expect(a.files).toBe(2);
});

test('the sound switch sets both volumes to 0 and back to 1', async ({ page }) => {
  await page.goto('index.html');
  await s.waitForScreen(page, 'main-menu');
  expect((await audio(page)).volumes).toEqual([1, 1]);
  await s.tap(page, 60, 715);
  await expect.poll(async () => (await audio(page)).volumes).toEqual([0, 0]);
  await s.tap(page, 60, 715);
  await expect.poll(async () => (await audio(page)).volumes).toEqual([1, 1]);
});

test('a promoted game opens its store page in a new tab that has no hold on the game', async ({ page, context }) => {
  await context.route(/^https?:\/\/(?!127\.0\.0\.1)/, (route) => route.fulfill({ body: 'store page', contentType: 'text/html' }));
  await page.goto('index.html');
  await s.waitForScreen(page, 'main-menu');
  await s.tap(page, 755, 210);  // MORE GAMES
  await s.waitForScreen(page, 'more-games');
  const [tab] = await Promise.all([context.waitForEvent('page'), s.tap(page, 275.8, 384)]);
  await tab.waitForLoadState();
  expect(tab.url()).toBe('https://play.google.com/store/apps/details?id=com.quillory.gemcascade');
  expect(await tab.evaluate(() => window.opener)).toBeNull();
  expect((await s.state(page)).screen).toBe('more-games');  // the game's page stays as it was
});

test('the screen is kept on, and asked again when the page comes back into sight', async ({ page }) => {
  await page.addInitScript(() => {
    window.wakeLocks = [];
    Object.defineProperty(navigator, 'wakeLock', {
      configurable: true,
      value: {
        request(type) {
          const lock = new EventTarget();
          lock.release = () => { lock.dispatchEvent(new Event('release')); return Promise.resolve(); };
          window.wakeLocks.push({ type, lock });
          return Promise.resolve(lock);
        },
      },
    });
  });
  await page.goto('index.html');
  await s.waitForScreen(page, 'main-menu');
  await expect.poll(() => page.evaluate(() => window.wakeLocks.map((l) => l.type))).toEqual(['screen']);
  // Out of sight the browser lets the lock go; back in sight the page asks again.
  await setHidden(page, true);
  await page.evaluate(() => window.wakeLocks[0].lock.release());
  await setHidden(page, false);
  await expect.poll(() => page.evaluate(() => window.wakeLocks.length)).toBe(2);
});

// The page's tab going out of sight (another tab, the phone's home screen) and coming back.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('out of sight the game stands still, clock and sound; back in sight it carries on', async ({ page }) => {
  await page.goto('index.html');
  await s.waitForScreen(page, 'main-menu');
  await s.tap(page, 755, 302);
  await s.waitForScreen(page, 'level-select');
  await s.tap(page, 200, 487.5);
  await s.waitForScreen(page, 'gameplay');
  await expect.poll(async () => (await s.state(page)).seconds, { timeout: 5000 }).toBeGreaterThan(0);
  await setHidden(page, true);
  const away = await s.state(page);
  await expect.poll(() => page.evaluate(() => QA.ctx.state)).toBe('suspended');
  await page.waitForTimeout(2200);
  const still = await s.state(page);
  expect(still.frames).toBe(away.frames);
  expect(still.seconds).toBe(away.seconds);
  await setHidden(page, false);
  await expect.poll(() => page.evaluate(() => QA.ctx.state)).toBe('running');
  await expect.poll(async () => (await s.state(page)).seconds, { timeout: 5000 }).toBeGreaterThan(away.seconds);
  // The time away did not count: the clock goes on from where it stood.
  expect((await s.state(page)).seconds).toBeLessThanOrEqual(away.seconds + 2);
});
