#!/usr/bin/env python3
"""Times the program from process start to its first painted page: with no file (the default
template) and with each file given. Each case runs in a fresh temporary home whose settings
already name this version (so no first-run question waits for an answer); the first start is
the cold one, the others warm. Needs a display: run it under xvfb-run.

    xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup_time.py [--program PATH]
                                                                  [--runs N] [FILE...]

For each case it prints the cold time, the median of the warm ones, and the time the program
itself logs from its main() to the paint (the rest is loading the executable and its
libraries)."""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PAINTED = re.compile(r"first page painted (\d+) ms after start")
TIME_LIMIT_S = 60


def start_until_painted(program, home, file):
    """Seconds from spawn to the logged paint and the program's own milliseconds."""
    log = home / "bench.log"
    log.unlink(missing_ok=True)
    env = dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
               XDG_MUSIC_DIR=str(home / "Music"), GSETTINGS_BACKEND="memory")
    args = [str(program), "--hidesplash", "-l", "info", "--log-file", str(log)]
    if file:
        args.append(str(file))
    started = time.perf_counter()
    process = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while time.perf_counter() - started < TIME_LIMIT_S:
            text = log.read_text(errors="replace") if log.exists() else ""
            found = PAINTED.search(text)
            if found:
                return time.perf_counter() - started, int(found.group(1))
            if process.poll() is not None:
                raise RuntimeError(f"the program ended with {process.returncode}")
            time.sleep(0.002)
        raise RuntimeError("no page painted in time")
    finally:
        process.kill()
        process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", type=Path, default=ROOT / "build" / "src" / "app" / "quavermint")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("files", nargs="*", type=Path)
    options = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no display: run it under xvfb-run")
    for file in [None, *options.files]:
        home = Path(tempfile.mkdtemp(prefix="quavermint-bench-"))
        try:
            settings = home / ".config" / "harrowfen" / "QuavermintSolo4.0" / "Quavermint.toml"
            settings.parent.mkdir(parents=True)
            settings.write_text('[Configure]\nVersionNumberOfLastRun = "4.0.192.0"\n')
            times = [start_until_painted(options.program, home, file) for _ in range(options.runs)]
        finally:
            shutil.rmtree(home, ignore_errors=True)
        warm = [seconds for seconds, _ in times[1:]] or [times[0][0]]
        name = file.name if file else "empty song"
        print(f"{name}: cold {times[0][0] * 1000:.0f} ms, warm median "
              f"{statistics.median(warm) * 1000:.0f} ms, from main() {times[0][1]} ms")


if __name__ == "__main__":
    main()
