#pragma once
// The edits of single objects the frame opens on the model's behalf: a clef's display size
// and a stave's settings, each applied as one undo step. Window thread only.

#include <memory>
#include <string>

#include "qvcore/frame/editcommandservices.h"
#include "qvcore/notes/aftertouch.h"

namespace qv::data {
struct AddStaveArgs;
}  // namespace qv::data

namespace qv::dlg {
struct ClefArgs;
}  // namespace qv::dlg

namespace qv {

class Clef;
class Stave;

class ObjectEditCommands {
 public:
  class IDialogs {
   public:
    virtual ~IDialogs() = default;
    virtual bool RunClef(dlg::ClefArgs& args) = 0;
    // The "Edit Stave" dialog over the stave.
    virtual bool RunEditStave(data::AddStaveArgs& args, const std::shared_ptr<Stave>& stave) = 0;
  };

  static constexpr int kLowestClefPercent = 10;
  static constexpr int kHighestClefPercent = 200;

  ObjectEditCommands(EditCommandServices services, IDialogs* dialogs);

  // The display size kept in 10..200; false when cancelled.
  bool EditClef(const std::shared_ptr<Clef>& clef);
  // The operation "Edit Stave" opens before the dialog and stays, also when it is cancelled;
  // false when cancelled or while the player plays.
  bool EditStave(const std::shared_ptr<Stave>& stave);

  // The Edit Stave record of a stave over the stave defaults.
  [[nodiscard]] data::AddStaveArgs MakeStaveArgs(const std::shared_ptr<Stave>& stave) const;
  // The note editor's aftertouch text: "%04lX:%02X " for each point, in order.
  [[nodiscard]] static std::string AfterTouchText(const AfterTouchList& points);

 private:
  EditCommandServices services_;
  IDialogs* dialogs_;
};

}  // namespace qv
