/*
 * Implements the tuplet on top of the shared tie base, adding the number drawn and an optional
 * span. The setters refuse a tuplet locked by its track, take the undo snapshot, store the value
 * and then announce the change. Removal locks the song first and hands both end notes to
 * TupletEdits before the links are cleared.
 */
#include "qvcore/notes/triplet.h"

#include <fmt/format.h>

#include "qvcore/edits/tupletedits.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"

namespace qv {
namespace {

constexpr int kTripletEditName = 38;

}  // namespace

Triplet::Triplet(const ConnectorOwner& owner, std::shared_ptr<ITieable> start,
                 std::shared_ptr<ITieable> end, ObjectAttributes attributes, CurveShape shape,
                 int numberToShow)
    : TieImpl<ITuplet>(owner, std::move(start), std::move(end), attributes, shape,
                       static_cast<int>(ObjectType::Triplet)),
      numberToShow_(numberToShow) {}

int Triplet::GetObjectClass() const { return static_cast<int>(ObjectClass::Triplet); }
std::string Triplet::GetClassName() const { return "Triplet"; }
std::string Triplet::GetTypeName() const { return "Triplet"; }

std::map<std::string, std::string> Triplet::GetProperties() const {
  auto properties = TieImpl<ITuplet>::GetProperties();
  // try_emplace keeps a value the base has already stored under this key.
  properties.try_emplace("numberToShow", fmt::format("{}", numberToShow_));
  return properties;
}

void Triplet::Disconnect() {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  const auto from = std::dynamic_pointer_cast<MusicObjectImpl>(GetTieFrom());
  const auto to = std::dynamic_pointer_cast<MusicObjectImpl>(GetTieTo());
  // Needs both ends to be music objects; the links below are cleared either way.
  if (from && to) TupletEdits::RemoveTuplet(*song, *from, *to);
  DisconnectLinks(kTupletLinks);
}

void Triplet::LButtonDblClk() { Flip(fmt::format("Flip {}", GetTypeName())); }
void Triplet::Start() { StartEdit(ResourceStrings::GetString(kTripletEditName)); }
std::shared_ptr<IUndoable> Triplet::Clone() const { return std::make_shared<Triplet>(*this); }

void Triplet::CopyFrom(const IPersistable& source) {
  TieImpl<ITuplet>::CopyFrom(source);
  // The reference cast throws std::bad_cast for another type, so source must be a Triplet.
  const auto& other = dynamic_cast<const Triplet&>(source);
  numberToShow_ = other.numberToShow_;
  span_ = other.span_;
}

void Triplet::SetNumberToShow(int number) {
  // An unchanged number returns before the snapshot and so leaves no undo step.
  if (IsLockedByTrack() || number == numberToShow_) return;
  BuildUndoObject();
  numberToShow_ = number;
  AnnounceChanged();
}

void Triplet::SetSpan(int span) {
  // An empty span_ equals no int, so the first call stores its span even when that is 0.
  if (IsLockedByTrack() || span_ == span) return;
  BuildUndoObject();
  span_ = span;
  AnnounceChanged();
}

}  // namespace qv
