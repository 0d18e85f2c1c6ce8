#pragma once
// The dialogs and boxes of the clipboard, printing and auto-layout commands over the frame:
// Replicate, Paste Special and Set Filters, Auto Layout and its progress box, the "Copying
// to Clipboard" box, the print dialog and the font dialog. Window thread only.

#include <filesystem>
#include <gsl/pointers>
#include <optional>

#include "qvcore/frame/autolayoutcommand.h"
#include "qvcore/frame/clipboardcommands.h"
#include "qvcore/frame/printcommands.h"

class wxDialog;
class wxFrame;

namespace qv::gui {

class OutputDialogs final : public ClipboardCommands::IDialogs,
                            public PrintCommands::IDialogs,
                            public AutoLayoutCommand::IDialogs {
 public:
  explicit OutputDialogs(gsl::not_null<wxFrame*> frame);
  ~OutputDialogs() override;
  OutputDialogs(const OutputDialogs&) = delete;
  OutputDialogs& operator=(const OutputDialogs&) = delete;

  bool RunReplicate(records::ReplicateArgs& args) override;
  bool RunPasteSpecial(const std::vector<std::string>& controlChanges, FilterList& filters,
                       FilterList::Type startSet, const std::string& caption) override;
  void ShowCopyingBox(const std::string& songName) override;
  void HideCopyingBox() override;
  bool RunPrint(Printout& printout, const std::string& title) override;
  bool ChooseFont(LogFont& font) override;
  bool RunAutoLayout(records::AutoLayoutArgs& args) override;
  std::unique_ptr<IProcessDlg> OpenProgressBox() override;

  // Prints every page to this PDF file without the print dialog (tests, benchmarks); an
  // empty value brings the dialog back.
  void SetPrintFile(std::optional<std::filesystem::path> pdf) { printFile_ = std::move(pdf); }

 private:
  gsl::not_null<wxFrame*> frame_;
  wxDialog* copyingBox_ = nullptr;
  std::optional<std::filesystem::path> printFile_;
};

}  // namespace qv::gui
