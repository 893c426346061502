"""`stairwise run` as a process the content tools feed one driver command at a time."""

import json
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXECUTABLE = os.path.join(ROOT, "build", "debug", "stairwise")


class Game:
    """stairwise run with its saves in `data_folder` and chance seeded with 1."""

    def __init__(self, data_folder, executable=EXECUTABLE):
        self.process = subprocess.Popen(
            ["stdbuf", "-oL", executable, "run", "--data", data_folder, "--seed", "1"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def state(self):
        """The state line the game prints for `state`, read as JSON."""
        self.send("state")
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the game stopped")
        return json.loads(line)

    def close(self):
        self.process.stdin.close()
        self.process.wait()
