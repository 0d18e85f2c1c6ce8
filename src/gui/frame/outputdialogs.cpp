/*
 * Puts the clipboard, print and auto-layout commands' questions to the user over the frame. The
 * modal dialogs are temporaries that live for one Run call, while the copying box stays up between
 * two calls and keeps the frame disabled meanwhile. Printing wraps the printout in an adapter that
 * the toolkit's print job calls page by page.
 */
#include "gui/frame/outputdialogs.h"

#include <wx/frame.h>

#include "common/log.h"
#include "gui/dlg/autolayoutdlg.h"
#include "gui/dlg/fontchooser.h"
#include "gui/dlg/pastefiltersdlg.h"
#include "gui/dlg/printabortdlg.h"
#include "gui/dlg/replicatedlg.h"
#include "gui/frame/progressbox.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "platform/ui/printjob.h"
#include "qvcore/display/printout.h"

namespace qv::gui {
namespace {

// The printout as the toolkit's print job sees it: each page drawn on the printer's context.
class PrintableScore final : public ui::IPrintable {
 public:
  // Holds a reference, so the printout must outlive the adapter.
  explicit PrintableScore(Printout& printout) : printout_(printout) {}

  PageRange GetPageRange() override {
    const Printout::DialogInfo info = printout_.GetDialogInfo();
    // The last page is never below the first: a minimum of 1 and a maximum of 0 give the range 1
    // to 1.
    return {info.minPage, std::max(info.maxPage, info.minPage), info.selFromPage, info.selToPage};
  }
  bool HasPage(int page) override { return printout_.HasPage(page); }
  void PrintPage(int page, cairo_t* cairo, int width, int height, int dpi) override {
    auto surface =
        gdi::Surface::FromContext(cairo, {width, height}, dpi, gdi::Surface::Kind::Printer);
    if (!surface) {
      // The job gets no error back from here: the failure is logged and nothing is drawn for this
      // page.
      QV_LOG_ERROR("page {} cannot be printed: {}", page, surface.error().description);
      return;
    }
    gdi::DeviceContext dc(**surface);
    printout_.PrintPage(page, dc);
  }

 private:
  Printout& printout_;
};

}  // namespace

OutputDialogs::OutputDialogs(gsl::not_null<wxFrame*> frame) : frame_(frame) {}

// A box still open would leave the frame disabled.
OutputDialogs::~OutputDialogs() { HideCopyingBox(); }

bool OutputDialogs::RunReplicate(records::ReplicateArgs& args) {
  return dlg::ReplicateDlg(frame_, args).Run() == kDialogOk;
}

bool OutputDialogs::RunPasteSpecial(const std::vector<std::string>& controlChanges,
                                    FilterList& filters, FilterList::Type startSet,
                                    const std::string& caption) {
  return dlg::PasteSpecialDlg(frame_, controlChanges, &filters, startSet, caption).Run() ==
         kDialogOk;
}

bool OutputDialogs::RunAutoLayout(records::AutoLayoutArgs& args) {
  return dlg::AutoLayoutDlg(frame_, args).Run() == kDialogOk;
}

void OutputDialogs::ShowCopyingBox(const std::string& songName) {
  // Closing an earlier box first keeps at most one open, so copyingBox_ never loses track of a
  // window.
  HideCopyingBox();
  copyingBox_ = new dlg::PrintAbortDlg(frame_, songName, "");
  copyingBox_->Show();
  // Update paints the box at once, without waiting for the event loop.
  copyingBox_->Update();
  frame_->Disable();
}

void OutputDialogs::HideCopyingBox() {
  if (!copyingBox_) return;
  // The frame is enabled before the box goes, so that it can become active again.
  frame_->Enable();
  copyingBox_->Destroy();
  copyingBox_ = nullptr;
}

bool OutputDialogs::RunPrint(Printout& printout, const std::string& title) {
  PrintableScore printable(printout);
  // A set file bypasses the print dialog; both ways use the same adapter.
  if (printFile_) return ui::PrintToFile(frame_, title, printable, *printFile_);
  return ui::RunPrintJob(frame_, title, printable);
}

bool OutputDialogs::ChooseFont(LogFont& font) { return gui::ChooseFont(frame_, font); }

std::unique_ptr<IProcessDlg> OutputDialogs::OpenProgressBox() {
  return std::make_unique<ProgressBox>(frame_);
}

}  // namespace qv::gui
