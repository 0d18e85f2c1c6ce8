/*
 * Converts a LogFont to a wxFont for the system font dialog and, on OK only, converts the choice
 * back into the same description.
 */
#include "gui/dlg/fontchooser.h"

#include <wx/fontdlg.h>

#include <cstdlib>

namespace qv::gui {
namespace {

constexpr int kDefaultPixelHeight = 16;

wxFont FontOf(const LogFont& description) {
  // The sign of the height is ignored, so -20 and 20 both open at 20 pixels; 0 means no height was
  // given.
  const int height = description.height != 0 ? std::abs(description.height) : kDefaultPixelHeight;
  wxFontInfo info(wxSize(0, height));
  const std::string_view face = description.FaceName();
  if (!face.empty()) info.FaceName(wxString::FromUTF8(face.data(), face.size()));
  wxFont font(info.Italic(description.italic != 0)
                  .Underlined(description.underline != 0)
                  .Strikethrough(description.strikeOut != 0));
  // A weight of 0 leaves the font at its default weight.
  if (description.weight > 0) font.SetNumericWeight(description.weight);
  return font;
}

void Describe(const wxFont& font, LogFont& description) {
  // Stored negative, as LogFont heights count characters without internal leading; a 16 pixel font
  // gives -16, which FontOf reads as 16 again.
  description.height = -font.GetPixelSize().GetHeight();
  description.weight = font.GetNumericWeight();
  description.italic = font.GetStyle() == wxFONTSTYLE_NORMAL ? 0 : 1;
  description.underline = font.GetUnderlined() ? 1 : 0;
  description.strikeOut = font.GetStrikethrough() ? 1 : 0;
  description.SetFaceName(font.GetFaceName().utf8_string());
}

}  // namespace

bool ChooseFont(wxWindow* parent, LogFont& font) {
  wxFontData data;
  data.SetInitialFont(FontOf(font));
  wxFontDialog dialog(parent, data);
  if (dialog.ShowModal() != wxID_OK) return false;
  Describe(dialog.GetFontData().GetChosenFont(), font);
  return true;
}

}  // namespace qv::gui
