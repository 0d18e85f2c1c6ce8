#pragma once
// The pictures of the tool bar, the status line's mode buttons and the player bar: simple
// vector art in black on the 30 by 20 box, drawn by the button-picture registry.

#include <cairo.h>

namespace qv {

enum class BarArt {
  NewFile,
  OpenFile,
  SaveFile,
  Print,
  Pointer,
  Beam,
  InvertedBeam,
  Tie,
  InvertedTie,
  Slur,
  InvertedSlur,
  Tuplet,
  InvertedTuplet,
  Lyric,
  Text,
  ZoomIn,
  ZoomOut,
  ZoomPageWidth,
  ZoomPage,
  LargerDivisions,
  SmallerDivisions,
  LessSpace,
  MoreSpace,
  PlayNote,
  Snap,
  DivisionsMatchNote,
  Handles,
  Rewind,
  Play,
  Pause,
  Stop,
  Record,
};

// Draws the picture with the current source colour as ink.
void DrawBarPicture(cairo_t* cr, BarArt art);

}  // namespace qv
