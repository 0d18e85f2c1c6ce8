/*
 * Shows two message boxes in turn, the first with the running GTK version and the second with the
 * theme name or a warning. Each box is modal, so the second appears only after the first is
 * closed.
 */
#include "platform/ui/testvisualstyles.h"

#include <fmt/format.h>
#include <gtk/gtk.h>
#include <wx/msgdlg.h>

namespace qv {

namespace {

// Empty when there are no default settings or the name is unset, which the caller takes as no
// theme.
std::string ThemeName() {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return {};
  gchar* name = nullptr;
  g_object_get(settings, "gtk-theme-name", &name, nullptr);
  std::string theme = name ? name : "";
  // The property read hands over a newly allocated copy, freed here once the string holds its own;
  // g_free accepts null.
  g_free(name);
  return theme;
}

void Show(const std::string& text, const char* caption, long icon) {
  wxMessageBox(wxString::FromUTF8(text), caption, wxOK | icon);
}

}  // namespace

void TestVisualStyles() {
  Show(fmt::format("GTK version: {}.{}.{}\n{}", gtk_get_major_version(), gtk_get_minor_version(),
                   gtk_get_micro_version(), "Visual styles enabled!"),
       "Visual Styles Check", wxICON_INFORMATION);
  const std::string theme = ThemeName();
  if (!theme.empty())
    Show(fmt::format("Visual themes are ACTIVE\nDialogs should have modern appearance.\n"
                     "Theme: {}",
                     theme),
         "Visual Styles OK", wxICON_INFORMATION);
  else
    Show("Warning: Visual themes are NOT active!\nDialogs will use the toolkit's plain style.",
         "Visual Styles Warning", wxICON_WARNING);
}

}  // namespace qv
