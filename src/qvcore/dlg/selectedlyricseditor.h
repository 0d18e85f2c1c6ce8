#pragma once
// Edits every selected lyric at once: sums the lyrics up into the dialog's record (a shared
// value, or "[multiple]"), runs the dialog and applies what was changed as one undo step
// "Edit Selected Lyrics". Window thread only.
//
//   SelectedLyricsEditor editor(runDialog, context, song, notifier, showMessage);
//   editor.Edit(song->GetSelectList());

#include <functional>
#include <gsl/pointers>
#include <memory>
#include <string>

#include "qvcore/dlg/icollectioneditor.h"
#include "qvcore/foundation/error.h"
#include "qvcore/model/selectedlyricseditdata.h"
#include "qvcore/records/selectedlyricsargs.h"

namespace qv {
class INotifier;
class IQVContext;
class ISong;
}  // namespace qv

namespace qv::dlg {

class SelectedLyricsEditor final : public ICollectionEditor {
 public:
  // Runs the dialog over the record; true for OK.
  using DialogRunner = std::function<bool(records::SelectedLyricsArgs&)>;
  using MessageCallback = std::function<void(const std::string&)>;

  // Nothing is owned; showBusy (may be empty) turns the wait cursor on and off.
  SelectedLyricsEditor(DialogRunner runDialog, gsl::not_null<IQVContext*> context,
                       std::shared_ptr<ISong> song, gsl::not_null<INotifier*> notifier,
                       MessageCallback showMessage, std::function<void(bool)> showBusy = {});

  // False, with the message "no lyrics are selected", when the selection holds no lyric;
  // false when the dialog was cancelled or a value could not be read (nothing changes then).
  bool Edit(ISelectList& selection) override;

  // The record's values as the song applies them: "[multiple]" and empty texts are absent.
  // A Y position or x offset that is no number in range is an error.
  [[nodiscard]] static Expected<SelectedLyricsEditData> GetEditData(
      const records::SelectedLyricsArgs& args);

  // The record the dialog starts from, summing up the selected lyrics.
  [[nodiscard]] records::SelectedLyricsArgs MakeArgs(const ISelectList& selection) const;

 private:
  DialogRunner runDialog_;
  gsl::not_null<IQVContext*> context_;
  std::shared_ptr<ISong> song_;
  gsl::not_null<INotifier*> notifier_;
  MessageCallback showMessage_;
  std::function<void(bool)> showBusy_;
};

}  // namespace qv::dlg
