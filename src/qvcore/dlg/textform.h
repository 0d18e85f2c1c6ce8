#pragma once
// The Edit Text dialog: track, text, horizontal and vertical position (-10000..10000, in the
// active unit), placement with its page number, and alignment. Only the placement "Page"
// enables the page edit. "Font..." edits the opener's font, which the window layer opens.

#include <string>

#include "qvcore/dlg/form.h"
#include "qvcore/records/textargs.h"

namespace qv::dlg {

class TextForm final : public Form {
 public:
  TextForm(records::TextArgs& args, std::string unitName);
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;

 private:
  records::TextArgs& args_;
  std::string unitName_;
};

}  // namespace qv::dlg
