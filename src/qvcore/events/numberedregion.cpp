/*
 * Adds one integer to a region and carries it through the property list, copying and editing.
 * Double click and edit command share one path, which ends in the object editors of the context.
 */
#include "qvcore/events/numberedregion.h"

#include <fmt/format.h>

#include <utility>

#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

NumberedRegion::NumberedRegion(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                               IUndoManager* undoManager, std::weak_ptr<Track> track,
                               std::weak_ptr<Stave> stave, Tick tick, Tick endTick, int pitch,
                               int objectType, int numberToShow)
    : RegionImpl(context, std::move(song), notifier, undoManager, std::move(track),
                 std::move(stave), tick, endTick, pitch, objectType),
      numberToShow_(numberToShow) {}

void NumberedRegion::SetNumberToShow(int number) { SetValue(numberToShow_, number); }

std::map<std::string, std::string> NumberedRegion::GetProperties() const {
  auto properties = RegionImpl::GetProperties();
  properties.emplace("numberToShow", fmt::format("{}", numberToShow_));
  return properties;
}

// The cast throws std::bad_cast for a source of another class, and by then the base part has
// already been copied.
void NumberedRegion::CopyFrom(const IPersistable& source) {
  RegionImpl::CopyFrom(source);
  numberToShow_ = dynamic_cast<const NumberedRegion&>(source).numberToShow_;
}

// Does nothing when the context has no editors. The object must be owned by a shared_ptr, as
// shared_from_this needs it.
void NumberedRegion::LButtonDblClk() {
  if (IObjectEditors* editors = GetContext()->GetObjectEditors()) {
    (void)editors->EditObject(std::static_pointer_cast<MusicObjectImpl>(shared_from_this()));
  }
}

void NumberedRegion::EditObject(int /*command*/) { LButtonDblClk(); }

}  // namespace qv
