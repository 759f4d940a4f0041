// The page left 10 ms after the last find of a level, again and again: no level's best count
// is ever lost (levels and wrong taps vary, so the counts go up and stay).
const { test, expect } = require('@playwright/test');
const s = require('../support');

test.use({ viewport: { width: 1024, height: 768 }, hasTouch: true });

test('reloads 10 ms after the last find lose nothing', async ({ page }) => {
  const reloads = Number(process.env.QUILLORY_LOOP_RELOADS || 50);
  await page.addInitScript(() => {
    const delay = Number(new URLSearchParams(location.hash.slice(1)).get('leave-after') || -1);
    if (delay < 0) return;
    let gone = false;
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (cb) => raf((time) => {
      cb(time);
      if (gone || !window.Module || !Module.calledRun) return;
      const st = JSON.parse(UTF8ToString(Module._quillory_state()));
      if (st.screen === 'gameplay' && st.found === 10) {
        gone = true;
        setTimeout(() => location.replace('index.html'), delay);
      }
    });
  });
  const best = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0];
  const lost = [];
  const wrongTaps = [5, 1, 0];  // 1, 2 and 3 stars
  for (let i = 0; i < reloads; ++i) {
    const level = (i * 7) % 10 + 1;
    const taps = wrongTaps[Math.floor(i / 10) % 3];  // each level's count rises 1, 2, 3
    await page.goto(`index.html?autoplay=${level}&wrong-taps=${taps}#leave-after=10`);
    await page.waitForURL(/index\.html$/, { timeout: 60000 });
    await s.waitForScreen(page, 'main-menu');
    best[level - 1] = Math.max(best[level - 1], [1, 2, 3][wrongTaps.indexOf(taps)]);
    const stars = (await s.state(page)).stars;
    if (JSON.stringify(stars) !== JSON.stringify(best)) {
      lost.push({ reload: i + 1, level, expected: [...best], stored: stars });
      best.splice(0, 10, ...stars.map((v, k) => Math.max(v, best[k])));
    }
  }
  console.log(`${reloads} reloads 10 ms after the last find: ${lost.length} with a count lost; ` +
              `best counts ${JSON.stringify(best)}`);
  expect(lost).toEqual([]);
});
