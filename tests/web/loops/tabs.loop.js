// Two tabs of the game on one origin playing side by side for a minute, each in a loop of its
// own: three of its own five levels a round, a save after each, the tab reloaded for the next
// round. Each tab is a window of its own (a tab behind another gets about one frame a
// second), so both play at full speed and their saves interleave. At the end every level
// keeps the best count either tab earned.
const { test, expect } = require('@playwright/test');
const s = require('../support');

test.use({ viewport: { width: 1024, height: 768 }, hasTouch: true });

const resultLine = /^level (\d+): score -?\d+ time \d\d:\d\d stars (\d)$/;

test('two tabs for a minute keep every level\'s best count', async ({ context }) => {
  const seconds = Number(process.env.QUILLORY_LOOP_SECONDS || 60);
  const best = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0];
  const next = (n) => Math.floor(Math.random() * n);
  const start = Date.now();
  const rounds = [0, 0];
  let saves = 0;
  const play = async (tab, which) => {
    while ((Date.now() - start) / 1000 < seconds) {
      // Levels of their own (1-5 and 6-10): a tab that wrote over the other's saves would lose
      // levels that only the other plays.
      const levels = [0, 1, 2].map(() => which * 5 + next(5) + 1);
      const lines = [];
      const listen = (m) => lines.push(m.text());
      tab.on('console', listen);
      await tab.goto(`index.html?autoplay=${levels.join(',')}&wrong-taps=${next(6)}&seed=${next(100)}`);
      await expect.poll(() => lines.some((l) => l.startsWith('autoplay: ')), { timeout: 300000 }).toBe(true);
      tab.off('console', listen);
      for (const l of lines) {
        const m = resultLine.exec(l);
        if (m) {
          best[m[1] - 1] = Math.max(best[m[1] - 1], Number(m[2]));
          ++saves;
        }
      }
      ++rounds[which];
    }
  };
  const first = await context.newPage();
  await first.goto('licenses/');
  const [second] = await Promise.all([
    context.waitForEvent('page'),
    first.evaluate(() => { window.open('/licenses/', 'second', 'popup,width=1024,height=768'); }),
  ]);
  await second.waitForLoadState();
  const tabs = [first, second];
  await Promise.all(tabs.map((tab, which) => play(tab, which)));
  for (const tab of tabs) await tab.close();
  const fresh = await context.newPage();
  await fresh.goto('index.html');
  await s.waitForScreen(fresh, 'main-menu');
  const stored = (await s.state(fresh)).stars;
  console.log(`two tabs for ${Math.round((Date.now() - start) / 1000)} s: rounds ${rounds.join(' and ')}, ` +
              `${saves} levels saved; best counts ${JSON.stringify(best)}, stored ${JSON.stringify(stored)}`);
  expect(stored).toEqual(best);
});
