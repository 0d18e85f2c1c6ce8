#include "qvcore/symbols/timesig.h"

#include "qvcore/foundation/objectcodes.h"

namespace qv {

TimeSig::TimeSig(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                 IUndoManager* undoManager, Tick tick, std::int32_t numerator,
                 std::int32_t denominator, bool isAlternateDisplay)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, {}, tick, -1,
                      static_cast<int>(ObjectType::TimeSig), ObjectAttributes{}, 0, 0, 0, 0, 0,
                      Links{}, false),
      numerator(numerator),
      denominator(denominator),
      isAlternateDisplay(isAlternateDisplay) {}

int TimeSig::GetListType() const { return static_cast<int>(ListType::Globals); }
int TimeSig::GetObjectClass() const { return static_cast<int>(ObjectClass::TimeSig); }
std::string TimeSig::GetClassName() const { return "TimeSig"; }
std::string TimeSig::GetTypeName() const { return "Time Signature"; }
void TimeSig::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int TimeSig::GetDrawOrder() const { return 60; }
bool TimeSig::AffectsLayout() const { return true; }
std::shared_ptr<IUndoable> TimeSig::Clone() const { return std::make_shared<TimeSig>(*this); }

void TimeSig::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (auto timeSig = std::dynamic_pointer_cast<TimeSig>(snapshot)) CopyFrom(*timeSig);
}

void TimeSig::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  const auto& other = dynamic_cast<const TimeSig&>(source);
  numerator = other.numerator;
  denominator = other.denominator;
  isAlternateDisplay = other.isAlternateDisplay;
}

std::shared_ptr<Stave> TimeSig::GetStave() const { return nullptr; }
std::shared_ptr<Track> TimeSig::GetTrack() const { return nullptr; }
void TimeSig::SetStave(std::shared_ptr<Stave>) {}
void TimeSig::SetTrack(std::shared_ptr<Track>) {}

}  // namespace qv
