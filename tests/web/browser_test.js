// Plays the browser build in headless Chromium as a player on a phone would: 390x844 CSS
// pixels at device pixel ratio 3 with touch. A fresh profile passes the consent and the login,
// taps Start, taps a slot, swipes the tile round, confirms; the reloaded page holds the tile;
// offline, the page still loads from its cache and holds it. Every touch goes through the
// browser's touch events into the game's own hit test; the page is only asked where things are.
//
//   node tests/web/browser_test.js URL SCREENSHOT_FOLDER [REPORT.json]
// Exits 0 when every step passed; prints what failed otherwise.
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

const [url, shots, reportFile] = process.argv.slice(2);
const VIEWPORT = { width: 390, height: 844 };
const STEP_TIMEOUT_MS = 20000;
const report = { steps: [], downloads: {} };

function fail(message) {
  throw new Error(message);
}

async function main() {
  fs.mkdirSync(shots, { recursive: true });
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--use-gl=angle', '--use-angle=swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // Chromium refuses root otherwise
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
  try {
    const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const errors = [];
    page.on('console', (message) => {
      if (/\[error\]/.test(message.text())) errors.push(message.text());
      if (process.env.VERBOSE) console.log('page:', message.text());
    });
    page.on('pageerror', (error) => errors.push('page error: ' + error.message));
    page.on('response', async (response) => {
      const name = new URL(response.url()).pathname.split('/').pop();
      const length = Number(response.headers()['content-length'] || 0);
      if (length && !response.fromServiceWorker()) report.downloads[name] = length;
    });
    const touch = await context.newCDPSession(page);

    let shotNumber = 0;
    async function shot(name) {
      const file = path.join(shots, `${String(++shotNumber).padStart(2, '0')}-${name}.png`);
      await page.screenshot({ path: file });
      report.steps.push(name);
    }
    async function load(what) {
      const started = Date.now();
      await page.waitForFunction(() => window.hexvaleReadyMs || window.hexvaleFailed, null, { timeout: 60000 });
      const failed = await page.evaluate(() => window.hexvaleFailed);
      if (failed) fail(`${what}: the page says "${failed}"`);
      const readyMs = await page.evaluate(() => window.hexvaleReadyMs);
      console.log(`${what}: first interactive frame ${Math.round(readyMs)} ms after navigation (waited ${Date.now() - started} ms)`);
      return readyMs;
    }
    // Where an object is, in CSS pixels of the page; null when it is not on the screen.
    async function locate(suffix) {
      return page.evaluate((suffix) => {
        const out = Module._malloc(8);
        const found = Module.ccall('hexvale_locate', 'number', ['string', 'number'], [suffix, out]);
        const x = Module.HEAPF32[out >> 2], y = Module.HEAPF32[(out >> 2) + 1];
        Module._free(out);
        if (!found) return null;
        const canvas = Module.canvas, box = canvas.getBoundingClientRect();
        return { x: box.left + x * box.width / canvas.width, y: box.top + (canvas.height - y) * box.height / canvas.height };
      }, suffix);
    }
    async function waitFor(suffix) {
      const until = Date.now() + STEP_TIMEOUT_MS;
      for (;;) {
        const at = await locate(suffix);
        if (at) return at;
        if (Date.now() > until) fail(`"${suffix}" did not appear`);
        await page.waitForTimeout(100);
      }
    }
    async function finger(type, points) {
      await touch.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id })) });
    }
    async function tap(at) {
      await finger('touchStart', [at]);
      await page.waitForTimeout(60);
      await finger('touchEnd', []);
    }
    async function swipe(from, to, milliseconds) {
      const steps = 8;
      await finger('touchStart', [from]);
      for (let i = 1; i <= steps; ++i) {
        await page.waitForTimeout(milliseconds / steps);
        await finger('touchMove', [{ x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps }]);
      }
      await finger('touchEnd', []);
    }
    async function tapObject(suffix) {
      await tap(await waitFor(suffix));
    }
    async function placedTiles() {
      return page.evaluate(() => Module.ccall('hexvale_active_children', 'number', ['string'], ['HexSpawner/GeneratedHextileParent']));
    }
    async function waitUntilSaved() {
      await page.waitForFunction(() => Module.hexvaleSyncs.finished > 0 && Module.hexvaleSynced(), null, { timeout: STEP_TIMEOUT_MS });
    }
    async function enterBoard() {
      await tapObject('StartBtnHolder/StartGameBtn');
      await page.waitForTimeout(2600);
    }

    // First start: consent, login with the local account, age check.
    await page.goto(url);
    report.firstStartMs = await load('first start');
    await waitFor('Popup/Card/AgreeBtn');
    await page.waitForTimeout(800);
    await shot('consent');
    await tapObject('Popup/Card/AgreeBtn');
    await page.waitForTimeout(400);
    await tapObject('LoginCard/LoginBtn');
    await waitFor('AccountLoginScreen/Card/Account0');
    await page.waitForTimeout(600);
    await shot('login');
    await tapObject('AccountLoginScreen/Card/Account0');
    await page.waitForTimeout(600);
    await tapObject('AgeComplianceScreen/Card/AdultBtn');
    await page.waitForTimeout(1000);
    await shot('start-screen');

    // Start, a slot, three swipes to turn the tile, confirm.
    const before = await placedTiles();
    await enterBoard();
    await shot('tap-a-slot');
    const slot = await page.evaluate(() => {
      const out = Module._malloc(8);
      const found = Module.ccall('hexvale_locate_world', 'number', ['number', 'number', 'number', 'number'], [0, 0, 0, out]);
      const x = Module.HEAPF32[out >> 2], y = Module.HEAPF32[(out >> 2) + 1];
      Module._free(out);
      const canvas = Module.canvas, box = canvas.getBoundingClientRect();
      return found ? { x: box.left + x * box.width / canvas.width, y: box.top + (canvas.height - y) * box.height / canvas.height } : null;
    });
    if (!slot) fail('the first slot is not in front of the camera');
    await tap(slot);
    await page.waitForTimeout(1000);
    await shot('swipe-to-turn');
    const left = { x: VIEWPORT.width * 0.5, y: VIEWPORT.height * 0.58 };
    const right = { x: VIEWPORT.width * 0.61, y: VIEWPORT.height * 0.58 };
    await swipe(left, right, 120);
    await page.waitForTimeout(600);
    await swipe(right, left, 120);
    await page.waitForTimeout(600);
    await swipe(left, right, 120);
    await page.waitForTimeout(1000);
    await shot('confirm');
    await tapObject('Bar/CheckBtn');
    await page.waitForTimeout(1200);
    await shot('placed');
    const placed = await placedTiles();
    if (!(placed > before)) fail(`confirming placed no tile (${before} before, ${placed} after)`);
    await waitUntilSaved();
    const syncs = await page.evaluate(() => Module.hexvaleSyncs);
    report.syncMs = syncs.lastMs;
    console.log(`placed: ${placed} tiles on the board; ${syncs.finished} copies to IndexedDB, the last ${syncs.lastMs.toFixed(1)} ms`);

    // A reload finds the tile where it was.
    await page.reload();
    report.reloadMs = await load('reload');
    await enterBoard();
    await shot('reloaded');
    const restored = await placedTiles();
    if (restored !== placed) fail(`after the reload the board holds ${restored} tiles, ${placed} were placed`);

    // Offline: the service worker serves the build.
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: STEP_TIMEOUT_MS });
    await context.setOffline(true);
    await page.reload();
    report.offlineMs = await load('offline reload');
    await enterBoard();
    await shot('offline');
    const offline = await placedTiles();
    if (offline !== placed) fail(`offline the board holds ${offline} tiles, ${placed} were placed`);
    await context.setOffline(false);

    if (errors.length) console.log('logged errors:\n  ' + errors.join('\n  '));
    report.errors = errors;
    console.log('browser test: passed (' + report.steps.length + ' screenshots in ' + shots + ')');
  } finally {
    if (reportFile) fs.writeFileSync(reportFile, JSON.stringify(report, null, 2));
    await browser.close();
  }
}

main().catch((error) => {
  console.error('browser test: FAILED: ' + error.message);
  process.exit(1);
});
