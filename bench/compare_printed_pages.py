#!/usr/bin/env python3
"""Prints files with two builds of score_to_pdf and compares the pages as pdftoppm renders
them, pixel for pixel: the check that a change to printing leaves every printed page as it was.

    bench/compare_printed_pages.py --before OLD/score_to_pdf --after NEW/score_to_pdf
                                   [--dpi N] [--auto-layout] FILE...

Prints one line per file (pages compared, or the first page that differs) and exits with 1
when any page differs or either build fails."""

import argparse
import filecmp
import subprocess
import sys
import tempfile
from pathlib import Path


def print_pages(program, source, folder, dpi, auto_layout):
    """The rendered page images of the source printed by the program, in page order."""
    folder.mkdir()
    pdf = folder / "score.pdf"
    command = [str(program), str(source), str(pdf), "--max-pages", "100000"]
    if auto_layout:
        command.append("--auto-layout")
    subprocess.run(command, check=True, capture_output=True)
    subprocess.run(["pdftoppm", "-r", str(dpi), "-gray", str(pdf), str(folder / "page")],
                   check=True)
    return sorted(folder.glob("page-*.pgm"))


def compare(before, after, source, dpi, auto_layout):
    """A line describing the comparison, and whether every page matched."""
    with tempfile.TemporaryDirectory() as work:
        old = print_pages(before, source, Path(work) / "before", dpi, auto_layout)
        new = print_pages(after, source, Path(work) / "after", dpi, auto_layout)
        if len(old) != len(new):
            return f"{source}: {len(old)} pages before, {len(new)} after", False
        for number, (a, b) in enumerate(zip(old, new), start=1):
            if not filecmp.cmp(a, b, shallow=False):
                return f"{source}: page {number} of {len(old)} differs", False
        return f"{source}: {len(old)} pages identical", True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--before", required=True, type=Path)
    parser.add_argument("--after", required=True, type=Path)
    parser.add_argument("--dpi", type=int, default=50)
    parser.add_argument("--auto-layout", action="store_true")
    parser.add_argument("files", nargs="+", type=Path)
    args = parser.parse_args()
    same = True
    for source in args.files:
        line, matched = compare(args.before, args.after, source, args.dpi, args.auto_layout)
        print(line, flush=True)
        same = same and matched
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
