#!/usr/bin/env python3
"""Measures two builds side by side, each figure alternately, so that both meet the same load:
MIDI to PDF against a peer notation program, the median MIDI-to-PDF time over a folder, drawing
per page of the densest file, bytes and time per imported note, the print of one-track songs of
many notes, and (under Xvfb) page turn and Play to the first note in the real program, paging
through the densest file, and Space with the Note tool in songs of 10^4 to 3.2x10^5 notes.
The song edits and Auto Layout are timed on the plain one-stave song and on the chromatic song
of four tracks imported from a MIDI file, with each process's peak memory beside its time.

    bench/speed_figures.py [--before OLD_BUILD] --after NEW_BUILD [--cores 2,3]
                           [--only WHAT ...] [--skip WHAT ...] [--peer PROGRAM]

A build is a CMake build folder holding bench/ and src/app/. WHAT is one of peer, sweep, layout,
drawing, import, longsong, songedits, autolayout, clipboard, manytracks, program, entry. Without --before only
the one build is measured.

peer: every MIDI file of the folder converted to PDF by whole processes, score_to_pdf of each
build and the peer (MuseScore 3's "mscore3 -o out.pdf in.mid", found on PATH, or --peer), one
after the other per file, --rounds times each (3), pinned to the same cores; wall and CPU time
(user + system) per process. Prints one line per file with the median of each program and the
peer's time over ours, then the median, least and greatest ratio for wall and CPU time. Files
that a program refuses are listed apart and left out of the ratios. Skipped when there is no
peer. --leave-out takes patterns of files it leaves out, e.g. 'midi-unit-test-cases/*' for
the generated test cases. Installs nothing."""

import argparse
import fnmatch
import os
import re
import resource
import shutil
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

from manytracks_print import FIGURES as PDF_FIGURES, var_len
from score_to_pdf_sweep import midi_files

ROOT = Path(__file__).resolve().parent.parent
DENSEST = ROOT / "tests/data/midi/tonejs-midi/bartok/concerto_for_orchestra_1.mid"
PEAK = re.compile(r"Maximum resident set size \(kbytes\): (\d+)")
MEDIAN = re.compile(r"median ([\d.]+) ms per file")
LONG_SONG_NOTES = (100_000, 1_000_000)
PEER_TIME_LIMIT_S = 120


def one_track_song(notes):
    """A one-track format 0 file of quavers climbing and falling an octave."""
    events = bytearray()
    for index in range(notes):
        key = 60 + abs(index % 24 - 12)
        events += var_len(0) + bytes([0x90, key, 80]) + var_len(240) + bytes([0x80, key, 0])
    events += bytes([0x00, 0xFF, 0x2F, 0x00])
    header = b"MThd" + (6).to_bytes(4, "big") + bytes([0, 0, 0, 1, 1, 0xE0])
    return header + b"MTrk" + len(events).to_bytes(4, "big") + bytes(events)


def pinned(cores, command):
    return ["taskset", "-c", cores, *command] if cores else command


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, check=False, **kwargs)


def print_to_pdf(build, cores, song, pdf, *extra):
    """Pages, read, layout and drawing ms and peak memory of one print; None when it failed."""
    command = ["/usr/bin/time", "-v", str(build / "bench/score_to_pdf"), str(song), str(pdf),
               *extra]
    result = run(pinned(cores, command))
    found = PDF_FIGURES.search(result.stdout)
    if not found:
        return None
    pages, notes, read, layout, drawing = found.groups()
    peak = PEAK.search(result.stderr)
    return {"pages": int(pages), "notes": int(notes), "read": float(read),
            "layout": float(layout), "drawing": float(drawing),
            "peak_mb": int(peak.group(1)) / 1024 if peak else 0.0}


def timed_process(command, env=None, timeout=PEER_TIME_LIMIT_S):
    """Wall and CPU seconds of one whole process, or None when it failed or ran out of time."""
    used_before = resource.getrusage(resource.RUSAGE_CHILDREN)
    started = time.perf_counter()
    try:
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              env=env, timeout=timeout, check=False)
    except subprocess.TimeoutExpired:
        return None
    wall = time.perf_counter() - started
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (used.ru_utime - used_before.ru_utime) + (used.ru_stime - used_before.ru_stime)
    return (wall, cpu) if done.returncode == 0 else None


def peer_command(peer, song, pdf):
    return [peer, "-o", str(pdf), str(song)]


def peer_environment(home):
    """The peer in a home of its own, without a display."""
    return dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
                XDG_DATA_HOME=str(home / ".local/share"), XDG_RUNTIME_DIR=str(home),
                QT_QPA_PLATFORM="offscreen")


def ratio_summary(ratios):
    return (f"median {statistics.median(ratios):.2f}x, least {min(ratios):.2f}x, "
            f"greatest {max(ratios):.2f}x") if ratios else "no files"


def side_by_side(builds, cores, folder, rounds, peer, leave_out):
    """Whole processes, ours and the peer's, alternating per file; the table and the ratios."""
    if not peer:
        print("  skipped: no peer program (mscore3) on PATH")
        return
    songs = [p for p in midi_files(folder)
             if not any(fnmatch.fnmatch(str(p.relative_to(folder)), pattern)
                        for pattern in leave_out)]
    programs = [(label, [str(build / "bench/score_to_pdf")]) for label, build in builds]
    labels = [label for label, _ in builds]
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        env = peer_environment(scratch)
        pdf = scratch / "out.pdf"
        # The peer's first start writes its settings; not measured.
        if songs:
            timed_process(pinned(cores, peer_command(peer, songs[0], pdf)), env)
        header = "".join(f"\t{label} wall ms\t{label} cpu ms" for label in labels)
        header += "\tpeer wall ms\tpeer cpu ms"
        header += "".join(f"\t{label} ratio wall\t{label} ratio cpu" for label in labels)
        print(f"  file{header}", flush=True)
        ratios = {label: ([], []) for label in labels}
        refused = []
        for song in songs:
            times = {label: [] for label in [*labels, "peer"]}
            for _ in range(rounds):
                for label, command in programs:
                    times[label].append(timed_process(pinned(cores, [*command, str(song),
                                                                     str(pdf)])))
                times["peer"].append(
                    timed_process(pinned(cores, peer_command(peer, song, pdf)), env))
            name = song.relative_to(folder)
            failed = [label for label, runs in times.items() if None in runs]
            if failed:
                refused.append((name, failed))
                continue
            wall = {label: statistics.median(t[0] for t in runs) for label, runs in times.items()}
            cpu = {label: statistics.median(t[1] for t in runs) for label, runs in times.items()}
            row = "".join(f"\t{wall[label] * 1000:.1f}\t{cpu[label] * 1000:.1f}"
                          for label in [*labels, "peer"])
            for label in labels:
                ratio_wall, ratio_cpu = wall["peer"] / wall[label], cpu["peer"] / cpu[label]
                ratios[label][0].append(ratio_wall)
                ratios[label][1].append(ratio_cpu)
                row += f"\t{ratio_wall:.2f}\t{ratio_cpu:.2f}"
            print(f"  {name}{row}", flush=True)
    for name, failed in refused:
        print(f"  left out {name}: failed or timed out: {', '.join(failed)}")
    for label in labels:
        wall, cpu = ratios[label]
        print(f"  {label}: {len(wall)} files; peer time over ours, wall: {ratio_summary(wall)}; "
              f"cpu: {ratio_summary(cpu)}")


def sweep(builds, cores, folder):
    for label, build in builds:
        result = run(pinned(cores, ["python3", str(ROOT / "bench/score_to_pdf_sweep.py"),
                                    str(folder), "--program", str(build / "bench/score_to_pdf")]))
        found = MEDIAN.search(result.stdout)
        print(f"  {label}: median {found.group(1) if found else '?'} ms per file")


def layout_by_file(builds, cores, folder, rounds):
    """Layout ms of every file of the folder, the builds alternating per file; with two builds
    the ratio after over before per file, its median and the worst."""
    labels = [label for label, _ in builds]
    print("  file" + "".join(f"\t{label} layout ms" for label in labels) +
          ("\tafter / before" if len(builds) == 2 else ""), flush=True)
    ratios = []
    with tempfile.TemporaryDirectory() as scratch:
        pdf = Path(scratch) / "out.pdf"
        for song in midi_files(folder):
            times = {label: [] for label in labels}
            for _ in range(rounds):
                for label, build in builds:
                    figures = print_to_pdf(build, cores, song, pdf)
                    if figures:
                        times[label].append(figures["layout"])
            if any(not runs for runs in times.values()):
                continue
            medians = [statistics.median(times[label]) for label in labels]
            row = "".join(f"\t{median:.1f}" for median in medians)
            if len(medians) == 2:
                ratio = medians[1] / max(medians[0], 0.01)
                ratios.append((ratio, song.relative_to(folder)))
                row += f"\t{ratio:.2f}"
            print(f"  {song.relative_to(folder)}{row}", flush=True)
    if ratios:
        ratios.sort()
        print(f"  after / before over {len(ratios)} files: median "
              f"{statistics.median(r for r, _ in ratios):.2f}, worst {ratios[-1][0]:.2f} "
              f"({ratios[-1][1]})")


def many_tracks(builds, cores):
    """Files of one note a track printed by each build: the notes spread over the song, and
    all at its start in one system far taller than a page."""
    for together in (False, True):
        command = ["python3", str(ROOT / "bench/manytracks_print.py"), "1000", "8000", "65535"]
        if together:
            command.append("--together")
        for label, build in builds:
            result = run(pinned(cores, [*command, "--program", str(build / "bench/score_to_pdf")]))
            print(f"  {label}{' (all at the start)' if together else ''}:")
            for line in result.stdout.splitlines():
                print(f"    {line}")


def drawing(builds, cores, rounds):
    with tempfile.TemporaryDirectory() as folder:
        pdf = Path(folder) / "out.pdf"
        per_page = {label: [] for label, _ in builds}
        for _ in range(rounds):
            for label, build in builds:
                figures = print_to_pdf(build, cores, DENSEST, pdf)
                if figures:
                    per_page[label].append(figures["drawing"] / figures["pages"])
        for label, times in per_page.items():
            shown = ", ".join(f"{t:.2f}" for t in times)
            print(f"  {label}: drawing {statistics.median(times):.2f} ms per page ({shown})")


def import_figures(builds, cores):
    filter_ = "BM_ImportMemory|BM_ImportGenerated/(10000|100000|1000000)"
    for label, build in builds:
        result = run(pinned(cores, [str(build / "bench/midi_bench"),
                                    f"--benchmark_filter={filter_}", "--benchmark_repetitions=3",
                                    "--benchmark_report_aggregates_only=true"]))
        print(f"  {label}:")
        for line in result.stdout.splitlines():
            if line.startswith("BM_Import") and ("median" in line or "Memory" in line):
                print(f"    {line}")


def long_songs(builds, cores):
    with tempfile.TemporaryDirectory() as folder:
        for notes in LONG_SONG_NOTES:
            song = Path(folder) / f"{notes}.mid"
            song.write_bytes(one_track_song(notes))
            for label, build in builds:
                figures = print_to_pdf(build, cores, song, Path(folder) / "out.pdf",
                                       "--max-pages", "20000")
                if not figures:
                    print(f"  {notes} notes, {label}: failed")
                    continue
                print(f"  {notes} notes, {label}: {figures['pages']} pages, "
                      f"{figures['notes']} notes printed, read {figures['read'] / 1000:.1f} s, "
                      f"layout {figures['layout'] / 1000:.1f} s, drawing "
                      f"{figures['drawing'] / 1000:.1f} s, peak {figures['peak_mb']:.0f} MB")


def song_edits(builds, cores, rounds):
    """One-note edit, Undo and Redo, and Auto Layout, Compress/Expand, Quantise, Transpose and
    Merge of the whole song, on the plain song and on the chromatic one."""
    bench_rows(builds, cores, rounds, "songedits_bench",
               "BM_(Edit|Undo|Redo)OneNote|BM_(AutoLayout|Compress|Quantise|Transpose|Merge)"
               "WholeSong", peak=True)


def auto_layout(builds, cores, rounds):
    """The auto-layout job over recorded passages and over the chromatic song."""
    bench_rows(builds, cores, rounds, "autolayout_bench", "BM_AutoLayout/", peak=True)


def clipboard(builds, cores, rounds):
    """Cut, and Paste at the song's end, of every note of a song of quavers."""
    bench_rows(builds, cores, rounds, "clipboard_bench", "BM_(Cut|Paste)/")


def bench_rows(builds, cores, rounds, bench, filter_, peak=False):
    """Each benchmark of the bench run by every build in turn, the median of the rounds; with
    `peak`, the peak memory of each build's process (song, edit and undo records) beside."""
    listed = run([str(builds[-1][1] / "bench" / bench), "--benchmark_list_tests=true",
                  f"--benchmark_filter={filter_}"])
    header = "".join(f"{label:>14}" for label, _ in builds)
    ratio_header = f"{'after/before':>14}" if len(builds) > 1 else ""
    peak_header = "".join(f"{label + ' MB':>12}" for label, _ in builds) if peak else ""
    print(f"  {'benchmark':<56}{header}{ratio_header}{peak_header}")
    for name in listed.stdout.split():
        medians = []
        peaks = []
        for label, build in builds:
            measured = ["/usr/bin/time", "-v"] if peak else []
            result = run(pinned(cores, [*measured, str(build / "bench" / bench),
                                        f"--benchmark_filter=^{re.escape(name)}$",
                                        f"--benchmark_repetitions={rounds}",
                                        "--benchmark_report_aggregates_only=true"]))
            found = PEAK.search(result.stderr)
            peaks.append(f"{int(found.group(1)) / 1024:>12.0f}" if found else f"{'?':>12}")
            # The median of the rounds; one round gives no aggregates.
            lines = [line for line in result.stdout.splitlines() if line.startswith(name)]
            line = next((line for line in lines if "_median" in line), lines[0] if lines else "")
            fields = line.split()
            medians.append((float(fields[1]), fields[2]) if len(fields) > 2 else None)
        shown = "".join(f"{m[0]:>11.1f} {m[1]:<2}" if m else f"{'failed':>14}" for m in medians)
        ratio = ""
        if len(medians) > 1 and all(medians) and medians[0][1] == medians[-1][1]:
            ratio = f"{medians[-1][0] / medians[0][0]:>14.2f}"
        elif len(medians) > 1:
            ratio = f"{'':>14}"
        print(f"  {name:<56}{shown}{ratio}{''.join(peaks) if peak else ''}", flush=True)


def program(builds, cores, runs, page):
    """Both programs timed by the newer build's program_bench, which can time another build."""
    if not shutil.which("xvfb-run"):
        print("  skipped: no xvfb-run")
        return
    bench = builds[-1][1] / "bench/program_bench"
    for options in ([], ["--through", str(page)]):
        for label, build in builds:
            command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                       *pinned(cores, [str(bench), "--runs", str(runs), "--program",
                                       str(build / "src/app/quavermint"), *options,
                                       str(DENSEST)])]
            result = run(command, timeout=1800)
            print(f"  {label}:")
            for line in result.stdout.splitlines():
                print(f"    {line}")


ENTRY_NOTES = (10_000, 100_000, 320_000)


def entry(builds, cores, runs):
    """Space with the Note tool, both programs taking turns song by song, timed by the newer
    build's program_bench."""
    if not shutil.which("xvfb-run"):
        print("  skipped: no xvfb-run")
        return
    bench = builds[-1][1] / "bench/program_bench"
    programs = [str(build / "src/app/quavermint") for _, build in builds]
    beside = ["--beside", programs[0]] if len(programs) > 1 else []
    command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
               *pinned(cores, [str(bench), "--runs", str(runs), "--program", programs[-1],
                               *beside, "--entry", *map(str, ENTRY_NOTES)])]
    result = run(command, timeout=1800)
    for line in result.stdout.splitlines():
        print(f"  {line}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--before", type=Path)
    parser.add_argument("--after", type=Path, required=True)
    parser.add_argument("--cores", default="", help="taskset core list, e.g. 2,3")
    parser.add_argument("--folder", type=Path, default=ROOT / "tests/data/midi")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--page", type=int, default=23,
                        help="the page of the densest file whose turn and repaints are timed")
    parser.add_argument("--peer", default=shutil.which("mscore3"),
                        help="the peer program for MIDI to PDF (mscore3 on PATH)")
    parser.add_argument("--leave-out", nargs="*", default=[], metavar="PATTERN",
                        help="files of the folder the peer step leaves out (glob, relative)")
    kinds = ["peer", "sweep", "layout", "drawing", "import", "longsong", "songedits", "autolayout",
             "clipboard", "manytracks", "program", "entry"]
    parser.add_argument("--only", nargs="*", default=kinds, choices=kinds)
    parser.add_argument("--skip", nargs="*", default=[], choices=kinds)
    args = parser.parse_args()
    builds = [("before", args.before.resolve())] if args.before else []
    builds.append(("after", args.after.resolve()))
    steps = [
        ("peer", "MIDI to PDF against the peer, whole processes, " + str(args.folder),
         lambda: side_by_side(builds, args.cores, args.folder, args.rounds, args.peer,
                              args.leave_out)),
        ("sweep", "MIDI to PDF over " + str(args.folder), lambda: sweep(builds, args.cores,
                                                                        args.folder)),
        ("layout", "layout per file, " + str(args.folder),
         lambda: layout_by_file(builds, args.cores, args.folder, args.rounds)),
        ("drawing", "drawing per page, " + DENSEST.name,
         lambda: drawing(builds, args.cores, args.rounds)),
        ("import", "import memory and time per note", lambda: import_figures(builds, args.cores)),
        ("longsong", "print of one-track songs", lambda: long_songs(builds, args.cores)),
        ("songedits", "song edits: one note, its Undo and Redo, whole-song commands, plain and "
         "chromatic songs", lambda: song_edits(builds, args.cores, args.rounds)),
        ("autolayout", "Auto Layout of recorded passages and of the chromatic song",
         lambda: auto_layout(builds, args.cores, args.rounds)),
        ("clipboard", "Cut and Paste of a whole song, 4 and 16 tracks",
         lambda: clipboard(builds, args.cores, args.rounds)),
        ("manytracks", "print of one-note tracks", lambda: many_tracks(builds, args.cores)),
        ("program", "the program: start, repaint, page turn, Play, " + DENSEST.name,
         lambda: program(builds, args.cores, args.rounds, args.page)),
        ("entry", "the program: Space with the Note tool in songs of quavers",
         lambda: entry(builds, args.cores, args.rounds)),
    ]
    for name, title, step in steps:
        if name in args.skip or name not in args.only:
            continue
        print(title, flush=True)
        step()


if __name__ == "__main__":
    main()
