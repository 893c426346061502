#!/usr/bin/env node
// Synthesises the sound recipes of assets/audio into .ogg files with sox, re-making only what changed.
//
// Usage: make_sounds.js --recipes DIR --out DIR [--jobs N]
//
// A recipe file holds { "sounds": { "<asset path>": entry } }. An entry is either
//   { "sox": "<effects>" }: the file is `sox -n -r 44100 -c 1 <file> <effects>`; " : " between
//   synth chains plays them one after another; or
//   { "tempo": BPM, "beats": N, "voices": [ { "sox": "<one note>", "notes": "<score>" } ] }: a
//   music loop of exactly N beats. Each voice's note line uses {dur} (seconds) and {note}
//   (a pitch such as C4, Eb3 or F#5) and should fade to silence by its end; the score lists
//   notes as PITCH/BEATS separated by spaces ("R/2" is a rest of two beats), "|" is ignored
//   and marks bars. A voice's score repeats to fill the loop. The voices are mixed, and the
//   loop is cut to its exact length, so its first and last samples are silent and meet.
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { parseOptions, readRecipes, run, inParallel, readManifest } = require("../generator_kit");

const MAKER_VERSION = "4";
const RATE = 44100;

function words(line) {
  return line.trim().split(/\s+/).filter(Boolean);
}

// The sox effect words of one voice of a music loop: one synth chain per note, filling `beats`.
function voiceEffects(voice, tempo, beats, where) {
  if (typeof voice.sox !== "string" || typeof voice.notes !== "string") throw new Error(`${where}: a voice needs "sox" and "notes"`);
  const score = voice.notes.split(/\s+/).filter((n) => n && n !== "|");
  if (score.length === 0) throw new Error(`${where}: a voice has no notes`);
  const chains = [];
  let played = 0;
  for (let i = 0; played < beats - 1e-9; i = (i + 1) % score.length) {
    const [pitch, length] = score[i].split("/");
    const noteBeats = Math.min(Number(length), beats - played);
    if (!(noteBeats > 0) || !/^([A-G](#|b)?[0-8]|R)$/.test(pitch)) throw new Error(`${where}: "${score[i]}" is not PITCH/BEATS`);
    const seconds = ((noteBeats * 60) / tempo).toFixed(6);
    if (pitch === "R") chains.push(`synth ${seconds} sine 100 vol 0`);
    else chains.push(voice.sox.replaceAll("{dur}", seconds).replaceAll("{note}", pitch));
    played += noteBeats;
  }
  return words(chains.join(" : "));
}

function soundPlan(sound) {
  const { entry, where } = sound;
  if (typeof entry.sox === "string") return { kind: "effect", effects: words(entry.sox) };
  if (!(entry.tempo > 0) || !(entry.beats > 0) || !Array.isArray(entry.voices) || entry.voices.length === 0) {
    throw new Error(`${where}: give either "sox" or "tempo", "beats" and "voices"`);
  }
  const voices = entry.voices.map((voice) => voiceEffects(voice, entry.tempo, entry.beats, where));
  const seconds = (entry.beats * 60) / entry.tempo;
  return { kind: "music", voices, samples: Math.round(seconds * RATE) };
}

const FORMAT = ["-r", String(RATE), "-c", "1"];

async function makeSound(plan, file, scratch) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  if (plan.kind === "effect") {
    // A few milliseconds of fade at both ends of the whole effect, so none starts or stops with a click.
    const raw = path.join(scratch, "effect.wav");
    await run("sox", ["-n", ...FORMAT, "-b", "16", raw, ...plan.effects]);
    await run("sox", [raw, ...FORMAT, file, "fade", "0.002", "-0", "0.004"]);
    return;
  }
  const parts = [];
  for (const [i, effects] of plan.voices.entries()) {
    const part = path.join(scratch, `voice${i}.wav`);
    await run("sox", ["-n", ...FORMAT, "-b", "16", part, ...effects]);
    parts.push(part);
  }
  const inputs = parts.length > 1 ? ["-m", ...parts.flatMap((p) => ["-v", "1", p])] : parts;
  // pad then trim: every voice lasts the loop's length exactly, whatever rounding sox did per note.
  // The loop then fades in and out over 10 ms: the encoder spreads a note's attack a little
  // backwards in time, and the fades keep the seam silent all the same.
  const loop = path.join(scratch, "loop.wav");
  await run("sox", [...inputs, ...FORMAT, "-b", "16", loop, "pad", "0", "1", "trim", "0s", `${plan.samples}s`]);
  await run("sox", [loop, ...FORMAT, file, "fade", "0.01", "-0", "0.01"]);
}

function parseArguments(argv) {
  return parseOptions(argv, { jobs: 4 }, "usage: make_sounds.js --recipes DIR --out DIR");
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const sounds = readRecipes(path.resolve(options.recipes), "sounds").map((sound) => {
    const plan = soundPlan(sound);
    const hash = crypto.createHash("sha1").update(MAKER_VERSION).update(JSON.stringify(plan)).digest("hex");
    return { ...sound, plan, hash, file: path.join(options.out, `${sound.asset}.ogg`) };
  });
  const manifestFile = path.join(options.out, "sounds.manifest.json");
  const manifest = readManifest(manifestFile);
  const stale = sounds.filter((s) => manifest[s.asset] !== s.hash || !fs.existsSync(s.file));
  const failures = [];
  await inParallel(stale, options.jobs, async (sound) => {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "stairwise-sound-"));
    try {
      await makeSound(sound.plan, sound.file, scratch);
      manifest[sound.asset] = sound.hash;
    } catch (error) {
      delete manifest[sound.asset];
      failures.push(`${sound.where}: ${error.message}`);
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
  });
  const current = new Set(sounds.map((s) => s.asset));
  for (const asset of Object.keys(manifest)) if (!current.has(asset)) delete manifest[asset];
  fs.mkdirSync(options.out, { recursive: true });
  fs.writeFileSync(manifestFile, JSON.stringify(manifest, null, 1));
  console.log(`sounds: ${stale.length - failures.length} of ${sounds.length} sounds made`);
  if (failures.length) throw new Error(failures.join("\n"));
}

main().catch((error) => {
  console.error(`make_sounds: ${error.message}`);
  process.exit(1);
});
