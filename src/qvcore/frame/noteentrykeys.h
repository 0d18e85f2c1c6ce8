#pragma once
// The keyboard's note entry: keys that step the current note value, dots, accent, head type
// and accidental, set a note value, pick the next ornament, click at the insertion marker and
// move it, and Esc back to the pointer. None opens a dialog or touches the song itself.
// Window thread only.

#include <functional>
#include <gsl/pointers>

namespace qv {

class IPageView;
class IQVContext;

class NoteEntryKeys {
 public:
  // Posts a command to the ornament palette's window, to be handled later on the window
  // thread; empty while the work window has no ornament palette.
  using OrnamentPoster = std::function<void(int command)>;

  // Nothing is owned.
  NoteEntryKeys(gsl::not_null<IQVContext*> context, gsl::not_null<IPageView*> view,
                OrnamentPoster postToOrnaments);

  void CMCycleAccent();
  void CMCycleDot();
  void CMCycleHeadType();
  void CMCycleNoteType();
  void CMToggleSharpOrFlat();
  void CMNoteTypeBreve();
  void CMNoteTypeMinim();
  void CMNoteTypeCrotchet();
  void CMNoteTypeQuaver();
  void CMNoteTypeSemiQuaver();
  void CMNextOrnament();
  void CMClickAtMarker();
  void CMMarkerRight();
  void CMMarkerLeft();
  void CMEnterKey();
  void CMEscapeKey();

  // The ornament palette's command that steps to its next ornament.
  static constexpr int kNextOrnamentCommand = 2317;

 private:
  void SetNoteType(int noteType);

  gsl::not_null<IQVContext*> context_;
  gsl::not_null<IPageView*> view_;
  OrnamentPoster postToOrnaments_;
};

}  // namespace qv
