#pragma once
// One end of the song's play range or record range. The song owns exactly four, one of each
// kind, in its play-marker set; they are never in an object list.

#include <cstdint>
#include <memory>

#include "qvcore/model/musicobjectimpl.h"

namespace qv {

// Marker kinds: the symbol ids of their glyphs.
namespace playmarkerkind {
inline constexpr std::int32_t kRecordFrom = 34;
inline constexpr std::int32_t kRecordTo = 35;
inline constexpr std::int32_t kPlayFrom = 36;
inline constexpr std::int32_t kPlayTo = 37;
}  // namespace playmarkerkind

class PlayMarker : public MusicObjectImpl {
 public:
  PlayMarker(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
             IUndoManager* undoManager, Tick tick, std::int32_t charCode, int objectType);
  PlayMarker(const PlayMarker& other) = default;

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  void BuildUndoObject() override;
  [[nodiscard]] int GetDrawOrder() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;

  // One display object of kind PlayMarker, a line gap below the top of the system holding
  // the tick, on the bar line when one stands at the tick; none outside the shown systems.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;

  // One of the playmarkerkind codes; any other code moves no marker.
  [[nodiscard]] std::int32_t GetCharCode() const { return charCode; }

 private:
  std::int32_t charCode;
};

}  // namespace qv
