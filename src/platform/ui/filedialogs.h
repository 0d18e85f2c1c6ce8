#pragma once
// Native open and save dialogs with the program's filter lists. Patterns match both
// letter cases, as file names on Linux are case-sensitive.

#include <filesystem>
#include <optional>
#include <string>

#include "qvcore/io/platformservices.h"

class wxWindow;

namespace qv::ui {

// "Config Files (*.CONFIG)|*.config;*.CONFIG" for {"Config Files (*.CONFIG)", "*.config"}.
[[nodiscard]] std::string WildcardFromFilters(const io::FileFilterList& filters);

// The chosen name with the extension of the file type chosen in the dialog (the filter at the
// index; the first pattern's when that type names no one extension): added when the name has
// none, put in place of the offered name's extension when that is another type's of the list.
// An extension typed in place of the offered one is the user's choice and stays, as does one of
// no listed type.
[[nodiscard]] std::filesystem::path WithTypeExtension(std::filesystem::path chosen,
                                                      const io::FileFilterList& filters,
                                                      int chosenType,
                                                      const std::filesystem::path& offered);

// The file type a dialog shows first for the name it offers: the type of the name's extension,
// else the first.
[[nodiscard]] int TypeIndexOf(const std::filesystem::path& name, const io::FileFilterList& filters);

// Where a dialog starts and the file name it offers. A folder (an existing one, or a path
// ending in a separator) starts in itself and offers no name; any other path starts in its
// folder and offers its last component.
struct DialogStart {
  std::filesystem::path folder;
  std::filesystem::path name;
  bool operator==(const DialogStart&) const = default;
};
[[nodiscard]] DialogStart DialogStartOf(const std::filesystem::path& startPath);

// Both dialogs start where DialogStartOf says. The save dialog asks before it gives the path
// of an existing file, also one the default extension names; a refusal gives nothing. It makes
// no file: nothing is under the chosen name until the save puts its whole file there.
std::optional<std::filesystem::path> ShowSaveFileDialog(wxWindow* owner, const std::string& title,
                                                        const std::filesystem::path& startPath,
                                                        const io::FileFilterList& filters);
std::optional<std::filesystem::path> ShowOpenFileDialog(wxWindow* owner, const std::string& title,
                                                        const std::filesystem::path& startPath,
                                                        const io::FileFilterList& filters);

}  // namespace qv::ui
