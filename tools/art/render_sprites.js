#!/usr/bin/env node
// Renders the picture recipes of assets/art into PNG sprites with rsvg-convert, re-rendering only what changed.
//
// Usage: render_sprites.js --recipes DIR --out DIR [--icons DIR] [--icons-stamp FILE] [--jobs N]
//        render_sprites.js --recipes DIR --out DIR --sheet FILE [--cell PX] [--columns N] [--only REGEX]
//
// A recipe file holds { "sprites": { "<asset path>": entry } }. An entry is one picture made of
// layers drawn in order; an entry with "icon" or "svg" at its top is a single layer. A layer is
//   { "icon": "<name in the icon set>" } or { "svg": "<file under the recipes folder>", "vars": {} }
// with optional "scale" (of the picture's size; 0.9 for icons, 1 for our drawings), "x", "y"
// (offset of its centre, in picture sizes), "flip", "rotate" (degrees), "opacity" and colour
// changes "hue" (degrees), "saturate" (0 grey, 1 unchanged), "tint" (a colour the picture's
// brightness is painted in) with "tintAmount" (0 to 1, 0.65 by default), "brightness" (factor).
// The entry gives "size" (pixels, a number or [width, height]) and may ask for "idle": "squash",
// "bob" or "glow", which adds <path>_0 (the picture) and <path>_1 (squashed, raised or lit up)
// for animSprites.
// In our SVG files "{{NAME}}" is replaced by vars.NAME; a name without a value is an error.
//
// When the icon set is missing (--icons absent or not installed), every icon layer is drawn as
// our placeholder picture in a colour taken from the icon's name, so the build still completes;
// the output folder then holds sprites.placeholders saying why.
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const { parseOptions, readRecipes, run, inParallel, readManifest } = require("../generator_kit");

// Changing how pictures are composed changes this, so every picture is rendered again.
const RENDERER_VERSION = "1";
const ICON_SET_FILE = path.join("@iconify-json", "fluent-emoji-flat", "icons.json");
// Present in the output folder while the pictures were drawn without the icon set.
const PLACEHOLDERS_FILE = "sprites.placeholders";

function loadIconSet(iconsFolder) {
  if (!iconsFolder) return null;
  const file = path.join(iconsFolder, ICON_SET_FILE);
  if (!fs.existsSync(file)) return null;
  return JSON.parse(fs.readFileSync(file, "utf8"));
}

function pictureSize(entry, where) {
  const size = Array.isArray(entry.size) ? entry.size : [entry.size, entry.size];
  if (!size.every((n) => Number.isInteger(n) && n > 0 && n <= 2048)) throw new Error(`${where}: size must be pixels, 1 to 2048`);
  return size;
}

// Makes the ids of one layer's drawing unique within the composed picture.
function prefixIds(body, prefix) {
  return body
    .replace(/\bid="([^"]+)"/g, (_, id) => `id="${prefix}${id}"`)
    .replace(/url\(#([^)]+)\)/g, (_, id) => `url(#${prefix}${id})`)
    .replace(/href="#([^"]+)"/g, (_, id) => `href="#${prefix}${id}"`);
}

function substituteVars(text, vars, where) {
  return text.replace(/\{\{([A-Z0-9_]+)\}\}/g, (_, name) => {
    if (!vars || !(name in vars)) throw new Error(`${where}: the drawing needs a value for ${name} in "vars"`);
    return String(vars[name]);
  });
}

function readOwnSvg(recipesFolder, file, vars, where) {
  const full = path.resolve(recipesFolder, file);
  if (!full.startsWith(path.resolve(recipesFolder) + path.sep)) throw new Error(`${where}: ${file} is outside the recipes folder`);
  if (!fs.existsSync(full)) throw new Error(`${where}: no drawing ${file}`);
  const text = substituteVars(fs.readFileSync(full, "utf8"), vars, `${where} (${file})`);
  const open = text.match(/<svg\b[^>]*>/);
  const close = text.lastIndexOf("</svg>");
  if (!open || close < 0) throw new Error(`${where}: ${file} is not an SVG drawing`);
  const viewBox = (open[0].match(/viewBox="([^"]+)"/) || [])[1];
  if (!viewBox) throw new Error(`${where}: ${file} has no viewBox`);
  return { viewBox, body: text.slice(open.index + open[0].length, close), source: text };
}

function iconDrawing(iconSet, name, where) {
  const icon = iconSet.icons[name] || (iconSet.aliases && iconSet.aliases[name] && iconSet.icons[iconSet.aliases[name].parent]);
  if (!icon) throw new Error(`${where}: the icon set has no icon "${name}"`);
  const width = icon.width || iconSet.width || 16;
  const height = icon.height || iconSet.height || 16;
  return { viewBox: `${icon.left || 0} ${icon.top || 0} ${width} ${height}`, body: icon.body, source: icon.body };
}

function placeholderColour(name) {
  const hue = parseInt(crypto.createHash("sha1").update(name).digest("hex").slice(0, 4), 16) % 360;
  return `hsl(${hue}, 55%, 55%)`;
}

function layerDrawing(layer, context, where) {
  if (layer.icon && layer.svg) throw new Error(`${where}: a layer has either "icon" or "svg", not both`);
  if (layer.svg) return readOwnSvg(context.recipesFolder, layer.svg, layer.vars, where);
  if (!layer.icon) throw new Error(`${where}: a layer needs "icon" or "svg"`);
  if (context.iconSet) return iconDrawing(context.iconSet, layer.icon, where);
  return readOwnSvg(context.recipesFolder, "svg/placeholder.svg", { COLOR: placeholderColour(layer.icon) }, where);
}

function tintMatrix(colour, amount) {
  const hex = colour.replace("#", "");
  if (!/^[0-9a-fA-F]{6}$/.test(hex)) throw new Error(`tint ${colour} is not a #rrggbb colour`);
  const [r, g, b] = [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255);
  const lift = 1.5 * amount;  // a mid-grey pixel comes out close to the tint colour
  const row = (c, own) => [0.299, 0.587, 0.114].map((w, i) => (i === own ? 1 - amount : 0) + lift * c * w);
  const rows = [row(r, 0), row(g, 1), row(b, 2)];
  return rows.map((v) => [...v, 0, 0].map((n) => n.toFixed(4)).join(" ")).join(" ") + " 0 0 0 1 0";
}

function layerFilter(layer, id) {
  const steps = [];
  if (layer.hue) steps.push(`<feColorMatrix type="hueRotate" values="${Number(layer.hue)}"/>`);
  if (layer.saturate !== undefined) steps.push(`<feColorMatrix type="saturate" values="${Number(layer.saturate)}"/>`);
  if (layer.tint) steps.push(`<feColorMatrix type="matrix" values="${tintMatrix(layer.tint, layer.tintAmount ?? 0.65)}"/>`);
  if (layer.brightness !== undefined) {
    const k = Number(layer.brightness);
    steps.push(`<feComponentTransfer><feFuncR type="linear" slope="${k}"/><feFuncG type="linear" slope="${k}"/><feFuncB type="linear" slope="${k}"/></feComponentTransfer>`);
  }
  if (steps.length === 0) return null;
  return `<filter id="${id}" x="-10%" y="-10%" width="120%" height="120%" color-interpolation-filters="sRGB">${steps.join("")}</filter>`;
}

function composeLayer(layer, index, size, context, where) {
  const drawing = layerDrawing(layer, context, where);
  const [width, height] = size;
  const scale = layer.scale ?? (layer.icon ? 0.9 : 1);
  const boxW = width * scale;
  const boxH = height * scale;
  const cx = width / 2 + (layer.x || 0) * width;
  const cy = height / 2 + (layer.y || 0) * height;
  const prefix = `l${index}_`;
  const filter = layerFilter(layer, `${prefix}filter`);
  const turns = [`translate(${cx} ${cy})`];
  if (layer.rotate) turns.push(`rotate(${Number(layer.rotate)})`);
  if (layer.flip) turns.push("scale(-1 1)");
  turns.push(`translate(${-boxW / 2} ${-boxH / 2})`);
  const attributes = [`transform="${turns.join(" ")}"`];
  if (filter) attributes.push(`filter="url(#${prefix}filter)"`);
  if (layer.opacity !== undefined) attributes.push(`opacity="${Number(layer.opacity)}"`);
  const inner = `<svg width="${boxW}" height="${boxH}" viewBox="${drawing.viewBox}">${prefixIds(drawing.body, prefix)}</svg>`;
  return { defs: filter || "", element: `<g ${attributes.join(" ")}>${inner}</g>`, source: drawing.source };
}

// How the second idle frame differs from the picture: squashed, raised, or lit up.
function idleFrame(kind, frame, [width, height], where) {
  if (!["squash", "bob", "glow"].includes(kind)) throw new Error(`${where}: idle "${kind}" is not one of squash, bob, glow`);
  if (frame !== 1) return { transform: "", filter: "" };
  if (kind === "squash") {
    const baseY = height * 0.94;
    return { transform: `translate(${width / 2} ${baseY}) scale(1.07 0.9) translate(${-width / 2} ${-baseY})`, filter: "" };
  }
  if (kind === "bob") return { transform: `translate(0 ${-Math.round(height * 0.05)})`, filter: "" };
  const lift = '<feComponentTransfer><feFuncR type="linear" slope="1.25"/><feFuncG type="linear" slope="1.25"/><feFuncB type="linear" slope="1.35"/></feComponentTransfer>';
  return { transform: "", filter: `<filter id="idle_glow" color-interpolation-filters="sRGB">${lift}</filter>` };
}

// The outputs of one recipe entry: the picture, and its idle frames when asked for.
function entryOutputs(sprite, context) {
  const where = sprite.where;
  const entry = sprite.entry;
  const size = pictureSize(entry, where);
  const layers = entry.layers || [entry];
  if (!Array.isArray(layers) || layers.length === 0) throw new Error(`${where}: "layers" must list at least one layer`);
  const composed = layers.map((layer, i) => composeLayer(layer, i, size, context, where));
  const frames = entry.idle ? [[sprite.asset, 0], [`${sprite.asset}_0`, 0], [`${sprite.asset}_1`, 1]] : [[sprite.asset, 0]];
  return frames.map(([asset, frame]) => {
    const idle = entry.idle ? idleFrame(entry.idle, frame, size, where) : { transform: "", filter: "" };
    const group = [`transform="${idle.transform}"`, idle.filter ? 'filter="url(#idle_glow)"' : ""].join(" ");
    const svg =
      `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${size[0]}" height="${size[1]}" viewBox="0 0 ${size[0]} ${size[1]}">` +
      `<defs>${composed.map((c) => c.defs).join("")}${idle.filter}</defs>` +
      `<g ${group}>${composed.map((c) => c.element).join("")}</g></svg>`;
    const hash = crypto.createHash("sha1").update(RENDERER_VERSION).update(svg).digest("hex");
    return { asset, size, svg, hash, repeatsPicture: Boolean(entry.idle) && frame === 0 && asset !== sprite.asset };
  });
}

async function renderOne(output, outFolder) {
  const file = path.join(outFolder, `${output.asset}.png`);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const svgFile = `${file}.svg`;
  fs.writeFileSync(svgFile, output.svg);
  try {
    await run("rsvg-convert", ["-w", String(output.size[0]), "-h", String(output.size[1]), "-o", file, svgFile]);
  } finally {
    fs.rmSync(svgFile, { force: true });
  }
}

function allOutputs(options) {
  const iconSet = loadIconSet(options.icons);
  const context = { recipesFolder: path.resolve(options.recipes), iconSet };
  const outputs = readRecipes(context.recipesFolder, "sprites").flatMap((sprite) => entryOutputs(sprite, context));
  const made = new Set();
  for (const output of outputs) {
    if (made.has(output.asset)) throw new Error(`${output.asset}: made twice (an idle frame and a picture of its own)`);
    made.add(output.asset);
  }
  return { outputs, iconSet };
}

// Why the icon set is missing, from the install step's stamp ("unavailable: why") when it has one.
function missingIconSetReason(options) {
  const stamp = options["icons-stamp"];
  const text = stamp && fs.existsSync(stamp) ? fs.readFileSync(stamp, "utf8") : "";
  const reason = (text.match(/^unavailable: (.*)$/m) || [])[1];
  const retry = stamp ? `; delete ${stamp} to try again` : "";
  return `${reason || "not installed"}${retry}`;
}

// Says in one line when icons are drawn as placeholders, and leaves PLACEHOLDERS_FILE in the output
// folder while they are, so that tests comparing pictures can tell.
function notePlaceholders(options, iconSet) {
  const marker = path.join(options.out, PLACEHOLDERS_FILE);
  if (iconSet) {
    fs.rmSync(marker, { force: true });
    return;
  }
  const reason = missingIconSetReason(options);
  console.log(`sprites: no emoji icon set (${reason}); icons are drawn as placeholder pictures`);
  fs.mkdirSync(options.out, { recursive: true });
  fs.writeFileSync(marker, `${reason}\n`);
}

async function renderAll(options) {
  const { outputs, iconSet } = allOutputs(options);
  notePlaceholders(options, iconSet);
  const manifestFile = path.join(options.out, "sprites.manifest.json");
  const manifest = readManifest(manifestFile);
  const stale = outputs.filter((o) => manifest[o.asset] !== o.hash || !fs.existsSync(path.join(options.out, `${o.asset}.png`)));
  const failures = [];
  await inParallel(stale, options.jobs, async (output) => {
    try {
      await renderOne(output, options.out);
      manifest[output.asset] = output.hash;
    } catch (error) {
      delete manifest[output.asset];
      failures.push(`${output.asset}: ${error.message}`);
    }
  });
  const current = new Set(outputs.map((o) => o.asset));
  for (const asset of Object.keys(manifest)) if (!current.has(asset)) delete manifest[asset];
  fs.mkdirSync(options.out, { recursive: true });
  fs.writeFileSync(manifestFile, JSON.stringify(manifest, null, 1));
  console.log(`sprites: ${stale.length - failures.length} of ${outputs.length} pictures rendered`);
  if (failures.length) throw new Error(failures.join("\n"));
}

function escapeXml(text) {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

// One PNG of every picture at the size a phone board shows it, on a floor tile, named below.
async function contactSheet(options) {
  const only = options.only ? new RegExp(options.only) : null;
  const outputs = allOutputs(options).outputs.filter((o) => !o.repeatsPicture && (!only || only.test(o.asset)));
  const cell = options.cell;
  const columns = Number(options.columns) || 10;
  const boxW = 132;
  const boxH = Math.max(cell, 38) + 36;
  const rows = Math.ceil(outputs.length / columns);
  const floor = path.join(options.out, "Sprites/Terrain/floor.png");
  const floorData = fs.existsSync(floor) ? fs.readFileSync(floor).toString("base64") : null;
  const parts = [];
  outputs.forEach((output, i) => {
    const file = path.join(options.out, `${output.asset}.png`);
    const x = (i % columns) * boxW;
    const y = Math.floor(i / columns) * boxH;
    const board = output.size[0] === 64 && output.size[1] === 64;
    const fit = Math.min(1, (boxW - 12) / output.size[0], Math.max(cell, 38) / output.size[1]);
    const [w, h] = board ? [cell, cell] : output.size.map((n) => n * fit);
    const left = x + (boxW - w) / 2;
    const top = y + 6;
    if (board && floorData && !output.asset.startsWith("Sprites/Terrain/")) {
      parts.push(`<image x="${left}" y="${top}" width="${w}" height="${h}" xlink:href="data:image/png;base64,${floorData}"/>`);
    }
    if (fs.existsSync(file)) {
      const data = fs.readFileSync(file).toString("base64");
      parts.push(`<image x="${left}" y="${top}" width="${w}" height="${h}" xlink:href="data:image/png;base64,${data}"/>`);
    } else {
      parts.push(`<rect x="${left}" y="${top}" width="${w}" height="${h}" fill="#ff00ff"/>`);
    }
    const label = output.asset.replace(/^Sprites\//, "");
    const [folder, name] = [path.dirname(label), path.basename(label)];
    parts.push(`<text x="${x + boxW / 2}" y="${y + boxH - 18}" font-size="10" text-anchor="middle" fill="#9aa">${escapeXml(folder)}</text>`);
    parts.push(`<text x="${x + boxW / 2}" y="${y + boxH - 6}" font-size="11" text-anchor="middle" fill="#eee">${escapeXml(name)}</text>`);
  });
  const width = columns * boxW;
  const height = rows * boxH;
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${width}" height="${height}" font-family="sans-serif">` +
    `<rect width="100%" height="100%" fill="#202430"/>${parts.join("")}</svg>`;
  const svgFile = `${options.sheet}.svg`;
  fs.writeFileSync(svgFile, svg);
  try {
    await run("rsvg-convert", ["-o", options.sheet, svgFile]);
  } finally {
    fs.rmSync(svgFile, { force: true });
  }
  console.log(`contact sheet: ${outputs.length} pictures in ${options.sheet}`);
}

function parseArguments(argv) {
  return parseOptions(argv, { jobs: 4, cell: 44 }, "usage: render_sprites.js --recipes DIR --out DIR [--icons DIR]");
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  if (options.sheet) await contactSheet(options);
  else await renderAll(options);
}

main().catch((error) => {
  console.error(`render_sprites: ${error.message}`);
  process.exit(1);
});
