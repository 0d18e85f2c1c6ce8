#pragma once
// A key signature: the key and mode of one stave from its tick on, held in the key-signature
// list with the clefs. It draws its sharps or flats where the clef in force puts them,
// optionally after the naturals that cancel the previous key. It never has a track, and its
// pitch stays -1.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "qvcore/model/keysigdetails.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/services/irenderer.h"
#include "qvcore/symbols/pendingmove.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv {

class IDisplayable;

class KeySig : public MusicObjectImpl {
 public:
  // Accidental kinds as drawn (Accidental values) and their symbols.
  static constexpr int kFlat = 2;
  static constexpr int kSharp = 3;
  static constexpr SymbolIndex kSharpSymbol = 109;
  static constexpr SymbolIndex kFlatSymbol = 110;
  static constexpr SymbolIndex kNaturalSymbol = 111;
  static constexpr int kMaxAccidentals = 7;

  // The stave may be empty; the play-tick offset is the last value. A key index outside
  // 1..15 becomes C major (logged).
  KeySig(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
         IUndoManager* undoManager, const std::shared_ptr<Stave>& stave, Tick tick,
         const KeySigDetails& details, Tick playTickOffset);
  KeySig(const KeySig& other) = default;

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // The base entries and "keySigType" (the key's combined name) and "keySigMode".
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  [[nodiscard]] int GetPitchReference() const override;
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
  // A relative pitch text ("+2") of Edit Selected transposes the key by semitones.
  void EditSelectedKey(const records::EditSelectedArgs& args) override;

  // Relative to the position: half a line gap left of it, one gap per accidental (cancelled
  // ones included when cancelling is on), four gaps above and below the middle line.
  [[nodiscard]] geom::Rect<int> GetExtents() const override;
  // The x of the key-signature mark at the tick, plus the horizontal adjustment.
  [[nodiscard]] Expected<int> GetX() const override;
  // The y of the stave's middle line.
  [[nodiscard]] Expected<int> GetY(graphics::OutputDeviceType device) const override;
  // One display object of kind KeySig; none (with a warning) without a position.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  // Opens the key-signature editor (not while playing); OK rebuilds the page.
  void LButtonDblClk() override;
  // Opens the same editor, without the player check and the rebuild.
  void EditObject(int command) override;
  // Marks the move; the operation "Move Key Signature" opens when the drop is accepted.
  void Start() override;
  // Moves to the drop's tick and stave and has the page rebuilt; nothing while playing or
  // when the drop has no stave.
  void Finish(const CursorPos& position) override;

  // The extents at the pointer's x on the middle line of the stave under it, as feedback.
  void DragFeedback(gdi::DeviceContext& dc, const CursorPos& position) const;

  [[nodiscard]] const KeySigDetails& GetKeySigDetails() const { return details; }
  // The number of sharps or flats drawn, 0..7.
  [[nodiscard]] int GetAccidentalCount() const;
  // kSharp for C major and the sharp keys, else kFlat.
  [[nodiscard]] int GetAccidentalKind() const;
  // The common setter; an index outside 1..15 becomes C major (logged).
  void SetKeySig(const KeySigDetails& newDetails);
  // Moves the key by semitones on its own sharp or flat side, then announces it changed.
  void TransposeBy(int semitones);
  // Only a relative pitch text (leading "+" or "-") transposes; the octave text is unused.
  void ApplyPitchText(std::string_view octaveText, std::string_view pitchText);

  // Stave offsets in half line gaps below the middle line of the first n accidentals of a
  // kind on a clef kind; n is bounded to 0..7.
  [[nodiscard]] static std::vector<int> GetAccidentalPositions(int kind, int count, int clefType);
  // Where the naturals go that cancel the previous key before the new one.
  [[nodiscard]] static std::vector<int> GetCancelPositions(int previousKind, int previousCount,
                                                           int newKind, int newCount, int clefType);

  // The accidentals (and, drawing a key-signature display object with cancelling on, the
  // naturals before them) at the position; tick -1 means the own tick.
  [[nodiscard]] symboldrawing::PlacedSymbols GetSymbols(geom::Point<int> position, Tick tick,
                                                        bool withCancel) const;
  // The renderer reads the display object being drawn from its current object.
  void DrawSymbols(graphics::IRenderer& renderer, geom::Point<int> position, Tick tick) const;
  void DrawSymbols(gdi::DeviceContext& dc, geom::Point<int> position, const IDisplayable* display,
                   Tick tick) const;

 private:
  [[nodiscard]] int ClefTypeForDrawing(Tick tick) const;
  [[nodiscard]] std::shared_ptr<KeySig> PreviousKeySig() const;

  KeySigDetails details;
  PendingMove pendingMove;
};

[[nodiscard]] std::shared_ptr<KeySig> MakeKeySig(IQVContext* context, std::weak_ptr<ISong> song,
                                                 INotifier* notifier, IUndoManager* undoManager,
                                                 const std::shared_ptr<Stave>& stave, Tick tick,
                                                 const KeySigDetails& details, Tick playTickOffset);

}  // namespace qv
