// Playing by touch as a person would: the way into a level and the first find, the pause,
// the back key in its two forms, and a picture that is missing.
const { test, expect } = require('@playwright/test');
const s = require('./support');

test.use({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });

test('a touch on PLAY, then on level 1, then on its first wanted object finds it for 10 points', async ({ page }) => {
  await page.goto('index.html');
  await s.openLevel1(page);
  expect(await s.state(page)).toMatchObject({ level: 1, score: 0, found: 0 });
  await s.tap(page, 815, 193);  // object 1
  await expect.poll(async () => (await s.state(page)).found).toBe(1);
  expect((await s.state(page)).score).toBe(10);
  // A tap on bare ground costs 5.
  await s.tap(page, 900, 600);
  await expect.poll(async () => (await s.state(page)).score).toBe(5);
});

// Level 1's picture is a WebP file, which only the browser decodes: when the browser takes the
// WebGL context away and returns it, the picture is handed to its decoder again and comes back
// as it was, with nothing said.
test('the level picture, which only the browser decodes, comes back after a lost WebGL context', async ({ page }) => {
  const lines = s.consoleLines(page);
  await page.goto('index.html');
  await s.openLevel1(page);
  await page.waitForTimeout(2500);  // the fade into the level is over
  const before = await page.screenshot();
  await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl');
    window.loseContext = gl.getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  await s.waitForLine(page, lines, (l) => l.includes('WebGL context was lost'));
  await page.evaluate(() => window.loseContext.restoreContext());
  await s.waitForLine(page, lines, (l) => l.includes('WebGL context is back'));
  await expect.poll(async () => (await s.difference(page, await page.screenshot(), before)).mean,
                    { timeout: 10000 }).toBeLessThan(0.5);
  expect(lines.filter((l) => /cannot draw|cannot load|placeholder/.test(l))).toEqual([]);
});

// Two fingers down at once are two touches of the game, each with its own id, and together a
// pinch: spread apart they zoom the level, and neither the one on object 1 nor the one on bare
// ground is a tap (no find, no cost). Had they shared an id, the second would have been taken
// for the first one pressed again: one finger, and its lift a wrong tap.
test('two fingers down at once reach the game as two touches: a pinch, never a tap', async ({ page }) => {
  await page.goto('index.html');
  await s.openLevel1(page);
  const cdp = await page.context().newCDPSession(page);
  const first = { ...s.pagePoint(page.viewportSize(), 815, 193), id: 1 };   // object 1
  const second = { ...s.pagePoint(page.viewportSize(), 900, 600), id: 2 };  // bare ground
  const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  await touch('touchStart', [first]);
  await touch('touchStart', [first, second]);
  const apart = { ...second, x: second.x + 60, y: second.y - 60 };
  await touch('touchMove', [first, apart]);
  await touch('touchEnd', [apart]);
  await touch('touchEnd', []);
  await expect.poll(async () => (await s.state(page)).zoom).toBeGreaterThan(1.2);
  await page.waitForTimeout(300);
  expect(await s.state(page)).toMatchObject({ found: 0, score: 0 });
  // A tap after it is a tap again: on the sky, zoomed or not, it costs 5.
  await s.tap(page, 100, 650);
  await expect.poll(async () => (await s.state(page)).score).toBe(-5);
});

test('pause stops the clock until resume', async ({ page }) => {
  await page.goto('index.html');
  await s.openLevel1(page);
  await expect.poll(async () => (await s.state(page)).seconds, { timeout: 5000 }).toBeGreaterThan(0);
  const playing = await page.screenshot();
  await s.tap(page, 311, 40);  // pause
  await expect.poll(async () => (await s.state(page)).paused).toBe(true);
  const paused = await s.state(page);
  await page.waitForTimeout(2200);
  expect((await s.state(page)).seconds).toBe(paused.seconds);
  // The overlay dims the level.
  const dimmed = await page.screenshot();
  const box = [300, 100, 1300, 500];
  expect((await s.region(page, dimmed, box)).mean[0]).toBeLessThan((await s.region(page, playing, box)).mean[0] * 0.8);
  await s.tap(page, 256, 300);  // resume
  await expect.poll(async () => (await s.state(page)).paused).toBe(false);
  await expect.poll(async () => (await s.state(page)).seconds, { timeout: 5000 }).toBeGreaterThan(paused.seconds);
});

test('the browser\'s back navigation is the back key: in a level it pauses', async ({ page }) => {
  await page.goto('index.html');
  await s.openLevel1(page);
  const url = page.url();
  await page.goBack();
  await expect.poll(async () => (await s.state(page)).paused).toBe(true);
  expect(page.url()).toBe(url);  // the page stays: it used up its own history entry
  await s.tap(page, 256, 300);  // resume
  await expect.poll(async () => (await s.state(page)).paused).toBe(false);
  // The entry is back for the next time, and going back again stays on the page.
  expect(await page.evaluate(() => history.state)).toEqual({ quillory: 'back' });
  await page.goBack();
  await page.waitForTimeout(300);
  expect(page.url()).toBe(url);
  expect(await page.evaluate(() => history.state)).toEqual({ quillory: 'back' });
});

test('Escape is the back key: in a level it pauses', async ({ page }) => {
  await page.goto('index.html');
  await s.openLevel1(page);
  await page.keyboard.press('Escape');
  await expect.poll(async () => (await s.state(page)).paused).toBe(true);
});

test('on the main menu, back leaves the game for the page before it', async ({ page }) => {
  await page.goto('licenses/');
  await page.goto('index.html');
  await s.waitForScreen(page, 'main-menu');
  await s.tap(page, 300, 600);  // the player has touched the page: it keeps its history entry
  await page.waitForTimeout(200);
  // One step back would be the game's own page; the game itself goes on to the page before.
  await page.goBack();
  await page.waitForURL(/\/licenses\/$/);
});

test('on the main menu, Escape closes the game; a touch starts it again', async ({ page }) => {
  await page.goto('index.html');
  await s.waitForScreen(page, 'main-menu');
  await page.keyboard.press('Escape');
  const notice = page.locator('#quillory-ended');
  await expect(notice).toBeVisible();
  expect((await s.state(page)).ending).toBe(true);
  await notice.tap();
  await s.waitForScreen(page, 'main-menu');
  await expect(notice).toBeHidden();
});

test('a missing picture gives one console line, a placeholder, and the game goes on', async ({ page }) => {
  const lines = s.consoleLines(page);
  const missing = 'Final_Images/LevelScene/SelectlevelTitle.png';
  await page.goto('index.html');
  await s.waitForScreen(page, 'main-menu');
  await s.waitForDownloads(page);  // the file has arrived, and then goes
  await page.evaluate((p) => Module.FS.unlink('/assets/' + p), missing);
  await s.tap(page, 755, 302);
  await s.waitForScreen(page, 'level-select');
  await page.waitForTimeout(300);
  const said = lines.filter((l) => l.includes(missing));
  expect(said).toHaveLength(1);
  expect(said[0]).toMatch(/cannot load picture .*file not found; drawing a placeholder/);
  // The placeholder, a small magenta and grey checker, stands where the title was.
  const shot = await page.screenshot();
  const title = s.pagePoint(page.viewportSize(), 512, 700);
  const around = [];
  for (let dx = -6; dx <= 6; dx += 3) for (let dy = -6; dy <= 6; dy += 3) around.push([(title.x + dx) * 2, (title.y + dy) * 2]);
  const seen = await s.colours(page, shot, around);
  expect(seen.some(([r, g, b]) => r > 200 && g < 60 && b > 200)).toBe(true);
  // And the game goes on into level 1, the line not repeated.
  await s.tap(page, 200, 487.5);
  await s.waitForScreen(page, 'gameplay');
  expect(lines.filter((l) => l.includes(missing))).toHaveLength(1);
});
