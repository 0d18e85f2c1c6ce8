// The score writer's guitar-tab and symbol records: the object's place and a copy of its
// definition, so that the score opens where the support files differ.

#include "common/log.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/foundation/symboldefinition.h"
#include "qvcore/io/bytewriter.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/stave.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/guitartab.h"
#include "qvcore/symbols/symbol.h"

namespace qv {

namespace {

namespace qvw = io::qvw;

// A record of the size with its type word, length word, time, pitch and stave.
io::RecordBuffer PlacedRecord(std::size_t size, std::uint16_t code, std::uint32_t time, int pitch,
                              const Stave& stave) {
  auto record = io::LengthRecord(code, size);
  record.Set32(4, time);
  // The casts keep a negative value's two's complement bits, so a pitch of -3 is stored as 0xFFFD
  // and reads back as -3 through a signed 16-bit read.
  record.Set16(8, static_cast<std::uint16_t>(pitch));
  record.Set16(10, static_cast<std::uint16_t>(stave.GetStaveNumber()));
  return record;
}

}  // namespace

// Logs a kind and name once per writer: insert reports false for a pair already in unsavedNames_,
// so a symbol placed forty times without a definition gives one warning. The newline keeps kind
// and name apart in the key. The reason is not part of it, so a second reason for the same name is
// not logged.
void QV2FileWriter::WarnUnsaved(const std::string& kind, const std::string& name,
                                const std::string& reason) {
  if (unsavedNames_.insert(kind + '\n' + name).second) {
    QV_LOG_WARN("{} {} not saved: {}", kind, name, reason);
  }
}

void QV2FileWriter::SaveGuitarTab(io::ByteWriter& out, const std::shared_ptr<GuitarTab>& tab) {
  if (!Keeps(FilterBit::GuitarTab)) return;
  const auto stave = tab->GetStave();
  if (!stave) {
    QV_LOG_INFO("cannot save guitar tab with no stave");
    return;
  }
  const auto definition = tab->FindDefinition();
  if (!definition) {
    WarnUnsaved("guitar tab", tab->GetTabName(), "no definition of that name is loaded");
    return;
  }
  // The definition is written out first because the record's size depends on its length.
  const auto definitionRecord = definition->WriteRecord();
  if (!definitionRecord) {
    WarnUnsaved("guitar tab", tab->GetTabName(), definitionRecord.error().description);
    return;
  }
  const bool withSwitches = revision_ >= qvw::kTabShowFlags;
  const std::size_t definitionAt = withSwitches ? 16 : 12;
  // Rounds up to an even size: with the switches, a definition of 51 bytes ends at 67 and makes a
  // record of 68, while one of 50 ends at 66 and stays there.
  const std::size_t size = (definitionAt + definitionRecord->size() + 1) / 2 * 2;
  auto record =
      PlacedRecord(size, qvw::kGuitarTab, StoredTime(tab->GetTick()), tab->GetPitch(), *stave);
  if (withSwitches) {
    record.Set16(12, tab->GetShowName() ? 1 : 0);
    record.Set16(14, tab->GetShowMatrix() ? 1 : 0);
  }
  record.SetBytes(definitionAt, *definitionRecord);
  out.PutBytes(record.Bytes());
}

void QV2FileWriter::SaveSymbol(io::ByteWriter& out, const std::shared_ptr<Symbol>& symbol) {
  if (!Keeps(FilterBit::GuitarTab)) return;
  const auto definition =
      SymbolDefinition::FindByName(context_->GetSymbolDefinitions(), symbol->GetSymbolName());
  if (!definition) {
    WarnUnsaved("symbol", symbol->GetSymbolName(), "no definition of that name is loaded");
    return;
  }
  const auto stave = symbol->GetStave();
  if (!stave) {
    QV_LOG_INFO("cannot save symbol with no stave");
    return;
  }
  constexpr std::size_t kDefinitionAt = 14;
  // Six bytes are allowed beyond the definition's start at 14, so rounding down to even never cuts
  // it: a definition of 101 bytes gives 121, then 120, which leaves a window of 106.
  const std::size_t size = (20 + definition->GetRecordSize(revision_)) / 2 * 2;
  auto record =
      PlacedRecord(size, qvw::kSymbol, StoredTime(symbol->GetTick()), symbol->GetPitch(), *stave);
  record.Set16(12, static_cast<std::uint16_t>(symbol->GetXAdjust()));
  // The definition is written straight into the record's window. Nothing has reached out yet, so a
  // failure here drops the whole record and leaves no partial one in the file.
  const auto written =
      definition->WriteRecord(record.Window(kDefinitionAt, size - kDefinitionAt), revision_);
  if (!written) {
    WarnUnsaved("symbol", symbol->GetSymbolName(), written.error().description);
    return;
  }
  out.PutBytes(record.Bytes());
}

}  // namespace qv
