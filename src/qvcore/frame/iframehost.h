#pragma once
// What the frame's command layer asks of the window that hosts it: the bars and palettes it
// shows and hides, the player bar's transport, the clipboard, the caption and the few dialogs
// the layer opens itself. The window layer implements it; tests use a recording fake.
// Window thread only.

#include <optional>
#include <string>

#include "qvcore/frame/framechildren.h"
#include "qvcore/records/aboutargs.h"

namespace qv {

class IPlayWindowModel;

class IFrameHost {
 public:
  virtual ~IFrameHost() = default;

  [[nodiscard]] virtual bool HasBar(FrameBar bar) const = 0;
  // False for a bar the frame does not have.
  [[nodiscard]] virtual bool IsBarVisible(FrameBar bar) const = 0;
  // Showing puts the bar on top without activating it.
  virtual void ShowBar(FrameBar bar, bool show) = 0;
  // Lays the child windows out again after a bar came or went.
  virtual void LayOutChildren() = 0;
  // False for a palette the work window does not have (yet).
  [[nodiscard]] virtual bool IsPaletteVisible(PaletteKind palette) const = 0;
  // Showing brings the palette to the top without activating it.
  virtual void ShowPalette(PaletteKind palette, bool show) = 0;
  virtual void CascadePalettes() = 0;
  // The player bar's transport; null when the frame has no player bar.
  [[nodiscard]] virtual IPlayWindowModel* GetPlayWindowModel() = 0;

  // Whether the clipboard holds the program's score format; false when it cannot be opened.
  [[nodiscard]] virtual bool ClipboardHoldsScore() const = 0;
  [[nodiscard]] virtual std::string GetCaption() const = 0;
  // Closes the main window the way its close box does (asking to save first).
  virtual void Close() = 0;

  // The warning with its "Don't show me this message again" box: true for OK; the box's
  // state comes back in dontShowAgain.
  virtual bool RunWarningDialog(const std::string& caption, const std::string& text,
                                bool& dontShowAgain) = 0;
  virtual void ShowAbout(const records::AboutArgs& args) = 0;
  // The printer choice, kept by the window for the next print.
  virtual void RunPrinterSetup() = 0;
  // A one-line text from the user; empty when cancelled.
  [[nodiscard]] virtual std::optional<std::string> AskText(const std::string& title,
                                                           const std::string& prompt,
                                                           const std::string& initial) = 0;
};

}  // namespace qv
