#!/usr/bin/env node
// The browser build's stand-ins for what libc++ 13 lacks (cmake/web/compat) print the same
// answers as the native library for the same table of calls.
// Usage: compat_test.js --native PROGRAM --web PROGRAM.js. Exit 0 same, 1 different, 77 skipped.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');

const args = process.argv.slice(2);
const option = (name) => args[args.indexOf(`--${name}`) + 1];
const web = option('web');
if (!fs.existsSync(web)) {
  console.log(`SKIPPED: no browser build of the cases in ${web} (make web builds it)`);
  process.exit(77);
}
const native = execFileSync(option('native'), { encoding: 'utf8' }).split('\n');
// Output built for node fetches nothing, and a newer node's fetch would refuse the file path.
const browser = execFileSync(process.execPath, ['--no-experimental-fetch', web], { encoding: 'utf8' }).split('\n');
const differences = [];
for (let i = 0; i < Math.max(native.length, browser.length); ++i) {
  if (native[i] !== browser[i]) differences.push(`native: ${native[i]}\nbrowser: ${browser[i]}`);
}
if (differences.length > 0) {
  console.log(`${differences.length} answers differ:\n${differences.slice(0, 20).join('\n')}`);
  process.exit(1);
}
console.log(`ok   ${native.length - 1} answers alike`);
