#pragma once
// The Tools menu's transformations of the selection or the song: quantise, shift,
// compress/expand, transpose (after the key-signature warning) and inserting or deleting a
// region. Each runs its dialog and applies the answer as one undo step. Window thread only.

#include <functional>
#include <optional>
#include <string>

#include "qvcore/frame/editcommandservices.h"
#include "qvcore/frame/regioncommands.h"
#include "qvcore/records/compressargs.h"
#include "qvcore/records/transposeargs.h"
#include "qvcore/services/iqvbasewindow.h"

namespace qv::records {
struct QuantiseArgs;
struct ShiftArgs;
}  // namespace qv::records

namespace qv {

class CommandRouter;

class TransformCommands {
 public:
  class IDialogs {
   public:
    virtual ~IDialogs() = default;
    virtual bool RunQuantise(records::QuantiseArgs& args) = 0;
    virtual bool RunShift(records::ShiftArgs& args) = 0;
    // OK is refused while the check says why.
    virtual bool RunCompress(records::CompressArgs& args, const records::CompressCheck& check) = 0;
    // keyIndex 1..15 (8 is C major) is the key in force where the selection starts; OK is
    // refused while the check says why.
    virtual bool RunTranspose(records::TransposeArgs& args, int keyIndex,
                              const records::TransposeCheck& check) = 0;
    virtual bool RunInsertRegion(records::InsertArgs& args) = 0;
    virtual bool RunDeleteRegion(records::DeleteArgs& args) = 0;
  };

  // The warning dialog with its "Don't show me this message again" box: caption, text, the
  // getter and setter of the switch; true to go on.
  using WarningDialog = std::function<bool(const std::string& caption, const std::string& text,
                                           const IQVBaseWindow::WarningGetter& isOn,
                                           const IQVBaseWindow::WarningSetter& setOn)>;

  TransformCommands(EditCommandServices services, IDialogs* dialogs, WarningDialog warning);

  void Register(CommandRouter& router);

  void CMQuantise();
  void CMShift();
  void CMCompress();
  void CMTranspose();
  void CMInsertRegion();
  void CMDeleteRegion();

  [[nodiscard]] RegionCommands& GetRegionCommands() { return regions_; }
  // The key index (1..15) the Transpose dialog starts from.
  [[nodiscard]] int CurrentKeyIndex() const;

 private:
  [[nodiscard]] bool AllowsDoubleDots() const;
  void ShowRegionError(const std::optional<std::string>& error);

  EditCommandServices services_;
  IDialogs* dialogs_;
  WarningDialog warning_;
  RegionCommands regions_;
};

}  // namespace qv
