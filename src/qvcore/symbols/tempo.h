#pragma once
// A tempo change: playback speed in crotchets per minute from its tick on, held in the
// globals list and read by the tick-to-time conversion. A tempo read from a MIDI file also keeps
// the file's exact microseconds per crotchet, which playback and MIDI export use. On the screen,
// while all MIDI events are shown, it is a mark above its system, a crotchet, "=" and the number;
// it is never printed.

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

class Tempo : public MusicObjectImpl {
 public:
  static constexpr SymbolIndex kTempoSymbol = 62;
  // "Display.MidiEvents" above this shows every MIDI event, tempo marks included.
  static constexpr int kAllMidiEvents = 127;

  // Pitch -1, no track or stave until it is placed.
  Tempo(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
        IUndoManager* undoManager, Tick tick, std::int32_t tempo);
  Tempo(const Tempo& other) = default;
  // A tempo of exactly `micros` microseconds per crotchet (above 0), shown as the nearest whole
  // crotchets per minute.
  [[nodiscard]] static std::shared_ptr<Tempo> FromMicrosPerCrotchet(IQVContext* context,
                                                                    std::weak_ptr<ISong> song,
                                                                    INotifier* notifier,
                                                                    IUndoManager* undoManager,
                                                                    Tick tick, std::int32_t micros);

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // The base entries and "tempo".
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  void BuildUndoObject() override;
  [[nodiscard]] int GetDrawOrder() const override;
  // The song has one tempo at a tick, whichever stave it is drawn over.
  [[nodiscard]] bool HoldsForEveryStave() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;
  // Four line gaps high around the position, from two gaps left of it to the end of the
  // number.
  [[nodiscard]] geom::Rect<int> GetExtents() const override;
  // The x interpolated at the tick.
  [[nodiscard]] Expected<int> GetX() const override;
  // One line gap below the top of the system holding the tick; an error when none holds it.
  [[nodiscard]] Expected<int> GetY(graphics::OutputDeviceType device) const override;
  // One display object of kind Tempo, only on the screen while all MIDI events are shown.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  // The square of the mark where it would stand at the pointer, as feedback.
  void DragFeedback(gdi::DeviceContext& dc, const CursorPos& position) const;
  // Runs the tempo editor.
  void LButtonDblClk() override;
  void EditObject(int command) override;
  // Marks the move unless the player is playing.
  void Start() override;
  // Moves to the drop's tick, pitch and stave (tick 0 included); nothing while playing or
  // when the drop has no stave.
  void Finish(const CursorPos& position) override;

  // Crotchets per minute; 0 means not chosen yet.
  [[nodiscard]] std::int32_t GetTempo() const { return tempo; }
  // Sets whole crotchets per minute; an exact tempo from a file is given up.
  void SetTempo(std::int32_t value);
  // The exact speed: from the microseconds per crotchet when the tempo has them, else the whole
  // crotchets per minute.
  [[nodiscard]] double GetCrotchetsPerMinute() const;
  // The exact microseconds per crotchet when the tempo has them, else the whole crotchets per
  // minute converted (rounded down); 0 when no tempo is chosen.
  [[nodiscard]] std::int32_t GetMicrosPerCrotchet() const;
  // Whether the tempo keeps exact microseconds per crotchet besides its whole crotchets.
  [[nodiscard]] bool HasExactMicros() const { return micros > 0; }

  // Whether a mark is shown on the device under the "Display.MidiEvents" filter.
  [[nodiscard]] static bool IsShown(int midiEventsFilter, graphics::OutputDeviceType device);
  // The note and its sign one line gap left of the position, then the number.
  [[nodiscard]] symboldrawing::PlacedSymbols GetSymbols(geom::Point<int> position) const;
  void DrawSymbols(graphics::IRenderer& renderer, geom::Point<int> position) const;
  void DrawSymbols(gdi::DeviceContext& dc, geom::Point<int> position) const;

 private:
  // Where the number begins, from the position: after the note and its sign, which are about
  // two line gaps wide.
  [[nodiscard]] static int NumberStart(int lineGap);

  std::int32_t tempo;
  std::int32_t micros = 0;  // exact microseconds per crotchet; 0 when only `tempo` is known
  PendingMove pendingMove;
};

}  // namespace qv
