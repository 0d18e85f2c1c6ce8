#pragma once
// The player bar's readout: the play position or the play-from marker as bar:beat:tick. A
// position typed into it goes, when the field loses the focus, to the record strip's marker
// last dragged; a text that is no position is refused with a message. Window thread only.

#include <wx/textctrl.h>

#include <functional>

#include "qvcore/foundation/types.h"
#include "qvcore/view/shownsong.h"

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::gui {

class QVReadoutWindow final : public wxTextCtrl {
 public:
  static constexpr int kId = 3000;

  // typed: where a typed position goes; empty while no target is set.
  using TypedPosition = std::function<void(Tick tick)>;

  explicit QVReadoutWindow(wxWindow* parent);

  // useAccelerators: the frame's key table by number; while the field has the focus it uses
  // the table without the note-entry letters and digits, so they reach the field.
  void SetContext(IQVContext* context, std::function<void(int)> useAccelerators);
  void SetPositionTarget(TypedPosition target) { target_ = std::move(target); }

  // Nothing for -1.
  void ShowTick(Tick tick);
  // The song's play-from marker; while it is unset the text stays, but a song other than the
  // one shown last shows its start.
  void ShowPlayFrom();

 private:
  void OnSetFocus(wxFocusEvent& event);
  void OnKillFocus(wxFocusEvent& event);

  IQVContext* context_ = nullptr;
  std::function<void(int)> useAccelerators_;
  TypedPosition target_;
  ShownSong shownSong_;
};

}  // namespace qv::gui
