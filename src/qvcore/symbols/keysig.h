#pragma once
// A key signature: the key and mode of one stave from its tick on, held in the key-signature
// list with the clefs. It never has a track, and its pitch stays -1.

#include <cstdint>
#include <memory>

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/notes/keysigdetails.h"

namespace qv {

class KeySig : public MusicObjectImpl {
 public:
  // The stave may be empty; the play-tick offset is the last value.
  KeySig(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
         IUndoManager* undoManager, const std::shared_ptr<Stave>& stave, Tick tick,
         const KeySigDetails& details, Tick playTickOffset);
  KeySig(const KeySig& other) = default;

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  void BuildUndoObject() override;
  [[nodiscard]] int GetDrawOrder() const override;
  [[nodiscard]] bool AffectsLayout() const override;
  [[nodiscard]] int GetRuleMarkType() const override;
  // The pitch of a key signature never changes.
  void SetPitch(int pitch) override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;
  [[nodiscard]] std::shared_ptr<Track> GetTrack() const override;
  void SetTrack(std::shared_ptr<Track> track) override;
  // Moves the key by the delta when transposeKeys is set; the caller took the snapshot.
  void TransposeKey(const DeltaKeySig& delta, bool transposeKeys, int transposeType) override;

  [[nodiscard]] const KeySigDetails& GetKeySigDetails() const { return details; }

 private:
  KeySigDetails details;
};

[[nodiscard]] std::shared_ptr<KeySig> MakeKeySig(IQVContext* context, std::weak_ptr<ISong> song,
                                                 INotifier* notifier, IUndoManager* undoManager,
                                                 const std::shared_ptr<Stave>& stave, Tick tick,
                                                 const KeySigDetails& details,
                                                 Tick playTickOffset);

}  // namespace qv
