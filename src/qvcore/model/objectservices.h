#pragma once
// The context, notifier and undo manager a music object is made with, and its weak links to
// song, track and stave. The objects of one track and stave have the same six, so objects
// share one record per distinct set (SharedObjectServices) instead of holding them each.

#include <memory>

namespace qv {

class IQVContext;
class INotifier;
class ISong;
class IUndoManager;
class Stave;
class Track;

struct ObjectServices {
  IQVContext* context = nullptr;
  INotifier* notifier = nullptr;
  IUndoManager* undoManager = nullptr;
  std::weak_ptr<ISong> song;
  std::weak_ptr<Track> track;
  std::weak_ptr<Stave> stave;
};

}  // namespace qv
