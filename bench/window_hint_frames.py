#!/usr/bin/env python3
"""The window's frame time with and without a hint search beside it, on the release build under Xvfb.

Plays Base in the real window (the start menu's button, then the hero walking back and forth with
arrow keys sent by xdotool) with STAIRWISE_FRAME_LOG set, so that the game writes each turn of its
loop: its own time (events, frames and drawing) and whether a hint or a check was being searched.
First it walks for SECONDS with no search, then presses H (a ten-second search of Base from its
first floor) and walks on for SECONDS. The turns are split by the log's search flag and each side
is printed: drawn turns, their time's median, 95th percentile and maximum, and the longest gap
between two turns (what the player would feel as a stall). The budget is the 16.7 ms of a frame
at 60 Hz for the 95th percentile; with --check the exit code is 1 when a side is over it.

Run it twice to see both machines: as it is (the search on a core of its own) and with --core N
(the game and its search share one core, pinned with taskset).

Usage: bench/window_hint_frames.py [--build build/release] [--seconds 8] [--core N] [--check]
"""

import argparse
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import window_budgets as window  # noqa: E402  (the same Xvfb, xdotool and start-menu helpers)

FRAME_BUDGET_MS = 1000.0 / 60.0
# Turns in the first seconds after the game screen opens still load the floor.
SETTLE_SECONDS = 3.0


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))] if ordered else float("nan")


def read_log(file, since):
    """The turns after `since` seconds: (time, work ms, drew, searching)."""
    turns = []
    for line in file.read_text().splitlines():
        parts = line.split()
        if len(parts) != 4:
            continue
        at, work, drew, searching = float(parts[0]), float(parts[1]), parts[2] == "1", parts[3] == "1"
        if at >= since:
            turns.append((at, work, drew, searching))
    return turns


def summary(turns):
    drawn = [work for _, work, drew, _ in turns if drew]
    gaps = [b[0] - a[0] for a, b in zip(turns, turns[1:])]
    return {
        "turns": len(turns),
        "drawn": len(drawn),
        "p50": percentile(drawn, 0.5),
        "p95": percentile(drawn, 0.95),
        "max": max(drawn) if drawn else float("nan"),
        "gap_max_ms": 1000.0 * max(gaps) if gaps else float("nan"),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(window.ROOT / "build/release"))
    parser.add_argument("--seconds", type=float, default=8.0, help="walking time on each side")
    parser.add_argument("--core", type=int, help="pin the game and its search to this one core")
    parser.add_argument("--check", action="store_true", help="exit 1 when a side is over the frame budget")
    options = parser.parse_args()
    game = Path(options.build).resolve() / "stairwise"
    if not game.exists():
        sys.exit(f"window_hint_frames: {game} is missing (cmake --build --preset release)")
    for tool in ("Xvfb", "xdotool") + (("taskset",) if options.core is not None else ()):
        if shutil.which(tool) is None:
            print(f"window_hint_frames: skipped: {tool} is not installed")
            return 0

    folder = Path(tempfile.mkdtemp(prefix="stairwise-hint-frames-"))
    (folder / "fb").mkdir()
    display, server = window.start_xvfb(folder / "fb")
    log = folder / "frames.txt"
    command = [str(game), "play", "--data", str(folder / "data")]
    if options.core is not None:
        command = ["taskset", "-c", str(options.core)] + command
    env = window.environment(display)
    env["STAIRWISE_FRAME_LOG"] = str(log)
    try:
        started = time.perf_counter()
        process = subprocess.Popen(command, env=env, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            found = window.xdotool(display, "search", "--sync", "--onlyvisible", "--name", "^Stairwise$").split()
            handle = found[0]
            geometry = dict(line.split("=") for line in
                            window.xdotool(display, "getwindowgeometry", "--shell", handle).split())
            scale = int(geometry["WIDTH"]) / 540.0
            time.sleep(2.0)
            x, y = window.start_button()
            window.xdotool(display, "mousemove", "--window", handle, str(int(x * scale)), str(int(y * scale)),
                           "click", "1")
            time.sleep(SETTLE_SECONDS)
            since = time.perf_counter() - started
            window.press_keys(display, handle, window.BACK_AND_FORTH, options.seconds)
            window.xdotool(display, "key", "--window", handle, "h")
            window.press_keys(display, handle, window.BACK_AND_FORTH, options.seconds)
        finally:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        # The log's clock starts a little after the process: the split is by its search flag.
        turns = read_log(log, since - 1.0)
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait(10)
    without = summary([turn for turn in turns if not turn[3]])
    beside = summary([turn for turn in turns if turn[3]])
    shutil.rmtree(folder, ignore_errors=True)

    where = f"pinned to core {options.core}" if options.core is not None else "unpinned"
    over = False
    for label, figures in (("no search", without), ("hint search running", beside)):
        mark = "  OVER BUDGET" if figures["p95"] > FRAME_BUDGET_MS else ""
        over = over or bool(mark) or figures["drawn"] == 0
        print(f"{label} ({where}): {figures['drawn']} drawn of {figures['turns']} turns, frame time median "
              f"{figures['p50']:.2f} ms, p95 {figures['p95']:.2f} ms, max {figures['max']:.2f} ms "
              f"(budget {FRAME_BUDGET_MS:.1f} ms at p95){mark}; longest gap between turns "
              f"{figures['gap_max_ms']:.1f} ms")
    return 1 if over and options.check else 0


if __name__ == "__main__":
    sys.exit(main())
