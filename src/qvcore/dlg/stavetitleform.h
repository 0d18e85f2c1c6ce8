#pragma once
// The Stave Titles dialog: title, its position, its font, whether it shows on every page and
// how many characters of it show after the first page (0..50). OK refuses the title of
// another stave; "Font..." edits the dialog's own copy of the font, which the window layer
// opens.

#include "qvcore/dlg/form.h"
#include "qvcore/dlg/titlemessages.h"
#include "qvcore/records/stavetitleargs.h"

namespace qv::dlg {

class StaveTitleForm final : public Form {
 public:
  StaveTitleForm(records::StaveTitleArgs& args, TitleTaken taken);
  [[nodiscard]] static const DialogTable& Controls();

  [[nodiscard]] LogFont& Font() { return font_; }

 protected:
  void Transfer(Direction direction) override;
  [[nodiscard]] std::optional<Refusal> CheckClose() override;

 private:
  records::StaveTitleArgs& args_;
  TitleTaken taken_;
  LogFont font_;
};

}  // namespace qv::dlg
