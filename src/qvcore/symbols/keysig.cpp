#include "qvcore/symbols/keysig.h"

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/notes/keysigutils.h"

namespace qv {

namespace {
constexpr int kKeySigRuleMark = 12;
}  // namespace

KeySig::KeySig(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
               IUndoManager* undoManager, const std::shared_ptr<Stave>& stave, Tick tick,
               const KeySigDetails& details, Tick playTickOffset)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, stave, tick, -1,
                      static_cast<int>(ObjectType::KeySig),
                      ObjectAttributes{accidental::kNone, true, true, true}, 0, 0,
                      playTickOffset, 0, 0, Links{}, false),
      details(details) {}

int KeySig::GetListType() const { return static_cast<int>(ListType::KeySigs); }
int KeySig::GetObjectClass() const { return static_cast<int>(ObjectClass::KeySig); }
std::string KeySig::GetClassName() const { return "KeySig"; }
std::string KeySig::GetTypeName() const { return "Key Signature"; }
void KeySig::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int KeySig::GetDrawOrder() const { return 61; }
bool KeySig::AffectsLayout() const { return true; }
int KeySig::GetRuleMarkType() const { return kKeySigRuleMark; }
void KeySig::SetPitch(int) {}
std::shared_ptr<IUndoable> KeySig::Clone() const { return std::make_shared<KeySig>(*this); }

void KeySig::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (auto other = std::dynamic_pointer_cast<KeySig>(snapshot)) CopyFrom(*other);
}

void KeySig::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  details = dynamic_cast<const KeySig&>(source).details;
}

std::shared_ptr<Track> KeySig::GetTrack() const { return nullptr; }
void KeySig::SetTrack(std::shared_ptr<Track>) {}

std::shared_ptr<KeySig> MakeKeySig(IQVContext* context, std::weak_ptr<ISong> song,
                                   INotifier* notifier, IUndoManager* undoManager,
                                   const std::shared_ptr<Stave>& stave, Tick tick,
                                   const KeySigDetails& details, Tick playTickOffset) {
  return std::make_shared<KeySig>(context, std::move(song), notifier, undoManager, stave, tick,
                                  details, playTickOffset);
}

void KeySig::TransposeKey(const DeltaKeySig& delta, bool transposeKeys, int /*transposeType*/) {
  if (!transposeKeys) return;
  bl::KeySigUtils::TransposeKeyIndex(details.keySigType, delta);
  AnnounceChanged();
}

}  // namespace qv
