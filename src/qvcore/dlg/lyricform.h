#pragma once
// The Edit Lyric dialog: stave, track, syllable, Y position (-100..100), X offset (-500..500,
// in the active unit), "Apply to entire line" and the alignment. "Font..." edits the opener's
// font, which the window layer opens.

#include <string>

#include "qvcore/dlg/form.h"
#include "qvcore/records/lyricargs.h"

namespace qv::dlg {

class LyricForm final : public Form {
 public:
  LyricForm(records::LyricArgs& args, std::string unitName);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;

 private:
  records::LyricArgs& args_;
  std::string unitName_;
};

}  // namespace qv::dlg
