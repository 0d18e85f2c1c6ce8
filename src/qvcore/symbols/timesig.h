#pragma once
// A time signature: the metre of the whole score from its tick on. It lives in the globals
// list, belongs to no stave or track, and the time axis reads its numerator and denominator.

#include <cstdint>
#include <memory>

#include "qvcore/model/musicobjectimpl.h"

namespace qv {

class TimeSig : public MusicObjectImpl {
 public:
  // Pitch -1, no track or stave.
  TimeSig(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
          IUndoManager* undoManager, Tick tick, std::int32_t numerator, std::int32_t denominator,
          bool isAlternateDisplay);
  TimeSig(const TimeSig& other) = default;

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  void BuildUndoObject() override;
  [[nodiscard]] int GetDrawOrder() const override;
  [[nodiscard]] bool AffectsLayout() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;
  // A time signature is never on a stave or a track.
  [[nodiscard]] std::shared_ptr<Stave> GetStave() const override;
  [[nodiscard]] std::shared_ptr<Track> GetTrack() const override;
  void SetStave(std::shared_ptr<Stave> stave) override;
  void SetTrack(std::shared_ptr<Track> track) override;

  // Beats in a bar; 0 marks an incomplete signature (the time axis reads it as 4).
  [[nodiscard]] std::int32_t GetNumerator() const { return numerator; }
  // The note value of one beat: 4 a crotchet, 8 a quaver; 0 or below reads as 4.
  [[nodiscard]] std::int32_t GetDenominator() const { return denominator; }
  // 4/4 drawn as common time, 2/2 as cut time.
  [[nodiscard]] bool IsAlternateDisplay() const { return isAlternateDisplay; }

 private:
  std::int32_t numerator;
  std::int32_t denominator;
  bool isAlternateDisplay;
};

}  // namespace qv
