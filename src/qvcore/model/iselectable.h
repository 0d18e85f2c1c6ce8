#pragma once
// What the selection list asks of an object it holds.

#include <cstdint>

namespace qv {

class MusicObjectImpl;
struct SelectionReadout;

class ISelectable {
 public:
  virtual ~ISelectable() = default;

  [[nodiscard]] virtual std::uint64_t GetId() const = 0;
  [[nodiscard]] virtual int GetObjectType() const = 0;
  [[nodiscard]] virtual int GetObjectClass() const = 0;
  // Adds the object's values to the Edit Selected readout.
  virtual void AddToReadout(SelectionReadout& readout) const = 0;
  [[nodiscard]] virtual bool IsTuplet() const = 0;
  // The music object this is, if it is one, without a search of the bases.
  [[nodiscard]] virtual const MusicObjectImpl* AsMusicObject() const noexcept { return nullptr; }
  [[nodiscard]] virtual MusicObjectImpl* AsMusicObject() noexcept { return nullptr; }
};

}  // namespace qv
