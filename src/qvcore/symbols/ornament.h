#pragma once
// One music-font symbol on a stave at a tick and a height: an ornament, a dynamic or a rest,
// told apart only by the symbol it shows, which it keeps for life. Its pitch is a display
// pitch (35 the stave's middle line, one step per half line gap); the symbol map's offset
// percentages place the glyph against the point.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "qvcore/model/iornament.h"
#include "qvcore/services/irenderer.h"
#include "qvcore/symbols/pendingmove.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv {

class Ornament : public IOrnament {
 public:
  // The palette's prototype: tick 0, pitch 0, no track or stave.
  Ornament(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
           IUndoManager* undoManager, std::int32_t charCode, int objectType);
  // The readers' and auto layout's form, every value as passed.
  Ornament(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
           IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
           Tick tick, int pitch, std::int32_t charCode, int xAdjust, Links links, int objectType);
  Ornament(const Ornament& other) = default;

  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // The base entries and "charCode", the symbol's name ("Undefined" without one).
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  [[nodiscard]] int GetPitchReference() const override;
  void BuildUndoObject() override;
  [[nodiscard]] int GetDrawOrder() const override;
  [[nodiscard]] std::vector<int> GetSnapRuleMarkTypes() const override;
  [[nodiscard]] bool IsAttachable() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;
  // The extents of the glyph in the music fonts at the context's line gap.
  [[nodiscard]] geom::Rect<int> GetExtents() const override;
  // The x interpolated at the tick; the horizontal adjustment is added by the display object.
  [[nodiscard]] Expected<int> GetX() const override;
  // The stave's middle line raised by the display pitch.
  [[nodiscard]] Expected<int> GetY(graphics::OutputDeviceType device) const override;
  // One display object of kind Ornament at x + xAdjust; none (with a warning) without a
  // position.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  // Its x is that of its own tick, which only a ruler holding the tick gives.
  [[nodiscard]] bool DrawsOnlyOnItsRuler() const override { return true; }
  // The extents at the pointer's x and the stave position under it, as feedback.
  void DragFeedback(gdi::DeviceContext& dc, const CursorPos& position) const;
  // Opens the ornament editor (offset, stave, track).
  void LButtonDblClk() override;
  void EditObject(int command) override;
  // Marks the move unless the player is playing.
  void Start() override;
  // Moves to the drop's tick, display pitch and stave; nothing while playing or when the
  // drop has no stave.
  void Finish(const CursorPos& position) override;

  // The 21 rest symbols: 113..126 and 220..226.
  [[nodiscard]] bool IsRest() const override;
  // A rest put on a line stands where a rest is written on a stave whose middle line that
  // is: a rest glyph is drawn up from its point, so a crotchet or shorter rest keeps a pitch
  // four steps lower, a semibreve rest two steps higher (hanging from the line above), a minim
  // rest the line itself. These are the places the rest filler gives its rests.
  [[nodiscard]] int GetPlacementShift() const override;
  [[nodiscard]] std::int32_t GetCharCode() const { return charCode; }

  // The glyph's placement offset from the symbol map's percentages, rounded half away.
  [[nodiscard]] static geom::Point<int> GlyphOffset(SymbolIndex symbol, geom::Size<int> glyph);
  // Half a line gap beyond the glyph at the sides, four gaps and a half above, one below.
  [[nodiscard]] static geom::Rect<int> ExtentsOfGlyph(SymbolIndex symbol, geom::Size<int> glyph,
                                                      int lineGap);
  // What the page draws for a placed ornament: the glyph at the point plus its offset, in the
  // track's colour for the device (black without a track).
  void DrawSymbols(graphics::IRenderer& renderer, geom::Point<int> position) const;
  void DrawSymbols(gdi::DeviceContext& dc, geom::Point<int> position) const;

 private:
  std::int32_t charCode;
  PendingMove pendingMove;
};

// What auto layout's rest filling makes: the symbol at the tick and display pitch, without
// adjustment or links, object type Ornament.
[[nodiscard]] std::shared_ptr<Ornament> MakeOrnament(IQVContext* context, std::weak_ptr<ISong> song,
                                                     INotifier* notifier, IUndoManager* undoManager,
                                                     const std::shared_ptr<Track>& track,
                                                     const std::shared_ptr<Stave>& stave, Tick tick,
                                                     int pitch, std::int32_t charCode);

}  // namespace qv
