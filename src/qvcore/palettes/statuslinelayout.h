#pragma once
// Where the status line's fields and page buttons go: four mode buttons, then the track, beat,
// pitch and stave fields, each shown only while it fits left of the page controls at the
// right end. Pixels throughout.

namespace qv {

class IConfig;

struct StatusField {
  int x = 0;
  int labelWidth = 0;
  int width = 0;
  bool shown = true;
  [[nodiscard]] int ValueLeft() const { return x + labelWidth; }
  [[nodiscard]] int ValueRight() const { return x + width - 4; }
};

struct StatusLineLayout {
  static constexpr int kButtonWidth = 30;
  static constexpr int kButtonHeight = 22;
  static constexpr int kMinPageButtonX = 120;

  // The widths from the "StatusLine.*" keys, fields placed as for a line of no width.
  static StatusLineLayout FromConfig(const IConfig& config);
  // Shows the fields that fit the client width and places the page buttons; drum: the pitch
  // field is the wider drum field.
  void Fit(int clientWidth, int pageButtonWidth, bool drum);

  StatusField track;
  StatusField beat;
  StatusField pitch;
  StatusField stave;
  int notePitchWidth = 100;
  int drumWidth = 180;
  int pageNumberWidth = 30;
  int pageButtonX = kMinPageButtonX;
  int pageButtonWidth = kButtonWidth;
  // The page-number box between the two page buttons.
  [[nodiscard]] int PageBoxLeft() const { return pageButtonX + pageButtonWidth; }
};

}  // namespace qv
