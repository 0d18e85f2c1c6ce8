#pragma once
// A clef: which pitch each line of one stave stands for from its tick on. Held in the
// key-signature list; every stave opens with one at tick 0, which cannot be moved.

#include <cstdint>
#include <memory>

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/services/irenderer.h"
#include "qvcore/symbols/pendingmove.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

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
  static constexpr std::int32_t kMinScalePercent = 10;
  static constexpr std::int32_t kMaxScalePercent = 200;

  // scalePercent: display size, 100 for a stave's own clef; kept in 10..200.
  Clef(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
       IUndoManager* undoManager, const std::shared_ptr<Stave>& stave, Tick tick,
       std::int32_t clefType, std::int32_t scalePercent);
  Clef(const Clef& other) = default;

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // The base entries and "clef" (the kind's name, empty for an unknown kind) and
  // "scalePercent".
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  [[nodiscard]] int GetPitchReference() const override;
  void BuildUndoObject() override;
  [[nodiscard]] int GetDrawOrder() const override;
  [[nodiscard]] bool AffectsLayout() const override;
  [[nodiscard]] int GetRuleMarkType() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;
  // (0, -4g, 4g, 4g) from the position, whatever the scale.
  [[nodiscard]] geom::Rect<int> GetExtents() const override;
  // The x of the clef mark at the tick.
  [[nodiscard]] Expected<int> GetX() const override;
  // The y of the stave's middle line.
  [[nodiscard]] Expected<int> GetY(graphics::OutputDeviceType device) const override;
  // One display object of kind Clef; none (with a warning) without a position.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  // Opens the clef editor (not while playing); OK rebuilds the page.
  void LButtonDblClk() override;
  void EditObject(int command) override;
  // Marks the move, unless the clef is a stave's own at tick 0 or the player is playing.
  void Start() override;
  // Moves a clef change to the drop's tick and stave and has the page rebuilt; nothing for
  // the clef at tick 0, while playing, or when the drop has no stave.
  void Finish(const CursorPos& position) override;

  // A ClefType value; other values are kept but name and draw nothing.
  [[nodiscard]] std::int32_t GetClefType() const { return clefType; }
  [[nodiscard]] std::int32_t GetScalePercent() const { return scalePercent; }
  // Takes a snapshot and stores; the caller rebuilds the display.
  void SetClefType(std::int32_t type);
  // The common setter; the value is clamped to 10..200 first.
  void SetScalePercent(std::int32_t percent);

  // The music-font symbol of a kind, 0 for an unknown kind.
  [[nodiscard]] static SymbolIndex SymbolOfType(std::int32_t type);
  // The property-list name of a kind, empty for an unknown kind.
  [[nodiscard]] static std::string NameOfType(std::int32_t type);

  // The clef's own drawing: its symbol at the point in the context's current music font.
  void DrawSymbols(gdi::DeviceContext& dc, geom::Point<int> point) const;
  // What the page draws for a placed clef: at the line gap scaled by scalePercent, the symbol
  // two scaled gaps below the position (the stave's middle line), in fonts of that gap.
  void DrawScaled(graphics::IRenderer& renderer, geom::Point<int> position) const;
  [[nodiscard]] int ScaledLineGap() const;

 private:
  std::int32_t clefType;
  std::int32_t scalePercent;
  PendingMove pendingMove;
};

[[nodiscard]] std::shared_ptr<Clef> MakeClef(IQVContext* context, std::weak_ptr<ISong> song,
                                             INotifier* notifier, IUndoManager* undoManager,
                                             const std::shared_ptr<Stave>& stave, Tick tick,
                                             std::int32_t clefType, std::int32_t scalePercent);

}  // namespace qv
