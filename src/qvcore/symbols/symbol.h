#pragma once
// A free symbol: a piece of text in a font of its own at a stave position, for signs the music
// fonts and ornaments do not offer. It holds only the name of its definition (font, point
// size, text and offset), looked up in the context's symbol list without regard to case. Its
// pitch is a display pitch (35 the stave's middle line, one step per half line gap).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/symbols/pendingmove.h"

namespace qv {

class SymbolDefinition;

class Symbol : public MusicObjectImpl {
 public:
  // The palette's prototype: tick 0, pitch 0, no track or stave.
  Symbol(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
         IUndoManager* undoManager, std::string name, int objectType);
  // The score reader's form, every value as passed.
  Symbol(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
         IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
         Tick tick, int pitch, std::string name, int objectType, int xAdjust);
  Symbol(const Symbol& other) = default;

  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // The base entries and "symbolName".
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  [[nodiscard]] int GetPitchReference() const override;
  void BuildUndoObject() override;
  [[nodiscard]] int GetDrawOrder() const override;
  [[nodiscard]] std::vector<int> GetSnapRuleMarkTypes() const override;
  [[nodiscard]] bool IsAttachable() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;

  // The text's box widened by a line gap on each side, its top at the text's top and its
  // bottom two line gaps below the baseline; empty without a definition. Measured with a
  // font of its own: nothing shared changes.
  [[nodiscard]] geom::Rect<int> GetExtents() const override;
  // The x of the tick (rule-mark kind AnyLast, snapped); the adjustment is part of the text's
  // point and the extents.
  [[nodiscard]] Expected<int> GetX() const override;
  // The stave's middle line raised by the display pitch.
  [[nodiscard]] Expected<int> GetY(graphics::OutputDeviceType device) const override;
  // One display object of kind Symbol; none without a definition or a position.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  // The definition's text centred on its baseline at the text point, in the track's colour
  // on the renderer. Nothing (with a log line) without the song or the definition.
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at,
            const std::shared_ptr<IDisplayable>& display, Tick tick) const override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at, Tick tick) const override;
  // The extents at the pointer's x and the stave position under it, as feedback.
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) const override;

  // Opens the symbol editor (stave, track, adjustment).
  void LButtonDblClk() override;
  void EditObject(int command) override;
  // Marks the move unless the player is playing.
  void Start() override;
  // Moves to the drop's tick, then to the stave and display position under the pointer
  // through the clef there; nothing while playing or where the pointer is on no live stave.
  void Finish(const CursorPos& position) override;

  [[nodiscard]] std::string GetSymbolName() const { return symbolName; }
  // The definition of that name in the context's list; empty (and logged) when none.
  [[nodiscard]] std::shared_ptr<SymbolDefinition> FindDefinition() const;

  // round(pointSize x lineGap x 127 / 540), halves away from zero.
  [[nodiscard]] static int FontHeight(int pointSize, int lineGap);
  // Where the text's baseline centre stands, relative to the position.
  [[nodiscard]] static geom::Point<int> TextPoint(geom::Point<int> offset, int xAdjust,
                                                  int lineGap);
  // The extents of a text of that size drawn at TextPoint.
  [[nodiscard]] static geom::Rect<int> ExtentsOfText(geom::Size<int> text, geom::Point<int> offset,
                                                     int xAdjust, int lineGap);

 private:
  std::string symbolName;
  PendingMove pendingMove;
};

}  // namespace qv
