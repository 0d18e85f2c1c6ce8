#pragma once
// The Edit Selected Lyrics dialog (resource 5001): stave, track, alignment, text, vertical
// position, horizontal offset and font of every selected lyric at once. "Choose..." is
// enabled while "Multiple" is clear; the window layer runs the font dialog on the record's
// font.

#include <string>

#include "qvcore/dlg/form.h"
#include "qvcore/records/selectedlyricsargs.h"

namespace qv::dlg {

class SelectedLyricsForm final : public Form {
 public:
  static constexpr int kText = 3150;
  static constexpr int kYPosition = 3151;
  static constexpr int kXOffset = 3152;
  static constexpr int kChooseFont = 3153;
  static constexpr int kMultipleFonts = 1001;

  // unitName: the active unit the x offset is given in.
  SelectedLyricsForm(records::SelectedLyricsArgs& args, std::string unitName);
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;
  // The Y position, then the x offset.
  [[nodiscard]] std::optional<Refusal> CheckClose() override;

 private:
  void UpdateFontButton();

  records::SelectedLyricsArgs& args_;
  std::string unitName_;
};

}  // namespace qv::dlg
