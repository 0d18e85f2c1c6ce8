#pragma once
// The Edit Stave dialog: title, clef, switches, brace, buffer space and the note count. OK
// refuses an empty title, the title of another stave, and buffer space below 0 or, above and
// below together, more than the page holds. "Titles..." hands the stave to the
// stave-title dialog through the caller and shows the title it left.

#include <functional>
#include <string>

#include "qvcore/dlg/form.h"
#include "qvcore/dlg/titlemessages.h"
#include "qvcore/records/addstaveargs.h"

namespace qv::dlg {

class AddStaveForm final : public Form {
 public:
  // Runs the stave-title dialog for the stave and answers the stave's title afterwards.
  using EditTitles = std::function<std::string()>;

  // mostBufferSpace: the most space above and below together that the page holds.
  AddStaveForm(records::AddStaveArgs& args, TitleTaken taken, EditTitles editTitles,
               int mostBufferSpace);
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;

 protected:
  void Transfer(Direction direction) override;
  [[nodiscard]] std::optional<Refusal> CheckClose() override;

 private:
  [[nodiscard]] std::optional<Refusal> CheckBufferSpace() const;

  records::AddStaveArgs& args_;
  TitleTaken taken_;
  EditTitles editTitles_;
  int mostBufferSpace_;
};

}  // namespace qv::dlg
