/*
 * Carries out what the command layer asks of the main window. Bar calls go through BarWindow,
 * which turns a bar's name into its window or null, and palette calls go to palettes_ once it is
 * set. The dialogs are built for one call and run modally; of their results, just the print
 * settings are kept here for the next call.
 */
#include "gui/frame/framehost.h"

#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/textdlg.h>

#include "gui/dlg/aboutdlg.h"
#include "gui/dlg/warningdlg.h"
#include "platform/ui/wxtext.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::gui {
namespace {

using ui::WxText;

}  // namespace

FrameHost::FrameHost(gsl::not_null<wxFrame*> frame, gsl::not_null<IQVContext*> context,
                     FrameBars bars, std::function<void()> layOut, IPlayWindowModel* playModel)
    : frame_(frame),
      context_(context),
      bars_(bars),
      layOut_(std::move(layOut)),
      playModel_(playModel) {}

// A null answer means the frame has no such bar; the callers then report it as absent or hidden,
// or do nothing.
wxWindow* FrameHost::BarWindow(FrameBar bar) const {
  switch (bar) {
    case FrameBar::Player:
      return bars_.player;
    case FrameBar::Ruler:
      return bars_.ruler;
    case FrameBar::ToolBar:
      return bars_.toolBar;
  }
  return nullptr;
}

bool FrameHost::HasBar(FrameBar bar) const { return BarWindow(bar) != nullptr; }

bool FrameHost::IsBarVisible(FrameBar bar) const {
  const wxWindow* window = BarWindow(bar);
  return window && window->IsShown();
}

// Showing a bar does not place the children again; that is left to LayOutChildren. Raise puts the
// bar above siblings that may overlap it.
void FrameHost::ShowBar(FrameBar bar, bool show) {
  wxWindow* window = BarWindow(bar);
  if (!window) return;
  window->Show(show);
  if (show) window->Raise();
}

void FrameHost::LayOutChildren() {
  if (layOut_) layOut_();
}

bool FrameHost::IsPaletteVisible(PaletteKind palette) const {
  if (palettes_) return palettes_->IsVisible(palette);
  // Without palette windows the stored setting answers, and a key that was never stored counts as
  // hidden.
  return context_->GetConfig()->GetBool(std::string(PaletteOf(palette).key), false);
}

void FrameHost::ShowPalette(PaletteKind palette, bool show) {
  // Without palette windows the request is dropped and the setting is not written, so
  // IsPaletteVisible keeps its answer.
  if (palettes_) palettes_->Show(palette, show);
}

void FrameHost::CascadePalettes() {
  if (palettes_) palettes_->Cascade();
}

bool FrameHost::ClipboardHoldsScore() const {
  // The locker opens the clipboard and closes it on return. If it cannot be opened, for instance
  // while another program holds it, the answer is false.
  const wxClipboardLocker locker;
  if (!locker) return false;
  return wxTheClipboard->IsSupported(wxDataFormat(kClipboardFormatName));
}

std::string FrameHost::GetCaption() const { return frame_->GetTitle().utf8_string(); }

// Close sends a close event that a handler may veto, so the frame can still be open afterwards.
void FrameHost::Close() { frame_->Close(); }

bool FrameHost::RunWarningDialog(const std::string& caption, const std::string& text,
                                 bool& dontShowAgain) {
  records::WarningArgs args{text, false};
  dlg::WarningDlg dialog(frame_, args, caption);
  const bool ok = dialog.Run() == gui::kDialogOk;
  // Copied back whichever way the dialog ended, so the caller must look at the result before
  // acting on the flag.
  dontShowAgain = args.dontShowAgain;
  return ok;
}

void FrameHost::ShowAbout(const records::AboutArgs& args) {
  // The caller's record is const, so the dialog gets a copy; whatever it changes there is dropped.
  records::AboutArgs shown = args;
  dlg::AboutDlg(frame_, shown).Run();
}

void FrameHost::RunPrinterSetup() {
  wxPrintDialog dialog(frame_, &printSetup_);
  // The settings are kept on OK and start the next dialog; cancelling leaves the earlier ones.
  if (dialog.ShowModal() == wxID_OK) printSetup_ = dialog.GetPrintDialogData();
}

// No value means the dialog was cancelled, while OK on an empty field gives an empty string. The
// toolkit takes the prompt before the title, the reverse of this method's order.
std::optional<std::string> FrameHost::AskText(const std::string& title, const std::string& prompt,
                                              const std::string& initial) {
  wxTextEntryDialog dialog(frame_, WxText(prompt), WxText(title), WxText(initial));
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetValue().utf8_string();
}

}  // namespace qv::gui
