#include "qvcore/events/endofsong.h"

#include "qvcore/foundation/objectcodes.h"

namespace qv {

EndOfSong::EndOfSong(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                     IUndoManager* undoManager, Tick tick)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, {}, tick, -1,
                      static_cast<int>(ObjectType::EndMark), ObjectAttributes{}, 0, 0, 0, 0, 0,
                      Links{}, false) {}

int EndOfSong::GetListType() const { return static_cast<int>(ListType::Globals); }
int EndOfSong::GetObjectClass() const { return static_cast<int>(ObjectClass::EndOfSong); }
std::string EndOfSong::GetClassName() const { return "EndOfSong"; }
std::string EndOfSong::GetTypeName() const { return "End of Song"; }
void EndOfSong::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
bool EndOfSong::AffectsLayout() const { return true; }
std::shared_ptr<IUndoable> EndOfSong::Clone() const {
  return std::make_shared<EndOfSong>(*this);
}

void EndOfSong::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (auto other = std::dynamic_pointer_cast<EndOfSong>(snapshot)) CopyFrom(*other);
}

void EndOfSong::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  const auto& other = dynamic_cast<const EndOfSong&>(source);
  ignore = other.ignore;
  treatAsPart = other.treatAsPart;
  treatAsEnd = other.treatAsEnd;
  justify = other.justify;
}

void EndOfSong::SetIgnore(bool value) { SetFlag(ignore, value); }
void EndOfSong::SetTreatAsPart(bool value) { SetFlag(treatAsPart, value); }
void EndOfSong::SetTreatAsEnd(bool value) { SetFlag(treatAsEnd, value); }
void EndOfSong::SetJustify(bool value) { SetFlag(justify, value); }

void EndOfSong::SetFlag(bool& flag, bool value) {
  if (IsLockedByTrack() || flag == value) return;
  BuildUndoObject();
  flag = value;
  AnnounceChanged();
}

}  // namespace qv
