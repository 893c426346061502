// What the picture and sound generators share: their command-line options, running a program,
// a bounded number of jobs at once, and the manifest of what an earlier run made.
"use strict";

const fs = require("fs");
const { spawn } = require("child_process");

// "--name value" pairs over the defaults; --recipes and --out are required.
function parseOptions(argv, defaults, usage) {
  const options = { ...defaults };
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, "");
    if (i + 1 >= argv.length) throw new Error(`--${name} needs a value`);
    options[name] = argv[i + 1];
  }
  if (!options.recipes || !options.out) throw new Error(usage);
  for (const [name, value] of Object.entries(defaults)) {
    if (typeof value === "number") options[name] = Number(options[name]) || value;
  }
  return options;
}

// Runs a program; rejects with its standard error (or exit code) when it fails.
function run(command, args) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ["ignore", "ignore", "pipe"] });
    let errors = "";
    child.stderr.on("data", (chunk) => (errors += chunk));
    child.on("error", (error) => reject(new Error(`${command}: ${error.message}`)));
    child.on("close", (code) =>
      code === 0 ? resolve() : reject(new Error(`${command} ${args.join(" ")}: ${errors.trim() || `exit ${code}`}`)),
    );
  });
}

// Calls work on every item, at most `jobs` at a time.
async function inParallel(items, jobs, work) {
  let next = 0;
  const workers = Array.from({ length: Math.min(jobs, items.length) }, async () => {
    while (next < items.length) await work(items[next++]);
  });
  await Promise.all(workers);
}

// The manifest an earlier run wrote, or an empty one when there is none or it cannot be read.
function readManifest(file) {
  try {
    return JSON.parse(fs.readFileSync(file, "utf8"));
  } catch {
    return {};
  }
}

module.exports = { parseOptions, run, inParallel, readManifest };
