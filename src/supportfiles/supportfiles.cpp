/*
 * Loads a support file from two places, the program's copy first and the user's copy over it. Name
 * lists go through PatchListFileReader and merge by position; tab and symbol definitions go
 * through a loader and a merge function handed to LoadDefinitions, and merge by name. A user copy
 * that is absent or fails to read leaves the program's entries as the result. Only LoadNameList
 * turns a bad program copy into an error; LoadDefinitions goes on with an empty list.
 */
#include "supportfiles/supportfiles.h"

#include <algorithm>
#include <fstream>

#include "common/log.h"
#include "qvcore/foundation/fileutils.h"
#include "supportfiles/patchlistfilereader.h"
#include "supportfiles/symbolfilereader.h"
#include "supportfiles/tabfilereader.h"
#include "supportfiles/tablines.h"

namespace qv::io {

namespace {

// The error_code overload keeps a failing file query from throwing; a folder, like an unset path,
// counts as absent.
bool Exists(const std::optional<std::filesystem::path>& path) {
  std::error_code error;
  return path && std::filesystem::is_regular_file(*path, error);
}

Expected<std::vector<std::string>> ReadNameList(const std::filesystem::path& path, int count,
                                                const std::string& header,
                                                PatchListFileReader::ShouldAddIndices indices) {
  std::ifstream input(path);
  if (!input)
    return std::unexpected(
        Error::Make(FileUtils::OpenFailureKind(path), "Failed to open file: " + path.string()));
  return PatchListFileReader(input, count, header).GetData(indices);
}

// The search covers entries appended earlier in the same loop, so if the user's list holds two
// definitions of a new name, the later one takes the place of the earlier: program A, B with user
// C1, B2, C2 gives A, B2, C2.
template <typename List, typename NameOf>
List Merge(const List& program, const List& user, NameOf nameOf) {
  List merged = program;
  for (const auto& definition : user) {
    if (!definition) continue;
    const auto same = std::ranges::find_if(merged, [&](const auto& existing) {
      // Null entries in the list are stepped over, since nameOf needs an object.
      return existing && nameOf(*existing) == nameOf(*definition);
    });
    if (same != merged.end()) {
      *same = definition;
    } else {
      merged.push_back(definition);
    }
  }
  return merged;
}

}  // namespace

std::expected<std::vector<std::string>, PatchFileError> LoadNameList(
    const std::optional<std::filesystem::path>& program,
    const std::optional<std::filesystem::path>& user, int count, const std::string& header) {
  using Indices = PatchListFileReader::ShouldAddIndices;
  if (!Exists(program)) return std::unexpected(PatchFileError::NoProgramCopy);
  auto names = ReadNameList(*program, count, header, Indices::Yes);
  // The reader's own error is dropped; the caller learns only that the program's copy exists but
  // could not be used.
  if (!names) return std::unexpected(PatchFileError::ProgramCopyUnreadable);
  if (!Exists(user)) return *names;
  const auto userNames = ReadNameList(*user, count, header, Indices::No);
  if (userNames) return MergePatchLists(*names, *userNames);
  // The user's broken copy costs nothing the program's copy already names.
  QV_LOG_WARN("unable to read user name list {}; keeping the program's names", user->string());
  return *names;
}

// The program's path is handed to load without an Exists check, so a missing file shows up as a
// failed read, while a missing user copy is passed over without a log line.
template <typename List>
List LoadDefinitions(const std::optional<std::filesystem::path>& program,
                     const std::optional<std::filesystem::path>& user,
                     Expected<List> (*load)(const std::filesystem::path&),
                     List (*merge)(const List&, const List&), std::string_view loggedAs) {
  const bool logged = !loggedAs.empty();
  List definitions;
  if (program) {
    if (logged) QV_LOG_INFO("loading {} file {}", loggedAs, program->string());
    if (auto read = load(*program)) {
      definitions = std::move(*read);
    } else if (logged) {
      QV_LOG_WARN("Error {} parsing {} file {}", read.error(), loggedAs, program->string());
    }
  }
  if (!Exists(user)) return definitions;
  if (logged) QV_LOG_INFO("loading user {} file {}", loggedAs, user->string());
  const auto userRead = load(*user);
  if (userRead) return merge(definitions, *userRead);
  if (logged)
    QV_LOG_WARN("Error {} parsing user {} file {}", userRead.error(), loggedAs, user->string());
  return definitions;
}

// The template's body is in this source file, so other files can link only against the list types
// instantiated here; a new list type needs its own instantiation.
template GuitarTabDefinition::List LoadDefinitions(
    const std::optional<std::filesystem::path>&, const std::optional<std::filesystem::path>&,
    Expected<GuitarTabDefinition::List> (*)(const std::filesystem::path&),
    GuitarTabDefinition::List (*)(const GuitarTabDefinition::List&,
                                  const GuitarTabDefinition::List&),
    std::string_view);
template SymbolDefinition::List LoadDefinitions(
    const std::optional<std::filesystem::path>&, const std::optional<std::filesystem::path>&,
    Expected<SymbolDefinition::List> (*)(const std::filesystem::path&),
    SymbolDefinition::List (*)(const SymbolDefinition::List&, const SymbolDefinition::List&),
    std::string_view);

// Three stages: TabFileReader checks the header and drops blank lines, ParseTabLines removes
// comments and indentation, and MakeGuitarTabDefinitions builds the definitions. Only the first
// can return an error.
Expected<GuitarTabDefinition::List> LoadGuitarTabFile(const std::filesystem::path& path) {
  const auto lines = TabFileReader(path).ReadData();
  if (!lines) return std::unexpected(lines.error());
  return MakeGuitarTabDefinitions(ParseTabLines(*lines));
}

Expected<SymbolDefinition::List> LoadSymbolFile(const std::filesystem::path& path) {
  std::ifstream input(path);
  if (!input)
    return std::unexpected(
        Error::Make(FileUtils::OpenFailureKind(path), "Failed to open file: " + path.string()));
  return SymbolFileReader(input).ParseFile();
}

GuitarTabDefinition::List MergeGuitarTabDefinitions(const GuitarTabDefinition::List& program,
                                                    const GuitarTabDefinition::List& user) {
  return Merge(program, user, [](const GuitarTabDefinition& d) { return d.GetName(); });
}

SymbolDefinition::List MergeSymbolDefinitions(const SymbolDefinition::List& program,
                                              const SymbolDefinition::List& user) {
  return Merge(program, user, [](const SymbolDefinition& d) { return d.GetListingTitle(); });
}

}  // namespace qv::io
