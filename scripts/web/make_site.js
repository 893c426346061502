#!/usr/bin/env node
// Assembles the browser build's site folder: the page's files, the game (js, wasm, packed data),
// the home-screen icons, and the service worker with the list and hash of every file it keeps.
// Usage: make_site.js --page DIR --game DIR --out DIR --rsvg RSVG_CONVERT --font-characters FILE
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const zlib = require('zlib');

function option(name) {
  const index = process.argv.indexOf(`--${name}`);
  if (index < 0 || index + 1 >= process.argv.length) throw new Error(`make_site: --${name} is required`);
  return process.argv[index + 1];
}

const pageDir = option('page');
const gameDir = option('game');
const outDir = option('out');
const rsvg = option('rsvg');
// The font subset's characters: the page says which characters of a player's mod it lacks.
const fontCharacters = option('font-characters');

const GAME_FILES = ['stairwise.js', 'stairwise.wasm', 'stairwise.data'];
const TEMPLATE = 'sw.js';

function copyIfChanged(from, to) {
  const data = fs.readFileSync(from);
  if (fs.existsSync(to) && fs.readFileSync(to).equals(data)) return;
  fs.writeFileSync(to, data);
}

function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const kept = [];
  for (const name of fs.readdirSync(pageDir).sort()) {
    if (name === TEMPLATE || name === 'icon.svg') continue;
    copyIfChanged(path.join(pageDir, name), path.join(outDir, name));
    kept.push(name);
  }
  for (const name of GAME_FILES) {
    copyIfChanged(path.join(gameDir, name), path.join(outDir, name));
    kept.push(name);
  }
  copyIfChanged(fontCharacters, path.join(outDir, 'font-characters.txt'));
  kept.push('font-characters.txt');
  for (const size of [192, 512]) {
    const name = `icon-${size}.png`;
    const png = execFileSync(rsvg, ['-w', String(size), '-h', String(size), path.join(pageDir, 'icon.svg')]);
    fs.writeFileSync(path.join(outDir, name), png);
    kept.push(name);
  }
  const hash = crypto.createHash('sha256');
  const sizes = {};
  for (const name of kept.sort()) {
    const data = fs.readFileSync(path.join(outDir, name));
    hash.update(name).update(data);
    sizes[name] = { bytes: data.length, gzip: zlib.gzipSync(data, { level: 9 }).length };
  }
  const version = hash.digest('hex').slice(0, 16);
  const worker = fs
    .readFileSync(path.join(pageDir, TEMPLATE), 'utf8')
    .replace('@VERSION@', version)
    .replace('@FILES@', JSON.stringify(['./', ...kept]));
  fs.writeFileSync(path.join(outDir, TEMPLATE), worker);
  fs.writeFileSync(path.join(outDir, 'sizes.json'), `${JSON.stringify({ version, files: sizes }, null, 2)}\n`);
  // Files of an earlier build that the page no longer has.
  for (const name of fs.readdirSync(outDir)) {
    if (!kept.includes(name) && name !== TEMPLATE && name !== 'sizes.json') fs.rmSync(path.join(outDir, name));
  }
  const total = Object.values(sizes).reduce((sum, size) => sum + size.gzip, 0);
  console.log(`site ${outDir}: ${kept.length + 1} files, ${(total / 1e6).toFixed(2)} MB compressed, version ${version}`);
}

main();
