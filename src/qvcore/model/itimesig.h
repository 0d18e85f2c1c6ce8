#pragma once
// What the model reads of a time signature: its meter.

#include <cstdint>

namespace qv {

class ITimeSig {
 public:
  virtual ~ITimeSig() = default;

  [[nodiscard]] virtual std::int32_t GetNumerator() const = 0;
  [[nodiscard]] virtual std::int32_t GetDenominator() const = 0;
  [[nodiscard]] virtual bool IsCompoundTime() const = 0;
};

}  // namespace qv
