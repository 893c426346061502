// Starting Debian's Chromium headless for the browser tests and benches, and the page's helpers.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

const LAUNCH_FLAGS = [
  '--headless',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-background-timer-throttling',
  '--disable-renderer-backgrounding',
];

// The Chromium to drive: STAIRWISE_CHROMIUM, or chromium on PATH; null when there is none.
function findChromium() {
  const named = process.env.STAIRWISE_CHROMIUM;
  if (named) return fs.existsSync(named) ? named : null;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// Launches Chromium with a fresh profile; the sandbox is turned off only when running as root,
// where Chromium refuses to start with it.
async function launch(puppeteer, options = {}) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no Chromium found (install Debian\'s chromium or set STAIRWISE_CHROMIUM)');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stairwise-chromium-'));
  const args = [...LAUNCH_FLAGS, `--user-data-dir=${profile}`];
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    args,
    defaultViewport: options.viewport || { width: 540, height: 960 },
    protocolTimeout: 120000,
  });
  browser.on('disconnected', () => {
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    } catch {
      // Chromium may still be writing its profile as it exits; the temporary folder is left.
    }
  });
  return browser;
}

// Resolves when the game has shown its first frame (or fails with what the page printed).
async function waitForFirstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => window.stairwisePage && window.stairwisePage.firstFrameMs !== null, {
    timeout,
  });
  return page.evaluate(() => window.stairwisePage.firstFrameMs);
}

// The exit code ctest reads as "skipped".
const SKIP = 77;

function skip(reason) {
  console.log(`SKIPPED: ${reason}`);
  process.exit(SKIP);
}

// Serves the built site and starts Chromium for a browser test, or skips the test with the reason
// when the build, puppeteer-core or Chromium is missing. Resolves to { puppeteer, browser, server }.
async function openTestSession(site, launchOptions = {}) {
  if (!site || !fs.existsSync(path.join(site, 'stairwise.wasm'))) skip(`no browser build in ${site} (make web builds it)`);
  let puppeteer;
  try {
    puppeteer = require('puppeteer-core');
  } catch {
    skip('puppeteer-core is not installed (make web runs npm ci in web/tests)');
  }
  if (!findChromium()) skip("no Chromium (scripts/setup.sh installs Debian's chromium; STAIRWISE_CHROMIUM names another)");
  const { listen } = require('../serve');
  const server = await listen(site);
  try {
    const browser = await launch(puppeteer, launchOptions);
    return { puppeteer, browser, server };
  } catch (error) {
    server.close();
    return skip(`Chromium cannot start: ${error.message.split('\n')[0]}`);
  }
}

module.exports = { findChromium, launch, openTestSession, skip, waitForFirstFrame, LAUNCH_FLAGS };
