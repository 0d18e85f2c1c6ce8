/*
 * Binds the texts and the start page number of a records::InformationArgs to the edits of dialog
 * 4018. The table gives the form its rows, and the transfer moves each value between its edit and
 * the record in the direction asked for. The record is held by reference, so it must outlive the
 * form.
 */
#include "qvcore/dlg/informationform.h"

#include <memory>

#include "qvcore/dlg/digitsonlyvalidator.h"

namespace qv::dlg {
namespace {

constexpr int kStartPage = 3908;

constexpr ControlRow kInformationFormRows[] = {
    {3901, ControlKind::Edit, "Song Title"},
    {3902, ControlKind::Edit, "Composer"},
    {3903, ControlKind::Edit, "User String 1"},
    {3904, ControlKind::Edit, "User String 2"},
    {3905, ControlKind::Edit, "User String 3"},
    {3906, ControlKind::Edit, "Copyright"},
    {kStartPage, ControlKind::Edit, "Start page number"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kInformationFormTable{4018, "Information", kInformationFormRows};

}  // namespace

InformationForm::InformationForm(records::InformationArgs& args)
    : Form(kInformationFormTable), args_(args) {}

const DialogTable& InformationForm::Controls() { return kInformationFormTable; }

void InformationForm::Transfer(Direction direction) {
  TransferText(direction, 3901, args_.songTitle);
  TransferText(direction, 3902, args_.composer);
  TransferText(direction, 3903, args_.userString1);
  TransferText(direction, 3904, args_.userString2);
  TransferText(direction, 3905, args_.userString3);
  TransferText(direction, 3906, args_.copyright);
  TransferInt(direction, kStartPage, args_.startPageNumber);
}

// The start page is the one control given a validator here; the six texts pass without a check by
// this form.
void InformationForm::Setup() { SetValidator(kStartPage, std::make_shared<DigitsOnlyValidator>()); }

}  // namespace qv::dlg
