#pragma once
// Loading a support file's program copy and then the user's copy over it: the name lists,
// the guitar-tab file and the symbol map.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/foundation/symboldefinition.h"
#include "supportfiles/patchlistfilereader.h"

namespace qv::io {

// Why a name list could not be loaded (the number is logged).
enum class PatchFileError { NoProgramCopy = 0, ProgramCopyUnreadable = 1 };

// The program's copy read with numbered blanks, the user's copy (when it exists) merged over
// it. A user copy that exists but fails to read is logged and leaves the program's names.
[[nodiscard]] std::expected<std::vector<std::string>, PatchFileError> LoadNameList(
    const std::optional<std::filesystem::path>& program,
    const std::optional<std::filesystem::path>& user, int count, const std::string& header);

// The program's definitions (none when that copy fails to read) with the user's copy, when it
// exists and reads, merged over them. `loggedAs` names the file kind in the log lines of each
// read and failure ("symbol"); left empty, a failed read passes silently.
template <typename List>
[[nodiscard]] List LoadDefinitions(const std::optional<std::filesystem::path>& program,
                                   const std::optional<std::filesystem::path>& user,
                                   Expected<List> (*load)(const std::filesystem::path&),
                                   List (*merge)(const List&, const List&),
                                   std::string_view loggedAs = {});

[[nodiscard]] Expected<GuitarTabDefinition::List> LoadGuitarTabFile(
    const std::filesystem::path& path);
[[nodiscard]] Expected<SymbolDefinition::List> LoadSymbolFile(const std::filesystem::path& path);

// The program's definitions with each user definition in place of the first one of the same
// name (case counts), or appended when there is none.
[[nodiscard]] GuitarTabDefinition::List MergeGuitarTabDefinitions(
    const GuitarTabDefinition::List& program, const GuitarTabDefinition::List& user);
[[nodiscard]] SymbolDefinition::List MergeSymbolDefinitions(const SymbolDefinition::List& program,
                                                            const SymbolDefinition::List& user);

}  // namespace qv::io
