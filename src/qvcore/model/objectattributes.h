#pragma once
// The accidental and the three flags every music-object constructor hands to the common base.

#include <cstdint>

namespace qv {

struct ObjectAttributes {
  std::int32_t accidental = 1;  // accidental code; 1 = none written (the key signature applies)
  bool isVisible = true;
  bool isPrintable = true;
  bool isEditable = true;

  bool operator==(const ObjectAttributes&) const = default;
};

}  // namespace qv
