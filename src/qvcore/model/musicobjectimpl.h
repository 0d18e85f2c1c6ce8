#pragma once
// The common base of every score object: place in time and pitch, kind, flags, play offsets,
// the seven links and weak links back to song, track and stave; the one setter pattern
// (editable track, unchanged value, undo snapshot, store, announce) and the editing
// operations shared by all kinds.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/heapvalue.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/ipersistable.h"
#include "qvcore/model/iselectable.h"
#include "qvcore/model/itieable.h"
#include "qvcore/model/iundoable.h"
#include "qvcore/model/links.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/model/objectattributes.h"
#include "qvcore/model/sharedobjectservices.h"
#include "qvcore/services/displayobjecttype.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv::graphics {
class IRenderer;
}  // namespace qv::graphics

namespace qv::records {
struct EditSelectedArgs;
struct EditNoteArgs;
}  // namespace qv::records

namespace qv {

class INotifier;
class ISong;
class IUndoManager;
struct BarBeatTick;
struct CursorPos;
struct DeltaKeySig;
struct QuantiseSettings;
struct SelectCriteria;
struct SmartQuantiseSettings;

// The lenient integer reader of typed texts: one leading "+" is skipped, then one "-" makes
// the number negative, then decimal digits up to the first other character. No digit, or a
// value outside the 32-bit range, gives 0. Never raises.
[[nodiscard]] std::int32_t StringToInt(std::string_view text);

// Pitch reference kinds: how a display position on a stave becomes a pitch when placing.
namespace pitchreference {
inline constexpr int kClefAtPosition = 0;
inline constexpr int kTrebleClef = 1;
inline constexpr int kDisplayPosition = 2;
inline constexpr int kClefSymbol = 3;
inline constexpr int kEvent = 4;
}  // namespace pitchreference

// The orientation of a stem, a beam or a tie or slur curve (GetOrientation, SetOrientation).
inline constexpr int kOrientationDown = 0;
inline constexpr int kOrientationUp = 1;

class MusicObjectImpl : public std::enable_shared_from_this<MusicObjectImpl>,
                        public IPersistable,
                        public ISelectable,
                        public IUndoable,
                        public ITieable {
 public:
  static constexpr int kNormalNote = 0;
  static constexpr int kGraceNote = 1;
  static constexpr int kDirectionRight = 1;

  MusicObjectImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                  IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
                  Tick tick, int pitch, int objectType, ObjectAttributes attributes,
                  int tripletFlag, int graceType, Tick playTickOffset, Tick playDurationTickOffset,
                  int xAdjust, Links links, bool isTailHidden);
  MusicObjectImpl(const MusicObjectImpl& other);
  MusicObjectImpl& operator=(const MusicObjectImpl&) = delete;
  ~MusicObjectImpl() override;

  // IPersistable, ISelectable and IUndoable
  [[nodiscard]] const MusicObjectImpl* AsMusicObject() const noexcept final { return this; }
  [[nodiscard]] MusicObjectImpl* AsMusicObject() noexcept final { return this; }

  // IPersistable
  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectType() const override;
  [[nodiscard]] OrderKey GetOrderKey() const override;
  [[nodiscard]] bool HasSameId(const IPersistable& other) const override;
  [[nodiscard]] std::uint64_t GetId() const override;
  void SetId(std::uint64_t id) override;
  [[nodiscard]] std::int64_t GetLastOpCount() const override;
  void AnnounceDeleted() const override;
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  [[nodiscard]] bool ChangedInOperation(int operation) const override;
  // The object enters the song in this operation and is recorded as added: undo takes it out
  // whole, so its further changes in the operation take no snapshot.
  void MarkAddedInOperation(int operation) { lastOpCount_ = operation; }

  // Operations of every music object, in their fixed order.
  [[nodiscard]] virtual int GetPitchReference() const;
  // Steps between the stave position a user points at and the pitch the object keeps, for an
  // object drawn away from its point (a rest); 0 for others.
  [[nodiscard]] virtual int GetPlacementShift() const { return 0; }
  [[nodiscard]] virtual bool CanDelete() const;
  [[nodiscard]] virtual bool CanCopy() const;
  // Snapshot for undo; concrete classes register a Clone through RecordUndoSnapshot.
  virtual void BuildUndoObject();
  // Cuts this object's links to others before it is removed.
  virtual void Disconnect();
  // The attached objects are not all on one track or stave: detach those that differ.
  // The base disconnects, announces deleted and returns 8 (track) or 4 (stave).
  virtual int FixTrackMismatch(const Track* track);
  virtual int FixStaveMismatch(std::shared_ptr<Stave> stave);
  virtual void ClearObjectChanged();
  virtual void LButtonDblClk();
  virtual void LButtonDown();
  virtual void EditObject(int command);
  virtual void Start();
  virtual void Finish(const CursorPos& position);
  // A double click on the part of the given kind; the base forwards to LButtonDblClk.
  virtual void DoubleClick(DisplayObjectType kind);
  // The finishing step of a move of several objects: the position carries the new tick, the
  // stave and the display pitch outlined, `pitch` the object's new pitch. The base finishes
  // as a drag of the object alone.
  virtual void FinishMove(const CursorPos& position, int pitch);
  // Puts a newly placed object into the song at the tick, its pitch taken from the display
  // position on the placing stave through the clef in force there.
  virtual void Incorporate(std::shared_ptr<Stave> placingStave, Tick tick, int displayPosition);
  // Called by Incorporate once the pitch is known, before the object joins the song, so that
  // it stands clear of what is already there; the base changes nothing.
  virtual void MakeRoomAmong(const ISong& song);
  // Whether the song already holds an object this one would only repeat, so that placing it
  // adds nothing: none for most objects.
  [[nodiscard]] virtual bool RepeatsOneIn(const ISong& song) const;
  // Whether the object holds for the whole song whichever stave it is drawn on, so that one at
  // a tick takes the place of another of its type on any stave; most objects keep to theirs.
  [[nodiscard]] virtual bool HoldsForEveryStave() const;
  [[nodiscard]] virtual geom::Rect<int> GetExtents() const;
  [[nodiscard]] virtual Tick AdjustTick(Tick proposed) const;
  [[nodiscard]] virtual int GetDrawOrder() const;
  [[nodiscard]] virtual Tick GetEndTick() const;
  [[nodiscard]] virtual std::optional<Tick> GetOptionalEndTick() const;
  virtual void Quantise(const QuantiseSettings& settings, int passOn);
  virtual void SelectSpecial(const SelectCriteria& criteria);
  virtual void AudioQuantise(const SmartQuantiseSettings& settings, int crotchet);
  virtual void VisualQuantise(const SmartQuantiseSettings& settings, int crotchet);
  virtual void EditNote(const records::EditNoteArgs& args, int passOn);
  // Applies the Edit Selected dialog's position, track and stave. A position that cannot be
  // read is an error, and then nothing is changed and nothing recorded.
  [[nodiscard]] virtual Expected<void> EditSelected(const records::EditSelectedArgs& args);
  // Whether EditSelected would accept the texts, changing nothing; the song asks every
  // selected object before the first one changes.
  [[nodiscard]] virtual Expected<void> CheckEditSelected(
      const records::EditSelectedArgs& args) const;
  virtual void EditSelectedPitch(const records::EditSelectedArgs& args);
  virtual void TransposeKey(const DeltaKeySig& delta, bool transposeKeys, int transposeType);
  virtual void EditSelectedKey(const records::EditSelectedArgs& args);
  virtual void Shift(const BarBeatTick& delta);
  virtual void Shift(int bars, Tick ticks);
  // A typed position: bar text and "beat:tick" or "tick" text, absolute (counted from 1) or,
  // when either begins with "+" or "-", relative. An unreadable beat text is an error, and
  // then nothing is changed and nothing recorded.
  [[nodiscard]] virtual Expected<void> SetTick(std::string_view barText, std::string_view beatText);
  virtual void SetTick(Tick tick);
  virtual void SetTickRaw(Tick tick);
  virtual void SetPitchAndAccidental(NotePitch pitch);
  virtual void SetPitch(int pitch);
  virtual void SetObjectType(int objectType);
  [[nodiscard]] virtual bool AffectsLayout() const;
  [[nodiscard]] virtual int GetRuleMarkType() const;
  [[nodiscard]] virtual std::vector<int> GetSnapRuleMarkTypes() const;
  [[nodiscard]] virtual bool IsOnSingleStave() const;
  [[nodiscard]] virtual bool IsOnSingleTrack() const;
  [[nodiscard]] virtual std::shared_ptr<ITieable> GetFirstAttached() const;
  virtual void Dump(std::ostream& out) const;
  virtual void SelectAttached();
  // Apply the change here, then to the object at the far end of the tie in the direction
  // (1 right, other values left), and on along its ties.
  virtual void ShiftAlongTies(Tick ticks, int direction);
  virtual void TransposeAlongTies(int steps, int direction);
  virtual void SetStaveAlongTies(std::shared_ptr<Stave> stave, int direction);
  [[nodiscard]] virtual bool CheckIfAllNotesSelected(bool withLinks) const;
  [[nodiscard]] virtual int GetOrientation() const;
  [[nodiscard]] bool IsAttachable() const override;
  // The aftertouch points a note carries; none for any other object.
  [[nodiscard]] virtual int GetAfterTouchCount() const;
  [[nodiscard]] virtual bool IsNote() const;
  // Announces every attached object changed except `except`.
  virtual void AnnounceAttachedChanged(const ITieable* except) const;
  [[nodiscard]] virtual bool IsPlayable() const;
  // The object's own drawing at its display object's anchor point: on a device context it is
  // handed the display object, through a renderer it reads it as the renderer's current
  // object. Nothing in the base. Drawing reads the object and changes nothing.
  virtual void Draw(gdi::DeviceContext& dc, geom::Point<int> at,
                    const std::shared_ptr<IDisplayable>& display, Tick tick) const;
  virtual void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at, Tick tick) const;
  // Drag feedback for one mouse position, in inverting mode so that a second call erases it;
  // kind is that of the grabbed display object. The base has the page window draw its
  // horizontal and vertical guide lines through the position's point.
  virtual void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
                    DisplayObjectType kind) const;

  // ISelectable
  void AddToReadout(SelectionReadout& readout) const override;
  [[nodiscard]] bool IsTuplet() const override;

  // IUndoable
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;

  // ITieable
  [[nodiscard]] Tick GetTick() const override;
  [[nodiscard]] int GetPitch() const override;
  [[nodiscard]] int GetMidiPitch() const override;
  [[nodiscard]] Tick GetDuration() const override;
  [[nodiscard]] int GetXAdjust() const override;
  [[nodiscard]] int GetDrawnOrientation() const override;
  [[nodiscard]] Expected<int> GetLowerEdgeY(graphics::OutputDeviceType device) const override;
  [[nodiscard]] int GetGraceType() const override;
  [[nodiscard]] bool IsHeadFlipped() const override;
  [[nodiscard]] int GetBeamCount() const override;
  [[nodiscard]] bool IsTailHidden() const override;
  [[nodiscard]] std::shared_ptr<Stave> GetStave() const override;
  [[nodiscard]] std::shared_ptr<Track> GetTrack() const override;
  [[nodiscard]] IQVContext* GetContext() const override;
  [[nodiscard]] std::shared_ptr<ITie> GetTieLeft() const override;
  [[nodiscard]] std::shared_ptr<ITie> GetTieRight() const override;
  [[nodiscard]] std::shared_ptr<ITie> GetSlurLeft() const override;
  [[nodiscard]] std::shared_ptr<ITie> GetSlurRight() const override;
  [[nodiscard]] std::shared_ptr<ITie> GetTripletLeft() const override;
  [[nodiscard]] std::shared_ptr<ITie> GetTripletRight() const override;
  [[nodiscard]] std::shared_ptr<IBeam> GetBeam() const override;
  [[nodiscard]] bool CanBeam() const override;
  [[nodiscard]] bool IsText() const override;
  [[nodiscard]] Expected<int> GetX() const override;
  [[nodiscard]] Expected<int> GetY(graphics::OutputDeviceType device) const override;
  void SetStave(std::shared_ptr<Stave> stave) override;
  void SetTrack(std::shared_ptr<Track> track) override;
  void SetTieLeft(std::shared_ptr<ITie> tie) override;
  void SetTieRight(std::shared_ptr<ITie> tie) override;
  void SetSlurLeft(std::shared_ptr<ITie> slur) override;
  void SetSlurRight(std::shared_ptr<ITie> slur) override;
  void SetTripletLeft(std::shared_ptr<ITie> tuplet) override;
  void SetTripletRight(std::shared_ptr<ITie> tuplet) override;
  void SetBeam(std::shared_ptr<IBeam> beam) override;
  void ClearBeam() override;
  void JoinBeam(std::shared_ptr<IBeam> beam) override;
  void AnnounceChanged() const override;
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  // True when CreateDisplayObjects makes nothing unless a ruler of the layout holds the
  // object's tick; a page build then passes such objects of earlier pages without asking.
  [[nodiscard]] virtual bool DrawsOnlyOnItsRuler() const { return false; }
  void ReDisplay() override;

  // Value setters: the one pattern (editable track, unchanged value, snapshot, store,
  // announce). SetHidden and SetPrintable skip the editable test.
  void SetGraceType(int graceType);
  void SetPlayTickOffset(Tick offset);
  void SetPlayDurationTickOffset(Tick offset);
  void SetTripletFlag(int flag);
  void SetTailHidden(bool hidden);
  // Stored rounded half away from zero.
  void SetXAdjust(double xAdjust);
  void SetHidden(bool hidden);
  void SetPrintable(bool printable);
  void SetStaveFromName(const std::string& name);
  void SetTrackFromName(const std::string& name);

  // Re-home the object with no undo record and no announcement: a merge moves objects from
  // the song they were read into to the open song.
  void SetSongLink(std::weak_ptr<ISong> song);
  // Takes the accidental, visibility and editability a file stored for the object, with no
  // undo record and no announcement: the object is being read, not edited.
  void SetStoredFlags(const ObjectAttributes& stored) {
    accidental_ = stored.accidental;
    isVisible_ = stored.isVisible;
    isEditable_ = stored.isEditable;
  }
  void SetStaveLink(const std::shared_ptr<Stave>& stave);
  void SetTrackLink(const std::shared_ptr<Track>& track);
  // The three links above set at once, with one look-up of the shared services where the
  // three setters take one each: a merge re-homes every object it moves.
  void SetLinks(std::weak_ptr<ISong> song, const std::shared_ptr<Stave>& stave,
                const std::shared_ptr<Track>& track);

  [[nodiscard]] int GetAccidental() const { return accidental_; }
  [[nodiscard]] bool IsVisible() const { return isVisible_; }
  [[nodiscard]] bool IsPrintable() const { return isPrintable_; }
  [[nodiscard]] bool IsEditable() const { return isEditable_; }
  [[nodiscard]] bool IsObjectChanged() const { return isObjectChanged_; }
  [[nodiscard]] Tick GetPlayTickOffset() const { return rare_.Get().playTickOffset; }
  // When the object sounds: its tick moved by its play offset.
  [[nodiscard]] Tick GetSoundingTick() const { return GetTick() + GetPlayTickOffset(); }
  [[nodiscard]] Tick GetPlayDurationTickOffset() const {
    return rare_.Get().playDurationTickOffset;
  }
  [[nodiscard]] int GetTripletFlag() const { return rare_.Get().tripletFlag; }
  [[nodiscard]] const Links& GetLinks() const;
  [[nodiscard]] std::weak_ptr<ISong> GetSongLink() const { return services_.Get().song; }
  // The services record the object shares with every object of its context, song, track and
  // stave: a reader of many objects finds their stave and track once per record.
  [[nodiscard]] const ObjectServices& GetServices() const { return services_.Get(); }
  [[nodiscard]] INotifier* GetNotifier() const { return services_.Get().notifier; }
  [[nodiscard]] IUndoManager* GetUndoManager() const { return services_.Get().undoManager; }
  // The written duration as played: with the play-duration offset when there is one, else
  // two thirds (truncated) inside a tuplet, else the duration.
  [[nodiscard]] Tick GetPlayDuration() const;
  // Whether the player is playing: placing and attaching do nothing then.
  [[nodiscard]] bool IsPlaying() const;

  // Bits of the FixStaveAndTrack report. Any of the last three means the connector is to go.
  static constexpr int kTookStave = 1;
  static constexpr int kTookTrack = 2;
  static constexpr int kStaveMismatchRemoved = 4;
  static constexpr int kTrackMismatchRemoved = 8;
  static constexpr int kConnectorOrphaned = 16;
  // For connectors: moves this object onto the stave and track of its first attached object,
  // or lets FixStaveMismatch and FixTrackMismatch split off the objects that differ.
  int FixStaveAndTrack();

 protected:
  // The snapshot rule concrete classes use from BuildUndoObject: once per operation, while
  // recording is on and the object has an id, register `snapshot` and remember the operation.
  void RecordUndoSnapshot(const std::shared_ptr<IUndoable>& snapshot);
  // The restore rule concrete classes use at the end of RestoreUndoData: the last operation
  // becomes the one before the current, so the next change in it takes a fresh snapshot.
  void MarkRestored();
  // Where Shift (bars, ticks) takes the object: the same place in the bar `bars` bars on, then
  // `ticks` further; reckoned in 64 bits and kept within the tick range. Empty without a song.
  [[nodiscard]] std::optional<Tick> ShiftTarget(int bars, Tick ticks) const;
  // True when the object has a track whose editable flag is off.
  [[nodiscard]] bool IsLockedByTrack() const;
  [[nodiscard]] std::shared_ptr<ISong> LockSong(std::string_view failureText) const;
  // The tick the Edit Selected position text asks for; none when it leaves the tick alone.
  [[nodiscard]] Expected<std::optional<Tick>> EditSelectedTick(
      const records::EditSelectedArgs& args) const;
  // Staves and tracks take no Edit Selected fields.
  [[nodiscard]] bool TakesEditSelected() const;
  // The setter rule: nothing on a locked track or an equal value; else snapshot, store and
  // announce.
  template <typename T>
  void SetValue(T& field, const T& value) {
    if (IsLockedByTrack() || field == value) return;
    BuildUndoObject();
    field = value;
    AnnounceChanged();
  }

 private:
  // The links, and the play offsets, horizontal adjustment and tuplet flag that few objects
  // leave at 0: a tuplet note has its tuplet's links anyway.
  struct RareFields {
    Links links;
    Tick playTickOffset = 0;
    Tick playDurationTickOffset = 0;
    int xAdjust = 0;
    int tripletFlag = 0;

    [[nodiscard]] bool IsDefault() const { return *this == RareFields{}; }
    bool operator==(const RareFields&) const = default;
  };

  // The setter rule for a field held apart.
  template <typename T>
  void SetRareValue(T RareFields::*field, const T& value) {
    if (IsLockedByTrack() || rare_.Get().*field == value) return;
    BuildUndoObject();
    rare_.Edit().*field = value;
    AnnounceChanged();
  }
  // The setter rule for one link.
  template <typename T>
  void SetLink(std::shared_ptr<T> Links::*link, std::shared_ptr<T> value);
  // Takes the record of the services with one link changed.
  template <typename T>
  void Relink(std::weak_ptr<T> ObjectServices::*link, std::weak_ptr<T> value);
  void StoreTickOrPitch(const std::shared_ptr<ISong>& song, Tick* tick, int* pitch);
  [[nodiscard]] std::shared_ptr<MusicObjectImpl> FarEndAlongTies(int direction) const;
  void AnnounceOppositeTie(int direction) const;

  // Ordered by size, largest first, so that no gap is left between the fields and the
  // derived classes' first fields fill the end.
  // With the links to song, track and stave: shared by the objects of one track and stave.
  SharedObjectServices services_;
  std::uint64_t id_ = 0;
  std::int64_t lastOpCount_ = -1;
  // Made when one of them is first set: most objects never have a link, play offset or
  // adjustment, and seven links are large. Kept once made.
  HeapValue<RareFields> rare_;
  Tick tick_;
  int pitch_;
  int objectType_;
  int accidental_;
  // 0 normal, 1 grace note.
  std::int8_t graceType_;
  bool isVisible_;
  bool isPrintable_;
  bool isEditable_;
  bool isObjectChanged_ = false;
  bool isTailHidden_;
};

// The music object an object is, if it is one, sharing its ownership: what a dynamic pointer
// cast gives, without a search of the bases.
template <typename Object>
[[nodiscard]] std::shared_ptr<MusicObjectImpl> MusicObjectOf(
    const std::shared_ptr<Object>& object) {
  MusicObjectImpl* music = object ? object->AsMusicObject() : nullptr;
  return music == nullptr ? nullptr : std::shared_ptr<MusicObjectImpl>(object, music);
}

// The same read through a plain pointer, without taking a share.
template <typename Object>
[[nodiscard]] const MusicObjectImpl* MusicObjectOf(const Object* object) {
  return object != nullptr ? object->AsMusicObject() : nullptr;
}

}  // namespace qv
