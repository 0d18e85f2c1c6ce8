#pragma once
// The Layout dialog: stave size, note-spacing width, ruler divisions, division factor and the
// note-entry options. Three sliders: stave size and width mirror their edits (a number typed
// is limited to the slider's range when the edit is left), the division slider sets the ticks
// per division and its label. The two edits hold whole numbers: leaving one, or OK, takes the
// number its text begins with ("1.5" is 1, as the label beside the slider shows).

#include <optional>
#include <string>

#include "qvcore/dlg/form.h"
#include "qvcore/records/layoutargs.h"

namespace qv::dlg {

class LayoutForm final : public Form {
 public:
  static constexpr int kStaveSlider = 3880;
  static constexpr int kStaveSize = 3881;
  static constexpr int kStaveLabel = 3882;
  static constexpr int kWidthSlider = 3883;
  static constexpr int kWidth = 3884;
  static constexpr int kDivisionSlider = 3886;
  static constexpr int kDivisionLabel = 3888;
  static constexpr int kDivisionFactor = 3603;

  explicit LayoutForm(records::LayoutArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;

  // The number a text begins with, blanks skipped; a number past the int range counts as the
  // nearest int. Nothing when the text does not begin with a number.
  [[nodiscard]] static std::optional<int> LeadingNumber(const std::string& text);
  // The first slider position whose ticks per division reach ticksPerDivision, at most 4.
  [[nodiscard]] static int DivisionPosition(int crotchetTicks, int ticksPerDivision);

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;

 private:
  void EditLeft(int edit, int slider, int low, int high);
  void TakeLeadingNumber(int edit);
  void SliderMoved(int slider, int edit);
  void DivisionMoved();
  void StaveLabel();

  records::LayoutArgs& args_;
  // Copies of the record taken at set-up; the slider rules work on these.
  int staveSize_ = 0;
  int ticksPerDivision_ = 0;
  int crotchetTicks_ = 0;
  double unitScale_ = 1.0;
  std::string unitName_;
};

}  // namespace qv::dlg
