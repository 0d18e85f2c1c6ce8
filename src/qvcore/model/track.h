#pragma once
// One MIDI voice of the song: name, instrument, channel, patch, velocities, pitch offset,
// colour and visibility flags. Not a music object, but stored, selectable and undoable.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/ipersistable.h"
#include "qvcore/model/iselectable.h"
#include "qvcore/model/iundoable.h"
#include "qvcore/model/objectattributes.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv {

class IDisplayable;
class INotifier;
class IQVContext;
class ISong;
class IUndoManager;

// Colours are 0xAARRGGBB.
inline constexpr std::uint32_t kOpaqueBlack = 0xff000000;

class Track : public std::enable_shared_from_this<Track>,
              public IUndoable,
              public IPersistable,
              public ISelectable {
 public:
  Track(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
        IUndoManager* undoManager, std::string name, std::int32_t channel, std::int32_t patch,
        std::string instrumentName, std::uint32_t colour, std::uint8_t status,
        std::int32_t velocity, ObjectAttributes attributes, std::int16_t pitchOffset);
  // A snapshot: keeps the id, starts with no operation and cleared use and save flags.
  Track(const Track& other);
  Track& operator=(const Track&) = delete;

  // IUndoable
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] OrderKey GetOrderKey() const override;
  [[nodiscard]] bool HasSameId(const IPersistable& other) const override;
  [[nodiscard]] std::uint64_t GetId() const override;
  void SetId(std::uint64_t id) override;
  [[nodiscard]] std::int64_t GetLastOpCount() const override;
  void AnnounceDeleted() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  [[nodiscard]] bool ChangedInOperation(int operation) const override;
  // The source must be a track (std::bad_cast otherwise).
  void CopyFrom(const IPersistable& source) override;

  // IPersistable
  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectType() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;

  // ISelectable
  void AddToReadout(SelectionReadout& readout) const override;
  [[nodiscard]] bool IsTuplet() const override;

  // Opaque black on printers and metafiles when all colours print black, else the colour.
  [[nodiscard]] std::uint32_t GetColour(graphics::OutputDeviceType device) const;
  // The patch becomes the record-patch map's entry for it, without undo or announcement.
  // A patch the map has no entry for is kept.
  void TranslatePatch();

  // Adds every note-list and extras-list object of this track to the song's selection.
  void SelectAttached();
  // Removes every note-list and extras-list object of this track from the selection.
  void DeselectNote();
  // Records a snapshot before the first change within the current operation.
  void BuildUndoObject();

  // Setters act only when the value differs; all but the three flag setters also need the
  // track to be editable. A change is recorded for undo and announced.
  void SetChannel(std::int32_t channel);
  void SetPatch(std::int32_t patch);
  void SetPitchOffset(std::int16_t pitchOffset);
  void SetColour(std::uint32_t colour);
  void SetVelocity(std::int32_t velocity);
  void SetVelocityToPlay(std::int32_t velocity);
  void SetName(const std::string& name);
  void SetInstrumentName(const std::string& name);
  void SetEditable(bool editable);
  void SetPrintable(bool printable);
  void SetHidden(bool hidden);

  [[nodiscard]] std::string GetName() const { return name; }
  [[nodiscard]] const std::string& GetInstrumentName() const { return instrumentName; }
  [[nodiscard]] std::int32_t GetChannel() const { return channel; }
  [[nodiscard]] std::int32_t GetPatch() const { return patch; }
  [[nodiscard]] std::int16_t GetPitchOffset() const { return pitchOffset; }
  [[nodiscard]] std::uint32_t GetColour() const { return colour; }
  [[nodiscard]] std::uint8_t GetStatus() const { return status; }
  [[nodiscard]] std::int32_t GetVelocity() const { return velocity; }
  [[nodiscard]] std::int32_t GetVelocityToPlay() const { return velocityToPlay; }
  [[nodiscard]] bool IsVisible() const { return attributes.isVisible; }
  [[nodiscard]] bool IsPrintable() const { return attributes.isPrintable; }
  [[nodiscard]] bool IsEditable() const { return attributes.isEditable; }
  // Printers show printable tracks, every other device visible ones.
  [[nodiscard]] bool IsShownOn(graphics::OutputDeviceType device) const {
    return device == graphics::OutputDeviceType::Printer ? IsPrintable() : IsVisible();
  }
  [[nodiscard]] const ObjectAttributes& GetAttributes() const { return attributes; }

  // Marks the track for a partial save; set and cleared by the song.
  bool saveFlag = false;
  std::uint16_t useFlag = 0;
  std::uint8_t isExtendedMidi = 0;

 private:
  template <typename T>
  void Change(T& field, const T& value, bool needsEditable);
  void Announce(ActionType action) const;
  template <typename Step>
  void ForEachOwnObject(Step step);

  IQVContext* context;
  std::weak_ptr<ISong> song;
  INotifier* notifier;
  IUndoManager* undoManager;
  std::uint64_t id = 0;
  std::int64_t lastOpCount = -1;
  ObjectAttributes attributes;
  std::int32_t channel;
  std::int32_t patch;
  std::int16_t pitchOffset;
  std::uint32_t colour;
  std::uint8_t status;
  std::int32_t velocity;
  std::int32_t velocityToPlay;
  std::string name;
  std::string instrumentName;
};

// What a track added by the user starts with.
inline constexpr std::uint32_t kNewTrackColour = 0xFF000000;
inline constexpr std::int32_t kNewTrackVelocity = 64;

// velocityToPlay starts equal to velocity.
[[nodiscard]] std::shared_ptr<Track> MakeTrack(IQVContext* context, std::weak_ptr<ISong> song,
                                               INotifier* notifier, IUndoManager* undoManager,
                                               std::string name, std::int32_t channel,
                                               std::int32_t patch, std::string instrumentName,
                                               std::uint32_t colour, std::uint8_t status,
                                               std::int32_t velocity, ObjectAttributes attributes,
                                               std::int16_t pitchOffset);

}  // namespace qv
