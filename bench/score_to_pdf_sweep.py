#!/usr/bin/env python3
"""Runs score_to_pdf over every file of a folder, one process per file, and prints the median
milliseconds per file (read + layout + drawing), the slowest file with its bytes, notes and
pages, the worst milliseconds per 10,000 notes and the files the reader refused.

    bench/score_to_pdf_sweep.py [--program build/bench/score_to_pdf] [--runs N] [--repeat N]
                                [--table TSV] [FOLDER]

With --repeat N (default 3) each process prints the file N times, the first only warming the
process up, and reports the mean of the others: the time without start-up. With --runs N each
file is measured by N processes and keeps its fastest."""

import argparse
import re
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FIGURES = re.compile(
    r"pages (\d+) notes (\d+) read ([\d.]+) ms layout ([\d.]+) ms drawing ([\d.]+) ms")
TIME_LIMIT_S = 120
MIDI_EXTENSIONS = {".mid", ".midi", ".rmi", ".kar"}


def run_once(program, path, pdf, repeat):
    """The figures of one process as (pages, notes, ms), or the reader's refusal as a string."""
    try:
        done = subprocess.run([str(program), str(path), str(pdf), "--repeat", str(repeat)],
                              capture_output=True,
                              text=True, errors="replace", timeout=TIME_LIMIT_S)
    except subprocess.TimeoutExpired:
        return f"no result within {TIME_LIMIT_S} s"
    found = FIGURES.search(done.stdout)
    if done.returncode != 0 or not found:
        lines = [line for line in done.stderr.splitlines() if line.startswith(str(path))]
        return lines[-1].split(": ", 1)[-1] if lines else f"exit status {done.returncode}"
    pages, notes = int(found[1]), int(found[2])
    return pages, notes, sum(float(found[i]) for i in (3, 4, 5))


def measure(program, path, pdf, runs, repeat):
    """The fastest of the runs, or the refusal."""
    best = None
    for _ in range(runs):
        result = run_once(program, path, pdf, repeat)
        if isinstance(result, str):
            return result
        if best is None or result[2] < best[2]:
            best = result
    return best


def report(measured, refused, count):
    print(f"{count} files, {len(measured)} printed, {len(refused)} refused")
    if measured:
        print(f"median {statistics.median(m[4] for m in measured):.0f} ms per file")
        name, size, pages, notes, ms = max(measured, key=lambda m: m[4])
        print(f"slowest {name}: {ms:.0f} ms, {size} bytes, {notes} notes, {pages} pages")
        for least in (1, 1000):
            rated = [m for m in measured if m[3] >= least]
            if not rated:
                continue
            name, size, pages, notes, ms = max(rated, key=lambda m: m[4] / m[3])
            over = sum(1 for m in rated if m[4] * 1e4 / m[3] > 1000)
            print(f"worst {ms * 1e4 / notes:.0f} ms per 10,000 notes over files of {least}+ notes: "
                  f"{name} ({ms:.0f} ms, {size} bytes, {notes} notes, {pages} pages); "
                  f"{over} of {len(rated)} over 1 s per 10,000 notes")
        for name, size, pages, notes, ms in measured:
            if notes == 0 and ms >= 1000:
                print(f"no notes but {ms:.0f} ms: {name} ({size} bytes, {pages} pages)")
    for name, reason in refused:
        print(f"refused {name}: {reason}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", type=Path,
                        default=ROOT / "tests" / "data" / "midi")
    parser.add_argument("--program", type=Path, default=ROOT / "build" / "bench" / "score_to_pdf")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--table", type=Path, help="also write one line per file (TSV) here")
    args = parser.parse_args()

    files = sorted(p for p in args.folder.rglob("*")
                   if p.is_file() and p.suffix in MIDI_EXTENSIONS)
    measured, refused = [], []
    with tempfile.TemporaryDirectory() as scratch:
        pdf = Path(scratch) / "sweep.pdf"
        for path in files:
            result = measure(args.program, path, pdf, args.runs, args.repeat)
            name = path.relative_to(args.folder)
            if isinstance(result, str):
                refused.append((name, result))
            else:
                measured.append((name, path.stat().st_size, *result))

    if args.table:
        with args.table.open("w") as table:
            table.write("file\tbytes\tpages\tnotes\tms\n")
            for row in measured:
                table.write("\t".join(str(value) for value in row) + "\n")
    report(measured, refused, len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
