/*
 * Builds the validators that hold a field to a numeric range or to a MIDI data byte, both marked
 * as required.
 */
#include "qvcore/dlg/valueranges.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "qvcore/dlg/compositevalidator.h"
#include "qvcore/dlg/digitsonlyvalidator.h"
#include "qvcore/dlg/rangevalidator.h"

namespace qv::dlg {
namespace {

// Reads the whole text as strtol does in its base; blanks may follow the number.
class DataByteValidator final : public Validator {
 public:
  explicit DataByteValidator(int base) : base_(base) {}

  [[nodiscard]] std::vector<std::string> ErrorReport() const override {
    return {fmt::format("value must be in range {} to {}", valuerange::kMidiData.minimum,
                        valuerange::kMidiData.maximum)};
  }

 protected:
  [[nodiscard]] bool IsValid(std::string_view text) override {
    const std::string copy(text);
    char* end = nullptr;
    // A successful strtol leaves errno alone, so an old ERANGE would otherwise refuse a good
    // number.
    errno = 0;
    const long value = std::strtol(copy.c_str(), &end, base_);
    // An end pointer still at the start means no number was read, as with an empty text.
    if (end == copy.c_str() || errno == ERANGE) return false;
    // Blanks alone may follow: "12 " passes, "12x" does not.
    if (std::string_view(end).find_first_not_of(' ') != std::string_view::npos) return false;
    return value >= valuerange::kMidiData.minimum && value <= valuerange::kMidiData.maximum;
  }

 private:
  int base_;
};

}  // namespace

std::shared_ptr<Validator> NumberInRange(ValueRange range) {
  auto inRange = std::make_shared<RangeValidator>(range.minimum, range.maximum);
  inRange->SetRequired(true);
  // A range such as -127 to 127 skips the digits check, which would stop the minus sign from being
  // typed.
  if (range.minimum < 0) return inRange;
  return std::make_shared<CompositeValidator>(
      std::vector<std::shared_ptr<Validator>>{std::make_shared<DigitsOnlyValidator>(),
                                              std::move(inRange)},
      CompositeValidator::kAll);
}

std::shared_ptr<Validator> DataByteInBase(int base) {
  auto byte = std::make_shared<DataByteValidator>(base);
  byte->SetRequired(true);
  return byte;
}

}  // namespace qv::dlg
