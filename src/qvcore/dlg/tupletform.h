#pragma once
// The Tuplet dialog: the number shown, the span and whether the tuplet is drawn. OK refuses a
// count that is not a number the score file can hold, so the dialog stays open with the text.

#include "qvcore/dlg/form.h"
#include "qvcore/records/tupletargs.h"

namespace qv::dlg {

class TupletForm final : public Form {
 public:
  explicit TupletForm(records::TupletArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::TupletArgs& args_;
};

}  // namespace qv::dlg
