#pragma once
// The editing-mode toggles and spacing commands of the main frame: triplets, division factor
// (0.25..4), horizontal spacing (50..200 percent in steps of 10), handles, divisions that
// match the note, snap, play note when dragging, the note palette's orientation and the
// bar:beat:tick display. The context announces each mode it changes. Window thread only.

#include <functional>
#include <gsl/pointers>

namespace qv {

class CommandRouter;
class IQVContext;

class ModeCommands {
 public:
  // Sends a command to the note palette; false when there is no note palette.
  using NotePaletteSender = std::function<bool(int command)>;

  static constexpr double kMinDivisionFactor = 0.25;
  static constexpr double kMaxDivisionFactor = 4.0;
  static constexpr int kMinSpacing = 50;
  static constexpr int kMaxSpacing = 200;
  static constexpr int kSpacingStep = 10;
  static constexpr int kOrientationButton = 2112;

  // The context is not owned.
  explicit ModeCommands(gsl::not_null<IQVContext*> context);

  // The note palette's orientation button is reached through sender once the palette exists.
  void SetNotePaletteSender(NotePaletteSender sender) { notePalette_ = std::move(sender); }
  // Binds the handlers of the eleven commands by their ids.
  void Register(CommandRouter& router);

  void CMToggleTriplets();
  void CMDoubleDivisionFactor();
  void CMHalveDivisionFactor();
  void CMIncreaseSpacing();
  void CMDecreaseSpacing();
  void CMToggleShowHandles();
  void CMToggleDivisionsMatchNote();
  void CMToggleSnap();
  void CMToggleOrientation();
  void CMFlipTickDisplay();
  void CMTogglePlayNoteWhenDragging();

 private:
  // Rebuilds the display list and repaints the page without erasing.
  void Refresh();
  void SetSpacing(int percent);

  gsl::not_null<IQVContext*> context_;
  NotePaletteSender notePalette_;
};

}  // namespace qv
