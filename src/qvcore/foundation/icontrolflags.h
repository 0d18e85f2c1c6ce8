#pragma once
// The run-time switches read once from the configuration. Their fields are read directly; only
// the play auto-repeat switch goes through the interface. Destroying the record writes part of
// it back into the configuration.

namespace qv {

class IControlFlags {
 public:
  virtual ~IControlFlags() = default;
  [[nodiscard]] virtual bool GetPlayAutoRepeat() const = 0;
  virtual void SetPlayAutoRepeat(bool repeat) = 0;
};

}  // namespace qv
