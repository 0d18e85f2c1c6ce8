#pragma once
// The dialogs of the frame's editing commands as the window layer runs them. A dialog that
// is not built yet says so in a box and answers Cancel.

#include <gsl/pointers>
#include <memory>
#include <string>

#include "qvcore/frame/editcommands.h"

class wxWindow;

namespace qv {
class IMessageBox;
class IQVContext;
}  // namespace qv

namespace qv::gui {

class EditDialogs final : public IEditDialogs {
 public:
  // The boxes are owned by the frame's message-box service; the dialogs open over parent
  // and read the context. Nothing is owned.
  explicit EditDialogs(gsl::not_null<IMessageBox*> messageBox, wxWindow* parent = nullptr,
                       IQVContext* context = nullptr)
      : messageBox_(messageBox), parent_(parent), context_(context) {}

  bool RunSelect(dlg::SelectArgs& args) override;
  bool RunEditSelected(dlg::EditSelectedDlgArgs& args, int keyType) override;
  bool RunEditSelectedLyrics(dlg::SelectedLyricsArgs& args) override;
  bool RunChooseTrack(dlg::ChooseTrackArgs& args) override;
  bool RunQuantise(dlg::QuantiseArgs& args) override;
  bool RunShift(dlg::ShiftArgs& args) override;
  bool RunCompress(data::CompressArgs& args) override;
  bool RunTranspose(dlg::TransposeArgs& args, int keyIndex) override;
  bool RunInsertRegion(dlg::InsertArgs& args) override;
  bool RunDeleteRegion(dlg::DeleteArgs& args) override;
  bool RunClef(dlg::ClefArgs& args) override;
  bool RunEditStave(data::AddStaveArgs& args, const std::shared_ptr<Stave>& stave) override;
  void ShowBusy(bool busy) override;

 private:
  // "<caption>: not built yet"; answers Cancel.
  bool NotBuilt(const std::string& caption);

  gsl::not_null<IMessageBox*> messageBox_;
  wxWindow* parent_;
  IQVContext* context_;
};

}  // namespace qv::gui
