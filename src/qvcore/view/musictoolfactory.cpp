/*
 * Answers what each tool id and name means from one constant table. MakeMusicTool and
 * MusicToolName go from an id through RowOf to a row, then call the row's maker or copy its name.
 * MusicToolTypeFromName searches the same table the other way, from name to id. The table's order
 * is checked while compiling, so a lookup by id is a plain index.
 */
#include "qvcore/view/musictoolfactory.h"

#include <algorithm>

#include "qvcore/view/beamtool.h"
#include "qvcore/view/invertedbeamtool.h"
#include "qvcore/view/invertedslurtool.h"
#include "qvcore/view/invertedtietool.h"
#include "qvcore/view/invertedtriplettool.h"
#include "qvcore/view/lyrictool.h"
#include "qvcore/view/markertool.h"
#include "qvcore/view/notetool.h"
#include "qvcore/view/pointertool.h"
#include "qvcore/view/slurtool.h"
#include "qvcore/view/texttool.h"
#include "qvcore/view/tietool.h"
#include "qvcore/view/triplettool.h"
#include "qvcore/view/zoomintool.h"

namespace qv {

namespace {

// The id parameter is unnamed because the tool class already fixes the tool; it is there so that
// each instance fits the MusicToolMaker pointer type.
template <typename Tool>
std::shared_ptr<IMusicTool> Make(int, IQVContext* context, INotifier* notifier,
                                 const ShowWarningFunction& showWarning) {
  return std::make_shared<Tool>(context, notifier, showWarning);
}

// A row with a tool class has its maker and a row without one has none, by construction: a
// check of the maker against null would not be a constant expression where null-pointer
// checks are kept (the undefined-behaviour sanitizer).
template <typename Tool>
constexpr MusicToolRow ToolRow(MusicToolType id, std::string_view name) {
  return {id, name, true, &Make<Tool>};
}

constexpr MusicToolRow RowWithoutTool(MusicToolType id, std::string_view name) {
  return {id, name, false, nullptr};
}

// Position matters here: a new row goes at the index equal to its id, and kMusicToolCount grows
// with it.
constexpr std::array<MusicToolRow, kMusicToolCount> kMusicTools{{
    RowWithoutTool(0, "Invalid"),
    ToolRow<PointerTool>(1, "Pointer"),
    ToolRow<NoteTool>(2, "Note"),
    ToolRow<MarkerTool>(3, "Marker"),
    ToolRow<TieTool>(4, "Tie"),
    ToolRow<InvertedTieTool>(5, "InvertedTie"),
    ToolRow<SlurTool>(6, "Slur"),
    ToolRow<InvertedSlurTool>(7, "InvertedSlur"),
    ToolRow<TripletTool>(8, "Tuplet"),
    ToolRow<InvertedTripletTool>(9, "InvertedTuplet"),
    ToolRow<BeamTool>(10, "Beam"),
    ToolRow<InvertedBeamTool>(11, "InvertedBeam"),
    ToolRow<ZoomInTool>(12, "ZoomIn"),
    ToolRow<LyricTool>(13, "Lyric"),
    ToolRow<TextTool>(14, "Text"),
    RowWithoutTool(15, "Player"),
}};

constexpr bool RowsHoldTheirIds() {
  for (int i = 0; i < kMusicToolCount; ++i) {
    if (kMusicTools[i].id != i) return false;
  }
  return true;
}
static_assert(RowsHoldTheirIds(), "row i of the tool table has id i");

const MusicToolRow* RowOf(int id) {
  // Ids such as -1 or 16 stop here, before they could index outside the array; 0 and 15 still get
  // their rows.
  if (id < 0 || id >= kMusicToolCount) return nullptr;
  return &kMusicTools[id];
}

}  // namespace

std::shared_ptr<IMusicTool> MakeMusicTool(int id, IQVContext* context, INotifier* notifier,
                                          const ShowWarningFunction& showWarning) {
  const MusicToolRow* row = RowOf(id);
  // Rows 0 and 15 exist but have a null maker, so finding a row is not enough to call it.
  if (row == nullptr || !row->hasClass) return nullptr;
  return row->maker(id, context, notifier, showWarning);
}

std::string MusicToolName(int id) {
  const MusicToolRow* row = RowOf(id);
  return row != nullptr ? std::string(row->name) : std::string();
}

MusicToolType MusicToolTypeFromName(const std::string& name) {
  const auto found = std::ranges::find(kMusicTools, std::string_view(name), &MusicToolRow::name);
  // "Tuplet" gives 8, while "tuplet" gives 0, the same answer as "Invalid" itself.
  return found != kMusicTools.end() ? found->id : 0;
}

}  // namespace qv
