#pragma once
// A floating palette over the score view: its caption bar with the title, its bit buttons
// (or, in a subclass, its list), dragging anywhere on its body within the work window, a
// click on the body making it current and a double click hiding it. The window-free
// controller holds the rules and the button states. Window thread only.

#include <wx/font.h>
#include <wx/window.h>

#include <gsl/pointers>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/frame/useractionguard.h"
#include "qvcore/palettes/palettecontroller.h"
#include "qvcore/palettes/workwindowlayout.h"

namespace qv {

class ZeltBitButton;

class PaletteWindow : public wxWindow, public IPalettePlacement {
 public:
  // Arial of character cells 16 pixels high: the captions, the lists and their buttons.
  static constexpr int kPaletteFontHeight = 16;
  [[nodiscard]] static wxFont PaletteFont();

  // The window is made hidden at (0, 0) with the palette's size; the controller is owned.
  // Clicks and buttons run through run.
  PaletteWindow(wxWindow* parent, std::unique_ptr<PaletteController> controller,
                UserActionRunner run);
  ~PaletteWindow() override;

  [[nodiscard]] PaletteController& Controller() { return *controller_; }
  [[nodiscard]] ZeltBitButton* Button(std::size_t index) { return buttons_.at(index); }

  // IPalettePlacement, in the work window's client coordinates.
  [[nodiscard]] bool IsPaletteShown() const override { return IsShown(); }
  [[nodiscard]] geom::Rect<int> GetPaletteRect() const override;
  void HidePalette() override;
  void ShowAt(const geom::Rect<int>& rect) override;
  void MoveToTop(geom::Point<int> topLeft) override;

  // Shows or hides the palette as the Palette menu does; the palette stops being current.
  void ShowPalette(bool show);

 protected:
  // The body's mouse: the list palettes resize from their borders first.
  virtual bool StartResize(const wxPoint& /*screen*/) { return false; }
  virtual void ResizeTo(const wxPoint& /*screen*/) {}
  [[nodiscard]] virtual bool IsResizing() const { return false; }
  virtual void EndResize() {}
  // A button of the palette was clicked.
  virtual void OnPaletteCommand(int id) { controller_->OnCommand(id); }
  // The palette has just been shown.
  virtual void OnShown() {}
  // Runs an action the user started in the palette through the frame's guard.
  bool RunAction(std::string_view action, const std::function<void()>& step) const {
    return run_(action, step);
  }

 private:
  void MakeButtons();
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnDoubleClick(wxMouseEvent& event);
  void OnButton(wxCommandEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  [[nodiscard]] std::string ActionName(const wxWindow* button);

  std::unique_ptr<PaletteController> controller_;
  UserActionRunner run_;
  std::vector<ZeltBitButton*> buttons_;
  bool dragging_ = false;
  wxPoint clickPoint_;
  wxPoint mouseDownScreenPos_;
};

// The palette's background, RGB(200, 200, 210).
[[nodiscard]] wxColour PaletteBackground();

}  // namespace qv
