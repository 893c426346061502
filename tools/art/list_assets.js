#!/usr/bin/env node
// Prints the asset paths the picture and sound recipes make, one Markdown line each, with what they show.
"use strict";
const fs = require("fs");
const path = require("path");

function recipeFiles(folder) {
  if (!fs.existsSync(folder)) return [];
  return fs.readdirSync(folder).filter((name) => name.endsWith(".json")).sort().map((name) => path.join(folder, name));
}

function sizeText(size) {
  const [w, h] = Array.isArray(size) ? size : [size, size];
  return `${w} x ${h}`;
}

function main() {
  const root = path.resolve(process.argv[2] || path.join(__dirname, "..", ".."));
  const lines = [];
  for (const file of recipeFiles(path.join(root, "assets", "art"))) {
    const recipe = JSON.parse(fs.readFileSync(file, "utf8"));
    lines.push("", `### ${path.basename(file)}: ${recipe.about || ""}`.trimEnd());
    for (const [asset, entry] of Object.entries(recipe.sprites || {})) {
      lines.push(`- \`${asset}\`: ${entry.about || ""} (${sizeText(entry.size)})`);
      if (entry.idle) lines.push(`- \`${asset}_0\`, \`${asset}_1\`: its two idle frames (${entry.idle})`);
    }
  }
  for (const file of recipeFiles(path.join(root, "assets", "audio"))) {
    const recipe = JSON.parse(fs.readFileSync(file, "utf8"));
    lines.push("", `### ${path.basename(file)}: ${recipe.about || ""}`.trimEnd());
    for (const [asset, entry] of Object.entries(recipe.sounds || {})) lines.push(`- \`${asset}\`: ${entry.about || ""}`);
  }
  process.stdout.write(lines.join("\n").trimStart() + "\n");
}

main();
