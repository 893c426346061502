#!/usr/bin/env python3
"""The window's budgets, measured from outside on the release build under Xvfb.

Starts an Xvfb server and, on it, the game window with its sound captured by SDL's disk audio
driver, and measures what the player's machine pays:

- the time from starting the executable to its first frame on the screen, against the minimal
  SDL2 program (bench/first_frame_reference.cpp) started the same way, side by side, several times;
- the share of one core the game uses idle on the start menu, idle on a still floor, and while
  walking and fighting on Base's first floor (arrow keys sent with xdotool);
- its resident memory after the start and after SECONDS of play (--play-seconds; the budget
  is for ten minutes: --play-seconds 600);
- the peak, loudness and full-scale samples of the sound it made meanwhile (sox's stats).

Each figure is printed against its budget, "over budget" marked; with --check the exit code
is 1 when one is over. Without Xvfb, xdotool or sox it says so and exits 0 (skipped).

Usage: bench/window_budgets.py [--build build/release] [--play-seconds 60] [--runs 5] [--check]
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCREEN = (720, 1080)
BUDGETS = {
    "idle_menu_cpu": 5.0,
    "idle_floor_cpu": 5.0,
    "play_cpu": 30.0,
    "first_frame_ratio": 1.2,
    "rss_mb": 100.0,
}
# The walk on Base's first floor from the hero's start (5, 1): up the corridor, left into a
# slime, on to the potion, back right into the other slime and on to the other potion.
WALK = ["Up"] * 5 + ["Left"] * 4 + ["Right"] * 8 + ["Left"] * 4 + ["Down"] * 5
BACK_AND_FORTH = ["Up"] * 5 + ["Down"] * 5


def start_xvfb(folder):
    for number in range(150, 200):
        if Path(f"/tmp/.X11-unix/X{number}").exists() or Path(f"/tmp/.X{number}-lock").exists():
            continue
        display = f":{number}"
        server = subprocess.Popen(
            ["Xvfb", display, "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp", "-br",
             "-fbdir", str(folder)],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(500):
            if Path(f"/tmp/.X11-unix/X{number}").exists() and (folder / "Xvfb_screen0").exists():
                return display, server
            if server.poll() is not None:
                break
            time.sleep(0.01)
        server.kill()
    sys.exit("window_budgets: Xvfb did not start (scripts/setup.sh installs xvfb)")


class Screen:
    """The Xvfb frame buffer (an XWD file): whether anything but the black root shows yet."""

    def __init__(self, file):
        self.file = file

    def shows_something(self):
        try:
            data = self.file.read_bytes()
        except OSError:
            return False
        if len(data) < 100:
            return False
        field = lambda i: int.from_bytes(data[i * 4:i * 4 + 4], "big")
        start = field(0) + field(19) * 12
        line = field(12)
        # A grid of points over the middle of the screen, where the window opens.
        for y in range(SCREEN[1] // 4, SCREEN[1] * 3 // 4, 37):
            row = start + y * line
            for x in range(SCREEN[0] // 4, SCREEN[0] * 3 // 4, 23):
                if data[row + x * 4:row + x * 4 + 3] != b"\0\0\0":
                    return True
        return False


def environment(display, capture=None):
    env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env["DISPLAY"] = display
    env["SDL_AUDIODRIVER"] = "disk" if capture else "dummy"
    if capture:
        env["SDL_DISKAUDIOFILE"] = str(capture)
    return env


def time_to_first_frame(command, display, screen, folder, extra_environment=None):
    """Milliseconds from starting `command` until its window shows on the screen, and what it said."""
    env = environment(display)
    env.update(extra_environment or {})
    errors = folder / "errors.txt"
    with open(errors, "w") as error_file:
        started = time.perf_counter()
        process = subprocess.Popen(command, env=env, cwd=folder, stdout=subprocess.DEVNULL, stderr=error_file)
        shown = float("inf")
        try:
            deadline = started + 20
            while time.perf_counter() < deadline:
                if screen.shows_something():
                    shown = (time.perf_counter() - started) * 1000.0
                    break
                time.sleep(0.0005)
        finally:
            time.sleep(0.3)
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
            # The next one starts on an empty screen.
            while screen.shows_something():
                time.sleep(0.01)
    return shown, errors.read_text()


def renderer_of(said):
    """The renderer the game says it drew its first frame with ("software", "opengl", …)."""
    match = re.search(r"first frame shown .* \((\S+) renderer\)", said)
    return match.group(1) if match else None


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_percent(pid, seconds, during=None):
    """The share of one core the process used over `seconds`, while `during` runs if given."""
    before, start = cpu_seconds(pid), time.perf_counter()
    if during:
        during(seconds)
    else:
        time.sleep(seconds)
    return 100.0 * (cpu_seconds(pid) - before) / (time.perf_counter() - start)


def rss_mb(pid):
    match = re.search(r"VmRSS:\s+(\d+) kB", Path(f"/proc/{pid}/status").read_text())
    return int(match.group(1)) / 1024.0


def xdotool(display, *arguments):
    return subprocess.run(["xdotool", *arguments], env=environment(display), capture_output=True, text=True,
                          timeout=30).stdout


def start_button():
    """The centre of the start menu's Base button, in logical points from the screen's top left."""
    scene = json.loads((ROOT / "assets/Scenes/Game.scene.json").read_text())
    node = scene
    for name in ("Canvas", "StartMenuPanel", "StartGame_Btn"):
        node = next(child for child in node["children"] if child["name"] == name)
    x, y = node["rect"]["position"][:2]
    return 270 + x, 480 - y


def press_keys(display, window, keys, seconds):
    """Presses the keys in turn, over and over, for `seconds`."""
    end = time.perf_counter() + seconds
    i = 0
    while time.perf_counter() < end:
        xdotool(display, "key", "--window", window, keys[i % len(keys)])
        i += 1
        time.sleep(0.18)


def sound_stats(capture, audio_format):
    encoding = ["-e", "floating-point", "-b", "32"] if audio_format == "f32" else ["-e", "signed-integer", "-b", "16"]
    run = subprocess.run(["sox", "-t", "raw", "-r", "44100", "-c", "2", *encoding, str(capture), "-n", "stats"],
                         capture_output=True, text=True)
    stats = {}
    for line in run.stderr.splitlines():
        parts = line.split()
        if len(parts) >= 2 and line.startswith(("Pk lev dB", "RMS lev dB", "RMS Pk dB", "Flat factor", "Pk count",
                                                "Length s")):
            stats[" ".join(parts[:-3] if len(parts) > 4 else parts[:-1])] = parts[-3] if len(parts) > 4 else parts[-1]
    return stats


def full_scale_samples(capture, audio_format):
    data = capture.read_bytes()
    if audio_format == "f32":
        import array
        samples = array.array("f")
        samples.frombytes(data[:len(data) // 4 * 4])
        return sum(1 for s in samples if abs(s) >= 1.0)
    import array
    samples = array.array("h")
    samples.frombytes(data[:len(data) // 2 * 2])
    return sum(1 for s in samples if s >= 32767 or s <= -32768)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build/release"))
    parser.add_argument("--game", help="the stairwise executable (default: BUILD/stairwise)")
    parser.add_argument("--reference", help="the reference program (default: BUILD/bench/first_frame_reference)")
    parser.add_argument("--play-seconds", type=float, default=60.0)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--check", action="store_true", help="exit 1 when a figure is over its budget")
    parser.add_argument("--audio-format", choices=["f32", "s16"], default="f32",
                        help="the sample format the game opens its sound device with")
    options = parser.parse_args()
    # The programs run in a scratch folder, so relative paths are taken from here first.
    build = Path(options.build).resolve()
    game = Path(options.game).resolve() if options.game else build / "stairwise"
    reference = Path(options.reference).resolve() if options.reference else build / "bench/first_frame_reference"
    for program in (game, reference):
        if not program.exists():
            sys.exit(f"window_budgets: {program} is missing (cmake --build --preset release)")
    # Without the pictures made at build time the start menu shows placeholders and its first
    # frame costs less than the player's.
    if not (build / "assets/sprites.stamp").exists():
        sys.exit(f"window_budgets: {build}/assets has no generated pictures "
                 "(cmake --build --preset release --target stairwise_assets)")
    for tool in ("Xvfb", "xdotool", "sox"):
        if shutil.which(tool) is None:
            print(f"window_budgets: skipped: {tool} is not installed (scripts/setup.sh installs it)")
            return 0

    folder = Path(tempfile.mkdtemp(prefix="stairwise-budgets-"))
    (folder / "fb").mkdir()
    display, server = start_xvfb(folder / "fb")
    screen = Screen(folder / "fb" / "Xvfb_screen0")
    results = {}
    try:
        # Side by side: the game and the reference in turn, so both see the same machine.
        # The reference draws with the renderer the game chose.
        game_times, reference_times = [], []
        for run in range(options.runs):
            data = folder / f"data{run}"
            shown, said = time_to_first_frame([str(game), "play", "--data", str(data)], display, screen, folder)
            game_times.append(shown)
            same = {}
            if renderer_of(said) == "software":
                same = {"SDL_RENDER_DRIVER": "software", "SDL_FRAMEBUFFER_ACCELERATION": "0"}
            results["renderer"] = renderer_of(said) or "unknown"
            reference_times.append(time_to_first_frame([str(reference)], display, screen, folder, same)[0])
        median = lambda values: sorted(values)[len(values) // 2]
        results["first_frame_game_ms"] = median(game_times)
        results["first_frame_reference_ms"] = median(reference_times)
        results["first_frame_ratio"] = results["first_frame_game_ms"] / results["first_frame_reference_ms"]

        capture = folder / "sound.raw"
        process = subprocess.Popen([str(game), "play", "--data", str(folder / "data")],
                                   env=environment(display, capture), cwd=folder,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            window = xdotool(display, "search", "--sync", "--onlyvisible", "--name", "^Stairwise$").split()[0]
            geometry = dict(line.split("=") for line in
                            xdotool(display, "getwindowgeometry", "--shell", window).split())
            scale = int(geometry["WIDTH"]) / 540.0
            time.sleep(3.0)
            results["rss_start_mb"] = rss_mb(process.pid)
            results["idle_menu_cpu"] = cpu_percent(process.pid, 5.0)
            x, y = start_button()
            xdotool(display, "mousemove", "--window", window, str(int(x * scale)), str(int(y * scale)), "click", "1")
            time.sleep(3.0)
            results["idle_floor_cpu"] = cpu_percent(process.pid, 5.0)
            results["play_cpu"] = cpu_percent(process.pid, 6.0,
                                              lambda seconds: press_keys(display, window, WALK, seconds))
            press_keys(display, window, BACK_AND_FORTH, max(0.0, options.play_seconds - 6.0))
            results["rss_mb"] = rss_mb(process.pid)
            results["played_seconds"] = max(6.0, options.play_seconds)
        finally:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
        if capture.exists():
            stats = sound_stats(capture, options.audio_format)
            results["sound"] = stats
            results["sound_full_scale_samples"] = full_scale_samples(capture, options.audio_format)
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait(10)
        shutil.rmtree(folder, ignore_errors=True)

    over = False
    mark = lambda key: "  OVER BUDGET" if results[key] > BUDGETS[key] else ""
    print(f"first frame ({results['renderer']} renderer): game {results['first_frame_game_ms']:.0f} ms, reference "
          f"{results['first_frame_reference_ms']:.0f} ms (medians of {options.runs}), ratio "
          f"{results['first_frame_ratio']:.2f} (budget {BUDGETS['first_frame_ratio']}){mark('first_frame_ratio')}")
    for key, label in (("idle_menu_cpu", "idle on the start menu"), ("idle_floor_cpu", "idle on a still floor"),
                       ("play_cpu", "walking and fighting")):
        print(f"{label}: {results[key]:.1f} % of one core (budget {BUDGETS[key]} %){mark(key)}")
    print(f"resident memory: {results['rss_start_mb']:.0f} MB at the start, {results['rss_mb']:.0f} MB after "
          f"{results['played_seconds']:.0f} s of play (budget {BUDGETS['rss_mb']} MB after 600 s){mark('rss_mb')}")
    for key in BUDGETS:
        over = over or results[key] > BUDGETS[key]
    if "sound" in results:
        s = results["sound"]
        print(f"sound: peak {s.get('Pk lev dB')} dBFS, RMS {s.get('RMS lev dB')} dB, loudest RMS window "
              f"{s.get('RMS Pk dB')} dB, flat factor {s.get('Flat factor')}, "
              f"{results['sound_full_scale_samples']} full-scale samples")
        over = over or results["sound_full_scale_samples"] > 0
    return 1 if over and options.check else 0


if __name__ == "__main__":
    sys.exit(main())
