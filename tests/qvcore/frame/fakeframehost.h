/*
 * Keeps a window's state in public fields, so a test sets the answers first and reads the counters
 * afterwards without any real window. Queries read those fields, the two Show calls edit the
 * visible sets that the queries look at, and actions such as closing or cascading just add to a
 * counter. Bars have a set for being present and another for being visible, while palettes have
 * the visible set alone.
 */
#pragma once
// A frame host for the command layer's tests: bars and palettes are flags, dialogs answer as
// told, and every call is recorded.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "qvcore/frame/iframehost.h"

namespace qv::test {

class FakeFrameHost final : public IFrameHost {
 public:
  std::set<FrameBar> bars{FrameBar::Player, FrameBar::Ruler, FrameBar::ToolBar};
  std::set<FrameBar> visibleBars;
  std::set<PaletteKind> visiblePalettes;
  // Borrowed, not owned: null until a fixture points it at its own model.
  IPlayWindowModel* playModel = nullptr;
  bool clipboardHoldsScore = false;
  std::string caption = "Quavermint Solo - Untitled";
  bool warningAnswer = true;
  bool warningTicked = false;

  int layouts = 0;
  int cascades = 0;
  int closes = 0;
  int warningDialogs = 0;
  int printerSetups = 0;
  std::vector<records::AboutArgs> abouts;

  [[nodiscard]] bool HasBar(FrameBar bar) const override { return bars.contains(bar); }
  // Both sets must hold the bar, so erasing it from bars hides it even while visibleBars still
  // lists it.
  [[nodiscard]] bool IsBarVisible(FrameBar bar) const override {
    return bars.contains(bar) && visibleBars.contains(bar);
  }
  void ShowBar(FrameBar bar, bool show) override {
    // The casts give both branches the type void; insert returns a pair and erase a count, which
    // the conditional operator could not join.
    show ? (void)visibleBars.insert(bar) : (void)visibleBars.erase(bar);
  }
  void LayOutChildren() override { ++layouts; }
  [[nodiscard]] bool IsPaletteVisible(PaletteKind palette) const override {
    return visiblePalettes.contains(palette);
  }
  void ShowPalette(PaletteKind palette, bool show) override {
    show ? (void)visiblePalettes.insert(palette) : (void)visiblePalettes.erase(palette);
  }
  void CascadePalettes() override { ++cascades; }
  [[nodiscard]] IPlayWindowModel* GetPlayWindowModel() override { return playModel; }
  [[nodiscard]] bool ClipboardHoldsScore() const override { return clipboardHoldsScore; }
  [[nodiscard]] std::string GetCaption() const override { return caption; }
  void Close() override { ++closes; }
  // The tick is written on every call, whatever the answer, so the caller's earlier value is lost.
  bool RunWarningDialog(const std::string&, const std::string&, bool& dontShowAgain) override {
    ++warningDialogs;
    dontShowAgain = warningTicked;
    return warningAnswer;
  }
  void ShowAbout(const records::AboutArgs& args) override { abouts.push_back(args); }
  void RunPrinterSetup() override { ++printerSetups; }
  [[nodiscard]] std::optional<std::string> AskText(const std::string&, const std::string&,
                                                   const std::string&) override {
    return std::nullopt;
  }
};

}  // namespace qv::test
