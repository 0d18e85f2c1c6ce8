#!/usr/bin/env python3
"""Prints every MIDI file of a folder with score_to_pdf, before and after Auto Layout, and with
MuseScore 3 (mscore3, headless), and prints the page totals side by side with the notes printed
of the notes each song holds: how compact our pages are beside a peer's, and whether every note
reaches a page.

    bench/page_totals.py [--program build/bench/score_to_pdf] [--before OTHER/score_to_pdf]
                         [--peer mscore3 | --no-peer] [--jobs N] [--table TSV] [FOLDER]

--before adds the totals of another build (say, the build before a change). The totals count
the files every program printed; a file one of them refused is listed. --table writes one line
per file. Exits with 1 when a note of ours reaches no page."""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FIGURES = re.compile(r"pages (\d+) notes (\d+) .*notes printed (\d+)(?: of (\d+))?")
PDF_PAGES = re.compile(r"^Pages:\s+(\d+)", re.MULTILINE)
MIDI_EXTENSIONS = {".mid", ".midi", ".rmi", ".kar"}
TIME_LIMIT_S = 300


def midi_files(folder):
    """Every MIDI file under the folder, in order."""
    return sorted(p for p in folder.rglob("*") if p.is_file() and p.suffix in MIDI_EXTENSIONS)


def ours(program, source, scratch, auto_layout):
    """(pages, notes held, notes printed) of score_to_pdf, or None when it refuses the file."""
    command = [str(program), str(source), str(scratch / "ours.pdf"), "--max-pages", "100000"]
    if auto_layout:
        command.append("--auto-layout")
    try:
        done = subprocess.run(command, capture_output=True, text=True, errors="replace",
                              timeout=TIME_LIMIT_S, check=False)
    except subprocess.TimeoutExpired:
        return None
    found = FIGURES.search(done.stdout)
    if done.returncode != 0 or not found:
        return None
    # The notes the song holds when printed (Auto Layout may split some); older builds give
    # only the notes read.
    held = int(found[4]) if found[4] else int(found[2])
    return int(found[1]), held, int(found[3])


def peer_pages(peer, source, scratch):
    """The pages the peer prints the file on, or None when it fails."""
    pdf = scratch / "peer.pdf"
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        subprocess.run([peer, "-o", str(pdf), str(source)], capture_output=True,
                       env=environment, timeout=TIME_LIMIT_S, check=False)
        info = subprocess.run(["pdfinfo", str(pdf)], capture_output=True, text=True,
                              check=False)
    except subprocess.TimeoutExpired:
        return None
    found = PDF_PAGES.search(info.stdout)
    return int(found[1]) if found else None


def measure(source, args):
    """The figures of one file: a dict of column to result (None where refused)."""
    with tempfile.TemporaryDirectory() as folder:
        scratch = Path(folder)
        row = {"plain": ours(args.program, source, scratch, False),
               "auto": ours(args.program, source, scratch, True)}
        if args.before:
            row["before plain"] = ours(args.before, source, scratch, False)
            row["before auto"] = ours(args.before, source, scratch, True)
        if args.peer:
            row["peer"] = peer_pages(args.peer, source, scratch)
        return row


def pages_of(result):
    return result if isinstance(result, int) else result[0]


def report(rows, columns, names):
    kept = {name: row for name, row in rows.items() if all(row[c] is not None for c in columns)}
    print(f"{len(rows)} files, {len(kept)} printed by every program")
    for name, row in rows.items():
        refused = [c for c in columns if row[c] is None]
        if refused:
            print(f"  not counted: {name} (refused by: {', '.join(names[c] for c in refused)})")
    complete = True
    for column in columns:
        total = sum(pages_of(row[column]) for row in kept.values())
        line = f"{names[column]:<32} {total:>6} pages"
        if column != "peer":
            held = sum(row[column][1] for row in kept.values())
            printed = sum(row[column][2] for row in kept.values())
            short = [n for n, row in kept.items() if row[column][2] < row[column][1]]
            line += f"   notes printed {printed} of {held}"
            if short:
                line += f"; {len(short)} files short: {', '.join(short[:5])}"
            if column in ("plain", "auto") and short:
                complete = False
        print(line)
    return complete


def write_table(path, rows, columns):
    with path.open("w") as table:
        table.write("file\t" + "\t".join(f"{c} pages" for c in columns) + "\n")
        for name, row in rows.items():
            cells = ["-" if row[c] is None else str(pages_of(row[c])) for c in columns]
            table.write(name + "\t" + "\t".join(cells) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", type=Path, default=ROOT / "tests" / "data" / "midi")
    parser.add_argument("--program", type=Path, default=ROOT / "build" / "bench" / "score_to_pdf")
    parser.add_argument("--before", type=Path, help="another build's score_to_pdf")
    parser.add_argument("--peer", default="mscore3")
    parser.add_argument("--no-peer", dest="peer", action="store_const", const=None)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--table", type=Path, help="also write one line per file (TSV) here")
    args = parser.parse_args()

    files = midi_files(args.folder)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = pool.map(lambda source: measure(source, args), files)
        rows = {str(f.relative_to(args.folder)): row for f, row in zip(files, results)}
    names = {"before plain": "before, as imported", "before auto": "before, after Auto Layout",
             "plain": "ours, as imported", "auto": "ours, after Auto Layout",
             "peer": "MuseScore 3"}
    columns = [c for c in names if rows and c in next(iter(rows.values()))]
    if args.table:
        write_table(args.table, rows, columns)
    return 0 if report(rows, columns, names) else 1


if __name__ == "__main__":
    sys.exit(main())
