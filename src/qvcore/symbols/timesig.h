#pragma once
// A time signature: the metre of the whole score from its tick on. It lives in the globals
// list, belongs to no stave or track, and the time axis reads its numerator and denominator.
// It is drawn on every stave of the system that holds its tick; the one at tick 0 cannot be
// moved.

#include <cstdint>
#include <memory>

#include "qvcore/model/itimesig.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/services/irenderer.h"
#include "qvcore/symbols/pendingmove.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv {

class TimeSig : public MusicObjectImpl, public ITimeSig {
 public:
  static constexpr SymbolIndex kCommonTimeSymbol = 47;
  static constexpr SymbolIndex kCutTimeSymbol = 45;

  // Pitch -1, no track or stave.
  TimeSig(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
          IUndoManager* undoManager, Tick tick, std::int32_t numerator, std::int32_t denominator,
          bool isAlternateDisplay);
  TimeSig(const TimeSig& other) = default;

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // The base entries and "numerator", "denominator" and "isAlternateDisplay" ("1" or "0").
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  [[nodiscard]] int GetPitchReference() const override;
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
  // (-g, -2g, g, 2g), twice as wide when either number has two digits.
  [[nodiscard]] geom::Rect<int> GetExtents() const override;
  // One display object per stave of the system holding the tick that is shown on the
  // device, on its middle line at the time-signature mark: kind TimeSig first, TimeSigExtra
  // after. None without a system; none (logged) without an x.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  // Two line gaps right of the pointer, over the stave under it, as feedback.
  void DragFeedback(gdi::DeviceContext& dc, const CursorPos& position) const;
  // Runs the time-signature editor; a change rebuilds the page.
  void LButtonDblClk() override;
  void EditObject(int command) override;
  // Marks the move, unless this is the signature at tick 0 or the player is playing.
  void Start() override;
  // Moves to the drop's tick and has the page rebuilt; nothing at tick 0, while playing or
  // for a drop with no location.
  void Finish(const CursorPos& position) override;

  // Beats in a bar; 0 marks an incomplete signature (the time axis reads it as 4).
  [[nodiscard]] std::int32_t GetNumerator() const override { return numerator; }
  // The note value of one beat: 4 a crotchet, 8 a quaver; 0 or below reads as 4.
  [[nodiscard]] std::int32_t GetDenominator() const override { return denominator; }
  // 4/4 drawn as common time, 2/2 as cut time.
  [[nodiscard]] bool IsAlternateDisplay() const { return isAlternateDisplay; }
  void SetNumerator(std::int32_t value);
  void SetDenominator(std::int32_t value);
  // A multiple of 3 (0 included) over 8.
  [[nodiscard]] bool IsCompoundTime() const override;
  // An incomplete signature (a 0) asks for its editor before it is placed.
  [[nodiscard]] bool NeedsEditWhenPlaced() const;

  // The digit advance of the numerals: 6/5 of a line gap, truncated.
  [[nodiscard]] static int DigitAdvance(int lineGap);
  // The glyphs with the position on the stave's middle line: the common or cut-time symbol on
  // the bottom line, or the numerator centred on the middle line and the denominator on the
  // bottom line, one digit symbol per character.
  [[nodiscard]] symboldrawing::PlacedSymbols GetSymbols(geom::Point<int> position) const;
  void DrawSymbols(graphics::IRenderer& renderer, geom::Point<int> position) const;
  void DrawSymbols(gdi::DeviceContext& dc, geom::Point<int> position) const;

 private:
  [[nodiscard]] bool IsFixed() const;

  std::int32_t numerator;
  std::int32_t denominator;
  bool isAlternateDisplay;
  PendingMove pendingMove;
};

}  // namespace qv
