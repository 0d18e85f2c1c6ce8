/*
 * Puts a colour choice on top of the track form. The form handles the record and asks
 * OtherTrackHas whether a title is taken, while the colour stays outside it: OnButton changes the
 * opener's value through colour_ and ShowColour repaints the swatch from it.
 */
#include "gui/dlg/edittrackdlg.h"

#include <wx/colordlg.h>

#include "gui/dlg/tcolourcontrol.h"
#include "qvcore/dlg/edittrackform.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::dlg {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

// A track may keep its own title, because finding the edited track itself does not count as taken.
// Without a finder no title is taken.
TitleTaken OtherTrackHas(std::shared_ptr<Track> track, TrackFinder finder) {
  return [track = std::move(track), finder = std::move(finder)](const std::string& title) {
    if (!finder) return false;
    const std::shared_ptr<Track> found = finder(title);
    return found && found != track;
  };
}

// 0xAARRGGBB to the toolkit's colour and back.
wxColour ColourOf(std::uint32_t argb) {
  return wxColour((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}
std::uint32_t ArgbOf(const wxColour& colour) {
  // Red 0x10, green 0x20 and blue 0x30 give 0xFF102030; the alpha of the picked colour is dropped.
  return kOpaque | (std::uint32_t{colour.Red()} << 16) | (std::uint32_t{colour.Green()} << 8) |
         colour.Blue();
}

}  // namespace

EditTrackDlg::EditTrackDlg(wxWindow* parent, records::EditTrackArgs& args,
                           gsl::not_null<IQVContext*> context, std::shared_ptr<Track> track,
                           TrackFinder finder, gsl::not_null<std::uint32_t*> colour)
    : FormDialog(parent, std::make_unique<EditTrackForm>(
                             args, OtherTrackHas(std::move(track), std::move(finder)),
                             context->GetControlFlags().oneBasedPatches,
                             context->GetControlFlags().oneBasedChannels)),
      colour_(colour) {}

void EditTrackDlg::SetupWindow() { ShowColour(); }

void EditTrackDlg::ShowColour() {
  // GetRGB packs the bytes as 0x00BBGGRR, so 0xFF102030 reaches the swatch as 0x00302010.
  if (auto* swatch = dynamic_cast<gui::TColourControl*>(Control(EditTrackForm::kColourSwatch)))
    swatch->SetColour(static_cast<std::uint32_t>(ColourOf(*colour_).GetRGB()));
}

void EditTrackDlg::OnButton(int id) {
  // Other buttons keep the form's rule; the colour button never reaches Dispatch.
  if (id != EditTrackForm::kColourButton) {
    FormDialog::OnButton(id);
    return;
  }
  wxColourData data;
  data.SetChooseFull(true);
  data.SetColour(ColourOf(*colour_));
  for (int i = 0; i < static_cast<int>(wxColourData::NUM_CUSTOM); ++i)
    data.SetCustomColour(i, *wxWHITE);
  wxColourDialog dialog(this, &data);
  if (dialog.ShowModal() != wxID_OK) return;
  *colour_ = ArgbOf(dialog.GetColourData().GetColour());
  ShowColour();
}

}  // namespace qv::dlg
