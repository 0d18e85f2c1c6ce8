#pragma once
// The dialogs of the frame's editing commands as the window layer runs them, each modal over
// the frame; true when it ends with OK.

#include <memory>

#include "qvcore/frame/editcommands.h"

class wxWindow;

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::gui {

class EditDialogs final : public IEditDialogs {
 public:
  // The dialogs open over parent and read the context; neither is owned.
  EditDialogs(wxWindow* parent, IQVContext* context) : parent_(parent), context_(context) {}

  bool RunSelect(dlg::SelectArgs& args) override;
  bool RunEditSelected(dlg::EditSelectedDlgArgs& args, int keyType) override;
  bool RunEditSelectedLyrics(dlg::SelectedLyricsArgs& args) override;
  bool RunChooseTrack(dlg::ChooseTrackArgs& args) override;
  bool RunQuantise(dlg::QuantiseArgs& args) override;
  bool RunShift(dlg::ShiftArgs& args) override;
  bool RunCompress(data::CompressArgs& args, const data::CompressCheck& check) override;
  bool RunTranspose(dlg::TransposeArgs& args, int keyIndex,
                    const dlg::TransposeCheck& check) override;
  bool RunInsertRegion(dlg::InsertArgs& args) override;
  bool RunDeleteRegion(dlg::DeleteArgs& args) override;
  void ShowBusy(bool busy) override;

 private:
  wxWindow* parent_;
  IQVContext* context_;
};

}  // namespace qv::gui
