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
//   and marks bars. A voice's score repeats to fill the loop. The voices are mixed, what rings
//   on past the loop's end is laid over its start (so the last sample runs on into the first,
//   as when the loop repeats), and the loop is cut to its exact length.
//
// Every sound is then brought to one loudness, whatever its recipe's volumes: music loops to
// an RMS level of MUSIC_RMS_DB, effects to EFFECT_RMS_DB (a little above the music, so they
// are heard over it), and neither peaks above PEAK_DB once encoded (a sound that would is made
// quieter instead). The mixer can then sum music and effects with headroom to spare.
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawn } = require("child_process");
const { parseOptions, readRecipes, run, inParallel, readManifest } = require("../generator_kit");

const MAKER_VERSION = "5";
const RATE = 44100;
const MUSIC_RMS_DB = -18;
const EFFECT_RMS_DB = -14;
const PEAK_DB = -6;
// The level aimed at before encoding: the encoder's rounding lifts a peak by a few tenths of a dB.
const PEAK_MARGIN_DB = 0.5;
// A jump between a loop's last and first sample above this (full scale 1) would click.
const SEAM_JUMP = 0.02;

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

// The "Pk lev dB" and "RMS lev dB" sox's `stats` reports for a sound file.
function levels(file) {
  return new Promise((resolve, reject) => {
    const child = spawn("sox", [file, "-n", "stats"], { stdio: ["ignore", "ignore", "pipe"] });
    let report = "";
    child.stderr.on("data", (chunk) => (report += chunk));
    child.on("error", (error) => reject(new Error(`sox: ${error.message}`)));
    child.on("close", (code) => {
      const number = (label) => {
        const found = report.match(new RegExp(`^${label}\\s+(-?[0-9.]+|-inf)`, "m"));
        return found ? (found[1] === "-inf" ? -Infinity : Number(found[1])) : NaN;
      };
      const measured = { peak: number("Pk lev dB"), rms: number("RMS lev dB") };
      if (code !== 0 || Number.isNaN(measured.peak) || Number.isNaN(measured.rms)) {
        reject(new Error(`sox ${file} -n stats: ${report.trim() || `exit ${code}`}`));
      } else {
        resolve(measured);
      }
    });
  });
}

// How far apart the last and the first sample of a sound file are (full scale 1).
function seamJump(file) {
  return new Promise((resolve, reject) => {
    const child = spawn("sox", [file, "-t", "f32", "-c", "1", "-"], { stdio: ["ignore", "pipe", "pipe"] });
    const chunks = [];
    child.stdout.on("data", (chunk) => chunks.push(chunk));
    child.on("error", (error) => reject(new Error(`sox: ${error.message}`)));
    child.on("close", (code) => {
      const bytes = Buffer.concat(chunks);
      if (code !== 0 || bytes.length < 8) return reject(new Error(`sox ${file}: cannot read its samples`));
      resolve(Math.abs(bytes.readFloatLE(bytes.length - 4) - bytes.readFloatLE(0)));
    });
  });
}

// The gain in dB that brings a sound of these levels to `rmsDb` without its peak passing `peakDb`.
function loudnessGain({ peak, rms }, rmsDb, peakDb) {
  if (!Number.isFinite(peak) || !Number.isFinite(rms)) return 0;  // silence stays silence
  return Math.min(rmsDb - rms, peakDb - peak);
}

// Encodes `wav` into `file` at the plan's loudness: measured, brought to the target, encoded, and
// made quieter again while the encoded peak passes PEAK_DB.
async function encodeAtLoudness(wav, file, rmsDb, extraEffects) {
  let gain = loudnessGain(await levels(wav), rmsDb, PEAK_DB - PEAK_MARGIN_DB);
  for (let attempt = 0; ; ++attempt) {
    await run("sox", [wav, ...FORMAT, file, "gain", gain.toFixed(3), ...extraEffects]);
    const { peak } = await levels(file);
    if (!(peak > PEAK_DB) || attempt === 3) return;
    gain -= peak - PEAK_DB + PEAK_MARGIN_DB;
  }
}

async function makeSound(plan, file, scratch) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  if (plan.kind === "effect") {
    // A few milliseconds of fade at both ends of the whole effect, so none starts or stops with a click.
    const raw = path.join(scratch, "effect.wav");
    await run("sox", ["-n", ...FORMAT, "-b", "32", "-e", "floating-point", raw, ...plan.effects]);
    await encodeAtLoudness(raw, file, EFFECT_RMS_DB, ["fade", "0.002", "-0", "0.004"]);
    return;
  }
  const parts = [];
  for (const [i, effects] of plan.voices.entries()) {
    const part = path.join(scratch, `voice${i}.wav`);
    await run("sox", ["-n", ...FORMAT, "-b", "32", "-e", "floating-point", part, ...effects]);
    parts.push(part);
  }
  const float = [...FORMAT, "-b", "32", "-e", "floating-point"];
  const inputs = parts.length > 1 ? ["-m", ...parts.flatMap((p) => ["-v", "1", p])] : parts;
  // The voices mixed, a second longer than the loop for what rings on past its end; that tail is
  // then laid over the loop's start, and the loop cut to its exact length: sample N-1 runs on into
  // sample 0 as in one long performance, with no fade and no gap at the seam.
  const long = path.join(scratch, "long.wav");
  const head = path.join(scratch, "head.wav");
  const tail = path.join(scratch, "tail.wav");
  const loop = path.join(scratch, "loop.wav");
  await run("sox", [...inputs, ...float, long, "pad", "0", "1", "trim", "0s", `${plan.samples + RATE}s`]);
  await run("sox", [long, ...float, head, "trim", "0s", `${plan.samples}s`]);
  await run("sox", [long, ...float, tail, "trim", `${plan.samples}s`]);
  await run("sox", ["-m", "-v", "1", head, "-v", "1", tail, ...float, loop, "trim", "0s", `${plan.samples}s`]);
  // A note held through the loop's end would still jump at the seam: only then the seam is
  // crossed with a few milliseconds of fade out and in.
  const seamFade = (await seamJump(loop)) > SEAM_JUMP ? ["fade", "0.004", "-0", "0.004"] : [];
  await encodeAtLoudness(loop, file, MUSIC_RMS_DB, seamFade);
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
