// The score reader's song header: the song texts, the property block (line gap, width factor,
// divisions, page and bar-number settings) and the fonts. A stored value outside what a page
// can lay out is reported, and the program's own kept.

#include <algorithm>
#include <array>

#include "qvcore/foundation/bytecursor.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/sharedfont.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/io/qv2readsupport.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songdocument.h"
#include "qvcore/model/songsettings.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

namespace {

using namespace io::qv2read;

// The line gaps and width factors (percent) a page can be laid out and drawn with; the
// program's own settings lie well inside them.
constexpr int kLowestLineGap = 10;
constexpr int kHighestLineGap = 1000;
constexpr int kLowestWidthFactor = 10;
constexpr int kHighestWidthFactor = 1000;

// The margins must leave some space: a width of 100 with side margins of 50 and 50 does not fit,
// 50 and 49 does.
bool PageFits(geom::Size<int> paper, const geom::Rect<int>& margins) {
  return paper.width > 0 && paper.height > 0 &&
         std::min({margins.left, margins.top, margins.right, margins.bottom}) >= 0 &&
         margins.left + margins.right < paper.width && margins.top + margins.bottom < paper.height;
}

}  // namespace

// Everything is read before the filter is tested, because the cursor must pass these fields
// whether or not the texts are wanted. The properties are applied even when the texts are filtered
// out.
void QV2FileReader::ReadTexts(io::ByteCursor& in) {
  std::array<std::string, 6> texts;
  if (revision_ < qvw::kSixTexts) {
    texts[0] = TextField(Need(in, qvw::kOldTitleSize, "the title"));
  } else {
    const std::size_t count = revision_ >= qvw::kCopyright ? 6 : 5;
    for (std::size_t index = 0; index < count; ++index) {
      texts[index] = TextField(Need(in, qvw::kTextFieldSize, "the song texts"));
    }
    if (revision_ >= qvw::kProperties) ReadProperties(in);
  }
  if (!Keeps(FilterBit::SongTexts)) return;
  SongDocument& document = song_->GetDocument();
  // Texts that the revision does not store are still empty here and replace what the document
  // held.
  document.title = texts[0];
  document.composer = texts[1];
  document.userString1 = texts[2];
  document.userString2 = texts[3];
  document.userString3 = texts[4];
  document.copyright = texts[5];
}

// The whole block is taken from the cursor at once, so a short or partly unused block cannot shift
// what follows. Each field is then applied only if the block reaches it, and otherwise the
// document keeps its value.
void QV2FileReader::ReadProperties(io::ByteCursor& in) {
  const std::size_t length = revision_ >= qvw::kSongSettings
                                 ? Need16(in, "the property block")
                                 : qvw::LengthAt(qvw::kPropertyLengths, revision_);
  const Bytes block = Need(in, length, "the property block");
  // Both bytes of the word must lie inside the block.
  const auto has = [&](std::size_t offset) { return offset + 2 <= block.size(); };
  const auto value = [&](std::size_t offset) {
    return static_cast<int>(GetSigned16(block, offset));
  };
  const auto config = context_->GetConfig();
  SongDocument& document = song_->GetDocument();
  if (has(0)) {
    // Older files store the gap in units five times as large: a stored 12 becomes 60. The range is
    // checked after this conversion.
    const int gap = revision_ < qvw::kUnscaledLineGap ? value(0) * 50 / 10 : value(0);
    if (Within(gap, kLowestLineGap, kHighestLineGap, "Line gap")) document.lineGap = gap;
  }
  if (has(2) && Within(value(2), kLowestWidthFactor, kHighestWidthFactor, "Width factor"))
    document.widthFactor = value(2);
  if (has(4) && config->GetInt32("Files.ReadDivisionSetting", 1) != 0) {
    document.ticksPerDivision = TicksPerDivision(block);
  }
  if (revision_ >= qvw::kTitlePosition && has(6)) {
    const std::uint16_t position = Get16(block, 6);
    // Read unsigned, so a stored -1 arrives as 65535 and becomes 3.
    document.titlePosition = position <= 3 ? position : 3;
  }
  // Byte 24 is the last word of the group, so this one test covers every page field from 12 on.
  if (revision_ >= qvw::kPageProperties && has(24)) {
    document.currentPage = value(12);
    const geom::Size<int> paper{value(16), value(14)};
    const geom::Rect<int> margins{value(22), value(18), value(24), value(20)};
    // All zeros stores no page: the program's stays, as for a file without these fields.
    const bool noPage = paper == geom::Size<int>{} && margins == geom::Rect<int>{};
    // Paper and margins are taken together or not at all, as one set alone might not fit the other
    // already in the document. The current page is kept either way.
    if (PageFits(paper, margins)) {
      document.paperSize = paper;
      document.margins = margins;
    } else if (!noPage) {
      Report(fmt::format("Page size {} by {} with margins {}, {}, {}, {} out of range.",
                         paper.width, paper.height, margins.left, margins.top, margins.right,
                         margins.bottom));
    }
  }
  if (revision_ < qvw::kSongSettings || !has(30)) return;
  auto& settings = song_->GetSettings();
  settings.startBarNumber = value(26);
  settings.showLeftBarLine = value(28) != 0;
  settings.showRightBarLine = value(30) != 0;
  // The bar-number fields also come as a group: a block that ends before byte 40 changes none of
  // them.
  if (block.size() <= 32 || !has(38)) return;
  settings.numberFromBar = value(32);
  const int type = value(34);
  settings.barNumberType = type >= 0 && type <= 4 ? type : 0;
  settings.barNumberInterval = value(36);
  settings.startPageNumber = value(38);
  if (block.size() > 40) {
    // At most 256 bytes are taken, fewer if the block ends sooner: a block of 60 bytes gives 20.
    settings.customBarNumbers =
        TextField(block.subspan(40, std::min<std::size_t>(256, block.size() - 40)));
  }
}

// Converts the stored division to ticks of this program's crotchet. The caller must have checked
// that the block holds the word at 4.
Tick QV2FileReader::TicksPerDivision(Bytes block) const {
  const Tick crotchet = context_->GetCrotchetDuration();
  const int stored = GetSigned16(block, 4);
  // The divisions word alone loses the remainder. For 100 ticks in a crotchet of 480 it holds 4,
  // which would give back 120; the exact pair gives 100, or 200 when the program's crotchet is
  // 960.
  if (revision_ >= qvw::kDirectDivisions && block.size() >= qvw::kExactDivisionCrotchetAt + 2) {
    const Tick exact = Get16(block, qvw::kExactDivisionAt);
    const Tick counted = Get16(block, qvw::kExactDivisionCrotchetAt);
    // Taken only beside the divisions word its writer made of it.
    if (exact > 0 && counted > 0 && Get16(block, 4) == counted / exact)
      return std::max<Tick>(1, exact * crotchet / counted);
  }
  // Older files count a division in 192nds of a crotchet, newer ones count divisions per crotchet.
  // With a crotchet of 480, an old 48 and a new 4 both give 120; a new value below 2 means one
  // whole crotchet.
  const Tick ticks = revision_ < qvw::kDirectDivisions ? stored * crotchet / 192
                                                       : crotchet / (stored < 2 ? 1 : stored);
  // Whole divisions per crotchet: a division lies between a tick and a crotchet.
  return std::clamp<Tick>(ticks, 1, std::max<Tick>(1, crotchet));
}

// One length word precedes both fonts and applies to each of them.
void QV2FileReader::ReadFonts(io::ByteCursor& in) {
  if (revision_ < qvw::kFont) return;
  const std::size_t length = Need16(in, "the font records");
  const auto readOne = [&] {
    const Bytes stored = Need(in, length, "a font record");
    // A shorter record is filled up with zeros and a longer one cut to kFontRecordSize, while the
    // cursor still moves by the full stored length.
    std::array<std::uint8_t, qvw::kFontRecordSize> record{};
    std::copy_n(stored.begin(), std::min(stored.size(), record.size()), record.begin());
    return SharedFont::ParseOldFontRecord(record);
  };
  song_->GetDocument().currentFont = readOne();
  if (revision_ >= qvw::kTabFont) song_->GetDocument().guitarTabFont = readOne();
}

// Both limits are allowed. On false the value has already been reported, so the caller only has to
// leave its setting alone.
bool QV2FileReader::Within(int stored, int lowest, int highest, std::string_view name) {
  if (stored >= lowest && stored <= highest) return true;
  Report(fmt::format("{} {} out of range.", name, stored));
  return false;
}

}  // namespace qv
