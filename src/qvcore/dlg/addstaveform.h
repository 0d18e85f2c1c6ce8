#pragma once
// The Edit Stave dialog: title, clef, switches, brace, buffer space and the note count. OK
// refuses an empty title and the title of another stave. "Titles..." hands the stave to the
// stave-title dialog through the caller and shows the title it left.

#include <functional>
#include <string>

#include "qvcore/dlg/addstaveargs.h"
#include "qvcore/dlg/form.h"
#include "qvcore/dlg/titlemessages.h"

namespace qv::dlg {

class AddStaveForm final : public Form {
 public:
  // Runs the stave-title dialog for the stave and answers the stave's title afterwards.
  using EditTitles = std::function<std::string()>;

  AddStaveForm(data::AddStaveArgs& args, TitleTaken taken, EditTitles editTitles);
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;

 protected:
  void Transfer(Direction direction) override;
  [[nodiscard]] std::optional<Refusal> CheckClose() override;

 private:
  data::AddStaveArgs& args_;
  TitleTaken taken_;
  EditTitles editTitles_;
};

}  // namespace qv::dlg
