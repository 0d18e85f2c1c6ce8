#pragma once
// A tempo change: playback speed in crotchets per minute from its tick on, held in the
// globals list and read by the tick-to-time conversion.

#include <cstdint>
#include <memory>

#include "qvcore/model/musicobjectimpl.h"

namespace qv {

class Tempo : public MusicObjectImpl {
 public:
  // Pitch -1, no track or stave until it is placed.
  Tempo(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
        IUndoManager* undoManager, Tick tick, std::int32_t tempo);
  Tempo(const Tempo& other) = default;

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  void BuildUndoObject() override;
  [[nodiscard]] int GetDrawOrder() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;

  // Crotchets per minute; 0 means not chosen yet.
  [[nodiscard]] std::int32_t GetTempo() const { return tempo; }

 private:
  std::int32_t tempo;
};

}  // namespace qv
