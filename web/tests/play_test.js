#!/usr/bin/env node
// The browser build played in headless Chromium by touch: the start menu, walking and a fight on
// Base's first floor, a save to a slot that outlives a reload, and the board as the native
// software renderer draws it.
// Then a mod from the player's disk (the fixture Tiny, zipped) picked in the page plays.
// Usage: play_test.js --site DIR --native STAIRWISE --fixtures DIR [--out DIR]
// Exit 0 passed, 1 failed, 77 skipped (no site built, no Chromium, or Chromium cannot start).
'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const index = args.indexOf(`--${name}`);
  return index >= 0 && index + 1 < args.length ? args[index + 1] : fallback;
};
const site = option('site');
const native = option('native');
const fixtures = option('fixtures');
const outDir = option('out', path.join(os.tmpdir(), 'stairwise-play-test'));
fs.mkdirSync(outDir, { recursive: true });

// The 540 x 960 screen: where the buttons are, and cell (x, y) of the board (y = 0 at the bottom).
const SCREEN = { width: 540, height: 960 };
const BASE_BUTTON = [270, 592];
const SAVE_BUTTON = [62, 910];
const LOAD_BUTTON = [166, 910];
const SLOT_1 = [393, 205];
const PANEL_CLOSE = [491, 60];
const BOARD = { x: 6, y: 132, width: 528, height: 528 };
// The hero's numbers and keys, which stand still (the board's monsters idle in place).
const HUD = { x: 0, y: 40, width: 540, height: 70 };
const cell = (x, y) => [BOARD.x + 48 * x + 24, BOARD.y + 48 * (10 - y) + 24];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A tap, then a wait until the game has handled it (a few frames) and settled: the hero stands
// still, input is free and no fade runs; then a drawing more.
async function tap(page, [x, y], timeoutMs = 20000) {
  const before = await page.evaluate(() => window.stairwisePage.frames);
  await page.touchscreen.tap(x, y);
  await page.waitForFunction((count) => window.stairwisePage.frames >= count + 3, { timeout: timeoutMs }, before);
  await page.waitForFunction(() => window.Module._stairwise_settled() === 1, { timeout: timeoutMs, polling: 50 });
  await sleep(300);
}

// A tap on a mod's start-menu button, then a wait until its game shows and has settled (the
// start menu counts as settled, so the wait needs the menu gone too, however slow the machine).
async function tapToStart(page, point, timeoutMs = 30000) {
  await tap(page, point, timeoutMs);
  await page.waitForFunction(
    () => window.Module._stairwise_menu_shown() === 0 && window.Module._stairwise_settled() === 1,
    { timeout: timeoutMs, polling: 50 });
  await sleep(300);
}

async function shot(page, name) {
  const png = await page.screenshot({ type: 'png' });
  fs.writeFileSync(path.join(outDir, `${name}.png`), png);
  return png;
}

// Waits until the data folder's copy to IndexedDB has run since `before` and none is pending.
async function waitForStoredData(page, before) {
  await page.waitForFunction((count) => window.stairwisePage.syncs > count && window.stairwisePage.dataSettled(), { timeout: 10000 }, before);
}

// The native software renderer's picture of a mod's first floor as the game starts.
function nativeBoard(mod = 'Base', modsFolder = null) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'stairwise-native-'));
  const file = path.join(data, 'board.png');
  const mods = modsFolder ? ['--mods', modsFolder] : [];
  execFileSync(native, ['run', ...mods, '--data', path.join(data, 'data')], { input: `start ${mod}\nshot ${file}\n` });
  const png = fs.readFileSync(file);
  fs.rmSync(data, { recursive: true, force: true });
  return png;
}

// A mods folder holding only the Tiny fixture mod, which plays over the shipped Common.
function tinyModsFolder() {
  const folder = path.join(outDir, 'tiny-mods');
  fs.rmSync(folder, { recursive: true, force: true });
  fs.cpSync(path.join(fixtures, 'ModsConfig', 'Tiny'), path.join(folder, 'ModsConfig', 'Tiny'), { recursive: true });
  return folder;
}

function tinyZip() {
  const root = path.join(fixtures, 'ModsConfig');
  const files = [];
  const walk = (relative) => {
    for (const entry of fs.readdirSync(path.join(root, relative), { withFileTypes: true })) {
      const next = path.posix.join(relative, entry.name);
      if (entry.isDirectory()) walk(next);
      else files.push([next, fs.readFileSync(path.join(root, next))]);
    }
  };
  walk('Tiny');
  return require('./zip_writer').zip(files);
}

async function main() {
  const { openTestSession, waitForFirstFrame } = require('./browser');
  const { comparePngs } = require('./images');
  const { browser, server } = await openTestSession(site, { viewport: { ...SCREEN, hasTouch: true } });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const failures = [];
  const check = (what, fn) => {
    try {
      const detail = fn();
      console.log(`ok   ${what}${detail ? ` (${detail})` : ''}`);
    } catch (error) {
      failures.push(what);
      console.log(`FAIL ${what}: ${error.message}`);
    }
  };
  try {
    const page = await browser.newPage();
    const pageErrors = [];
    page.on('pageerror', (error) => pageErrors.push(error.message));
    if (process.env.STAIRWISE_TEST_VERBOSE) page.on('console', (line) => console.log(`page: ${line.text()}`));
    await page.goto(url);
    const firstFrame = await waitForFirstFrame(page);
    console.log(`first frame ${firstFrame.toFixed(0)} ms after the page started`);
    const menu = await shot(page, 'menu');

    await tapToStart(page, BASE_BUTTON);
    const start = await shot(page, 'base-start');
    const board = await comparePngs(page, start, nativeBoard(), BOARD, 24);
    check('the board matches the native software renderer within the tolerance', () => {
      assert.ok(!board.error, board.error);
      assert.ok(board.share >= 0.97, `only ${(100 * board.share).toFixed(1)} % of the pixels within ±24 (largest ${board.largest})`);
      return `${(100 * board.share).toFixed(2)} % of the pixels within ±24, largest difference ${board.largest}`;
    });
    const fromMenu = await comparePngs(page, menu, start, BOARD, 24);
    check('the Base button left the start menu', () => assert.ok(fromMenu.share < 0.5));

    // Up the corridor to the green slime, which the hero fights on arrival.
    await tap(page, cell(5, 8));
    const fought = await shot(page, 'after-fight');
    const walked = await comparePngs(page, start, fought, BOARD, 24);
    check('the tap walked the hero and the fight took the slime', () => assert.ok(walked.share < 0.995, `board unchanged (${walked.share})`));

    await tap(page, SAVE_BUTTON);
    const syncsBefore = await page.evaluate(() => window.stairwisePage.syncs);
    await tap(page, SLOT_1);
    await waitForStoredData(page, syncsBefore);
    await tap(page, PANEL_CLOSE);
    const saved = await shot(page, 'saved');

    await page.reload();
    await waitForFirstFrame(page);
    await tapToStart(page, BASE_BUTTON);
    const fresh = await shot(page, 'fresh-start');
    await tap(page, LOAD_BUTTON);
    await tap(page, SLOT_1);
    const loaded = await shot(page, 'loaded');
    const restoredHero = await comparePngs(page, saved, loaded, HUD, 8);
    const restoredBoard = await comparePngs(page, saved, loaded, BOARD, 24);
    const freshHero = await comparePngs(page, saved, fresh, HUD, 8);
    const freshBoard = await comparePngs(page, saved, fresh, BOARD, 24);
    check('the slot saved before the reload loads the same hero and floor', () => {
      assert.ok(restoredHero.share >= 0.999, `hero's numbers ${(100 * restoredHero.share).toFixed(2)} % alike`);
      assert.ok(restoredBoard.share >= 0.97, `board ${(100 * restoredBoard.share).toFixed(2)} % alike`);
    });
    check('a fresh game after the reload is not the saved one', () => {
      assert.ok(freshHero.share < 0.999, "the fresh hero's numbers are the saved ones");
      assert.ok(freshBoard.share < restoredBoard.share, 'the fresh board is as alike as the loaded one');
    });

    // The keyboard plays as in the window: an arrow key is one step. The notice of the load
    // ("读取成功") lies over the hero's cells for two seconds: compared once it has gone.
    await sleep(2600);
    const beforeKey = await shot(page, 'before-arrow');
    const framesBeforeKey = await page.evaluate(() => window.stairwisePage.frames);
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction((count) => window.stairwisePage.frames >= count + 3, {}, framesBeforeKey);
    await page.waitForFunction(() => window.Module._stairwise_settled() === 1, { polling: 50 });
    await sleep(300);
    const stepped = await shot(page, 'arrow-down');
    const [left, top] = cell(5, 6);
    const below = await comparePngs(page, beforeKey, stepped, { x: left - 24, y: top - 24, width: 48, height: 48 }, 24);
    check('the down arrow moved the hero one cell down', () => assert.ok(below.share < 0.85, `cell (5, 6) ${(100 * below.share).toFixed(0)} % unchanged`));

    // Installable: a manifest the browser accepts, and a service worker that keeps the files.
    const client = await page.createCDPSession();
    const manifest = await client.send('Page.getAppManifest');
    const installability = await client.send('Page.getInstallabilityErrors');
    check('the web app manifest parses and the page is installable', () => {
      assert.deepStrictEqual(manifest.errors, []);
      assert.deepStrictEqual(installability.installabilityErrors.map((error) => error.errorId), []);
    });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
    await page.setOfflineMode(true);
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
    await page.reload();
    const offlineFirstFrame = await waitForFirstFrame(page);
    check('without the network the page starts from the service worker\'s copy', () => `first frame ${offlineFirstFrame.toFixed(0)} ms`);
    await page.setOfflineMode(false);

    // A mod from the player's disk: the Tiny fixture as a zip, picked on the start menu.
    await page.reload();
    await waitForFirstFrame(page);
    await page.waitForSelector('#mod-buttons:not([hidden])', { timeout: 5000 });
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#mod-zip-button')]);
    const zipFile = path.join(outDir, 'Tiny.zip');
    fs.writeFileSync(zipFile, tinyZip());
    await chooser.accept([zipFile]);
    await page.waitForNavigation({ timeout: 15000 });
    await waitForFirstFrame(page);
    await page.waitForFunction(() => window.Module._stairwise_menu_shown() === 0 && window.Module._stairwise_settled() === 1, {
      timeout: 20000,
      polling: 50,
    });
    await sleep(300);
    const tiny = await shot(page, 'tiny');
    const tinyNative = await comparePngs(page, tiny, nativeBoard('Tiny', tinyModsFolder()), BOARD, 24);
    check('a zipped mod picked in the page starts, its board as natively', () => {
      assert.ok(tinyNative.share >= 0.97, `${(100 * tinyNative.share).toFixed(1)} % alike`);
      return `${(100 * tinyNative.share).toFixed(2)} % of the pixels within ±24`;
    });

    // The kept mod has its button on the start menu of the next visit.
    await page.reload();
    await waitForFirstFrame(page);
    await page.waitForSelector('#mod-buttons:not([hidden])', { timeout: 5000 });
    const keptButtons = await page.$$eval('#mod-buttons button', (all) => all.map((button) => button.textContent));
    check('the next visit offers the kept mod', () => assert.ok(keptButtons.includes('▶ Tiny'), keptButtons.join(', ')));

    // The mouse works as touch does: a click on the Base button starts the game.
    await page.mouse.click(...BASE_BUTTON);
    const clicked = await page
      .waitForFunction(() => window.Module._stairwise_menu_shown() === 0, { timeout: 10000, polling: 50 })
      .then(() => true, () => false);
    check('a mouse click on the start menu starts the game', () => assert.ok(clicked, 'the start menu is still shown'));
    check('the page raised no error', () => assert.deepStrictEqual(pageErrors, []));
  } finally {
    await browser.close();
    if (server.listening) server.close();
  }
  console.log(`screenshots in ${outDir}`);
  if (failures.length > 0) process.exit(1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
