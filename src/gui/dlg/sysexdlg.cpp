/*
 * Adds three actions on the message edit to the system exclusive form: append a checksum, load a
 * file, save a file. Each action fetches the edit anew and works on its current text, not on the
 * record. The context supplies the configuration and the folder service.
 */
#include "gui/dlg/sysexdlg.h"

#include <fmt/format.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "qvcore/dlg/sysexform.h"
#include "qvcore/dlg/sysexmessage.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/io/ifolderholder.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::dlg {
namespace {

const io::FileFilterList kFilters = {{"SysEx(*.SYX)", "*.syx"}, {"All Files (*.*)", "*.*"}};

}  // namespace

SysExDlg::SysExDlg(wxWindow* parent, records::SysExArgs& args, gsl::not_null<IQVContext*> context,
                   std::string title)
    : FormDialog(parent, std::make_unique<SysExForm>(args)),
      context_(context),
      title_(std::move(title)) {}

wxTextCtrl& SysExDlg::MessageEdit() const {
  auto* edit = dynamic_cast<wxTextCtrl*>(Control(kMessage));
  // A missing control or one of another type is a programming error, so it throws and does not
  // return null.
  if (!edit) throw std::logic_error("the message edit is missing");
  return *edit;
}

void SysExDlg::OnButton(int id) {
  if (id == kChecksum) AppendChecksum();
  if (id == kLoad) Load();
  if (id == kSave) Save();
}

void SysExDlg::AppendChecksum() {
  wxTextCtrl& edit = MessageEdit();
  const int skip =
      context_->GetConfig()->GetInt32(sysex::kNumberToSkipKey, sysex::kDefaultNumberToSkip);
  long from = 0;
  long to = 0;
  edit.GetSelection(&from, &to);
  const std::string whole = edit.GetValue().utf8_string();
  const std::string selected = edit.GetStringSelection().utf8_string();
  // A bare caret at 5 gives from 5 and to 5, so no selection is passed. The view points into the
  // local string above, which must live through the call.
  const auto text = sysex::WithChecksum(
      whole, from < to ? std::optional<std::string_view>(selected) : std::nullopt, skip);
  // With no result the edit keeps its text. ChangeValue sends no text event, unlike SetValue.
  if (text) edit.ChangeValue(wxString::FromUTF8(*text));
}

void SysExDlg::Load() {
  io::FolderManager& folders = io::FoldersOf(*context_);
  const auto path = folders.OpenFileDialog("Open SysEx File", folders.GetMusicFolder(), kFilters);
  // A cancelled dialog or an empty path leaves the message as it was.
  if (!path || path->empty()) return;
  const auto bytes = sysex::ReadFile(*path);
  if (!bytes) {
    // Only the size limit gets a box; after any read error the text stays unchanged.
    if (bytes.error().code == sysex::kFileTooLarge) {
      wxMessageBox(wxString::FromUTF8(bytes.error().description), wxString::FromUTF8(title_),
                   wxOK | wxICON_EXCLAMATION, this);
    }
    return;
  }
  MessageEdit().ChangeValue(wxString::FromUTF8(sysex::LoadedText(*bytes)));
}

void SysExDlg::Save() {
  io::FolderManager& folders = io::FoldersOf(*context_);
  const auto path = folders.SaveFileDialog("Save SysEx File", folders.GetMusicFolder(), kFilters);
  if (!path || path->empty()) return;
  // The edit's text goes to WriteFile as UTF-8, and a failure is shown with its description.
  if (const auto written = sysex::WriteFile(*path, MessageEdit().GetValue().utf8_string());
      !written) {
    wxMessageBox(wxString::FromUTF8(
                     fmt::format("The message was not saved: {}.", written.error().description)),
                 wxString::FromUTF8(title_), wxOK | wxICON_ERROR, this);
  }
}

}  // namespace qv::dlg
