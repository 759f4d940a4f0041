// Browser tests of the web build: Debian's Chromium, headless, drawing WebGL with SwiftShader,
// against build-web/ served on 127.0.0.1 by a static server that Playwright starts and stops.
// tests/web/run.sh builds what they need and runs them.
const { defineConfig } = require('@playwright/test');
const path = require('path');

const port = Number(process.env.QUILLORY_WEB_PORT || 8765);
const root = process.env.QUILLORY_WEB_ROOT || path.resolve(__dirname, '../../build-web/site');

module.exports = defineConfig({
  testDir: __dirname,
  testMatch: '*.test.js',
  timeout: 120000,
  expect: { timeout: 20000 },
  workers: Number(process.env.QUILLORY_WEB_WORKERS || 2),
  fullyParallel: true,
  reporter: [['list']],
  use: {
    baseURL: `http://127.0.0.1:${port}/`,
    headless: true,
    launchOptions: {
      executablePath: process.env.QUILLORY_CHROMIUM || '/usr/bin/chromium',
      args: ['--use-gl=swiftshader', '--enable-unsafe-swiftshader'],
    },
  },
  webServer: {
    command: `python3 -m http.server ${port} --bind 127.0.0.1 --directory "${root}"`,
    url: `http://127.0.0.1:${port}/index.html`,
    reuseExistingServer: false,
    timeout: 30000,
    stdout: 'ignore',
    stderr: 'ignore',
  },
});
