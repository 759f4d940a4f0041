// The page's picture: the main menu as the desktop draws it, the view at phone sizes, a canvas
// that follows the page, a WebGL context that comes back.
const { test, expect } = require('@playwright/test');
const s = require('./support');

test.describe('the main menu at the desktop size', () => {
  test.use({ viewport: { width: 1024, height: 768 }, hasTouch: true });

  test('is the picture the desktop build draws, and draws nothing more while nothing moves', async ({ page }) => {
    const native = s.nativeScreenshots()['main-menu'];
    await page.goto('index.html');
    await s.waitForScreen(page, 'main-menu');
    await page.waitForTimeout(300);
    const d = await s.difference(page, await page.screenshot(), native);
    expect(d.sizes).toBeUndefined();
    expect(d.mean).toBeLessThan(2);
    expect(d.offShare).toBeLessThan(0.005);

    // The menu stands still: frames go on, but none is drawn again.
    const before = await s.state(page);
    await page.waitForTimeout(1000);
    const after = await s.state(page);
    expect(after.frames - before.frames).toBeGreaterThan(30);
    expect(after.presented).toBe(before.presented);
  });

  test('fades to the level select and draws it as the desktop does, its strip clipped to its view', async ({ page }) => {
    const native = s.nativeScreenshots()['level-select'];
    await page.goto('index.html');
    await s.waitForScreen(page, 'main-menu');
    const menu = await page.screenshot();
    const brightness = async (shot) => (await s.region(page, shot, [0, 0, 1024, 768])).mean.reduce((a, b) => a + b);
    await s.tap(page, 755, 302);
    // Half-way through the fade the screen is dark: a black rectangle laid over it. Every frame
    // the game draws during the fade is read back in the page, just after the game has drawn
    // it (a screenshot loop can step over the dark middle when the machine is busy). The
    // brightest of them shows the reading saw drawn frames, not a cleared buffer.
    const { darkest, brightest, frames } = await page.evaluate(() => new Promise((resolve) => {
      const canvas = document.querySelector('canvas');
      const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
      const w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
      const pixels = new Uint8Array(w * h * 4);
      const now = () => JSON.parse(UTF8ToString(Module._quillory_state()));
      let last = now().presented, darkest = Infinity, brightest = 0, frames = 0;
      const step = () => {
        const st = now();
        if (st.presented !== last) {
          last = st.presented;
          gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
          let sum = 0, n = 0;
          for (let i = 0; i < pixels.length; i += 4 * 7, ++n) sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
          darkest = Math.min(darkest, sum / n);
          brightest = Math.max(brightest, sum / n);
          ++frames;
        }
        if (st.fading || frames === 0) requestAnimationFrame(step);
        else resolve({ darkest, brightest, frames });
      };
      // Called back after the game's own frame callback, which it asked for a frame earlier.
      requestAnimationFrame(step);
    }));
    const menuBrightness = await brightness(menu);
    expect(frames).toBeGreaterThan(3);
    expect(brightest).toBeGreaterThan(menuBrightness * 0.6);
    expect(darkest).toBeLessThan(menuBrightness * 0.5);
    await s.waitForScreen(page, 'level-select');
    // The level buttons stand at half points: WebGL filters their edges, as a GPU does, where
    // SDL's software renderer rounds them to whole pixels; a strip clipped wrongly would lose
    // a band of buttons.
    const d = await s.difference(page, await page.screenshot(), native);
    expect(d.mean).toBeLessThan(3);
    expect(d.offShare).toBeLessThan(0.04);
  });

  test('comes back as it was after the browser takes the WebGL context away and returns it', async ({ page }) => {
    const lines = s.consoleLines(page);
    await page.goto('index.html');
    await s.waitForScreen(page, 'main-menu');
    await page.waitForTimeout(300);
    const before = await page.screenshot();
    await page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl');
      window.loseContext = gl.getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await s.waitForLine(page, lines, (l) => l.includes('WebGL context was lost'));
    // Frames go on without a context, and nothing breaks.
    const lost = await s.state(page);
    await page.waitForTimeout(300);
    expect((await s.state(page)).frames).toBeGreaterThan(lost.frames);
    await page.evaluate(() => window.loseContext.restoreContext());
    await s.waitForLine(page, lines, (l) => l.includes('WebGL context is back'));
    await page.waitForTimeout(300);
    const d = await s.difference(page, await page.screenshot(), before);
    expect(d.mean).toBeLessThan(0.5);
  });

});

test.describe('a phone on a slow network', () => {
  test.use({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });

  test('shows a loading bar that fills while the game\'s files download, then the game', async ({ page }) => {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   { offline: false, latency: 20, downloadThroughput: 160 * 1024, uploadThroughput: 1 << 20 });
    await page.goto('index.html', { waitUntil: 'commit' });
    const bar = () => page.evaluate(() => {
      const fill = document.getElementById('loading-fill');
      return fill ? parseFloat(fill.style.width || '0') : 0;
    });
    await expect.poll(bar, { intervals: [100] }).toBeGreaterThan(10);
    expect(await bar()).toBeLessThan(100);
    await expect(page.locator('#loading-text')).toHaveText(/^Loading… \d+%$/);
    await s.waitForScreen(page, 'main-menu');
    await expect(page.locator('#loading')).toBeHidden();
  });
});

test.describe('a desktop browser', () => {
  test.use({ viewport: { width: 1024, height: 768 }, hasTouch: false });

  test('takes a mouse click as a touch', async ({ page }) => {
    await page.goto('index.html');
    await s.waitForScreen(page, 'main-menu');
    const play = s.pagePoint(page.viewportSize(), 755, 302);
    await page.mouse.click(play.x, play.y);
    await s.waitForScreen(page, 'level-select');
  });
});

// A phone on its side, at three device pixels per CSS pixel: the view is 16:10 at the page's
// full height, its picture blurred in the bars either side.
test.describe('a phone in landscape', () => {
  test.use({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });

  test('shows the whole view, scaled to fit and centred, and maps touches through the design frame', async ({ page }) => {
    await page.goto('index.html');
    await s.waitForScreen(page, 'main-menu');
    await page.waitForTimeout(300);
    const shot = await page.screenshot();  // device pixels
    const b = s.gameBox(page.viewportSize());
    expect((await s.state(page)).view).toEqual([b.view.width, b.view.height]);
    const [x0, y0, w, h] = [b.x * 3, b.y * 3, b.width * 3, b.height * 3];
    const inside = await s.region(page, shot, [x0 + 2, y0 + 2, x0 + w - 2, y0 + h - 2]);
    expect(inside.spread).toBeGreaterThan(20);
    // The view fills its box right to its edges.
    const edges = await s.colours(page, shot, [[x0 + 3, y0 + h / 2], [x0 + w - 4, y0 + h / 2],
                                               [x0 + w / 2, y0 + 3], [x0 + w / 2, y0 + h - 4]]);
    for (const c of edges) expect(Math.max(...c)).toBeGreaterThan(15);
    // A touch on a bar is not the game's; PLAY, where the stretched frame puts it, is.
    await page.touchscreen.tap(5, 390 / 2);
    await page.waitForTimeout(300);
    expect((await s.state(page)).screen).toBe('main-menu');
    await s.tap(page, 755, 302);
    await s.waitForScreen(page, 'level-select');
  });
});

test.describe('a phone turned on its side', () => {
  test.use({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });

  test('fits the view to the new shape of the page and goes on', async ({ page }) => {
    await page.goto('index.html');
    await page.waitForFunction(() => window.Module && Module.calledRun && JSON.parse(UTF8ToString(Module._quillory_state())).presented > 0);
    await page.setViewportSize({ width: 844, height: 390 });
    await s.waitForScreen(page, 'main-menu');
    await page.waitForTimeout(300);
    const b = s.gameBox({ width: 844, height: 390 });
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height];
    });
    expect(size[0]).toBeCloseTo(b.width * 2, -1);
    expect(size[1]).toBe(390 * 2);
    await s.tap(page, 755, 302);
    await s.waitForScreen(page, 'level-select');
  });
});
