// Frames per second of the board benchmark page in headless Chromium at the browser test's
// phone size, for each tile count and render scale asked.
//   node tests/web/bench.js URL TILES,TILES,... SCALE,SCALE,...
'use strict';
const { chromium } = require('playwright-core');

async function main() {
  const [url, tileList, scaleList] = process.argv.slice(2);
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--use-gl=angle', '--use-angle=swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
  try {
    for (const tiles of tileList.split(',')) {
      for (const scale of scaleList.split(',')) {
        const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
        const page = await context.newPage();
        await page.goto(`${url}bench.html?tiles=${tiles}&scale=${scale}`);
        await page.waitForFunction(() => window.hexvaleBench, null, { timeout: 120000 });
        const result = await page.evaluate(() => window.hexvaleBench);
        console.log(`${tiles} tiles at render scale ${scale} (${result.width}x${result.height}): ${result.fps.toFixed(1)} fps`);
        await context.close();
      }
    }
  } finally {
    await browser.close();
  }
}
main().catch((error) => { console.error('bench: ' + error.message); process.exit(1); });
