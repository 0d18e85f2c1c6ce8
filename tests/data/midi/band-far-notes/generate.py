#!/usr/bin/env python3
"""Writes the band and game-music files of this folder: format 1, 480 ticks a crotchet, one
track of five to twelve instruments each, tunes made from a fixed seed so every run writes the
same bytes. Each instrument plays in its own range, with a few far notes (a high run of a lead,
a low drop of a bass) in one or two bars only.

    tests/data/midi/band-far-notes/generate.py"""

import random
import struct
from pathlib import Path

TICKS = 480
BAR = 4 * TICKS

# name, General MIDI program, lowest and highest usual pitch
INSTRUMENTS = {
    "Flute": (73, 72, 91), "Clarinet": (71, 55, 79), "Trumpet": (56, 60, 79),
    "Alto Sax": (65, 55, 74), "Tenor Sax": (66, 48, 69), "Trombone": (57, 43, 62),
    "Piano RH": (0, 60, 79), "Piano LH": (0, 40, 59), "Guitar": (26, 52, 72),
    "Bass": (33, 31, 50), "Strings": (48, 55, 74), "Synth Lead": (80, 64, 84),
    "Square Lead": (80, 60, 81), "Saw Bass": (38, 31, 48), "Pad": (88, 52, 71),
    "Vibraphone": (11, 60, 81), "Horn": (60, 48, 67), "Tuba": (58, 31, 46),
}

SONGS = [
    ("brass-band-march", 5, ["Trumpet", "Horn", "Trombone", "Tuba", "Clarinet"], 64),
    ("chip-tune-level-1", 5, ["Square Lead", "Synth Lead", "Saw Bass", "Pad", "Vibraphone"], 80),
    ("big-band-swing", 8, ["Trumpet", "Alto Sax", "Tenor Sax", "Trombone", "Piano RH",
                           "Piano LH", "Guitar", "Bass"], 96),
    ("dungeon-theme", 6, ["Strings", "Horn", "Flute", "Pad", "Piano LH", "Saw Bass"], 72),
    ("rock-band-anthem", 7, ["Synth Lead", "Guitar", "Piano RH", "Piano LH", "Pad", "Strings",
                             "Bass"], 88),
    ("overworld-theme", 9, ["Flute", "Clarinet", "Square Lead", "Vibraphone", "Strings",
                            "Horn", "Pad", "Piano LH", "Saw Bass"], 96),
    ("concert-band-finale", 12, ["Flute", "Clarinet", "Alto Sax", "Tenor Sax", "Trumpet",
                                 "Horn", "Trombone", "Tuba", "Strings", "Piano RH", "Piano LH",
                                 "Bass"], 80),
    ("boss-battle", 10, ["Synth Lead", "Square Lead", "Trumpet", "Strings", "Pad", "Guitar",
                         "Piano RH", "Piano LH", "Saw Bass", "Bass"], 104),
]


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def track_chunk(events):
    """events: (tick, bytes) in any order; written in tick order with an end of track."""
    body = b""
    now = 0
    for tick, data in sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80)):
        body += vlq(tick - now) + data
        now = tick
    body += vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def conductor(title):
    name = title.encode()
    return track_chunk([(0, b"\xff\x03" + vlq(len(name)) + name),
                        (0, b"\xff\x51\x03\x07\xa1\x20"),
                        (0, b"\xff\x58\x04\x04\x02\x18\x08")])


def instrument_track(rng, name, channel, bars, far_bars):
    program, low, high = INSTRUMENTS[name]
    events = [(0, b"\xff\x03" + vlq(len(name)) + name.encode()),
              (0, bytes([0xC0 | channel, program]))]
    pitch = (low + high) // 2
    for bar in range(bars):
        start = bar * BAR
        far = far_bars.get(bar)
        step = TICKS if bar % 4 != 3 else 2 * TICKS
        for tick in range(start, start + BAR, step):
            if far is not None:
                note = far + rng.randint(-2, 2)
            else:
                pitch = min(high, max(low, pitch + rng.choice([-4, -2, -1, 1, 2, 3])))
                note = pitch
            events.append((tick, bytes([0x90 | channel, note, 80])))
            events.append((tick + step - 10, bytes([0x80 | channel, note, 0])))
    return track_chunk(events)


def song(title, staves, names, bars):
    rng = random.Random(title)
    chunks = [conductor(title.replace("-", " ").title())]
    for index, name in enumerate(names[:staves]):
        channel = index if index < 9 else index + 1  # channel 10 is left to drums
        _, low, high = INSTRUMENTS[name]
        far_bars = {}
        if index == 0:  # the lead climbs far above its stave once
            far_bars[bars // 3] = high + 14
        if index == staves - 1:  # the bass drops far below its stave once
            far_bars[2 * bars // 3] = max(21, low - 12)
        chunks.append(instrument_track(rng, name, channel, bars, far_bars))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS)
    return header + b"".join(chunks)


def main():
    folder = Path(__file__).resolve().parent
    for title, staves, names, bars in SONGS:
        (folder / f"{title}.mid").write_bytes(song(title, staves, names, bars))


if __name__ == "__main__":
    main()
