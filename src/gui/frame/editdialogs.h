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

  bool RunSelect(records::SelectArgs& args) override;
  bool RunEditSelected(records::EditSelectedDlgArgs& args, int keyType) override;
  bool RunEditSelectedLyrics(records::SelectedLyricsArgs& args) override;
  bool RunChooseTrack(records::ChooseTrackArgs& args) override;
  bool RunQuantise(records::QuantiseArgs& args) override;
  bool RunShift(records::ShiftArgs& args) override;
  bool RunCompress(records::CompressArgs& args, const records::CompressCheck& check) override;
  bool RunTranspose(records::TransposeArgs& args, int keyIndex,
                    const records::TransposeCheck& check) override;
  bool RunInsertRegion(records::InsertArgs& args) override;
  bool RunDeleteRegion(records::DeleteArgs& args) override;
  void ShowBusy(bool busy) override;

 private:
  wxWindow* parent_;
  IQVContext* context_;
};

}  // namespace qv::gui
