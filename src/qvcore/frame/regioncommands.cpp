/*
 * Turns the text and stave choice of a region dialog into one edit at the insertion marker.
 * Inserting and deleting share RunRegionEdit and differ only in the RegionEdits function they pass
 * to it.
 */
#include "qvcore/frame/regioncommands.h"

#include <fmt/format.h>

#include "qvcore/edits/regionedits.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/parseposition.h"
#include "qvcore/records/editstate.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {
constexpr int kAllStaves = 1;
constexpr int kNotOneBased = 0;
}  // namespace

template <typename Edit>
std::optional<std::string> RegionCommands::RunRegionEdit(const records::RegionArgs& args,
                                                         Edit edit) {
  const auto song = context_->GetSong();
  // Without a song the answer is the same as for success: no error text.
  if (!song) return std::nullopt;
  BarBeatTick length;
  if (!args.bars.empty()) {
    // Parsing comes before the edit, so an unreadable length returns its message with the song
    // untouched. Empty text is no error and leaves the default length.
    const auto parsed = ParsePosition(args.bars, kNotOneBased);
    if (!parsed) return fmt::format("\"{}\" is not a length (bars:beats:ticks).", args.bars);
    length = *parsed;
  }
  const CursorLocation& marker = context_->GetEditState().markerPosition;
  // A null stave stands for every stave.
  const auto stave = args.staves == kAllStaves ? nullptr : marker.stave.lock();
  edit(*song, marker.tick, length, stave);
  return std::nullopt;
}

std::optional<std::string> RegionCommands::InsertRegion(const records::InsertArgs& args) {
  return RunRegionEdit(args, &RegionEdits::InsertRegion);
}

std::optional<std::string> RegionCommands::DeleteRegion(const records::DeleteArgs& args) {
  return RunRegionEdit(args, &RegionEdits::DeleteRegion);
}

}  // namespace qv
