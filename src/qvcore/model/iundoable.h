#pragma once
// What the undo engine asks of an object: a snapshot copy, identity, and restoring a snapshot.

#include <cstdint>
#include <memory>

#include "qvcore/foundation/types.h"

namespace qv {

class IPersistable;
class MusicObjectImpl;

class IUndoable {
 public:
  virtual ~IUndoable() = default;

  // A snapshot copy that keeps this object's id.
  [[nodiscard]] virtual std::shared_ptr<IUndoable> Clone() const = 0;
  [[nodiscard]] virtual int GetObjectClass() const = 0;
  [[nodiscard]] virtual OrderKey GetOrderKey() const = 0;
  [[nodiscard]] virtual bool HasSameId(const IPersistable& other) const = 0;
  [[nodiscard]] virtual std::uint64_t GetId() const = 0;
  virtual void SetId(std::uint64_t id) = 0;
  [[nodiscard]] virtual std::int64_t GetLastOpCount() const = 0;
  virtual void AnnounceDeleted() const = 0;
  // Takes over the state of a snapshot during undo and redo.
  virtual void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) = 0;
  [[nodiscard]] virtual bool ChangedInOperation(int operation) const = 0;
  // Takes over another object's base state.
  virtual void CopyFrom(const IPersistable& source) = 0;
  // The music object this is, if it is one, without a search of the bases.
  [[nodiscard]] virtual const MusicObjectImpl* AsMusicObject() const noexcept { return nullptr; }
  [[nodiscard]] virtual MusicObjectImpl* AsMusicObject() noexcept { return nullptr; }
};

}  // namespace qv
