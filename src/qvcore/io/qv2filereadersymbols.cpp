// The score reader's guitar-tab and symbol records. Each carries the definition it is drawn
// from; a definition the context does not know yet joins its list, one it knows wins.

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/symboldefinition.h"
#include "qvcore/io/fieldreader.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/isong.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/guitartab.h"
#include "qvcore/symbols/symbol.h"

namespace qv {

namespace {

namespace qvw = io::qvw;
using Bytes = std::span<const std::uint8_t>;

// The fields every tab and symbol record opens with.
struct PlacedRecord {
  std::int64_t time = 0;
  int pitch = 0;
  std::uint16_t stave = 0;
};

// The reads follow the order of the fields in the record, each starting where the last one
// stopped, so they must not be reordered. The revision is passed on because time and pitch depend
// on it.
PlacedRecord ReadPlacement(io::FieldReader& fields, int revision) {
  PlacedRecord placed;
  placed.time = fields.Time(revision);
  placed.pitch = fields.Pitch(revision);
  placed.stave = fields.Word();
  return placed;
}

}  // namespace

// Reads the fields in record order, then hands what is left to GuitarTabDefinition. The stave,
// track and definition are checked before anything is added, so a record that is left out leaves
// no definition behind in the context.
void QV2FileReader::ProcessGuitarTab(Bytes body, const std::shared_ptr<Track>& track) {
  if (!Keeps(FilterBit::GuitarTab)) return;
  io::FieldReader fields(body);
  const PlacedRecord placed = ReadPlacement(fields, revision_);
  bool showName = true;
  bool showMatrix = true;
  // Records from before kTabShowFlags lack these two words: reading them there would take bytes of
  // the definition. Such tabs show both name and matrix.
  if (revision_ >= qvw::kTabShowFlags) {
    showName = fields.Word() != 0;
    showMatrix = fields.Word() != 0;
  }
  const auto stave = RecordStave(placed.stave);
  if (!stave || !track) {
    Report("Guitar tab without a stave or track left out.");
    return;
  }
  const auto definition = GuitarTabDefinition::ReadRecord(fields.Rest());
  if (!definition) {
    QV_LOG_WARN("damaged guitar tab passed over while loading file: {}",
                definition.error().description);
    Report("Damaged guitar tab left out.");
    return;
  }
  const Tick tick = ObjectTick(placed.time);
  // The tab refers to its definition by name, so the definition goes in first. Listeners are told
  // only when the list really grew.
  if (AddGuitarTabDefinition(context_->GetGuitarTabDefinitions(), *definition)) {
    context_->GetNotifier()->Notify(ObjectType::GuitarTab, ActionType::Added,
                                    definition->GetName());
  }
  song_->AddToList(std::make_shared<GuitarTab>(
      context_, song_, context_->GetNotifier(), context_->GetUndoManager(), track, stave, tick,
      StaveRelativePitch(placed.pitch, tick, *stave), definition->GetName(), showName, showMatrix,
      qvw::kGuitarTab));
}

// Works as ProcessGuitarTab does and answers to the same filter bit, but has a horizontal shift in
// place of the show flags, and its definition is read by revision.
void QV2FileReader::ProcessSymbol(Bytes body, const std::shared_ptr<Track>& track) {
  if (!Keeps(FilterBit::GuitarTab)) return;
  io::FieldReader fields(body);
  const PlacedRecord placed = ReadPlacement(fields, revision_);
  // This word has to be taken before Rest() is called, or it would be read as the start of the
  // definition.
  const int xAdjust = fields.SignedWord();
  const auto stave = RecordStave(placed.stave);
  if (!stave || !track) {
    Report("Symbol without a stave or track left out.");
    return;
  }
  const auto definition = SymbolDefinition::ReadRecord(fields.Rest(), revision_);
  if (!definition) {
    QV_LOG_WARN("damaged symbol passed over while loading file: {}",
                definition.error().description);
    Report("Damaged symbol left out.");
    return;
  }
  const Tick tick = ObjectTick(placed.time);
  // A second symbol with the same definition adds nothing to the list and sends no notice, but is
  // still placed in the song.
  if (SymbolDefinition::AddIfMissing(context_->GetSymbolDefinitions(), *definition)) {
    context_->GetNotifier()->Notify(ObjectType::Symbol, ActionType::Added,
                                    definition->GetListingTitle());
  }
  song_->AddToList(std::make_shared<Symbol>(context_, song_, context_->GetNotifier(),
                                            context_->GetUndoManager(), track, stave, tick,
                                            StaveRelativePitch(placed.pitch, tick, *stave),
                                            definition->GetListingTitle(), qvw::kSymbol, xAdjust));
}

}  // namespace qv
