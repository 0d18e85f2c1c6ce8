#pragma once
// The Edit Track dialog (resource 4049). Construct with the parent window, the record, the
// context (for one-based patches), the track being edited, the look-up of a track by title and
// the opener's track colour (0xAARRGGBB, not owned); Run() answers 1 for OK. "Color..." writes
// a chosen colour into the opener's colour at once, whatever closes the dialog.

#include <cstdint>
#include <functional>
#include <gsl/pointers>
#include <memory>
#include <string>

#include "gui/dlg/formdialog.h"
#include "qvcore/records/edittrackargs.h"

namespace qv {
class IQVContext;
class Track;
}  // namespace qv

namespace qv::dlg {

// The song's track of a title; empty when there is none.
using TrackFinder = std::function<std::shared_ptr<Track>(const std::string& title)>;

class EditTrackDlg final : public gui::FormDialog {
 public:
  EditTrackDlg(wxWindow* parent, records::EditTrackArgs& args, gsl::not_null<IQVContext*> context,
               std::shared_ptr<Track> track, TrackFinder finder,
               gsl::not_null<std::uint32_t*> colour);

 protected:
  void OnButton(int id) override;
  void SetupWindow() override;

 private:
  void ShowColour();

  gsl::not_null<std::uint32_t*> colour_;
};

}  // namespace qv::dlg
