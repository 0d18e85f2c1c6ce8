/*
 * Turns a song into a single JSON text and replaces the target file with it. SaveFile has
 * BuildDocument make the whole text before the disk is touched, and an empty string is the one
 * sign that there is nothing to write, whatever the reason. BuildDocument gathers the song's
 * objects through the Collect helpers, which flatten keyed lists and plain pointer lists into one
 * sequence of Element values.
 */
#include "qvcore/io/jsonwriter.h"

#include <nlohmann/json.hpp>
#include <span>
#include <utility>
#include <vector>

#include "common/log.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

namespace {

using Json = nlohmann::json;

// One stored object: its type name and its property list.
struct Element {
  std::string typeName;
  std::map<std::string, std::string> properties;
};

std::string TypeName(const IPersistable& object) {
  return std::string(ObjectTypeName(static_cast<ObjectType>(object.GetObjectType())));
}

// A null pointer adds nothing, so the list helpers pass their entries on unchecked.
void Collect(std::vector<Element>& elements, const IPersistable* object) {
  if (object == nullptr) return;
  elements.push_back({TypeName(*object), object->GetProperties()});
}

template <typename List>
void CollectPointers(std::vector<Element>& elements, const List& list) {
  for (const auto& object : list) Collect(elements, object.get());
}

// The key of each pair is dropped; only the list's order carries over into the output.
void CollectOrdered(std::vector<Element>& elements, const OrderedObjectList& list) {
  for (const auto& [key, object] : list) Collect(elements, object.get());
}

// Every stored object of the song's lists in the order of the list types; the play markers are
// not stored objects of a list.
std::vector<Element> CollectElements(const ISong& song) {
  std::vector<Element> elements;
  CollectOrdered(elements, song.GetNoteList());
  CollectOrdered(elements, song.GetExtrasList());
  CollectOrdered(elements, song.GetKeySigList());
  CollectOrdered(elements, song.GetGlobalsList());
  CollectPointers(elements, song.GetTextList());
  CollectPointers(elements, song.GetStaves());
  CollectPointers(elements, song.GetTracks());
  return elements;
}

}  // namespace

JsonWriter::JsonWriter(IQVContext* context, std::string caption)
    : context_(context), caption_(std::move(caption)) {}

std::string JsonWriter::BuildDocument(const IQVContext& context, const ISong* song) {
  if (song == nullptr) return {};
  const auto songProperties = song->GetProperties();
  if (songProperties.empty()) return {};
  Json music = Json::array();
  for (const auto& element : CollectElements(*song)) {
    // Each element becomes its own object with one key, the type name, inside an array. Were they
    // all keys of one object, elements of the same type would collide. An element without
    // properties is left out.
    if (!element.properties.empty()) music.push_back(Json{{element.typeName, element.properties}});
  }
  Json document{{"context", context.DumpState()},
                {"data", {{TypeName(*song), {{"properties", songProperties}, {"music", music}}}}}};
  try {
    // The library checks the encoding of strings only here, while writing them out, and throws
    // type_error on a bad byte sequence.
    return document.dump();
  } catch (const Json::type_error& error) {
    QV_LOG_ERROR("JSON export refused: the score holds text that is not UTF-8 ({})", error.what());
    return {};
  }
}

Expected<void> JsonWriter::SaveFile(const std::shared_ptr<ISong>& song,
                                    const std::filesystem::path& path, Tick, int, bool,
                                    const Filter*) {
  const std::string document = BuildDocument(*context_, song.get());
  if (document.empty()) {
    QV_LOG_ERROR("Error saving {} {}: nothing to export", caption_, path.string());
    return std::unexpected(Error::Make(
        ErrorKind::Malformed, "the song holds nothing to export, or text that is not UTF-8"));
  }
  // The span only borrows the text's memory, so the document must stay alive and unchanged until
  // the write returns.
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(document.data()),
                                            document.size());
  const auto written = FileUtils::ReplaceFileWith(path, bytes, ".qvjson");
  if (written) return {};
  QV_LOG_ERROR("Error saving {} {}: {}", caption_, path.string(), written.error().description);
  return std::unexpected(written.error());
}

}  // namespace qv
