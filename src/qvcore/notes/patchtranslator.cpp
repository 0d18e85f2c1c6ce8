/*
 * Replaces patches by looking them up in a map, where the patch number is the index and the entry
 * holds its replacement. The undoable operation is opened before the first change; tracks and then
 * notes are translated from the same copy of the map. Each patch is looked up once: with 5 to 7
 * and 7 to 9, a 5 becomes 7.
 */
#include "qvcore/notes/patchtranslator.h"

#include <cstdint>
#include <optional>

#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/note.h"
#include "qvcore/records/recordpatch.h"

namespace qv {

namespace {

constexpr int kTranslatePatchesName = 389;

std::optional<std::uint16_t> Mapped(const RecordPatchMap& map, std::int64_t patch) {
  // With 128 entries, 127 is looked up, while 128 and -1 give no value.
  if (patch < 0 || patch >= static_cast<std::int64_t>(map.size())) return std::nullopt;
  return map[static_cast<std::size_t>(patch)].patch;
}

}  // namespace

void PatchTranslator::TranslatePatches(ISong& song) {
  song.StartNewOperation(ResourceStrings::GetString(kTranslatePatchesName), kUndoableOperation);
  const RecordPatchMap map = song.GetContext()->GetRecordPatchMap();
  for (const auto& track : song.GetTracks()) {
    if (const auto patch = Mapped(map, track->GetPatch())) track->SetPatch(*patch);
  }
  TranslateNotePatches(map, song.GetNoteList());
}

void PatchTranslator::TranslateNotePatches(const RecordPatchMap& map,
                                           const OrderedObjectList& list) {
  for (const auto& [key, element] : list) {
    auto* note = dynamic_cast<Note*>(element.get());
    if (!note) continue;
    if (const auto patch = Mapped(map, note->GetPatch())) note->SetPatch(*patch);
  }
}

}  // namespace qv
