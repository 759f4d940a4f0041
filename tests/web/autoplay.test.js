// The page's autoplay against the desktop's, and saved progress in the browser's storage.
const { test, expect } = require('@playwright/test');
const s = require('./support');

test.use({ viewport: { width: 1024, height: 768 }, hasTouch: true });

const resultLine = /^(level \d+: score -?\d+ time \d\d:\d\d stars \d|autoplay: .*)$/;

// Opens the page with these parameters and returns its result lines once the summary is out.
async function autoplay(page, query, timeout = 100000) {
  const lines = s.consoleLines(page);
  await page.goto('index.html?' + query);
  await s.waitForLine(page, lines, (l) => l.startsWith('autoplay: '), timeout);
  return lines.filter((l) => resultLine.test(l));
}

test('the autoplay of all ten levels prints what the desktop\'s prints, line for line', async ({ page }) => {
  test.setTimeout(180000);
  const native = s.runNative(['--headless', '--autoplay', '1-10', '--wrong-taps', '2', '--seed', '3'])
    .split('\n').filter((l) => resultLine.test(l));
  expect(native).toHaveLength(11);
  expect(native[10]).toBe('autoplay: 10 of 10 levels finished, total score 900');
  const web = await autoplay(page, 'autoplay=1-10&wrong-taps=2&seed=3', 160000);
  expect(web).toEqual(native);
  // Then the page plays on: the last level's panel takes the player's touch (back to the menu).
  await s.tap(page, 390, 258);
  await s.waitForScreen(page, 'main-menu');
});

test('mistakes in the page\'s parameters are said, and the game starts without them', async ({ page }) => {
  const count = s.levelCount();
  for (const [query, said] of [
    [`autoplay=${count + 1}`, `--autoplay wants levels from 1 to ${count}`],
    ['seed=4', '--seed needs --autoplay'],
    ['fullscreen', "the page takes autoplay, wrong-taps, seed and size, not 'fullscreen'"],
  ]) {
    const lines = s.consoleLines(page);
    await page.goto('index.html?' + query);
    await s.waitForScreen(page, 'main-menu');
    expect(lines.filter((l) => l.startsWith('quillory: '))).toEqual([
      expect.stringContaining(said),
    ]);
    expect(lines.some((l) => l.startsWith('autoplay: '))).toBe(false);
  }
});

// The level select's picture about level N's button (design units: left, bottom, right, top).
const levelButton = { 1: [60, 390, 340, 590], 2: [60, 115, 340, 315] };
async function buttonColour(page, shot, level) {
  const [l, b, r, t] = levelButton[level];
  const a = s.pagePoint(page.viewportSize(), l, t), z = s.pagePoint(page.viewportSize(), r, b);
  return (await s.region(page, shot, [a.x, a.y, z.x, z.y])).mean;
}
async function levelSelect(page) {
  await s.waitForScreen(page, 'main-menu');
  await s.tap(page, 755, 302);
  await s.waitForScreen(page, 'level-select');
  await page.waitForTimeout(300);
  return page.screenshot();
}
const distance = (p, q) => Math.hypot(...p.map((v, i) => v - q[i]));

test('stars won stay after a reload and in a new tab', async ({ page, context }) => {
  // One count per level of the native game, level 2's won after the autoplay.
  const none = Array(s.levelCount()).fill(0);
  const won = none.map((stars, i) => (i === 1 ? 3 : stars));
  await page.goto('index.html');
  const before = await levelSelect(page);
  expect((await s.state(page)).stars).toEqual(none);

  expect(await autoplay(page, 'autoplay=2')).toContain('level 2: score 100 time 00:02 stars 3');
  await page.goto('index.html');
  const after = await levelSelect(page);
  expect((await s.state(page)).stars).toEqual(won);
  // Level 2's button now shows its stars; level 1's is as it was.
  expect(distance(await buttonColour(page, after, 2), await buttonColour(page, before, 2))).toBeGreaterThan(3);
  expect(distance(await buttonColour(page, after, 1), await buttonColour(page, before, 1))).toBeLessThan(0.5);

  await page.close();
  const tab = await context.newPage();
  await tab.goto('index.html');
  await s.waitForScreen(tab, 'main-menu');
  expect((await s.state(tab)).stars).toEqual(won);
});

test('when the browser\'s storage refuses a save, one line says so, the save before it stays, and the next page stores it', async ({ page, context }) => {
  expect(await autoplay(page, 'autoplay=1')).toContain('level 1: score 100 time 00:02 stars 3');
  await page.close();

  const broken = await context.newPage();
  await broken.addInitScript(() => {
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('the disk is full', 'QuotaExceededError');
    };
  });
  const lines = s.consoleLines(broken);
  expect(await autoplay(broken, 'autoplay=2')).toContain('level 2: score 100 time 00:02 stars 3');
  const refused = lines.filter((l) => l.startsWith('settings: '));
  expect(refused).toEqual([expect.stringMatching(/cannot keep the stars in the browser's storage \(QuotaExceededError/)]);
  // This run still knows both, from memory.
  expect((await s.state(broken)).stars.slice(0, 2)).toEqual([3, 3]);
  await broken.close();

  // The storage still holds level 1 alone; the refused level waits beside it, in the page's
  // local storage, for the next page that can store it.
  const stored = await context.newPage();
  await stored.goto('licenses/');
  expect(await stored.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('quillory');
    open.onsuccess = () => {
      const get = open.result.transaction('saves').objectStore('saves').get('settings');
      get.onsuccess = () => { open.result.close(); resolve(get.result); };
    };
  }))).toBe('quillory-settings 1\nlevel1Star=3\nend 1\n');
  await stored.goto('index.html');
  await s.waitForScreen(stored, 'main-menu');
  expect((await s.state(stored)).stars.slice(0, 2)).toEqual([3, 3]);
  await stored.close();

  const later = await context.newPage();
  await later.goto('index.html');
  await s.waitForScreen(later, 'main-menu');
  expect((await s.state(later)).stars.slice(0, 2)).toEqual([3, 3]);
});
