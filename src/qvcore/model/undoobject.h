#pragma once
// One entry of the undo engine's lists: a group marker carrying an operation's name, or the
// record of one object that was added, deleted or changed (with its state before the change).

#include <cstdint>
#include <memory>
#include <string>

namespace qv {

class IPersistable;
class IUndoable;

enum class UndoKind : std::int32_t {
  Marker = 1,
  Added = 2,
  Deleted = 3,
  Changed = 4,
};

struct UndoObject {
  UndoKind kind = UndoKind::Marker;
  std::shared_ptr<IUndoable> snapshot;  // Changed only: the state to return to
  std::shared_ptr<IUndoable> object;    // the live object; empty for markers
  // Marker only: the operation's name, shared with the marker's copies. An entry of another
  // kind holds none, so that the entries of a large operation stay small.
  std::shared_ptr<const std::string> name;
  // Deleted only: the object listed right after it under the same key when it went, to put it
  // back before; only compared with listed objects, never followed.
  const IPersistable* standsBefore = nullptr;

  [[nodiscard]] static UndoObject Marker(std::string name) {
    return {UndoKind::Marker, nullptr, nullptr,
            std::make_shared<const std::string>(std::move(name)), nullptr};
  }
  // Another marker of the same operation.
  [[nodiscard]] static UndoObject MarkerAs(const UndoObject& marker) {
    return {UndoKind::Marker, nullptr, nullptr, marker.name, nullptr};
  }
  [[nodiscard]] static UndoObject Of(UndoKind kind, std::shared_ptr<IUndoable> object,
                                     std::shared_ptr<IUndoable> snapshot = nullptr) {
    return {kind, std::move(snapshot), std::move(object), {}, nullptr};
  }
  [[nodiscard]] static UndoObject Deleted(std::shared_ptr<IUndoable> object,
                                          const IPersistable* standsBefore) {
    return {UndoKind::Deleted, nullptr, std::move(object), {}, standsBefore};
  }
  [[nodiscard]] bool IsMarker() const { return kind == UndoKind::Marker; }
  // The operation's name; empty for an entry that is no marker.
  [[nodiscard]] std::string Name() const { return name ? *name : std::string{}; }
};

}  // namespace qv
