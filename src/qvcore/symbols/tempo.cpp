#include "qvcore/symbols/tempo.h"

#include "qvcore/foundation/objectcodes.h"

namespace qv {

Tempo::Tempo(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
             IUndoManager* undoManager, Tick tick, std::int32_t tempo)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, {}, tick, -1,
                      static_cast<int>(ObjectType::Tempo), ObjectAttributes{}, 0, 0, 0, 0, 0,
                      Links{}, false),
      tempo(tempo) {}

int Tempo::GetListType() const { return static_cast<int>(ListType::Globals); }
int Tempo::GetObjectClass() const { return static_cast<int>(ObjectClass::Tempo); }
std::string Tempo::GetClassName() const { return "Tempo"; }
std::string Tempo::GetTypeName() const { return "Tempo"; }
void Tempo::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int Tempo::GetDrawOrder() const { return 120; }
std::shared_ptr<IUndoable> Tempo::Clone() const { return std::make_shared<Tempo>(*this); }

void Tempo::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (auto other = std::dynamic_pointer_cast<Tempo>(snapshot)) CopyFrom(*other);
}

void Tempo::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  tempo = dynamic_cast<const Tempo&>(source).tempo;
}

}  // namespace qv
