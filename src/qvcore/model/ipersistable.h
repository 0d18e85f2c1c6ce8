#pragma once
// The root interface of every stored model object: its three codes, names, list key, id and
// undo bookkeeping, its deletion announcement and its property list.

#include <cstdint>
#include <map>
#include <string>

#include "qvcore/foundation/types.h"

namespace qv {

class MusicObjectImpl;

class IPersistable {
 public:
  virtual ~IPersistable() = default;

  [[nodiscard]] virtual int GetListType() const = 0;
  [[nodiscard]] virtual int GetObjectClass() const = 0;
  [[nodiscard]] virtual int GetObjectType() const = 0;
  [[nodiscard]] virtual std::string GetClassName() const = 0;
  [[nodiscard]] virtual std::string GetTypeName() const = 0;
  // 200 × tick + pitch + 300 in 32-bit unsigned arithmetic for music objects.
  [[nodiscard]] virtual OrderKey GetOrderKey() const = 0;
  [[nodiscard]] virtual bool HasSameId(const IPersistable& other) const = 0;
  // 0 means no id yet.
  [[nodiscard]] virtual std::uint64_t GetId() const = 0;
  virtual void SetId(std::uint64_t id) = 0;
  // The undo operation in which the object last recorded a snapshot; -1 for none.
  [[nodiscard]] virtual std::int64_t GetLastOpCount() const = 0;
  virtual void AnnounceDeleted() const = 0;
  [[nodiscard]] virtual std::map<std::string, std::string> GetProperties() const = 0;
  [[nodiscard]] virtual bool ChangedInOperation(int operation) const = 0;
  // The music object this is, if it is one: what a cast would find, without a search of the
  // bases (a large deletion or copy asks it of every object).
  [[nodiscard]] virtual const MusicObjectImpl* AsMusicObject() const noexcept { return nullptr; }
  [[nodiscard]] virtual MusicObjectImpl* AsMusicObject() noexcept { return nullptr; }
};

}  // namespace qv
