/*
 * Parses a JSON symbol map into definitions, converting each value by fixed rules. ParseFile reads
 * the whole stream, finds the root member and passes it to ReadEntries, which calls ReadEntry for
 * each element. Two ways out are kept apart: an empty optional skips one entry, while a thrown
 * Mismatch leaves the loop and discards the definitions gathered so far. ParseFile catches the
 * exceptions of both the parser and the converters and turns them into an Error.
 */
#include "supportfiles/symbolfilereader.h"

#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "qvcore/foundation/stringutils.h"

namespace qv::io {

namespace {

using Json = nlohmann::json;

constexpr const char* kRootMember = "quavermintSymbolMap";
constexpr char16_t kReplacementCharacter = 0xFFFD;

// A failed conversion; its text is the message the file's reader reports.
struct Mismatch {
  std::string message;
};

Mismatch TypeMismatch(const char* expected, const Json& value) {
  return {fmt::format("type must be {}, but is {}", expected, value.type_name())};
}

// The low 32 bits of a whole number held as a double (JSON has no infinities, but a number
// too large for a double parses as one).
std::int32_t LowBits32(double whole) {
  // An infinity would become a NaN in fmod, and casting a NaN to an integer is undefined.
  if (!std::isfinite(whole)) throw Mismatch{"number out of range"};
  // fmod keeps the sign, so a negative rest is moved up by 2^32 before the unsigned cast: -1
  // becomes 4294967295, which as a signed value is -1 again; 4294967298 becomes 2.
  const double wrapped = std::fmod(whole, 4294967296.0);
  const double positive = wrapped < 0 ? wrapped + 4294967296.0 : wrapped;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(positive));
}

std::int32_t LowBits32(const Json& number) {
  if (number.is_number_integer()) return static_cast<std::int32_t>(number.get<std::int64_t>());
  if (number.is_number_unsigned()) return static_cast<std::int32_t>(number.get<std::uint64_t>());
  return LowBits32(std::trunc(number.get<double>()));
}

// Halves go away from zero, 2.5 to 3 and -2.5 to -3; whole numbers skip the detour through a
// double.
std::int32_t Rounded(const Json& number) {
  if (!number.is_number_float()) return LowBits32(number);
  return LowBits32(std::round(number.get<double>()));
}

std::string String(const Json& value) {
  if (!value.is_string()) throw TypeMismatch("string", value);
  return value.get<std::string>();
}

std::int32_t PointSize(const Json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (!value.is_number()) throw TypeMismatch("number", value);
  return LowBits32(value);
}

std::int32_t Offset(const Json& value) {
  if (!value.is_number()) throw TypeMismatch("number", value);
  return Rounded(value);
}

std::u16string SymbolText(const Json& value) {
  if (value.is_number()) {
    // A number names a single UTF-16 unit and only its low 16 bits count: 65 and 65601 both give
    // "A".
    const auto unit = static_cast<char16_t>(Rounded(value));
    const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
    return std::u16string(1, surrogate ? kReplacementCharacter : unit);
  }
  return StringUtils::Utf8ToWide(String(value));
}

// The value of the key, or nothing when the entry lacks it.
const Json* Member(const Json& entry, const char* key) {
  const auto found = entry.find(key);
  return found == entry.end() ? nullptr : &*found;
}

// The definition of one entry; nothing when the entry is no object or lacks a key. Each value
// is converted as its key is found, so a wrong type before a missing key still fails.
std::optional<SymbolDefinition> ReadEntry(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const Json* name = Member(entry, "name");
  if (name == nullptr) return std::nullopt;
  std::string title = String(*name);
  const Json* font = Member(entry, "font");
  if (font == nullptr) return std::nullopt;
  std::string face = String(*font);
  const Json* size = Member(entry, "pointSize");
  if (size == nullptr) return std::nullopt;
  const std::int32_t pointSize = PointSize(*size);
  const Json* text = Member(entry, "string");
  if (text == nullptr) return std::nullopt;
  std::u16string symbol = SymbolText(*text);
  const Json* x = Member(entry, "xOffset");
  if (x == nullptr) return std::nullopt;
  const std::int32_t xOffset = Offset(*x);
  const Json* y = Member(entry, "yOffset");
  if (y == nullptr) return std::nullopt;
  return SymbolDefinition(std::move(title), std::move(face), pointSize, std::move(symbol),
                          {xOffset, Offset(*y)});
}

SymbolDefinition::List ReadEntries(const Json& entries) {
  SymbolDefinition::List definitions;
  // Of an object, the loop visits the values; the member names play no part.
  if (!entries.is_array() && !entries.is_object()) return definitions;
  for (const Json& entry : entries) {
    if (auto definition = ReadEntry(entry)) {
      definitions.push_back(std::make_shared<SymbolDefinition>(std::move(*definition)));
    }
  }
  return definitions;
}

}  // namespace

Expected<SymbolDefinition::List> SymbolFileReader::ParseFile() const {
  try {
    const std::string text{std::istreambuf_iterator<char>(input_),
                           std::istreambuf_iterator<char>()};
    // The last two arguments make a syntax error throw and treat comments in the JSON as one.
    const Json document = Json::parse(text, nullptr, true, false);
    if (document.is_null()) return SymbolDefinition::List{};
    if (!document.is_object()) throw TypeMismatch("object", document);
    const Json* entries = Member(document, kRootMember);
    return entries == nullptr ? SymbolDefinition::List{} : ReadEntries(*entries);
  } catch (const Mismatch& mismatch) {
    return std::unexpected(Error::Make(ErrorKind::Malformed, mismatch.message));
  } catch (const Json::out_of_range& error) {
    // This handler has to stand before the one for std::exception, which is a base of
    // Json::out_of_range and would report the error as Malformed.
    return std::unexpected(Error::Make(ErrorKind::OutOfRange, error.what()));
  } catch (const std::exception& error) {
    return std::unexpected(Error::Make(ErrorKind::Malformed, error.what()));
  }
}

}  // namespace qv::io
