// The text and lyric records of score files. Both carry a length word, as their size follows
// their text: a text of n bytes makes a record of 2n + 128 bytes, a lyric one of 2n + 124, the
// text NUL-terminated after the fields and zero padding after it. Older revisions store fewer
// fields, one after the other: time, pitch (and a lyric's stave number), from 35 the font
// record, from 42 a text's position and page flag or a lyric's horizontal adjustment, from 62
// the alignment code, then the text.

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "common/log.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/sharedfont.h"
#include "qvcore/io/bytewriter.h"
#include "qvcore/io/fieldreader.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/text.h"

namespace qv {

namespace {

namespace qvw = io::qvw;
using Bytes = std::span<const std::uint8_t>;

// Record sizes beyond the text's bytes, and where the text starts in the record.
constexpr std::size_t kTextExtra = 128;
constexpr std::size_t kLyricExtra = 124;
constexpr std::size_t kTextAt = 108;
constexpr std::size_t kLyricTextAt = 106;

constexpr std::uint16_t kStoredCentred = 6;
constexpr std::uint16_t kStoredRight = 2;

std::uint16_t AlignmentFileCode(int alignment) {
  if (alignment == alignment::kCentred) return kStoredCentred;
  if (alignment == alignment::kRight) return kStoredRight;
  return 0;
}

void PutFont(io::RecordBuffer& record, std::size_t offset, const SharedFont& font) {
  (void)font.WriteOldFontRecord(record.Window(offset, SharedFont::kOldFontRecordSize));
}

// The record of a text whose file form is `narrow`, or nothing (with a warning) when its length
// word cannot hold it.
std::optional<io::RecordBuffer> TextRecord(std::uint16_t code, const std::string& narrow,
                                           std::size_t extra, const char* kind) {
  const std::size_t size = 2 * narrow.size() + extra;
  if (size - 2 > std::numeric_limits<std::uint16_t>::max()) {
    QV_LOG_WARN("{} of {} bytes is too long for its record and is not saved", kind, narrow.size());
    return std::nullopt;
  }
  return io::LengthRecord(code, size);
}

}  // namespace

int QV2FileReader::AlignmentFromFileCode(std::uint16_t code) {
  if (code == kStoredRight) return alignment::kRight;
  if (code == kStoredCentred) return alignment::kCentred;
  return alignment::kLeft;
}

int QV2FileReader::TextPage(int stored) {
  const int limit = context_->GetControlFlags().maxNumPages;
  // From the text tool's page still to be placed (shown on no page) up to the last page.
  if (stored >= onpages::kPlacingPage && stored <= limit) return stored;
  Report(fmt::format("Text page {} out of range.", stored));
  return 1;
}

void QV2FileReader::ProcessText(Bytes body, const std::shared_ptr<Track>& track) {
  if (!Keeps(FilterBit::Lyrics)) return;
  io::FieldReader fields(body);
  (void)fields.Time(revision_);
  (void)fields.Word();  // pitch
  SharedFont font;
  geom::Point<int> where;
  int onPages = 0;
  int alignment = alignment::kLeft;
  if (revision_ >= qvw::kTextFont) font = fields.Font();
  if (revision_ >= qvw::kTextPlace) {
    where.x = fields.Word();
    where.y = fields.Word();
    onPages = TextPage(fields.SignedWord());
  }
  if (revision_ >= qvw::kTextAlignment) alignment = AlignmentFromFileCode(fields.Word());
  song_->AddToList(std::make_shared<Text>(context_, song_, context_->GetNotifier(),
                                          context_->GetUndoManager(), track, where, onPages,
                                          fields.Text(), font, alignment));
  Count("Text");
}

void QV2FileReader::ProcessLyric(Bytes body, const std::shared_ptr<Track>& track) {
  if (!Keeps(FilterBit::Lyrics)) return;
  io::FieldReader fields(body);
  const std::int64_t time = fields.Time(revision_);
  const int pitch = fields.Pitch(revision_);
  const auto stave = RecordStave(fields.Word());
  SharedFont font;
  int xAdjust = 0;
  int alignment = alignment::kLeft;
  if (revision_ >= qvw::kTextFont) font = fields.Font();
  if (revision_ >= qvw::kTextPlace) xAdjust = fields.SignedWord();
  if (revision_ >= qvw::kTextAlignment) alignment = AlignmentFromFileCode(fields.Word());
  std::string text = fields.Text();
  if (text.empty()) return;
  if (!stave || !track) {
    Report("Lyric without a stave or track left out.");
    return;
  }
  song_->AddToList(std::make_shared<Lyric>(
      context_, song_, context_->GetNotifier(), context_->GetUndoManager(), track, stave,
      ObjectTick(time), pitch, xAdjust, std::move(text), font, alignment));
  Count("Lyric");
}

void QV2FileWriter::SaveText(io::ByteWriter& out, const std::shared_ptr<Text>& text) const {
  if (!Keeps(FilterBit::TextEvents)) return;
  const std::string narrow = io::Utf8ToNarrow(text->GetText());
  auto record = TextRecord(qvw::kText, narrow, kTextExtra, "text");
  if (!record) return;
  record->Set32(4, StoredTime(text->GetTick()));
  record->Set16(8, static_cast<std::uint16_t>(text->GetPitch()));
  PutFont(*record, 10, text->GetFont());
  record->Set16(100, static_cast<std::uint16_t>(text->GetWhere().x));
  record->Set16(102, static_cast<std::uint16_t>(text->GetWhere().y));
  record->Set16(104, static_cast<std::uint16_t>(text->GetOnPages()));
  record->Set16(106, AlignmentFileCode(text->GetAlignment()));
  record->SetBytes(kTextAt, narrow);
  out.PutBytes(record->Bytes());
}

void QV2FileWriter::SaveLyric(io::ByteWriter& out, const std::shared_ptr<Lyric>& lyric) const {
  if (!Keeps(FilterBit::Lyrics)) return;
  const auto stave = lyric->GetStave();
  if (!stave) {
    QV_LOG_INFO("cannot save lyric with no stave");
    return;
  }
  const std::string narrow = io::Utf8ToNarrow(lyric->GetText());
  auto record = TextRecord(qvw::kLyric, narrow, kLyricExtra, "lyric");
  if (!record) return;
  record->Set32(4, StoredTime(lyric->GetTick()));
  record->Set16(8, static_cast<std::uint16_t>(lyric->GetPitch()));
  record->Set16(10, static_cast<std::uint16_t>(stave->GetStaveNumber()));
  PutFont(*record, 12, lyric->GetFont());
  record->Set16(102, static_cast<std::uint16_t>(lyric->GetXAdjust()));
  record->Set16(104, AlignmentFileCode(lyric->GetAlignment()));
  record->SetBytes(kLyricTextAt, narrow);
  out.PutBytes(record->Bytes());
}

}  // namespace qv
