#!/usr/bin/env node
// Same game in both builds: recordings replayed by the native executable and by the browser build
// (headless in Chromium, through `replay` called on the page's runtime) end in the same state.
// Usage: replay_test.js --site DIR --native STAIRWISE --fixtures DIR RECORDING[@mods]...
// A RECORDING ending in "@mods" plays with the fixture mods (--mods). Exit 0 passed, 1 failed,
// 77 skipped (no site built, no Chromium, or Chromium cannot start).
'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const COMPARED = ['mod', 'screen', 'time', 'hero', 'floor', 'map', 'flags', 'dialogue', 'panel', 'battling'];

function parseArguments(argv) {
  const options = { recordings: [] };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i].startsWith('--')) options[argv[i].slice(2)] = argv[++i];
    else options.recordings.push(argv[i]);
  }
  return options;
}

// The last state line a replay printed.
function lastState(lines) {
  for (let i = lines.length - 1; i >= 0; --i) {
    if (lines[i].startsWith('{')) return JSON.parse(lines[i]);
  }
  throw new Error(`no state line in:\n${lines.join('\n')}`);
}

function nativeReplay(native, recording, fixtures) {
  const args = ['replay', recording, ...(fixtures ? ['--mods', fixtures] : [])];
  return lastState(execFileSync(native, args, { encoding: 'utf8', maxBuffer: 1 << 26 }).split('\n'));
}

// Every file under folder, as [relative path, base64 contents].
function filesUnder(folder, prefix = '') {
  const files = [];
  for (const entry of fs.readdirSync(path.join(folder, prefix), { withFileTypes: true })) {
    const relative = path.posix.join(prefix, entry.name);
    if (entry.isDirectory()) files.push(...filesUnder(folder, relative));
    else files.push([relative, fs.readFileSync(path.join(folder, relative)).toString('base64')]);
  }
  return files;
}

// Writes the files into the page's file system and runs `replay` there; the printed lines.
async function browserReplay(page, recording, fixtureFiles) {
  return page.evaluate(
    (text, files) => {
      const FS = window.Module.FS;
      const write = (file, base64) => {
        const parts = file.split('/');
        for (let i = 2; i < parts.length; ++i) {
          const folder = parts.slice(0, i).join('/');
          if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
        }
        FS.writeFile(file, Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
      };
      if (files) for (const [file, base64] of files) write(`/fixtures/${file}`, base64);
      write('/recordings/replay.txt', btoa(unescape(encodeURIComponent(text))));
      const before = window.stairwisePage.output.length;
      let code;
      try {
        code = window.Module.callMain(['replay', '/recordings/replay.txt', ...(files ? ['--mods', '/fixtures'] : [])]);
      } catch (thrown) {
        code = thrown && thrown.status !== undefined ? thrown.status : String(thrown);
      }
      return { code, lines: window.stairwisePage.output.slice(before), errors: window.stairwisePage.errors.slice(-20) };
    },
    fs.readFileSync(recording, 'utf8'),
    fixtureFiles,
  );
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const site = options.site;
  const { openTestSession } = require('./browser');
  const { browser, server } = await openTestSession(site);
  let failed = false;
  try {
    const fixtureFiles = filesUnder(options.fixtures);
    for (const argument of options.recordings) {
      const withMods = argument.endsWith('@mods');
      const recording = withMods ? argument.slice(0, -'@mods'.length) : argument;
      const name = path.basename(recording);
      const page = await browser.newPage();
      await page.goto(`http://127.0.0.1:${server.address().port}/?headless`);
      await page.waitForFunction(() => window.stairwisePage && window.stairwisePage.ready, { timeout: 30000 });
      const expected = nativeReplay(options.native, recording, withMods ? options.fixtures : null);
      const started = Date.now();
      const replayed = await browserReplay(page, recording, withMods ? fixtureFiles : null);
      const seconds = (Date.now() - started) / 1000;
      try {
        assert.strictEqual(replayed.code, 0, `the browser's replay exited with ${replayed.code}: ${replayed.errors.join('\n')}`);
        const actual = lastState(replayed.lines);
        for (const field of COMPARED) assert.deepStrictEqual(actual[field], expected[field], `${field} differs`);
        console.log(`ok   ${name}: floor ${actual.floor}, hero hp ${actual.hero.hp}, time ${actual.time} s (browser ${seconds.toFixed(1)} s)`);
      } catch (error) {
        failed = true;
        console.log(`FAIL ${name}: ${error.message.split('\n').slice(0, 12).join('\n')}`);
      }
      await page.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  if (failed) process.exit(1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
