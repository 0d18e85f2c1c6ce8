#!/usr/bin/env python3
"""Prints files of one note per track (2,000 to 65,535 tracks, each track a crotchet on its own
key a quaver after the one before, as the tests' ManyTrackFile makes them; with --together all
at the song's start, one system far taller than a page) with score_to_pdf and prints pages,
layout and drawing milliseconds and the whole process's seconds per file: with look-ups by stave
and tick the time grows with the staves drawn, not with staves times the staves of the song.

    bench/manytracks_print.py [--program build/bench/score_to_pdf] [--together]
                              [--time-limit S] [TRACKS ...]"""

import argparse
import re
import struct
import subprocess
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FIGURES = re.compile(
    r"pages (\d+) notes (\d+) read ([\d.]+) ms layout ([\d.]+) ms drawing ([\d.]+) ms")


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(out))


def many_track_file(tracks, together=False):
    out = bytearray(b"MThd" + struct.pack(">IHHH", 6, 1, tracks, 480))
    for track in range(tracks):
        channel, key = track % 16, 36 + track % 48
        events = (var_len(0 if together else (track % 4096) * 240) + bytes([0x90 | channel, key, 80]) +
                  var_len(480) + bytes([0x80 | channel, key, 0, 0x00, 0xFF, 0x2F, 0x00]))
        out += b"MTrk" + struct.pack(">I", len(events)) + events
    return bytes(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=str(ROOT / "build" / "bench" / "score_to_pdf"))
    parser.add_argument("tracks", nargs="*", type=int,
                        default=[2000, 4000, 8000, 16000, 32000, 65535])
    parser.add_argument("--together", action="store_true",
                        help="every note at the song's start")
    parser.add_argument("--time-limit", type=float, default=300, help="seconds a file may take")
    args = parser.parse_args()
    print("tracks  pages  layout ms  drawing ms  process s")
    with tempfile.TemporaryDirectory() as folder:
        for tracks in args.tracks:
            midi = Path(folder) / f"{tracks}.mid"
            midi.write_bytes(many_track_file(tracks, args.together))
            started = time.monotonic()
            try:
                result = subprocess.run([args.program, str(midi), str(Path(folder) / "out.pdf")],
                                        capture_output=True, text=True, check=False,
                                        timeout=args.time_limit)
            except subprocess.TimeoutExpired:
                print(f"{tracks:6}  not done in {args.time_limit:.0f} s")
                continue
            seconds = time.monotonic() - started
            found = FIGURES.search(result.stdout)
            if not found:
                print(f"{tracks:6}  failed: {result.stderr.strip()}")
                continue
            pages, _, _, layout, drawing = found.groups()
            print(f"{tracks:6}  {pages:>5}  {float(layout):9.0f}  {float(drawing):10.0f}  "
                  f"{seconds:9.1f}")


if __name__ == "__main__":
    main()
