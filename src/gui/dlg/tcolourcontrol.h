#pragma once
// A swatch that shows one colour, outlined, in a dialog.

#include <wx/panel.h>

#include <cstdint>

namespace qv::gui {

class TColourControl final : public wxPanel {
 public:
  // colour: 0x00BBGGRR.
  TColourControl(wxWindow* parent, int id, std::uint32_t colour);

  void SetColour(std::uint32_t colour);
  [[nodiscard]] std::uint32_t GetColour() const { return colour_; }

 private:
  void OnPaint(wxPaintEvent& event);

  std::uint32_t colour_;
};

}  // namespace qv::gui
