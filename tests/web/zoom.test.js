// Pinch-zoom and pan on a phone in landscape (Pixel 7: 863 x 360 CSS px at 2.6 device pixels
// each): two-point touch sequences through the DevTools protocol, as a phone's browser
// delivers them, then a tap on a wanted object where it shows.
const { test, expect } = require('@playwright/test');
const s = require('./support');

test.use({ viewport: { width: 863, height: 360 }, deviceScaleFactor: 2.6, hasTouch: true, isMobile: true });

// Fingers on the page, by CSS px; every event lists the fingers still down, as a browser does.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }
  async send(type) {
    const touchPoints = [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async start(id, p) { this.down.set(id, p); await this.send('touchStart'); }
  async move(moves) { for (const [id, p] of moves) this.down.set(id, p); await this.send('touchMove'); }
  async end(id) { this.down.delete(id); await this.send('touchEnd'); }
}

const lerp = (a, b, t) => ({ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t });

test('a pinch-out and a drag cost nothing, then a tap finds an object where it shows at 2.5x', async ({ page }) => {
  await page.goto('index.html');
  await s.openLevel1(page);
  const view = page.viewportSize();
  const fingers = new Fingers(await page.context().newCDPSession(page));
  // The score after every step of the gestures: none may show a cost.
  const scores = [];
  const note = async () => scores.push((await s.state(page)).score);

  // Two fingers 40 CSS px apart either side of design point (600, 500) spread to 100 apart.
  const c = s.pagePoint(view, 600, 500);
  await fingers.start(1, { x: c.x - 20, y: c.y });
  await fingers.start(2, { x: c.x + 20, y: c.y });
  await note();
  for (let i = 1; i <= 10; ++i) {
    const half = 20 + 3 * i;
    await fingers.move([[1, { x: c.x - half, y: c.y }], [2, { x: c.x + half, y: c.y }]]);
    await note();
  }
  await fingers.end(2);
  await fingers.end(1);
  await note();
  await expect.poll(async () => (await s.state(page)).zoom).toBeCloseTo(2.5, 3);

  // Zoomed 2.5 times about (600, 500), object 4 of level 1 (673, 356) shows at (782.5, 140):
  // one finger drags it to the middle of the screen, (512, 384).
  const from = s.pagePoint(view, 782.5, 140);
  const to = s.pagePoint(view, 512, 384);
  await fingers.start(3, from);
  for (let i = 1; i <= 12; ++i) {
    await fingers.move([[3, lerp(from, to, i / 12)]]);
    await note();
  }
  await fingers.end(3);
  await note();

  // A second later the label has been refreshed: it too shows no cost.
  await page.waitForTimeout(1200);
  expect(await s.state(page)).toMatchObject({ screen: 'gameplay', score: 0, found: 0 });
  expect(Math.min(...scores)).toBe(0);
  expect(Math.max(...scores)).toBe(0);

  await s.tap(page, 512, 384);
  await expect.poll(async () => (await s.state(page)).found).toBe(1);
  expect(await s.state(page)).toMatchObject({ score: 10, zoom: 2.5 });
});

test.describe('a desktop browser', () => {
  test.use({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1, hasTouch: false, isMobile: false });

  test('the wheel zooms about the pointer, a mouse drag pans, and a click finds where the object shows', async ({ page }) => {
    await page.goto('index.html');
    const click = async (x, y) => {
      const p = s.pagePoint(page.viewportSize(), x, y);
      await page.mouse.click(p.x, p.y);
    };
    await s.waitForScreen(page, 'main-menu');
    await click(755, 302);
    await s.waitForScreen(page, 'level-select');
    await click(200, 487.5);
    await s.waitForScreen(page, 'gameplay');

    // The wheel turned away from the player over object 4 (673, 356): it stays under the pointer.
    const four = s.pagePoint(page.viewportSize(), 673, 356);
    await page.mouse.move(four.x, four.y);
    for (let i = 0; i < 10; ++i) await page.mouse.wheel(0, -100);
    await expect.poll(async () => (await s.state(page)).zoom).toBeCloseTo(2.5, 3);
    // A drag of 150 CSS px to the left, and back: the scene follows, nothing is scored.
    const from = s.pagePoint(page.viewportSize(), 300, 600);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 1; i <= 10; ++i) await page.mouse.move(from.x - 15 * i, from.y);
    for (let i = 9; i >= 0; --i) await page.mouse.move(from.x - 15 * i, from.y);
    await page.mouse.up();
    await page.waitForTimeout(200);
    expect(await s.state(page)).toMatchObject({ score: 0, found: 0 });

    await page.mouse.click(four.x, four.y);
    await expect.poll(async () => (await s.state(page)).found).toBe(1);
    expect((await s.state(page)).score).toBe(10);
  });
});
