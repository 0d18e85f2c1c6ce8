/*
 * Runs the wxWidgets save and open dialogs and converts between their strings and the program's
 * paths and filter lists. The start path is split into folder and name, and the name's extension
 * selects the type shown first. After a save dialog the name may get the chosen type's extension,
 * and if that leads to another existing file the user is asked before it is replaced. A cancelled
 * dialog gives no path.
 */
#include "platform/ui/filedialogs.h"

#include <fmt/format.h>
#include <wx/filedlg.h>

#include <algorithm>
#include <boost/algorithm/string/case_conv.hpp>
#include <system_error>

#include "common/log.h"
#include "platform/ui/messagebox.h"

namespace qv::ui {

namespace fs = std::filesystem;

namespace {

// "*.Mid" becomes "*.mid;*.MID", for choosers that tell case apart. A pattern without letters,
// such as "*.*", is the same in both cases and is given once.
std::string BothCases(const std::string& pattern) {
  const std::string lower = boost::algorithm::to_lower_copy(pattern);
  const std::string upper = boost::algorithm::to_upper_copy(pattern);
  return lower == upper ? pattern : fmt::format("{};{}", lower, upper);
}

// Text after the first "." of the pattern, in lower case, or nothing for a pattern that names
// no one extension ("*.*").
std::string PatternExtension(const std::string& pattern) {
  const auto dot = pattern.find('.');
  if (dot == std::string::npos) return {};
  const std::string extension = pattern.substr(dot + 1);
  // A list such as "*.mid;*.kar" leaves "mid;*.kar" after the first dot and so names no single
  // extension.
  if (extension.find_first_of("*?;") != std::string::npos) return {};
  return boost::algorithm::to_lower_copy(extension);
}

// The name's extension after its ".", in lower case; nothing when it has none.
std::string NameExtension(const fs::path& name) {
  // An extension holds at least its dot, so substr(1) stays in range: "song." gives an empty text.
  // A name like ".mid" has no extension by the library's rules.
  if (!name.has_extension()) return {};
  return boost::algorithm::to_lower_copy(name.extension().string().substr(1));
}

// The extension of the type chosen, else of the first type; nothing when neither names one.
std::string TypeExtension(const io::FileFilterList& filters, int chosenType) {
  if (filters.empty()) return {};
  const auto index = static_cast<std::size_t>(chosenType);
  // The sign is tested as well because a negative choice turns into a huge index in the cast; it
  // falls through to the first type.
  if (chosenType >= 0 && index < filters.size()) {
    if (std::string extension = PatternExtension(filters[index].second); !extension.empty())
      return extension;
  }
  return PatternExtension(filters.front().second);
}

// The chooser asks before it returns an existing file; a name that only the default extension
// makes an existing file's is asked about here.
bool MayReplace(wxWindow* owner, const fs::path& typed, const fs::path& chosen,
                const std::string& title) {
  constexpr unsigned kYesNoWarning = 0x34;
  std::error_code error;
  // An unchanged name was already covered by the chooser's own prompt. A lookup that fails counts
  // as no file there, so nothing is asked.
  if (chosen == typed || !fs::exists(chosen, error)) return true;
  const std::string question =
      fmt::format("A file named \"{}\" already exists.\nDo you want to replace it?",
                  chosen.filename().string());
  return ShowMessageBox(owner, question, title, kYesNoWarning) == kIdYes;
}

wxString ToWx(const fs::path& path) { return wxString::FromUTF8(path.string()); }

// Names pass as UTF-8 in both directions, so the current locale has no say in the conversion.
fs::path FromWx(const wxString& text) { return fs::path{std::string{text.utf8_str()}}; }

}  // namespace

// One "description|pattern" pair per filter, in list order, so the dialog's filter index is also
// the index into the list. A filter "MIDI" with "*.mid" gives "MIDI|*.mid;*.MID".
std::string WildcardFromFilters(const io::FileFilterList& filters) {
  std::string wildcard;
  for (const auto& [description, pattern] : filters) {
    if (!wildcard.empty()) wildcard += '|';
    wildcard += fmt::format("{}|{}", description, BothCases(pattern));
  }
  return wildcard;
}

fs::path WithTypeExtension(fs::path chosen, const io::FileFilterList& filters, int chosenType,
                           const fs::path& offered) {
  const std::string extension = TypeExtension(filters, chosenType);
  if (extension.empty()) return chosen;
  if (!chosen.has_extension()) return chosen += "." + extension;
  // An extension unlike the offered one is the user's own and stays. One left as offered gives way
  // to the chosen type's, but only if it belongs to a listed type: "song.mus" offered with "*.mid"
  // chosen becomes "song.mid" when "*.mus" is listed, while "op.5" stays as it is.
  if (chosen.extension() != offered.extension()) return chosen;
  const std::string typed = NameExtension(chosen);
  const bool ofAnotherType = std::ranges::any_of(
      filters, [&typed](const auto& filter) { return PatternExtension(filter.second) == typed; });
  if (ofAnotherType && typed != extension) chosen.replace_extension("." + extension);
  return chosen;
}

// The first matching type wins; 0 also stands for no match and for an empty list.
int TypeIndexOf(const fs::path& name, const io::FileFilterList& filters) {
  if (!name.has_extension()) return 0;
  const std::string extension = NameExtension(name);
  for (std::size_t i = 0; i < filters.size(); ++i) {
    if (PatternExtension(filters[i].second) == extension) return static_cast<int>(i);
  }
  return 0;
}

// "/music/song.mid" splits into "/music" and "song.mid", whether or not the file exists. A path
// ending in a separator, or one naming an existing folder, is all folder with no name offered.
DialogStart DialogStartOf(const fs::path& startPath) {
  if (!startPath.has_filename()) return {startPath, {}};
  std::error_code error;
  if (fs::is_directory(startPath, error)) return {startPath, {}};
  return {startPath.parent_path(), startPath.filename()};
}

std::optional<fs::path> ShowSaveFileDialog(wxWindow* owner, const std::string& title,
                                           const fs::path& startPath,
                                           const io::FileFilterList& filters) {
  const DialogStart start = DialogStartOf(startPath);
  wxFileDialog dialog(owner, wxString::FromUTF8(title), ToWx(start.folder), ToWx(start.name),
                      wxString::FromUTF8(WildcardFromFilters(filters)),
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  // Set each time: a name offered alone leaves the toolkit's type box blank.
  dialog.SetFilterIndex(TypeIndexOf(start.name, filters));
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  const fs::path typed = FromWx(dialog.GetPath());
  const fs::path chosen = WithTypeExtension(typed, filters, dialog.GetFilterIndex(), start.name);
  // Declining to replace ends the save like a cancel; the dialog is not shown again.
  if (chosen.empty() || !MayReplace(owner, typed, chosen, title)) return std::nullopt;
  return chosen;
}

std::optional<fs::path> ShowOpenFileDialog(wxWindow* owner, const std::string& title,
                                           const fs::path& startPath,
                                           const io::FileFilterList& filters) {
  const DialogStart start = DialogStartOf(startPath);
  wxFileDialog dialog(owner, wxString::FromUTF8(title), ToWx(start.folder), ToWx(start.name),
                      wxString::FromUTF8(WildcardFromFilters(filters)), wxFD_OPEN);
  dialog.SetFilterIndex(TypeIndexOf(start.name, filters));
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  const fs::path chosen = FromWx(dialog.GetPath());
  QV_LOG_INFO("open dialog chose {}", chosen.string());
  if (chosen.empty()) return std::nullopt;
  return chosen;
}

}  // namespace qv::ui
