#!/usr/bin/python3
"""Builds the program's music fonts from LilyPond's music font (SIL Open Font License 1.1).

Writes three OpenType (CFF) fonts into support/fonts:
  QVWSymbols.otf     face "QVW Symbols", the primary music font (all 129 symbol codes)
  QV3Symbols2.otf    face "QV3 Symbols2", the secondary music font
  QVWGuitarTabs.otf  face "QVW Guitar Tabs", the chord-diagram font

Glyphs sit where the drawing code puts its reference points: one staff space is em / 5.29, the
baseline is the symbol's drawing point and x = 0 its left reference. Every font has a symbol
cmap (platform 3, encoding 0) at U+F000 + code and nothing else, so text never falls back to it.

Usage: scripts/makefonts.py [--source FONT] [--brace-source FONT] [--out FOLDER]
Needs Debian's lilypond-fonts and python3-fonttools.
"""

import argparse
import glob
import math
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4

UNITS_PER_EM = 1000
SPACE = UNITS_PER_EM / 5.29  # one staff space in font units
SOURCE_SPACE = 250.0         # one staff space in the source font's units
SYMBOL_BASE = 0xF000
FIXED_TIMESTAMP = 3786825600  # 2024-01-01 in the font epoch (seconds since 1904)

HEAD_WIDTH = 1.3   # the context's head width is 1.3 line gaps
STEM = 0.08        # stem pen width drawn beside heads: head width x 0.16 / 2.6
DOT_GAP = 0.3      # between a rest and its first dot
DOT_STEP = 0.6     # between two dots

# The note display draws an accidental 1.5 spaces left of the note's x, where the head's left
# edge lies half a head width left: accidentals end a fifth of a space short of the head.
ACCIDENTAL_TO_HEAD = 1.5 - HEAD_WIDTH / 2
ACCIDENTAL_WHITE = 0.2
ACCIDENTAL_RIGHT = ACCIDENTAL_TO_HEAD - ACCIDENTAL_WHITE
# Key signatures set their accidentals one space apart: the widest leaves a fifth of it white.
ACCIDENTAL_WIDTH = 0.8
ACCIDENTAL_LEAST_HEIGHT_SCALE = 0.9
OCTAVE_PEN = 0.15  # the hand-drawn "8va"

COPYRIGHT = ("Glyph outlines copyright (c) 1996-2017 The LilyPond authors (lilypond.org); "
             "arrangement and added glyphs copyright (c) Quavermint Solo developers.")
LICENSE = ("This Font Software is licensed under the SIL Open Font License, Version 1.1. "
           "See OFL.txt beside the font.")
LICENSE_URL = "https://openfontlicense.org"


# ---------------------------------------------------------------------------------------------
# Shapes: lists of parts in staff spaces (y up), each part drawn through an affine transform.

class Shape:
    def __init__(self, parts=None, advance=None):
        self.parts = parts or []  # (draw(pen), transform)
        self.advance = advance

    def add(self, draw, transform=(1, 0, 0, 1, 0, 0)):
        self.parts.append((draw, transform))
        return self

    def extend(self, other):
        self.parts.extend(other.parts)
        return self

    def draw(self, pen):
        for draw, transform in self.parts:
            draw(TransformPen(pen, transform))

    def bounds(self):
        pen = BoundsPen(None)
        self.draw(pen)
        return pen.bounds

    def moved(self, dx, dy):
        parts = [(draw, (a, b, c, d, e + dx, f + dy)) for draw, (a, b, c, d, e, f) in self.parts]
        return Shape(parts, self.advance)

    def scaled(self, sx, sy=None):
        sy = sx if sy is None else sy
        parts = [(draw, (a * sx, b * sy, c * sx, d * sy, e * sx, f * sy))
                 for draw, (a, b, c, d, e, f) in self.parts]
        return Shape(parts, None if self.advance is None else self.advance * sx)

    def placed(self, left=None, right=None, bottom=None, top=None, cx=None, cy=None):
        """Moves the shape so that its ink box meets the given edges or centres."""
        x0, y0, x1, y1 = self.bounds()
        dx = dy = 0.0
        if left is not None:
            dx = left - x0
        if right is not None:
            dx = right - x1
        if cx is not None:
            dx = cx - (x0 + x1) / 2
        if bottom is not None:
            dy = bottom - y0
        if top is not None:
            dy = top - y1
        if cy is not None:
            dy = cy - (y0 + y1) / 2
        return self.moved(dx, dy)

    def with_advance(self, advance):
        return Shape(list(self.parts), advance)

    def width(self):
        x0, _, x1, _ = self.bounds()
        return x1 - x0

    def height(self):
        _, y0, _, y1 = self.bounds()
        return y1 - y0


class Source:
    """The glyphs of one source font, handed out as shapes in staff spaces."""

    def __init__(self, path, units_per_space):
        self.font = TTFont(path)
        self.glyphs = self.font.getGlyphSet()
        self.scale = 1.0 / units_per_space

    def __call__(self, name):
        if name not in self.glyphs:
            sys.exit(f"makefonts: source glyph {name} is missing")
        glyph = self.glyphs[name]
        return Shape().add(glyph.draw, (self.scale, 0, 0, self.scale, 0, 0))

    def advance(self, name):
        return self.glyphs[name].width * self.scale


def polygon(points):
    """A filled polygon; points are given counter-clockwise."""
    def draw(pen):
        pen.moveTo(points[0])
        for point in points[1:]:
            pen.lineTo(point)
        pen.closePath()
    return Shape().add(draw)


def rect(x0, y0, x1, y1):
    return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def stroke(p0, p1, width):
    """A straight stroke of the given width between two points, square ends."""
    (x0, y0), (x1, y1) = p0, p1
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
    return polygon([(x0 - nx, y0 - ny), (x1 - nx, y1 - ny), (x1 + nx, y1 + ny), (x0 + nx, y0 + ny)])


def strokes(points, width):
    shape = Shape()
    for p0, p1 in zip(points, points[1:]):
        shape.extend(stroke(p0, p1, width))
    return shape


def _circle_path(pen, cx, cy, r, clockwise, ry=None):
    ry = r if ry is None else ry
    k, ky = 0.5523 * r, 0.5523 * ry
    quarter = [((cx + r, cy), (cx + r, cy + ky), (cx + k, cy + ry), (cx, cy + ry)),
               ((cx, cy + ry), (cx - k, cy + ry), (cx - r, cy + ky), (cx - r, cy)),
               ((cx - r, cy), (cx - r, cy - ky), (cx - k, cy - ry), (cx, cy - ry)),
               ((cx, cy - ry), (cx + k, cy - ry), (cx + r, cy - ky), (cx + r, cy))]
    if clockwise:
        quarter = [(d, c, b, a) for a, b, c, d in reversed(quarter)]
    pen.moveTo(quarter[0][0])
    for _, c1, c2, end in quarter:
        pen.curveTo(c1, c2, end)
    pen.closePath()


def disc(cx, cy, r):
    return Shape().add(lambda pen: _circle_path(pen, cx, cy, r, clockwise=False))


def ring(cx, cy, r, width, ry=None):
    """A ring of the given stroke width; ry makes it an ellipse of radii r and ry."""
    ry = r if ry is None else ry
    def draw(pen):
        _circle_path(pen, cx, cy, r + width / 2, False, ry + width / 2)
        _circle_path(pen, cx, cy, r - width / 2, True, ry - width / 2)
    return Shape().add(draw)


def union(*shapes):
    result = Shape()
    for shape in shapes:
        result.extend(shape)
    return result


def row(shapes, kerning=0.0):
    """Shapes set side by side on one baseline, each after the previous one's advance."""
    result, x = Shape(), 0.0
    for shape in shapes:
        result.extend(shape.moved(x, 0))
        x += shape.advance + kerning
    return result


# ---------------------------------------------------------------------------------------------
# The music symbols, in staff spaces. Reference points follow the drawing code:
# heads and accidentals are drawn half a space below their centre; a head's glyph starts at its
# left edge; clefs stand on the bottom stave line; rests on the line or row their pitch names.

class MusicGlyphs:
    def __init__(self, source, brace_source):
        self.src = source
        self.brace = brace_source

    # -- pieces ------------------------------------------------------------------------------
    def digit(self, d, height=2.0):
        name = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"][d]
        shape = self.src(name)
        return shape.scaled(height / 2.0).with_advance(self.src.advance(name) * height / 2.0)

    def head(self, name, width=None):
        shape = self.src(name)
        if width is not None:
            shape = shape.scaled(width / shape.width(), 1.0)
        return shape.placed(left=0).moved(0, 0.5)

    def dot(self, cx, cy):
        return self.src("dots.dot").placed(cx=cx, cy=cy)

    def letter(self, name):
        return self.src(name).with_advance(self.src.advance(name))

    def accidental(self, name):
        # Narrowed to fit a key signature's step, kept nearly as tall, ending clear of the head.
        shape = self.src(name)
        sx = min(1.0, ACCIDENTAL_WIDTH / shape.width())
        shape = shape.scaled(sx, max(sx, ACCIDENTAL_LEAST_HEIGHT_SCALE if sx < 1.0 else 1.0))
        return shape.placed(right=ACCIDENTAL_RIGHT).moved(0, 0.5)

    def centred_script(self, name):
        return self.src(name).placed(cx=HEAD_WIDTH / 2, cy=0.5)

    def sitting(self, shape):
        return shape.placed(left=0, bottom=0)

    def stem_up(self, top=4.0):
        return rect(HEAD_WIDTH - STEM, 0.6, HEAD_WIDTH, top)

    def stem_down(self, bottom=-3.0):
        return rect(0, bottom, STEM, 0.4)

    def flag_up(self, order, top):
        return self.src(f"flags.u{order}").moved(HEAD_WIDTH - STEM / 2, top)

    def flag_down(self, order, bottom):
        return self.src(f"flags.d{order}").moved(STEM / 2, bottom)

    # -- families ----------------------------------------------------------------------------
    def rest(self, order):
        # The whole rest hangs from its line, the half rest sits on its line; shorter rests are
        # drawn on the bottom line and centred on the stave like the source centres them.
        shape = self.src(f"rests.{order}")
        return shape.placed(left=0).moved(0, 0 if order in (0, 1) else 2.0)

    def dotted_rest(self, order, dots):
        shape = self.rest(order)
        dot_y = {0: -0.5, 1: 0.5}.get(order, 2.5)
        x = shape.bounds()[2] + DOT_GAP + 0.225
        for i in range(dots):
            shape = union(shape, self.dot(x + i * DOT_STEP, dot_y))
        return shape

    def double_dotted_rest(self, order):
        # The symbol map draws these half their advance left of the rest's x: the ink starts
        # half-way along a doubled advance, so the rest stands where a dotted one does.
        shape = self.dotted_rest(order, 2)
        half = default_advance(shape)
        return shape.moved(half, 0).with_advance(2 * half)

    def clef(self, name, line):
        return self.src(name).placed(left=0).moved(0, line)

    def barbershop_treble(self):
        clef = self.clef("clefs.G", 1.0)
        _, y0, _, _ = clef.bounds()
        eight = self.digit(8, 0.9).placed(cx=1.1, top=y0 - 0.1)
        return union(clef, eight)

    def barbershop_bass(self):
        clef = self.clef("clefs.F", 3.0)
        _, _, _, y1 = clef.bounds()
        eight = self.digit(8, 0.9).placed(cx=0.95, bottom=y1 + 0.1)
        return union(clef, eight)

    def time_digit(self, d):
        shape = self.digit(d)
        fit = min(1.0, 1.1 / shape.width())
        return shape.scaled(fit, 1.0).placed(cx=0.6, bottom=0).with_advance(1.2)

    def small_number(self, d):
        # Tuplet and repeat numbers: four thirds of a space, centred half a space right.
        return self.digit(d, 4.0 / 3.0).placed(cx=0.5, bottom=0).with_advance(1.0)

    def dynamic(self, letters):
        return row([self.letter(c) for c in letters], kerning=-0.05).placed(left=0)

    def octave_mark(self):
        # "8va" in one hand-drawn sans style: every stroke OCTAVE_PEN wide, 1.8 spaces tall.
        pen = OCTAVE_PEN
        eight = union(ring(0.5, 0.45, 0.42, pen, 0.45 - pen / 2),
                      ring(0.5, 1.345, 0.34, pen, 0.455 - pen / 2)).placed(left=0, bottom=0)
        x = eight.bounds()[2] + 0.15
        v = strokes([(x, 1.0), (x + 0.33, 0.0), (x + 0.66, 1.0)], pen)
        a = union(ring(x + 1.1, 0.5, 0.33, pen, 0.5 - pen / 2),
                  rect(x + 1.43 - pen / 2, 0, x + 1.43 + pen / 2, 1.0))
        return union(eight, v, a)

    def curly_brace(self):
        shape = self.brace("brace100")
        return shape.scaled(8.0 / shape.height()).placed(left=0, bottom=0)

    def bracket_hook(self, name):
        # The square bracket's bar ends two spaces above the hook's drawing point.
        return self.src(name).moved(0, 2.0)

    def marker(self, kind):
        bar = rect(0.93, 0, 1.07, 2.0)
        shapes = {
            "playfrom": polygon([(1.07, 0.3), (2.0, 1.0), (1.07, 1.7)]),
            "playto": polygon([(0.93, 0.3), (0.93, 1.7), (0.0, 1.0)]),
            "recfrom": disc(1.55, 1.0, 0.45),
            "recto": disc(0.45, 1.0, 0.45),
        }
        return union(bar, shapes[kind]).with_advance(2.0)

    def arrow(self, pointing_left):
        if pointing_left:
            shape = union(rect(0.5, 0.94, 2.0, 1.06), polygon([(0.5, 0.7), (0.5, 1.3), (0.0, 1.0)]))
        else:
            shape = union(rect(0.0, 0.94, 1.5, 1.06), polygon([(1.5, 0.7), (2.0, 1.0), (1.5, 1.3)]))
        return shape.with_advance(2.0)

    def custom_space(self):
        return union(rect(0, 0.4, 0.1, 1.6), rect(1.9, 0.4, 2.0, 1.6),
                     rect(0.55, 0.95, 1.45, 1.05),
                     polygon([(0.15, 1.0), (0.55, 0.75), (0.55, 1.25)]),
                     polygon([(1.45, 0.75), (1.85, 1.0), (1.45, 1.25)])).with_advance(2.0)

    def event_marker(self, kind):
        # Drawn from a tenth-size font centred on its advance: 1.2 spaces of ink.
        shapes = {
            "diamond": polygon([(0.6, 0.0), (1.1, 0.6), (0.6, 1.2), (0.1, 0.6)]),
            "up": polygon([(0.1, 0.0), (1.1, 0.0), (0.6, 1.2)]),
            "down": polygon([(0.1, 1.2), (0.6, 0.0), (1.1, 1.2)]),
            "square": rect(0.15, 0.1, 1.05, 1.1),
        }
        return shapes[kind].with_advance(1.2)

    def note(self, order):
        shape = union(self.head("noteheads.s2", HEAD_WIDTH), self.stem_up(4.0))
        if order >= 3:
            shape = union(shape, self.flag_up(order, 4.0))
        return shape

    def tempo(self):
        note = self.note(2).scaled(0.5)
        equals = union(rect(0.95, 0.35, 1.8, 0.47), rect(0.95, 0.73, 1.8, 0.85))
        return union(note, equals)

    def triplet(self):
        three = self.small_number(3).moved(0.7, 0.0)
        left = strokes([(0.0, 0.6), (0.0, 1.0), (0.6, 1.0)], 0.1)
        right = strokes([(1.8, 1.0), (2.4, 1.0), (2.4, 0.6)], 0.1)
        return union(left, three, right)

    def trill_line(self):
        return row([self.src("scripts.trill_element").with_advance(1.2)] * 3)

    # -- the fonts' code tables ----------------------------------------------------------------
    def primary(self):
        s = self.src
        ornaments = {
            130: "scripts.trill", 131: "scripts.turn", 132: "scripts.reverseturn",
            133: "scripts.mordent", 134: "scripts.prall", 135: "scripts.prallprall",
            136: "scripts.ushortfermata", 137: "scripts.sforzato", 138: "scripts.espr",
            139: "scripts.upbow", 140: "scripts.downbow", 145: "scripts.segno",
            146: "scripts.coda", 147: "scripts.rcomma", 148: "scripts.ufermata",
            152: "pedal.*", 154: "scripts.stopped", 155: "scripts.open",
            156: "scripts.snappizzicato", 160: "scripts.caesura.straight",
        }
        glyphs = {
            34: self.marker("recfrom"), 35: self.marker("recto"),
            36: self.marker("playfrom"), 37: self.marker("playto"),
            38: self.arrow(True), 39: self.arrow(False), 40: self.custom_space(),
            45: s("timesig.C22").placed(cx=0, cy=2.0),
            47: s("timesig.C44").placed(cx=0, cy=2.0),
            58: self.event_marker("diamond"), 59: self.event_marker("up"),
            60: self.event_marker("down"), 61: self.event_marker("square"),
            62: self.tempo(),
            65: self.sitting(s("scripts.dfermata")),
            66: self.clef("clefs.percussion", 2.0),
            67: self.clef("clefs.C", 2.0),
            68: self.clef("clefs.C", 3.0),
            69: self.centred_script("scripts.sforzato"),
            70: self.clef("clefs.F", 3.0),
            71: self.clef("clefs.G", 1.0),
            72: self.centred_script("scripts.staccato"),
            73: self.centred_script("scripts.ustaccatissimo"),
            74: self.centred_script("scripts.umarcato"),
            75: self.centred_script("scripts.tenuto"),
            76: self.flag_down(3, -3.5), 77: self.flag_down(4, -3.5),
            78: self.flag_down(5, -4.0), 79: self.flag_down(6, -5.0),
            80: self.stem_down(),
            81: self.barbershop_treble(), 82: self.barbershop_bass(),
            96: s("noteheads.sM1").placed(cx=(HEAD_WIDTH + 1.0) / 2, cy=0.5),
            97: s("noteheads.s0").placed(cx=(HEAD_WIDTH + 0.5) / 2, cy=0.5),
            98: self.head("noteheads.s1", HEAD_WIDTH),
            99: self.head("noteheads.s2", HEAD_WIDTH),
            100: self.head("noteheads.s2cross", HEAD_WIDTH),
            101: self.dot(HEAD_WIDTH + 0.5, 0.5),
            102: self.stem_up(),
            103: self.flag_up(3, 4.0), 104: self.flag_up(4, 4.5),
            105: self.flag_up(5, 5.0), 106: self.flag_up(6, 5.5),
            107: self.note(3), 108: self.note(2),
            109: self.accidental("accidentals.sharp"),
            110: self.accidental("accidentals.flat"),
            111: self.accidental("accidentals.natural"),
            112: self.accidental("accidentals.doublesharp"),
            113: self.dotted_rest(0, 1), 114: self.rest(1), 115: self.rest(0),
            116: self.rest(2), 117: self.rest(3), 118: self.rest(4), 119: self.rest(5),
            120: self.rest(6),
            121: self.dotted_rest(2, 1), 122: self.dotted_rest(3, 1), 123: self.dotted_rest(4, 1),
            124: self.dotted_rest(5, 1), 125: self.dotted_rest(6, 1), 126: self.dotted_rest(1, 1),
            149: self.sitting(s("pedal.Ped").scaled(0.85)),
            150: self.digit(8).placed(left=0, bottom=0),
            151: self.octave_mark(),
            153: self.sitting(self.trill_line()),
            161: self.dynamic("p"), 162: self.dynamic("pp"), 163: self.dynamic("ppp"),
            164: self.dynamic("mp"), 165: self.dynamic("m"), 166: self.dynamic("mf"),
            167: self.dynamic("f"), 168: self.dynamic("ff"), 169: self.dynamic("fff"),
            170: self.dynamic("pf"), 171: self.dynamic("fp"),
            180: self.curly_brace(),
            182: self.bracket_hook("brackettips.up"),
            183: self.bracket_hook("brackettips.down"),
            190: self.triplet(),
            220: self.double_dotted_rest(0), 221: self.double_dotted_rest(2),
            222: self.double_dotted_rest(3), 223: self.double_dotted_rest(4),
            224: self.double_dotted_rest(5), 225: self.double_dotted_rest(6),
            226: self.double_dotted_rest(1),
        }
        for code, name in ornaments.items():
            glyphs[code] = self.sitting(s(name))
        for d in range(10):
            glyphs[48 + d] = self.time_digit(d)
            glyphs[210 + d] = self.small_number(d)
        return glyphs

    def secondary(self, primary):
        """The secondary font holds its symbols at the codes of their primary relatives."""
        moves = {70: 82, 71: 81, 113: 220, 121: 221, 122: 222, 123: 223, 124: 224, 125: 225,
                 126: 226, 148: 65}
        return {code: primary[source] for code, source in moves.items()}


# ---------------------------------------------------------------------------------------------
# The chord-diagram font. Units are ems: a diagram cell is about 0.95 em high and 1.25 em wide,
# its string at the middle; rows stack downward one cell apart, so horizontal lines lie on the
# baseline (the bottom of a cell) and vertical lines run up through the cell.

CELL_HEIGHT = 0.95
CELL_WIDTH = 1.25
STRING_X = CELL_WIDTH / 2
LINE = 0.06

# Code page 437 box drawing: arms up, down, left and right; 1 single, 2 double.
BOX_ARMS = {
    0xB3: "1100", 0xB4: "1110", 0xB5: "1120", 0xB6: "2210", 0xB7: "0210", 0xB8: "0120",
    0xB9: "2220", 0xBA: "2200", 0xBB: "0220", 0xBC: "2020", 0xBD: "2010", 0xBE: "1020",
    0xBF: "0110", 0xC0: "1001", 0xC1: "1011", 0xC2: "0111", 0xC3: "1101", 0xC4: "0011",
    0xC5: "1111", 0xC6: "1102", 0xC7: "2201", 0xC8: "2002", 0xC9: "0202", 0xCA: "2022",
    0xCB: "0222", 0xCC: "2202", 0xCD: "0022", 0xCE: "2222", 0xCF: "1022", 0xD0: "2011",
    0xD1: "0122", 0xD2: "0211", 0xD3: "2001", 0xD4: "1002", 0xD5: "0102", 0xD6: "0201",
    0xD7: "2211", 0xD8: "1122", 0xD9: "1010", 0xDA: "0101",
}
# The tab file's ASCII marks live above 0x80, so that no ASCII text (a chord's title drawn in this
# face) meets a grid mark; the display maps each ASCII mark to its code when it draws.
TAB_MARK_CODES = {"o": 0x80, "O": 0x81, "x": 0x82, "X": 0x83, "*": 0x84, ".": 0x85, "-": 0x86,
                  " ": 0x87, **{str(d): 0x90 + d for d in range(10)}}
# Marks that stand on a string inside the grid.
STRING_MARKS = {0x07: "dot", 0x09: "ring", 0xF9: "small", 0xFA: "small", 0xFE: "dot",
                0xDB: "dot", 0x04: "dot"}


def box_glyph(arms):
    up, down, left, right = (int(c) for c in arms)
    width = {0: 0.0, 1: LINE, 2: LINE * 2.5}
    reach = max(width[up], width[down]) / 2  # horizontal arms meet the vertical line's edge
    shape = Shape()
    if up:
        shape.extend(rect(STRING_X - width[up] / 2, 0, STRING_X + width[up] / 2, CELL_HEIGHT))
    if left:
        shape.extend(rect(0, -width[left] / 2, STRING_X + reach, width[left] / 2))
    if right:
        shape.extend(rect(STRING_X - reach, -width[right] / 2, CELL_WIDTH, width[right] / 2))
    if not shape.parts:  # a line that only goes down: the next row draws it
        shape.extend(rect(STRING_X - LINE / 2, -LINE / 2, STRING_X + LINE / 2, LINE / 2))
    return shape.with_advance(CELL_WIDTH)


def tab_glyphs(source):
    middle = CELL_HEIGHT / 2
    string = rect(STRING_X - LINE / 2, 0, STRING_X + LINE / 2, CELL_HEIGHT)
    glyphs = {code: box_glyph(arms) for code, arms in BOX_ARMS.items()}
    marks = {"dot": disc(STRING_X, middle, 0.26), "ring": ring(STRING_X, middle, 0.22, 0.08),
             "small": disc(STRING_X, middle, 0.14)}
    for code, mark in STRING_MARKS.items():
        glyphs[code] = union(string, marks[mark]).with_advance(CELL_WIDTH)
    cross = union(stroke((STRING_X - 0.22, middle - 0.22), (STRING_X + 0.22, middle + 0.22), 0.09),
                  stroke((STRING_X - 0.22, middle + 0.22), (STRING_X + 0.22, middle - 0.22), 0.09))
    shapes = {
        "o": ring(STRING_X, middle, 0.2, 0.08), "O": ring(STRING_X, middle, 0.26, 0.09),
        "x": cross, "X": cross,
        "*": disc(STRING_X, middle, 0.22), ".": disc(STRING_X, 0.12, 0.1),
        "-": rect(STRING_X - 0.25, middle - 0.04, STRING_X + 0.25, middle + 0.04),
        " ": Shape(),
    }
    names = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
    for d, name in enumerate(names):
        digit = source(name)
        shapes[str(d)] = digit.scaled(0.7 / digit.height()).placed(cx=STRING_X, bottom=0.05)
    for mark, shape in shapes.items():
        glyphs[TAB_MARK_CODES[mark]] = shape.with_advance(CELL_WIDTH)
    return glyphs


# ---------------------------------------------------------------------------------------------
# Writing a font.

def charstring(shape, scale):
    width = round((shape.advance if shape.advance is not None else default_advance(shape)) * scale)
    pen = T2CharStringPen(width, None)
    shape.draw(TransformPen(pen, (scale, 0, 0, scale, 0, 0)))
    return pen.getCharString(), width


def default_advance(shape):
    if not shape.parts:
        return 0.0
    return max(shape.bounds()[2], 0.0) + 0.1


def ink_bounds(shape, scale):
    if not shape.parts:
        return (0, 0, 0, 0)
    x0, y0, x1, y1 = shape.bounds()
    return (math.floor(x0 * scale), math.floor(y0 * scale), math.ceil(x1 * scale),
            math.ceil(y1 * scale))


def write_font(path, family, ps_name, glyphs, scale):
    order = [".notdef"] + [f"code{code:03d}" for code in sorted(glyphs)]
    charstrings, metrics = {}, {}
    notdef = T2CharStringPen(round(scale), None)
    charstrings[".notdef"], metrics[".notdef"] = notdef.getCharString(), (round(scale), 0)
    top, bottom = 0, 0
    for code, shape in sorted(glyphs.items()):
        name = f"code{code:03d}"
        charstrings[name], width = charstring(shape, scale)
        x0, y0, _, y1 = ink_bounds(shape, scale)
        metrics[name] = (width, x0)
        top, bottom = max(top, y1), min(bottom, y0)

    builder = FontBuilder(UNITS_PER_EM, isTTF=False)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({})
    builder.setupCFF(ps_name, {"FullName": family, "FamilyName": family, "Weight": "Regular",
                               "Notice": COPYRIGHT}, charstrings, {})
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=top, descent=bottom)
    builder.setupNameTable({
        "familyName": family, "styleName": "Regular", "fullName": family, "psName": ps_name,
        "uniqueFontIdentifier": f"{ps_name}-1.000", "version": "Version 1.000",
        "copyright": COPYRIGHT, "licenseDescription": LICENSE, "licenseInfoURL": LICENSE_URL,
    }, mac=False)
    builder.setupOS2(sTypoAscender=top, sTypoDescender=bottom, sTypoLineGap=0,
                     usWinAscent=top, usWinDescent=-bottom, fsType=0, achVendID="QVMS",
                     usWeightClass=400, ulCodePageRange1=1 << 31, ulCodePageRange2=0,
                     usFirstCharIndex=SYMBOL_BASE + min(glyphs),
                     usLastCharIndex=SYMBOL_BASE + max(glyphs))
    builder.setupPost(keepGlyphNames=False)
    builder.updateHead(created=FIXED_TIMESTAMP, modified=FIXED_TIMESTAMP)  # reproducible files
    builder.font["cmap"].tables = [symbol_cmap({SYMBOL_BASE + code: f"code{code:03d}"
                                                for code in glyphs})]
    # A new file renamed into place: fontconfig keeps a font's character list per file.
    fresh = path + ".new"
    builder.font.save(fresh)
    os.replace(fresh, path)


def symbol_cmap(mapping):
    table = cmap_format_4(4)
    table.platformID, table.platEncID, table.language = 3, 0, 0
    table.cmap = mapping
    return table


SOURCE_PATTERN = "/usr/share/lilypond/*/fonts/otf/emmentaler-20.otf"
BRACE_SOURCE_PATTERN = "/usr/share/lilypond/*/fonts/otf/emmentaler-brace.otf"


def find_source(pattern):
    found = sorted(glob.glob(pattern))
    if not found:
        sys.exit(f"makefonts: no font matches {pattern}; install Debian's lilypond-fonts")
    return found[-1]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", help=f"default: the newest {SOURCE_PATTERN}")
    parser.add_argument("--brace-source", help=f"default: the newest {BRACE_SOURCE_PATTERN}")
    parser.add_argument("--out", default=os.path.join(root, "support", "fonts"))
    args = parser.parse_args()

    # The installed fonts are looked up only for what the command line leaves out.
    source = Source(args.source or find_source(SOURCE_PATTERN), SOURCE_SPACE)
    brace = Source(args.brace_source or find_source(BRACE_SOURCE_PATTERN), 1.0)
    music = MusicGlyphs(source, brace)
    primary = music.primary()
    os.makedirs(args.out, exist_ok=True)
    write_font(os.path.join(args.out, "QVWSymbols.otf"), "QVW Symbols", "QVWSymbols",
               primary, SPACE)
    write_font(os.path.join(args.out, "QV3Symbols2.otf"), "QV3 Symbols2", "QV3Symbols2",
               music.secondary(primary), SPACE)
    write_font(os.path.join(args.out, "QVWGuitarTabs.otf"), "QVW Guitar Tabs", "QVWGuitarTabs",
               tab_glyphs(source), UNITS_PER_EM)


if __name__ == "__main__":
    main()
