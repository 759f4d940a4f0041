// Two tabs of the game on one origin playing side by side for a minute, each in a loop of its
// own: three levels a round, a save after each, the tab reloaded for the next round. The tab in
// front plays fast, the other slowly (the browser holds back a tab behind another), so their
// saves interleave at ever other moments. At the end every level keeps the best count either
// tab earned.
const { test, expect } = require('@playwright/test');
const s = require('../support');

test.use({ viewport: { width: 1024, height: 768 }, hasTouch: true });

const resultLine = /^level (\d+): score -?\d+ time \d\d:\d\d stars (\d)$/;

test('two tabs for a minute keep every level\'s best count', async ({ context }) => {
  const seconds = Number(process.env.QUILLORY_LOOP_SECONDS || 60);
  const best = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0];
  let seed = 7;
  const next = (n) => (seed = (seed * 1103515245 + 12345) % 2147483648) % n;
  const start = Date.now();
  const rounds = [0, 0];
  let saves = 0;
  const play = async (tab, which) => {
    while ((Date.now() - start) / 1000 < seconds) {
      if (rounds[which] % 2 === 0) await tab.bringToFront();
      const levels = [next(10) + 1, next(10) + 1, next(10) + 1];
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
  const tabs = [await context.newPage(), await context.newPage()];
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
