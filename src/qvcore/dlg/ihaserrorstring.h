#pragma once
// A validator whose message a composite validator may gather instead of showing it.

#include <string>

namespace qv::dlg {

class IHasErrorString {
 public:
  virtual ~IHasErrorString() = default;
  [[nodiscard]] virtual std::string GetErrorString() const = 0;
};

}  // namespace qv::dlg
