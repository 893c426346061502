#!/usr/bin/env node
// The browser build's figures in headless Chromium on this machine, against their budgets:
// page load (files from localhost, empty cache) to the first frame, the compressed download,
// a frame on Base's first floor, and a tap to the frame that starts the hero's walk.
// Usage: bench.js --site DIR [--runs N]. Exit 1 when a figure is over its budget.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { launch, waitForFirstFrame } = require('./browser');
const { listen } = require('../serve');

const BUDGETS = { firstFrameMs: 1500, downloadMB: 12, frameMs: 4, inputMs: 50 };
const BASE_BUTTON = [270, 592];
const SLIME_CELL = [6 + 48 * 5 + 24, 132 + 48 * 2 + 24];

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const index = args.indexOf(`--${name}`);
  return index >= 0 && index + 1 < args.length ? args[index + 1] : fallback;
};
const site = option('site', path.join(__dirname, '..', '..', 'build', 'web', 'site'));
const runs = Number(option('runs', 5));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(p * values.length))];

// One cold load: a fresh browser profile, so nothing comes from a cache; bytes as transferred.
async function coldLoad(url) {
  const browser = await launch(puppeteer, { viewport: { width: 540, height: 960, hasTouch: true } });
  try {
    const page = await browser.newPage();
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    await client.send('Network.setCacheDisabled', { cacheDisabled: true });
    let transferred = 0;
    client.on('Network.loadingFinished', (event) => {
      transferred += event.encodedDataLength;
    });
    await page.goto(url);
    const firstFrameMs = await waitForFirstFrame(page);
    return { browser, page, firstFrameMs, transferred };
  } catch (error) {
    await browser.close();
    throw error;
  }
}

// Frame times on the game screen, sampled for `ms` while nothing is touched.
async function steadyFrames(page, ms) {
  await page.evaluate(() => {
    window.stairwisePage.frameTimes.length = 0;
  });
  await sleep(ms);
  return page.evaluate(() => [...window.stairwisePage.frameTimes]);
}

// From the touch's end (the tap is delivered on release) to the end of the first frame after
// it: that frame handles the tap and draws the walk's first step.
async function tapToFirstStep(page, [x, y]) {
  await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    window.stairwiseBenchTap = null;
    canvas.addEventListener('touchend', () => {
      window.stairwiseBenchTap = performance.now();
    }, { once: true, capture: true });
  });
  await page.touchscreen.tap(x, y);
  await page.waitForFunction(() => window.stairwiseBenchTap !== null && window.stairwisePage.lastFrameEnd > window.stairwiseBenchTap, { timeout: 5000 });
  return page.evaluate(() => window.stairwisePage.lastFrameEnd - window.stairwiseBenchTap);
}

async function main() {
  const sizes = JSON.parse(fs.readFileSync(path.join(site, 'sizes.json'), 'utf8'));
  const server = await listen(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const firstFrames = [];
  const frames = [];
  const inputs = [];
  let transferred = 0;
  try {
    for (let run = 0; run < runs; ++run) {
      const load = await coldLoad(url);
      firstFrames.push(load.firstFrameMs);
      transferred = load.transferred;
      await load.page.touchscreen.tap(...BASE_BUTTON);
      await sleep(3000);
      frames.push(...(await steadyFrames(load.page, 2000)));
      inputs.push(await tapToFirstStep(load.page, SLIME_CELL));
      await load.browser.close();
    }
  } finally {
    server.close();
  }
  const gzipTotal = Object.values(sizes.files).reduce((sum, file) => sum + file.gzip, 0);
  const rawTotal = Object.values(sizes.files).reduce((sum, file) => sum + file.bytes, 0);
  const figures = {
    firstFrameMs: median(firstFrames),
    downloadMB: gzipTotal / 1e6,
    frameMs: percentile(frames, 0.95),
    inputMs: median(inputs),
  };
  const lines = [
    ['page load to the first frame (median of cold loads)', `${figures.firstFrameMs.toFixed(0)} ms`, `≤ ${BUDGETS.firstFrameMs} ms`, figures.firstFrameMs <= BUDGETS.firstFrameMs],
    [`download, gzip -9 (raw ${(rawTotal / 1e6).toFixed(2)} MB; ${(transferred / 1e6).toFixed(2)} MB sent by serve.js)`, `${figures.downloadMB.toFixed(2)} MB`, `≤ ${BUDGETS.downloadMB} MB`, figures.downloadMB <= BUDGETS.downloadMB],
    [`a frame on Base floor 1 (95th percentile; median ${median(frames).toFixed(2)} ms)`, `${figures.frameMs.toFixed(2)} ms`, `≤ ${BUDGETS.frameMs} ms`, figures.frameMs <= BUDGETS.frameMs],
    ['tap to the frame that starts the walk (median)', `${figures.inputMs.toFixed(1)} ms`, `≤ ${BUDGETS.inputMs} ms`, figures.inputMs <= BUDGETS.inputMs],
  ];
  for (const [what, value, budget, ok] of lines) console.log(`${ok ? 'ok  ' : 'OVER'} ${what}: ${value} (${budget})`);
  for (const [name, file] of Object.entries(sizes.files)) {
    if (file.bytes > 100000) console.log(`     ${name}: ${(file.bytes / 1e6).toFixed(2)} MB, ${(file.gzip / 1e6).toFixed(2)} MB gzip`);
  }
  // The figures are times on a shared machine: the load says how busy it was.
  console.log(`     load average ${os.loadavg().map((load) => load.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  console.log(`     first frames of ${runs} cold loads: ${firstFrames.map((ms) => ms.toFixed(0)).join(', ')} ms`);
  if (lines.some((line) => !line[3])) process.exit(1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
