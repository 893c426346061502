"""`stairwise run` as a process the content tools feed one driver command at a time."""

import json
import os
import queue
import subprocess
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXECUTABLE = os.path.join(ROOT, "build", "debug", "stairwise")
# Seconds a state line may take: a floor change or a long fight settles well within it.
STATE_TIMEOUT = 60


class GameError(RuntimeError):
    """The game stopped, or did not answer in time."""


class Game:
    """stairwise run with its saves in `data_folder` and chance seeded with 1; the shipped mods,
    or those under `mods_folder`/ModsConfig over them."""

    def __init__(self, data_folder, executable=EXECUTABLE, timeout=STATE_TIMEOUT, mods_folder=None):
        self.timeout = timeout
        mods = ["--mods", mods_folder] if mods_folder else []
        # stdbuf's preloaded library comes before an AddressSanitizer build's runtime, which that
        # runtime refuses unless told the order is fine.
        environment = dict(os.environ)
        asan = environment.get("ASAN_OPTIONS", "")
        environment["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "verify_asan_link_order=0"
        self.process = subprocess.Popen(
            ["stdbuf", "-oL", executable, "run", "--data", data_folder, "--seed", "1"] + mods,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1, env=environment)
        # A thread reads the lines, so that a wait for one can end while the game stays silent.
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read_lines, daemon=True)
        self.reader.start()

    def _read_lines(self):
        for line in self.process.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def send(self, command):
        try:
            self.process.stdin.write(command + "\n")
            self.process.stdin.flush()
        except BrokenPipeError as error:
            raise GameError("the game stopped") from error

    def state(self):
        """The state line the game prints for `state`, read as JSON; GameError when the game
        stopped or printed nothing within the timeout."""
        self.send("state")
        try:
            line = self.lines.get(timeout=self.timeout)
        except queue.Empty:
            raise GameError(f"the game did not answer within {self.timeout} s") from None
        if line is None:
            raise GameError("the game stopped")
        return json.loads(line)

    def close(self):
        """Ends the game: its input closed, then killed if it has not ended within the timeout."""
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        try:
            self.process.wait(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.reader.join(timeout=self.timeout)
        self.process.stdout.close()
