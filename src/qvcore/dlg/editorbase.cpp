/*
 * Gives the single-object editors their shared steps: values become dialog texts, typed texts
 * become values, and the song, the notifier and the dialogs are reached through one place. Song,
 * meter and number format are fetched from the context on each call and never cached, so a helper
 * follows the settings in force when it runs. ReadInt and PositionTick hand back an error and
 * touch nothing, and Refuse shows such an error to the user.
 */
#include "qvcore/dlg/editorbase.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "notifier/inotifier.h"
#include "notifier/notifiertypes.h"
#include "qvcore/dlg/ieditordialogs.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/formatters.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/parseposition.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::dlg {
namespace {

constexpr int kHexBase = 16;
// With base 0 strtol goes by the prefix: "0x1F" reads as 31, "010" as octal 8 and "10" as 10.
constexpr int kAnyBase = 0;

}  // namespace

EditorBase::EditorBase(gsl::not_null<IEditorDialogs*> dialogs, gsl::not_null<IQVContext*> context,
                       gsl::not_null<INotifier*> notifier)
    : dialogs_(dialogs), context_(context), notifier_(notifier) {}

std::string EditorBase::SelectedText(const records::ComboData& list) {
  // Selection -1 and an index past the end both fall through to the typed text, so a stale index
  // never reads outside the strings.
  if (list.selection >= 0 && static_cast<std::size_t>(list.selection) < list.strings.size()) {
    return list.strings[static_cast<std::size_t>(list.selection)];
  }
  return list.selectionText;
}

Expected<int> EditorBase::ReadInt(std::string_view text, int base) {
  const std::string copy(text);
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it; an ERANGE left by an earlier call would
  // refuse a good number.
  errno = 0;
  const long value = std::strtol(copy.c_str(), &end, base);
  // No digit was consumed, which covers the empty text too. Text after a number is not looked at:
  // "12 ticks" reads as 12.
  if (end == copy.c_str()) {
    return std::unexpected(Error::Plain(fmt::format("\"{}\" is not a number.", text)));
  }
  // Both tests are needed: where long has 64 bits, 3000000000 raises no ERANGE and only the
  // comparison with INT_MAX catches it.
  if (errno == ERANGE || value < INT_MIN || value > INT_MAX) {
    return std::unexpected(Error::Plain(fmt::format("\"{}\" is too large a number.", text)));
  }
  return static_cast<int>(value);
}

std::shared_ptr<ISong> EditorBase::Song() const { return context_->GetSong(); }

bool EditorBase::IsPlaying() const {
  return context_->GetPlayerStatus() == static_cast<int>(PlayerStatus::Playing);
}

std::string EditorBase::PositionText(Tick tick) const {
  const auto song = Song();
  const auto meter = bl::TimeSigUtils::DefaultMeter(context_);
  return FormatBarBeatTick("{}", bl::TimeSigUtils::BarBeatTickForTick(
                                     song->GetGlobalsList(), tick, song->GetCrotchetDuration(),
                                     meter.numerator, meter.denominator, BarBeatTick::kOneBased));
}

Expected<Tick> EditorBase::PositionTick(std::string_view text) const {
  // The base must match the one in PositionText, or a position shown and confirmed untouched would
  // come back as another tick.
  const auto position = ParsePosition(text, BarBeatTick::kOneBased);
  if (!position) return std::unexpected(position.error());
  const auto song = Song();
  const auto meter = bl::TimeSigUtils::DefaultMeter(context_);
  const auto tick = bl::TimeSigUtils::CheckedTickForBarBeatTick(song->GetGlobalsList(), *position,
                                                                song->GetCrotchetDuration(),
                                                                meter.numerator, meter.denominator);
  // A text that parses can still have no tick; that error is built from the typed text, while a
  // parse error is passed on as it came.
  if (!tick) return std::unexpected(PositionOutOfRange(text));
  return *tick;
}

records::ComboData EditorBase::TrackList(const MusicObjectImpl& object) const {
  const auto own = object.GetTrack();
  // Without a track the name is empty; the test of own in the loop keeps a track with an empty
  // title from being marked.
  const std::string ownName = own ? own->GetName() : std::string();
  records::ComboData list;
  for (const auto& track : Song()->GetTracks()) {
    list.Add(track->GetName(), own && track->GetName() == ownName);
  }
  return list;
}

bool EditorBase::UseHex() const { return context_->GetControlFlags().useHexForMidiEvents; }

int EditorBase::NumberBase() const { return UseHex() ? kHexBase : kAnyBase; }

std::string EditorBase::ByteText(std::uint8_t byte) const {
  return EventImpl::ByteToString(UseHex(), byte);
}

std::uint8_t EditorBase::ByteBack(std::string_view text) const {
  const std::string copy(text);
  // The mask keeps the low eight bits: 256 gives 0 and -1 gives 255.
  return static_cast<std::uint8_t>(std::strtol(copy.c_str(), nullptr, NumberBase()) & 0xFF);
}

EventData EditorBase::TwoBytes(const EventData& data) {
  // The minimum keeps the end iterator inside shorter data; resize then pads with zeros, so {0x90}
  // becomes {0x90, 0}.
  EventData two(data.begin(),
                data.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(data.size(), 2)));
  two.resize(2, 0);
  return two;
}

void EditorBase::StartOperation(const std::string& name) const {
  Song()->StartNewOperation(name, kUndoableOperation);
}

void EditorBase::AnnounceChanged(const MusicObjectImpl& object) const {
  notifier_->Notify(ActionType::Changed, &object);
}

bool EditorBase::Refuse(const Error& error) const {
  dialogs_->ShowRefusal(error.description);
  return false;
}

}  // namespace qv::dlg
