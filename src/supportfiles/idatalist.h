#pragma once
// A reader of a file of lines.

#include <string>
#include <vector>

#include "qvcore/foundation/error.h"

namespace qv::io::iface {

class IDataList {
 public:
  virtual ~IDataList() = default;
  [[nodiscard]] virtual Expected<std::vector<std::string>> ReadData() const = 0;
};

}  // namespace qv::io::iface
