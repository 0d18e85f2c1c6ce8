#include "qvcore/symbols/clef.h"

#include "qvcore/foundation/objectcodes.h"

namespace qv {

namespace {
constexpr int kClefRuleMark = 17;
}  // namespace

Clef::Clef(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
           IUndoManager* undoManager, const std::shared_ptr<Stave>& stave, Tick tick,
           std::int32_t clefType, std::int32_t scalePercent)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, stave, tick, -1,
                      static_cast<int>(ObjectType::Clef), ObjectAttributes{}, 0, 0, 0, 0, 0,
                      Links{}, false),
      clefType(clefType),
      scalePercent(scalePercent) {}

int Clef::GetListType() const { return static_cast<int>(ListType::KeySigs); }
int Clef::GetObjectClass() const { return static_cast<int>(ObjectClass::Clef); }
std::string Clef::GetClassName() const { return "Clef"; }
std::string Clef::GetTypeName() const { return "Clef"; }
void Clef::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int Clef::GetDrawOrder() const { return 131; }
bool Clef::AffectsLayout() const { return true; }
int Clef::GetRuleMarkType() const { return kClefRuleMark; }
std::shared_ptr<IUndoable> Clef::Clone() const { return std::make_shared<Clef>(*this); }

void Clef::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (auto other = std::dynamic_pointer_cast<Clef>(snapshot)) CopyFrom(*other);
}

void Clef::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  const auto& other = dynamic_cast<const Clef&>(source);
  clefType = other.clefType;
  scalePercent = other.scalePercent;
}

std::shared_ptr<Clef> MakeClef(IQVContext* context, std::weak_ptr<ISong> song,
                               INotifier* notifier, IUndoManager* undoManager,
                               const std::shared_ptr<Stave>& stave, Tick tick,
                               std::int32_t clefType, std::int32_t scalePercent) {
  return std::make_shared<Clef>(context, std::move(song), notifier, undoManager, stave, tick,
                                clefType, scalePercent);
}

}  // namespace qv
