#pragma once
// The toolkit frame as the command layer's host: its bars shown and hidden, its palettes, the
// clipboard's score format, its caption and the few dialogs the command layer opens. Until the
// work window has its palette windows, a palette's visibility is the one its configuration key
// remembers. Window thread only.

#include <wx/cmndata.h>

#include <functional>
#include <gsl/pointers>

#include "qvcore/frame/iframehost.h"

class wxFrame;
class wxWindow;

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::gui {

struct FrameBars {
  wxWindow* player = nullptr;
  wxWindow* ruler = nullptr;
  wxWindow* toolBar = nullptr;
};

// The palette windows of the work window.
class IPaletteWindows {
 public:
  virtual ~IPaletteWindows() = default;
  [[nodiscard]] virtual bool IsVisible(PaletteKind palette) const = 0;
  virtual void Show(PaletteKind palette, bool show) = 0;
  virtual void Cascade() = 0;
};

class FrameHost final : public IFrameHost {
 public:
  // Nothing is owned. layOut places the children again; playModel may be null.
  FrameHost(gsl::not_null<wxFrame*> frame, gsl::not_null<IQVContext*> context, FrameBars bars,
            std::function<void()> layOut, IPlayWindowModel* playModel);

  void SetPaletteWindows(IPaletteWindows* palettes) { palettes_ = palettes; }

  [[nodiscard]] bool HasBar(FrameBar bar) const override;
  [[nodiscard]] bool IsBarVisible(FrameBar bar) const override;
  void ShowBar(FrameBar bar, bool show) override;
  void LayOutChildren() override;
  [[nodiscard]] bool IsPaletteVisible(PaletteKind palette) const override;
  void ShowPalette(PaletteKind palette, bool show) override;
  void CascadePalettes() override;
  [[nodiscard]] IPlayWindowModel* GetPlayWindowModel() override { return playModel_; }
  [[nodiscard]] bool ClipboardHoldsScore() const override;
  [[nodiscard]] std::string GetCaption() const override;
  void Close() override;
  bool RunWarningDialog(const std::string& caption, const std::string& text,
                        bool& dontShowAgain) override;
  void ShowAbout(const records::AboutArgs& args) override;
  void RunPrinterSetup() override;
  [[nodiscard]] std::optional<std::string> AskText(const std::string& title,
                                                   const std::string& prompt,
                                                   const std::string& initial) override;

 private:
  [[nodiscard]] wxWindow* BarWindow(FrameBar bar) const;

  gsl::not_null<wxFrame*> frame_;
  gsl::not_null<IQVContext*> context_;
  FrameBars bars_;
  std::function<void()> layOut_;
  IPlayWindowModel* playModel_;
  IPaletteWindows* palettes_ = nullptr;
  wxPrintDialogData printSetup_;
};

// The name of the program's clipboard format.
inline constexpr const char* kClipboardFormatName = "application/x-qvw";

}  // namespace qv::gui
