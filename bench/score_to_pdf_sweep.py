#!/usr/bin/env python3
"""Runs score_to_pdf over every file of a folder, one process per file, and prints the median
milliseconds per file (read + layout + drawing), the slowest file with its bytes, notes and
pages, the worst milliseconds per 10,000 notes and the files the reader refused.

    bench/score_to_pdf_sweep.py [--program build/bench/score_to_pdf] [--runs N] [--repeat N]
                                [--table TSV] [--record LABEL] [FOLDER]

With --repeat N (default 3) each process prints the file N times, the first only warming the
process up, and reports the mean of the others: the time without start-up. With --runs N each
file is measured by N processes and keeps its fastest.

The median is compared with the last one recorded for the same folder in
bench/score_to_pdf_sweep.tsv; --record LABEL appends this run's figures there under the label
(what was measured: a branch, a change), --figures names another file of figures."""

import argparse
import csv
import datetime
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
FIGURES_FILE = ROOT / "bench" / "score_to_pdf_sweep.tsv"
FIGURE_COLUMNS = ["date", "label", "folder", "files", "printed", "refused", "median_ms"]


def midi_files(folder):
    """Every MIDI file under the folder, in order."""
    return sorted(p for p in folder.rglob("*") if p.is_file() and p.suffix in MIDI_EXTENSIONS)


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
        print(f"median {statistics.median(m[4] for m in measured):.1f} ms per file")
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


def folder_name(folder):
    """The folder as recorded: relative to the repository when it lies inside it."""
    folder = folder.resolve()
    try:
        return str(folder.relative_to(ROOT))
    except ValueError:
        return str(folder)


def recorded_figures(path):
    """The rows of the figures file, oldest first; none when there is no file yet."""
    if not path.exists():
        return []
    with path.open(newline="") as figures:
        return list(csv.DictReader(figures, delimiter="\t"))


def compare_with_last(rows, folder, median):
    """Prints how the median compares with the last one recorded for the folder."""
    earlier = [row for row in rows if row["folder"] == folder]
    if not earlier:
        print(f"no median recorded for {folder} yet")
        return
    last = earlier[-1]
    before = float(last["median_ms"])
    change = f"{(median - before) * 100 / before:+.0f}%" if before > 0 else "n/a"
    print(f"last recorded median {before:.1f} ms ({last['label']}, {last['date']}): "
          f"now {median:.1f} ms, {change}")


def record(path, rows, row):
    """Appends the row to the figures file, writing the header for a new file."""
    with path.open("a", newline="") as figures:
        writer = csv.DictWriter(figures, FIGURE_COLUMNS, delimiter="\t", lineterminator="\n")
        if not rows:
            writer.writeheader()
        writer.writerow(row)
    print(f"recorded in {path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", type=Path,
                        default=ROOT / "tests" / "data" / "midi")
    parser.add_argument("--program", type=Path, default=ROOT / "build" / "bench" / "score_to_pdf")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--table", type=Path, help="also write one line per file (TSV) here")
    parser.add_argument("--figures", type=Path, default=FIGURES_FILE,
                        help="the recorded medians to compare with (TSV)")
    parser.add_argument("--record", metavar="LABEL",
                        help="append this run's median to the figures under the label")
    args = parser.parse_args()
    if args.record is not None and not args.record.strip():
        parser.error("--record needs a label that says what was measured")
    if args.record is not None and any(c in args.record for c in "\t\n\r"):
        parser.error("--record takes a label without tabs or line breaks")
    try:
        rows = recorded_figures(args.figures)
        if rows and not set(FIGURE_COLUMNS) <= set(rows[0]):
            raise ValueError(f"columns {', '.join(FIGURE_COLUMNS)} expected")
        for row in rows:
            float(row["median_ms"])
    except (OSError, ValueError, TypeError, csv.Error) as error:
        parser.error(f"cannot read the figures in {args.figures}: {error}")

    files = midi_files(args.folder)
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
    if not measured:
        return 1
    median = statistics.median(m[4] for m in measured)
    folder = folder_name(args.folder)
    compare_with_last(rows, folder, median)
    if args.record is not None:
        record(args.figures, rows, {
            "date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M"),
            "label": args.record.strip(), "folder": folder, "files": len(files),
            "printed": len(measured), "refused": len(refused), "median_ms": f"{median:.1f}"})
    return 0


if __name__ == "__main__":
    sys.exit(main())
