#pragma once
// A system-exclusive message (status 0xF0): shown as a marker labelled "SX".
// Lives in the song's note list; the event base holds its state and behaviour.

#include <memory>
#include <string>

#include "qvcore/events/eventimpl.h"

namespace qv {

class SysEx final : public EventImpl {
 public:
  static constexpr int kMarkerSymbol = 61;

  // The file readers' and the recorder's form: status with the channel split off.
  SysEx(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
        IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
        Tick tick, std::uint8_t channel, std::uint8_t status, EventData data);
  // The palette's prototype: tick -1, no track or stave, channel 255, no data.
  SysEx(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
        IUndoManager* undoManager, std::uint8_t status);
  SysEx(const SysEx& other) = default;

  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // Opens the event's editor through the main window.
  void LButtonDblClk() override;
  // The undo snapshot.
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  // A new event of this kind with the same status, channel and data bytes on the track and
  // stave at the tick, every other field at its default; empty (logged) when the song is gone.
  [[nodiscard]] std::shared_ptr<SysEx> Clone(const std::shared_ptr<Track>& track,
                                             const std::shared_ptr<Stave>& stave, Tick tick) const;
  [[nodiscard]] DisplayObjectType GetDisplayKind() const override;
  [[nodiscard]] int GetMarkerSymbol() const override;
};

}  // namespace qv
