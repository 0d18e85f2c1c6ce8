#pragma once
// A clef: which pitch each line of one stave stands for from its tick on. Held in the
// key-signature list; every stave opens with one at tick 0.

#include <cstdint>
#include <memory>

#include "qvcore/model/musicobjectimpl.h"

namespace qv {

enum class ClefType : std::int32_t {
  Treble = 0,
  Bass = 1,
  Alto = 2,
  Tenor = 3,
  Drum = 4,
  BarberShopTreble = 5,
  BarberShopBass = 6,
};

class Clef : public MusicObjectImpl {
 public:
  // scalePercent: display size, 100 for a stave's own clef.
  Clef(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
       IUndoManager* undoManager, const std::shared_ptr<Stave>& stave, Tick tick,
       std::int32_t clefType, std::int32_t scalePercent);
  Clef(const Clef& other) = default;

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  void BuildUndoObject() override;
  [[nodiscard]] int GetDrawOrder() const override;
  [[nodiscard]] bool AffectsLayout() const override;
  [[nodiscard]] int GetRuleMarkType() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;

  // A ClefType value; other values are kept but name and draw nothing.
  [[nodiscard]] std::int32_t GetClefType() const { return clefType; }
  [[nodiscard]] std::int32_t GetScalePercent() const { return scalePercent; }

 private:
  std::int32_t clefType;
  std::int32_t scalePercent;
};

[[nodiscard]] std::shared_ptr<Clef> MakeClef(IQVContext* context, std::weak_ptr<ISong> song,
                                             INotifier* notifier, IUndoManager* undoManager,
                                             const std::shared_ptr<Stave>& stave, Tick tick,
                                             std::int32_t clefType, std::int32_t scalePercent);

}  // namespace qv
