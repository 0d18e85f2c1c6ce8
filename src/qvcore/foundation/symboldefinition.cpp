/*
 * Turns a symbol definition into its score-file record and back, and finds or adds definitions in
 * a list by title. Reader and writer go through the fields in one order: title, font, point size,
 * symbol text, x, y; the revision changes just the width of the numbers. Texts are converted at
 * the record's edge, so lengths and sizes are measured on the converted bytes. The writer does its
 * checks before it stores the first byte.
 */
#include "qvcore/foundation/symboldefinition.h"

#include <algorithm>
#include <utility>

#include "common/log.h"
#include "qvcore/foundation/bytecursor.h"
#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/stringutils.h"

namespace qv {

namespace {

std::size_t NumericFieldWidth(int revision) {
  return revision >= SymbolDefinition::kWideFieldsRevision ? 4 : 2;
}

// The bytes after a signed length byte; a refused length is read again to name it.
Expected<std::string> ReadCountedField(io::ByteCursor& cursor, const char* field) {
  if (const auto bytes = cursor.TakeCounted()) return std::string(bytes->begin(), bytes->end());
  const auto length = cursor.ReadByte();
  if (!length)
    return std::unexpected(Error::Make(fmt::format("symbol record ends before its {}", field)));
  // The length is shown as the signed value it is read as, so a byte of 200 appears as -56.
  return std::unexpected(
      Error::Make(fmt::format("symbol record's {} length {} does not fit its {} remaining bytes",
                              field, static_cast<std::int8_t>(*length), cursor.Remaining())));
}

// The signed first byte of a numeric field.
Expected<std::int32_t> ReadNumeric(io::ByteCursor& cursor, std::size_t width, const char* field) {
  // Takes the whole field although one byte carries the value, so that the cursor stands at the
  // next field.
  const auto bytes = cursor.Take(width);
  if (!bytes)
    return std::unexpected(Error::Make(fmt::format("symbol record ends before its {}", field)));
  return static_cast<std::int8_t>((*bytes)[0]);
}

// Fills a record from front to back, at_ being the next free byte. It checks neither room nor text
// length, so WriteRecord must have done both before the first call.
class RecordOutput {
 public:
  explicit RecordOutput(std::span<std::uint8_t> destination) : out_(destination) {}

  void Counted(std::string_view bytes) {
    // Lengths up to 127 fit the signed length byte; a longer one would read back as negative and
    // be refused.
    out_[at_++] = static_cast<std::uint8_t>(bytes.size());
    std::ranges::copy(bytes, out_.begin() + static_cast<std::ptrdiff_t>(at_));
    at_ += bytes.size();
  }

  void Numeric(std::int32_t value, std::size_t width) {
    out_[at_] = static_cast<std::uint8_t>(value);
    // The other bytes are zero even for a negative value: -10 in a 4-byte field is F6 00 00 00. It
    // is not a sign-extended integer, and reading back works because ReadNumeric looks at the
    // first byte alone.
    std::fill_n(out_.begin() + static_cast<std::ptrdiff_t>(at_) + 1, width - 1, 0);
    at_ += width;
  }

 private:
  std::span<std::uint8_t> out_;
  std::size_t at_ = 0;
};

void WarnIfCut(const SymbolDefinition& definition, const char* field, std::int32_t value) {
  if (value >= -128 && value <= 127) return;
  // The cast shows what a later read will return: 300 is stored as 44.
  QV_LOG_WARN("symbol {}: {} {} does not fit the score file's byte; {} is stored",
              definition.GetListingTitle(), field, value, static_cast<std::int8_t>(value));
}

}  // namespace

SymbolDefinition::SymbolDefinition(std::string listingTitle, std::string font,
                                   std::int32_t pointSize, std::u16string symbol,
                                   geom::Point<int> offset)
    : listingTitle_(std::move(listingTitle)),
      font_(std::move(font)),
      symbol_(std::move(symbol)),
      pointSize_(pointSize),
      offset_(offset) {}

Expected<SymbolDefinition> SymbolDefinition::ReadRecord(std::span<const std::uint8_t> bytes,
                                                        int revision) {
  const std::size_t width = NumericFieldWidth(revision);
  io::ByteCursor cursor(bytes);
  // Each read moves the shared cursor, so these steps must stay in the record's order. The first
  // failure returns at once with an error naming its field, and no partly filled definition is
  // made.
  const auto title = ReadCountedField(cursor, "listing title");
  if (!title) return std::unexpected(title.error());
  const auto font = ReadCountedField(cursor, "font name");
  if (!font) return std::unexpected(font.error());
  const auto pointSize = ReadNumeric(cursor, width, "point size");
  if (!pointSize) return std::unexpected(pointSize.error());
  const auto symbol = ReadCountedField(cursor, "symbol text");
  if (!symbol) return std::unexpected(symbol.error());
  const auto x = ReadNumeric(cursor, width, "x offset");
  if (!x) return std::unexpected(x.error());
  const auto y = ReadNumeric(cursor, width, "y offset");
  if (!y) return std::unexpected(y.error());
  // Title and font are stored as narrow text, the symbol as UTF-8, and each needs its own
  // conversion.
  return SymbolDefinition(io::NarrowToUtf8(*title), io::NarrowToUtf8(*font), *pointSize,
                          StringUtils::Utf8ToWide(*symbol), {*x, *y});
}

std::size_t SymbolDefinition::GetRecordSize(int revision) const {
  // Three length bytes plus three numeric fields: 3 + 3 * 4 = 15 from revision 75 on, 3 + 3 * 2 =
  // 9 before it. The conversions must be the ones WriteRecord makes, or its room check would not
  // match what it writes.
  return io::Utf8ToNarrow(listingTitle_).size() + io::Utf8ToNarrow(font_).size() +
         StringUtils::WideToUtf8(symbol_).size() + 3 + 3 * NumericFieldWidth(revision);
}

Expected<void> SymbolDefinition::WriteRecord(std::span<std::uint8_t> destination,
                                             int revision) const {
  const std::string title = io::Utf8ToNarrow(listingTitle_);
  const std::string font = io::Utf8ToNarrow(font_);
  const std::string symbol = StringUtils::WideToUtf8(symbol_);
  // The three texts are checked before any is written, so a symbol text that is too long does not
  // leave a title and font behind in the destination.
  for (const auto& [field, text] :
       {std::pair{"listing title", &title}, std::pair{"font name", &font},
        std::pair{"symbol text", &symbol}}) {
    if (text->size() > kMaxRecordTextBytes) {
      return std::unexpected(Error::Make(
          fmt::format("symbol {}: the {} has {} bytes, more than the {} a score file holds",
                      listingTitle_, field, text->size(), kMaxRecordTextBytes)));
    }
  }
  const std::size_t size = GetRecordSize(revision);
  if (destination.size() < size) {
    return std::unexpected(Error::Make(fmt::format("symbol {}: {} bytes of room for a record of {}",
                                                   listingTitle_, destination.size(), size)));
  }
  // Warned after the refusals, so a record that is not written logs no cut values.
  WarnIfCut(*this, "point size", pointSize_);
  WarnIfCut(*this, "x offset", offset_.x);
  WarnIfCut(*this, "y offset", offset_.y);
  const std::size_t width = NumericFieldWidth(revision);
  // This order and the widths must mirror ReadRecord, since the record holds no field markers.
  RecordOutput out(destination);
  out.Counted(title);
  out.Counted(font);
  out.Numeric(pointSize_, width);
  out.Counted(symbol);
  out.Numeric(offset_.x, width);
  out.Numeric(offset_.y, width);
  return {};
}

std::string SymbolDefinition::ToString() const {
  return fmt::format("listingTitle {} symbol {} font {} pointSize {} offset ({}, {})",
                     listingTitle_, StringUtils::WideToUtf8(symbol_), font_, pointSize_, offset_.x,
                     offset_.y);
}

std::shared_ptr<SymbolDefinition> SymbolDefinition::FindByName(const List& list,
                                                               std::string_view name) {
  const auto found = std::ranges::find_if(list, [&](const auto& definition) {
    // Empty entries in the list are passed over rather than dereferenced.
    return definition && EqualsIgnoringAsciiCase(definition->GetListingTitle(), name);
  });
  return found == list.end() ? nullptr : *found;
}

bool SymbolDefinition::AddIfMissing(List& list, const SymbolDefinition& definition) {
  // Titles differing just in case may stand side by side here, unlike in FindByName, which then
  // returns whichever was added first.
  const bool present = std::ranges::any_of(list, [&](const auto& existing) {
    return existing && existing->GetListingTitle() == definition.GetListingTitle();
  });
  if (present) return false;
  // The list gets an object of its own, so the caller's definition need not outlive the call.
  list.push_back(std::make_shared<SymbolDefinition>(definition));
  return true;
}

}  // namespace qv
