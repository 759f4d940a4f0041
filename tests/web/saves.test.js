// Saved stars in the browser's storage under attack: two tabs saving, a transaction that
// aborts, damaged records, no storage or one that never answers, a tab that goes moments after
// the last find.
const { test, expect } = require('@playwright/test');
const s = require('./support');

// These tests read the game's state and its console, never its pixels: they play on a page with
// a quarter of the pixels (the same 4:3 view, the same play), whose frames the browser's
// software WebGL draws in little over half the time, and leave the drawing to the other tests.
test.use({ viewport: { width: 512, height: 384 }, hasTouch: true });

const noStars = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0];
const starsWith = (levels) => noStars.map((v, i) => (levels.includes(i + 1) ? 3 : v));

// Opens the page with these parameters and waits for the autoplay's summary.
async function autoplay(page, query, timeout = 100000) {
  const lines = s.consoleLines(page);
  await page.goto('index.html?' + query);
  await s.waitForLine(page, lines, (l) => l.startsWith('autoplay: '), timeout);
  return lines;
}

// The stars a fresh tab of this context reads from the storage.
async function storedStars(context) {
  const page = await context.newPage();
  await page.goto('index.html');
  await s.waitForScreen(page, 'main-menu');
  const stars = (await s.state(page)).stars;
  await page.close();
  return stars;
}

async function noticeText(page) {
  return page.evaluate(() => {
    const n = document.getElementById('quillory-notice');
    return n && !n.hidden ? n.textContent : '';
  });
}

// Holds the page's animation frames (the game's and the autoplay's) until released.
function holdFrames() {
  window.__held = [];
  window.__hold = true;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => {
    if (!window.__hold) return raf(cb);
    window.__held.push(cb);
    return 0;
  };
  window.__release = () => {
    window.__hold = false;
    window.__held.splice(0).forEach((cb) => raf(cb));
  };
}

test('two tabs that each finish a level keep both levels', async ({ context }) => {
  // Tab A has read the storage and sits at its first frame; tab B plays level 6 meanwhile;
  // then tab A plays level 1.
  const a = await context.newPage();
  await a.addInitScript(holdFrames);
  const aLines = s.consoleLines(a);
  await a.goto('index.html?autoplay=1');
  await a.waitForFunction(() => window.Module && Module.calledRun, null, { polling: 50 });

  const b = await context.newPage();
  await autoplay(b, 'autoplay=6');
  expect((await s.state(b)).stars).toEqual(starsWith([6]));

  await a.bringToFront();  // a page behind another gets no animation frames
  await a.evaluate(() => window.__release());
  await s.waitForLine(a, aLines, (l) => l.startsWith('autoplay: '), 100000);
  // Each tab now knows the other's level too, from its save's merge.
  await expect.poll(async () => (await s.state(a)).stars).toEqual(starsWith([1, 6]));
  await a.close();
  await b.close();
  expect(await storedStars(context)).toEqual(starsWith([1, 6]));
});

test('an aborted save is said once, on the console and on the page, and the next save stores both levels', async ({ page, context }) => {
  await page.addInitScript(() => {
    // The first write of the page is aborted at commit, as a full disk does.
    const put = IDBObjectStore.prototype.put;
    let aborted = false;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      if (!aborted) {
        aborted = true;
        this.transaction.abort();
      }
      return request;
    };
  });
  const lines = await autoplay(page, 'autoplay=1-2');
  const said = lines.filter((l) => l.startsWith('settings: '));
  expect(said).toEqual([expect.stringMatching(/cannot keep the stars .*AbortError/)]);
  expect(await noticeText(page)).toMatch(/Your stars could not be saved/);
  await page.close();
  expect(await storedStars(context)).toEqual(starsWith([1, 2]));
});

// Records an earlier version of the page left in its copy of the file system, damaged.
const earlierRecords = {
  'a settings file with a timestamp that is a number': { timestamp: 12345, file: true },
  'a settings file with a timestamp that is text': { timestamp: 'yesterday', file: true },
  'a folder where the settings file should be': { folder: true },
  'a stray record under /assets': { stray: true },
};

for (const [name, damage] of Object.entries(earlierRecords)) {
  test(`a damaged record of an earlier version is passed over and saves go on: ${name}`, async ({ page, context }) => {
    await page.goto('licenses/');  // the page's origin, without the game
    await page.evaluate((damage) => new Promise((resolve, reject) => {
      const open = indexedDB.open('/save', 21);
      open.onupgradeneeded = () => {
        open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
      };
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result;
        const tx = db.transaction('FILE_DATA', 'readwrite');
        const store = tx.objectStore('FILE_DATA');
        const text = (t) => new TextEncoder().encode(t);
        store.put({ timestamp: new Date(), mode: 16877 }, '/save');
        if (damage.file) {
          store.put({ timestamp: damage.timestamp, mode: 33188,
                      contents: text('quillory-settings 1\nlevel2Star=3\nend 1\n') }, '/save/settings.txt');
        }
        if (damage.folder) store.put({ timestamp: new Date(), mode: 16877 }, '/save/settings.txt');
        if (damage.stray) {
          store.put({ timestamp: new Date(), mode: 33188,
                      contents: text('quillory-settings 1\nlevel2Star=3\nend 1\n') }, '/save/settings.txt');
          store.put({ timestamp: new Date(), mode: 33188, contents: text('not a picture') },
                    '/assets/stray/picture.png');
        }
        tx.oncomplete = () => { db.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
    }), damage);

    const kept = damage.folder ? [] : [2];
    await autoplay(page, 'autoplay=3', 60000);
    expect((await s.state(page)).stars).toEqual(starsWith([...kept, 3]));
    await page.close();
    expect(await storedStars(context)).toEqual(starsWith([...kept, 3]));
  });
}

test('a damaged record of the game\'s own is kept aside and saves go on', async ({ page, context }) => {
  for (const [name, record] of [
    ['a number', 12345],
    ['text with nothing readable', 'not the settings at all'],
    ['an object', { level1Star: 3 }],
  ]) {
    await test.step(name, async () => {
      await page.goto('licenses/');
      await page.evaluate((record) => new Promise((resolve, reject) => {
        indexedDB.deleteDatabase('quillory').onsuccess = () => {
          const open = indexedDB.open('quillory', 1);
          open.onupgradeneeded = () => open.result.createObjectStore('saves');
          open.onsuccess = () => {
            const tx = open.result.transaction('saves', 'readwrite');
            tx.objectStore('saves').put(record, 'settings');
            tx.oncomplete = () => { open.result.close(); resolve(); };
            tx.onerror = () => reject(tx.error);
          };
        };
      }), record);
      const lines = await autoplay(page, 'autoplay=4', 60000);
      expect(lines.filter((l) => l.startsWith('settings: '))).toEqual([
        expect.stringMatching(/kept aside as 'damaged-/),
      ]);
      await page.goto('licenses/');
      const keys = await page.evaluate(() => new Promise((resolve) => {
        const open = indexedDB.open('quillory');
        open.onsuccess = () => {
          const get = open.result.transaction('saves').objectStore('saves').getAllKeys();
          get.onsuccess = () => { open.result.close(); resolve(get.result); };
        };
      }));
      expect(keys.filter((k) => k.startsWith('damaged-'))).toHaveLength(1);
      expect(await storedStars(context)).toEqual(starsWith([4]));
    });
  }
});

test('without storage, or with storage that never answers, the game starts without saved stars and says so', async ({ browser }) => {
  for (const [name, script, said] of [
    ['no IndexedDB', () => { Object.defineProperty(window, 'indexedDB', { get: () => undefined }); },
      /no IndexedDB/],
    ['an open() that never answers', () => { IDBFactory.prototype.open = function () { return {}; }; },
      /did not answer within 3 s/],
  ]) {
    await test.step(name, async () => {
      const context = await browser.newContext({ viewport: { width: 512, height: 384 }, hasTouch: true });
      const page = await context.newPage();
      await page.addInitScript(script);
      const lines = s.consoleLines(page);
      await page.goto('index.html');
      await s.waitForScreen(page, 'main-menu', 15000);
      expect((await s.state(page)).stars).toEqual(noStars);
      expect(lines.filter((l) => l.startsWith('settings: '))).toEqual([expect.stringMatching(said)]);
      expect(await noticeText(page)).toMatch(/saved stars could not be read/);
      await context.close();
    });
  }
});

test('a tab reloaded moments after the last find keeps the level\'s stars', async ({ page, context }) => {
  test.setTimeout(240000);
  // The page goes (to the game without its autoplay) `delay` ms after the browser frame in
  // which the tenth object was found: at once, in that frame's own task, for 0.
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
        if (delay === 0) location.replace('index.html');
        else setTimeout(() => location.replace('index.html'), delay);
      }
    });
  });
  const played = [];
  for (const [level, delay] of [[1, 0], [2, 0], [3, 10], [4, 10], [5, 10], [6, 10]]) {
    await page.goto(`index.html?autoplay=${level}#leave-after=${delay}`);
    await page.waitForURL(/index\.html$/, { timeout: 60000 });
    await s.waitForScreen(page, 'main-menu');
    played.push(level);
    expect((await s.state(page)).stars, `level ${level}, ${delay} ms`).toEqual(starsWith(played));
  }
});
