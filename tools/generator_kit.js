// What the picture and sound generators share: their command-line options, reading their recipe
// files, running a program, a bounded number of jobs at once, and the manifest of an earlier run.
"use strict";

const fs = require("fs");
const path = require("path");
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

// An asset path stays inside the output folder: relative, "/"-separated, no empty, "." or ".." part.
function checkAssetPath(asset, file) {
  const parts = asset.split("/");
  if (asset.includes("\\") || parts.some((part) => part === "" || part === "." || part === "..")) {
    throw new Error(`${file}: ${asset}: not an asset path (relative, "/" between names, no "." or ".." parts)`);
  }
}

// The entries of every recipe file (*.json, in name order) of the folder under `section`
// ({ "<section>": { "<asset path>": entry } }), as { asset, entry, where }; an asset made by two
// entries, an unreadable file or a bad asset path is an error.
function readRecipes(folder, section) {
  const recipes = [];
  const seen = new Map();
  for (const name of fs.readdirSync(folder).filter((n) => n.endsWith(".json")).sort()) {
    const file = path.join(folder, name);
    let recipe;
    try {
      recipe = JSON.parse(fs.readFileSync(file, "utf8"));
    } catch (error) {
      throw new Error(`${file}: not readable JSON: ${error.message}`);
    }
    for (const [asset, entry] of Object.entries(recipe[section] || {})) {
      checkAssetPath(asset, file);
      if (seen.has(asset)) throw new Error(`${file}: ${asset}: already made by ${seen.get(asset)}`);
      seen.set(asset, file);
      recipes.push({ asset, entry, where: `${file}: ${asset}` });
    }
  }
  return recipes;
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

module.exports = { parseOptions, readRecipes, run, inParallel, readManifest };
