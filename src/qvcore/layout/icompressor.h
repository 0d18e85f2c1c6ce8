#pragma once
// Scales the selected music in time and pitch around its first element.

namespace qv {

class ICompressor {
 public:
  virtual ~ICompressor() = default;
  // True when there was nothing to do.
  virtual bool Execute() = 0;
};

}  // namespace qv
