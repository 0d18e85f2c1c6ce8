#pragma once
// The Transpose dialog: octaves and semitones (steps when diatonic), chromatic or within the
// scale, the target key, key signatures included or not, sharp or flat spelling. Typing
// semitones shows the key the current key moves to; choosing a key fills in the semitones.

#include "qvcore/dlg/form.h"
#include "qvcore/records/transposeargs.h"

namespace qv::dlg {

class TransposeForm final : public Form {
 public:
  static constexpr int kOctaves = 3400;
  static constexpr int kSemitones = 3401;
  static constexpr int kSemitonesLabel = 3402;
  static constexpr int kCurrentKey = 3403;
  static constexpr int kKeys = 3404;
  static constexpr int kDiatonic = 3405;
  static constexpr int kChromatic = 3406;
  static constexpr int kKeySignatures = 3408;
  static constexpr int kSharp = 3410;
  static constexpr int kFlat = 3411;
  static constexpr int kAccidentalCount = 3413;

  // currentKey: the key index 1..15 in force where the selection starts (8 is C major). OK is
  // refused with the check's answer; an empty check refuses nothing.
  TransposeForm(records::TransposeArgs& args, int currentKey, records::TransposeCheck check = {});
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;
  [[nodiscard]] std::optional<Refusal> CheckClose() override;

 private:
  void SemitoneRule();
  void KeyRule();
  void SharpFlatRule(int sharps);
  void ModeRule();
  void ShowAccidentalCount(const std::string& text);
  void ShowKey(const std::string& name);

  records::TransposeArgs& args_;
  int currentKey_;
  records::TransposeCheck check_;
};

}  // namespace qv::dlg
