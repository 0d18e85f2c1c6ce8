/*
 * Builds chord diagrams from text lines or from a byte record, and writes them back as records.
 * The constructor sets the names and the two top rows, then one AddMarkRow call per grid line,
 * from the top down, adds sparse marks and counts the row. ReadRecord fills the same members from
 * bytes, and WriteRecord must emit the fields in exactly the order it reads them. The list helpers
 * at the end treat the name as the key.
 */
#include "qvcore/foundation/guitartabdefinition.h"

#include <algorithm>
#include <utility>

#include "qvcore/foundation/bytecursor.h"
#include "qvcore/foundation/narrowtext.h"

namespace qv {

namespace {

GuitarTabDefinition::Row RowOf(std::string_view line) {
  GuitarTabDefinition::Row row;
  row.fill(' ');
  std::copy_n(line.begin(), std::min(line.size(), row.size()), row.begin());
  return row;
}

Error Damaged(const char* what, std::size_t remaining) {
  return Error::Make(fmt::format("guitar tab record: the {} does not fit its {} remaining bytes",
                                 what, remaining));
}

// The bytes after a signed length byte; a negative length is damage, counted after the length.
Expected<std::string> ReadCounted(io::ByteCursor& cursor, const char* what) {
  if (const auto bytes = cursor.TakeCounted()) return std::string(bytes->begin(), bytes->end());
  static_cast<void>(cursor.ReadByte());
  return std::unexpected(Damaged(what, cursor.Remaining()));
}

// A signed count byte; 0 or below counts nothing.
std::optional<std::size_t> ReadCount(io::ByteCursor& cursor) {
  const auto count = cursor.ReadByte();
  if (!count) return std::nullopt;
  // The byte is taken as signed before clamping: 0x7F counts 127, while 0xFF is -1 and counts 0.
  return static_cast<std::size_t>(std::max<int>(0, static_cast<std::int8_t>(*count)));
}

// The size must be 127 at most, since the reader takes the length byte as signed; WriteRecord
// checks this before calling.
void PutCounted(std::vector<std::uint8_t>& out, std::string_view bytes) {
  out.push_back(static_cast<std::uint8_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

GuitarTabDefinition::GuitarTabDefinition(std::string name, std::string title,
                                         std::string_view upperRowLine, std::string_view edgeLine)
    : name_(std::move(name)),
      title_(std::move(title)),
      upperRow_(RowOf(upperRowLine)),
      edgeRow_(RowOf(edgeLine)) {}

void GuitarTabDefinition::AddMarkRow(std::string_view line) {
  // Row 16 shifted left by four is 256, which a byte would store as 0 and so confuse with row 0.
  // Such rows still raise the row count below.
  if (rowCount_ < kPositionsPerAxis) {
    const std::size_t columns = std::min<std::size_t>(line.size(), kPositionsPerAxis);
    for (std::size_t column = 0; column < columns; ++column) {
      // Without the cast, a signed char would hold 179 as -77 and never equal the plain cell. A
      // mark in row 2, column 3 gets position 0x23.
      const auto character = static_cast<std::uint8_t>(line[column]);
      if (character == kPlainCell) continue;
      marks_.push_back(
          {static_cast<std::uint8_t>(rowCount_ << 4 | static_cast<int>(column)), character});
    }
  }
  ++rowCount_;
}

// Row and column wrap at 16, so row 17 looks up the marks of row 1.
std::uint8_t GuitarTabDefinition::GetMarkChar(int row, int column) const {
  const auto position = static_cast<std::uint8_t>((row & 0x0F) << 4 | (column & 0x0F));
  const auto found = std::ranges::find(marks_, position, &Mark::position);
  return found == marks_.end() ? kPlainCell : found->character;
}

Expected<GuitarTabDefinition> GuitarTabDefinition::ReadRecord(std::span<const std::uint8_t> bytes) {
  io::ByteCursor cursor(bytes);
  const auto name = ReadCounted(cursor, "name");
  if (!name) return std::unexpected(name.error());
  const auto title = ReadCounted(cursor, "title");
  if (!title) return std::unexpected(title.error());
  const auto upper = ReadCounted(cursor, "upper row");
  if (!upper) return std::unexpected(upper.error());
  const auto edge = ReadCounted(cursor, "edge row");
  if (!edge) return std::unexpected(edge.error());
  // Only the name and title are converted to UTF-8; the two rows stay raw, because each byte is a
  // cell of the guitar-tab font.
  GuitarTabDefinition definition(io::NarrowToUtf8(*name), io::NarrowToUtf8(*title), *upper, *edge);
  const auto markCount = ReadCount(cursor);
  // Each mark takes two bytes, position then character. A missing count and too few mark bytes end
  // in the same error.
  const auto marks = markCount ? cursor.Take(*markCount * 2) : std::nullopt;
  if (!marks) return std::unexpected(Damaged("marks", cursor.Remaining()));
  for (std::size_t i = 0; i < marks->size(); i += 2) {
    definition.marks_.push_back({(*marks)[i], (*marks)[i + 1]});
  }
  const auto rows = ReadCount(cursor);
  if (!rows) return std::unexpected(Damaged("row count", cursor.Remaining()));
  definition.rowCount_ = static_cast<std::int32_t>(*rows);
  return definition;
}

Expected<std::vector<std::uint8_t>> GuitarTabDefinition::WriteRecord() const {
  // Converted before the check because the limit applies to the narrow bytes stored, whose number
  // can differ from that of the UTF-8 text.
  const std::string name = io::Utf8ToNarrow(name_);
  const std::string title = io::Utf8ToNarrow(title_);
  if (name.size() > kMaxRecordCount || title.size() > kMaxRecordCount ||
      marks_.size() > kMaxRecordCount || static_cast<std::size_t>(rowCount_) > kMaxRecordCount) {
    return std::unexpected(Error::Make(fmt::format(
        "guitar tab {}: name {} bytes, title {} bytes, {} marks, {} rows; a score file holds "
        "at most {} of each",
        name_, name.size(), title.size(), marks_.size(), rowCount_, kMaxRecordCount)));
  }
  std::vector<std::uint8_t> out;
  // The 18 covers the length bytes of name and title (2), both rows with their lengths (2 * 7) and
  // the two closing counts (2).
  out.reserve(name.size() + title.size() + 2 * marks_.size() + 18);
  PutCounted(out, name);
  PutCounted(out, title);
  for (const Row& row : {upperRow_, edgeRow_}) {
    // The rows have a fixed size but still carry a length byte, since ReadRecord takes them as
    // counted strings.
    out.push_back(kStrings);
    out.insert(out.end(), row.begin(), row.end());
  }
  out.push_back(static_cast<std::uint8_t>(marks_.size()));
  for (const Mark& mark : marks_) {
    out.push_back(mark.position);
    out.push_back(mark.character);
  }
  out.push_back(static_cast<std::uint8_t>(rowCount_));
  return out;
}

std::string GuitarTabDefinition::ToString() const {
  return fmt::format("listingTitle {} displayTitle {} numStrings {} numLines {}", name_, title_,
                     kStrings, rowCount_);
}

std::shared_ptr<GuitarTabDefinition> FindGuitarTabDefinition(const GuitarTabDefinition::List& list,
                                                             std::string_view name) {
  // Null entries are skipped. The result shares ownership with the list, so changes made through
  // it show there.
  const auto found = std::ranges::find_if(
      list, [&](const auto& definition) { return definition && definition->GetName() == name; });
  return found == list.end() ? nullptr : *found;
}

bool AddGuitarTabDefinition(GuitarTabDefinition::List& list,
                            const GuitarTabDefinition& definition) {
  // An existing definition of that name wins, even if its contents differ.
  if (FindGuitarTabDefinition(list, definition.GetName())) return false;
  list.push_back(std::make_shared<GuitarTabDefinition>(definition));
  return true;
}

}  // namespace qv
