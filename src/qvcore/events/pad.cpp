#include "qvcore/events/pad.h"

#include <fmt/format.h>

#include <algorithm>

#include "qvcore/foundation/objectcodes.h"

namespace qv {

Pad::Pad(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
         IUndoManager* undoManager, Tick tick, int padSpace)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, {}, tick, -1,
                      static_cast<int>(ObjectType::Pad), ObjectAttributes{}, 0, 0, 0, 0, 0, Links{},
                      false),
      padSpace(padSpace) {}

int Pad::GetListType() const { return static_cast<int>(ListType::Globals); }
int Pad::GetObjectClass() const { return static_cast<int>(ObjectClass::Pad); }
std::string Pad::GetClassName() const { return "Pad"; }
std::string Pad::GetTypeName() const { return "Pad"; }

std::map<std::string, std::string> Pad::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  properties.emplace("padSpace", fmt::format("{}", padSpace));
  return properties;
}

void Pad::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
std::shared_ptr<IUndoable> Pad::Clone() const { return std::make_shared<Pad>(*this); }

void Pad::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (auto other = std::dynamic_pointer_cast<Pad>(snapshot)) CopyFrom(*other);
}

void Pad::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  padSpace = dynamic_cast<const Pad&>(source).padSpace;
}

int Pad::WidthForGap(int gap) const {
  const long product = static_cast<long>(gap) * padSpace;
  return static_cast<int>(product >= 0 ? (product + 1) / 2 : -((-product + 1) / 2));
}

int Pad::StretchedSpace(int padSpace, int dx, int gap) {
  return std::max(1, padSpace + dx / std::max(1, gap / 2));
}

void Pad::SetPadSpace(int value) {
  if (IsLockedByTrack() || padSpace == value) return;
  BuildUndoObject();
  padSpace = value;
  AnnounceChanged();
}

}  // namespace qv
