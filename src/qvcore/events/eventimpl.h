#pragma once
// The base of the raw MIDI event objects (controller, channel pressure, pitch wheel, system
// exclusive): a sounding object that carries the data bytes of its message, is shown as a
// marker at its tick and is moved by dragging.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/notes/basenoteimpl.h"
#include "qvcore/records/idisplayable.h"
#include "qvcore/records/outputdevicetype.h"

namespace qv {

using EventData = std::vector<std::uint8_t>;

class EventImpl : public BaseNoteImpl {
 public:
  // The file readers' and the recorder's form: pitch -1, visible, printable, editable.
  EventImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
            IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
            Tick tick, std::uint8_t channel, std::uint8_t status, EventData data, int objectType);
  // The palette's prototype: no track or stave, tick -1, channel of the track, no data.
  EventImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
            IUndoManager* undoManager, int objectType, std::uint8_t status);
  EventImpl(const EventImpl& other) = default;

  // "0x0A" with hex, else "10".
  [[nodiscard]] static std::string ByteToString(bool hex, std::uint8_t byte);
  // Whether the marker of an event with this kind and data shows under the display filter
  // (Display.MidiEvents: below 0 none, 0..127 controller events of that number, above 127
  // all). Events are shown only on the screen; an event without data always shows.
  [[nodiscard]] static bool IsShownUnderFilter(int objectType, const EventData& data, int filter,
                                               graphics::OutputDeviceType device);

  // IPersistable: the base entries and "data", every byte in decimal separated by spaces; no
  // "data" entry without bytes.
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;

  // Music object
  [[nodiscard]] int GetPitchReference() const override;
  void BuildUndoObject() override;
  // The event's editor opens on a double click.
  void EditObject(int command) override;
  // Opens the operation "Move <type name>".
  void Start() override;
  // Moves the event to the location's tick and stave; nothing while the player plays.
  void Finish(const CursorPos& position) override;
  // Two line gaps around the tick on every side.
  [[nodiscard]] geom::Rect<int> GetExtents() const override;
  [[nodiscard]] int GetDrawOrder() const override;
  // Events have no pitch.
  void SetPitch(int pitch) override;
  [[nodiscard]] bool IsPlayable() const override;

  // IUndoable: a snapshot on another track files the event again under its old place.
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  // The base state, the channel and the data bytes.
  void CopyFrom(const IPersistable& source) override;

  // Events take no room in the layout: a change redraws only the marker.
  [[nodiscard]] bool AffectsLayout() const override;
  // The layout's x of the tick for the event's rule-mark kind, without the horizontal
  // adjustment.
  [[nodiscard]] Expected<int> GetX() const override;
  // One line gap below the top of the system holding the tick.
  [[nodiscard]] Expected<int> GetY(graphics::OutputDeviceType device) const override;
  // The marker, when the display filter shows the event on this device (IsShownUnderFilter):
  // one display object of the marker kind at (GetX, GetY) with the extents moved there.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  // The marker needs the x of the event's own tick.
  [[nodiscard]] bool DrawsOnlyOnItsRuler() const override { return true; }

  // The display kind of the marker and the symbol it draws.
  [[nodiscard]] virtual DisplayObjectType GetDisplayKind() const = 0;
  [[nodiscard]] virtual int GetMarkerSymbol() const = 0;

  [[nodiscard]] const EventData& GetData() const { return data_; }
  // Nothing on a locked track or for the same bytes; else store and announce. Takes no undo
  // snapshot: the event editors take it before they change an event.
  void SetData(const EventData& data);

 private:
  EventData data_;
};

}  // namespace qv
