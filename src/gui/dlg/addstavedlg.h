#pragma once
// The Edit Stave dialog (resource 4001). Construct with the parent window, the record, the
// context, the stave being edited and the look-up of a stave by title; Run() answers 1 for
// OK. "Titles..." runs the frame's stave-title editing for the stave.

#include <functional>
#include <gsl/pointers>
#include <memory>
#include <string>

#include "gui/dlg/formdialog.h"
#include "qvcore/records/addstaveargs.h"

namespace qv {
class IQVContext;
class Stave;
}  // namespace qv

namespace qv::dlg {

// The song's stave of a title; empty when there is none.
using StaveFinder = std::function<std::shared_ptr<Stave>(const std::string& title)>;

class AddStaveDlg final : public gui::FormDialog {
 public:
  AddStaveDlg(wxWindow* parent, records::AddStaveArgs& args, gsl::not_null<IQVContext*> context,
              std::shared_ptr<Stave> stave, StaveFinder finder);
};

// Whether a title names a stave of the song other than the one being edited.
[[nodiscard]] std::function<bool(const std::string&)> OtherStaveHas(std::shared_ptr<Stave> stave,
                                                                    StaveFinder finder);

}  // namespace qv::dlg
