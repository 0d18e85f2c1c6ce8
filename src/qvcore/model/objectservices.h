#pragma once
// The context, notifier and undo manager a music object is made with. Every object of a song
// has the same three, so objects share one record per distinct set instead of holding three
// pointers each.

#include <compare>

namespace qv {

class IQVContext;
class INotifier;
class IUndoManager;

struct ObjectServices {
  IQVContext* context = nullptr;
  INotifier* notifier = nullptr;
  IUndoManager* undoManager = nullptr;

  auto operator<=>(const ObjectServices&) const = default;
};

// The one record of these three, made on first use and kept for the life of the program.
// Safe to call from any thread.
[[nodiscard]] const ObjectServices* SharedObjectServices(const ObjectServices& services);

}  // namespace qv
