/*
 * Describes the About box as a table of control rows and ties its build, version and system texts
 * to the fields of AboutArgs.
 */
#include "qvcore/dlg/aboutform.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kAboutFormRows[] = {
    {-1, ControlKind::Label, "Quavermint Solo"},
    {1008, ControlKind::Static, "", "", kSameLine},
    {1007, ControlKind::Static, ""},
    {5010, ControlKind::Static, ""},
    {5011, ControlKind::Static, ""},
    {1004, ControlKind::Link, "Quavermint Solo on the web"},
    {1006, ControlKind::Link, "Privacy Policy"},
    {1005, ControlKind::Link, "Help and support"},
    {1, ControlKind::Button, "OK"},
};
constexpr DialogTable kAboutFormTable{4009, "About Quavermint Solo", kAboutFormRows};

}  // namespace

// The arguments are held by reference and must outlive the form.
AboutForm::AboutForm(records::AboutArgs& args) : Form(kAboutFormTable), args_(args) {}

const DialogTable& AboutForm::Controls() { return kAboutFormTable; }

// Rows and fields meet only through the ids, so an id changed in the table must change here too.
void AboutForm::Transfer(Direction direction) {
  TransferText(direction, 1008, args_.buildLabel);
  TransferText(direction, 1007, args_.buildLine);
  TransferText(direction, 5010, args_.appVersionLine);
  TransferText(direction, 5011, args_.systemLine);
}

}  // namespace qv::dlg
