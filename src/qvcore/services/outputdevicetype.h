#pragma once
// The kind of surface a drawing goes to; models and displays choose colours, visibility and
// fonts by it. Exactly one value is set at a time.

#include <cstdint>

namespace qv::graphics {

enum class OutputDeviceType : std::int32_t {
  Display = 1,
  Printer = 2,
  Metafile = 4,
};

}  // namespace qv::graphics
