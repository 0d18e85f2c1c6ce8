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

template <typename Tool>
std::shared_ptr<IMusicTool> Make(int, IQVContext* context, INotifier* notifier,
                                 const ShowWarningFunction& showWarning) {
  return std::make_shared<Tool>(context, notifier, showWarning);
}

constexpr std::array<MusicToolRow, kMusicToolCount> kMusicTools{{
    {0, "Invalid", false, nullptr},
    {1, "Pointer", true, &Make<PointerTool>},
    {2, "Note", true, &Make<NoteTool>},
    {3, "Marker", true, &Make<MarkerTool>},
    {4, "Tie", true, &Make<TieTool>},
    {5, "InvertedTie", true, &Make<InvertedTieTool>},
    {6, "Slur", true, &Make<SlurTool>},
    {7, "InvertedSlur", true, &Make<InvertedSlurTool>},
    {8, "Tuplet", true, &Make<TripletTool>},
    {9, "InvertedTuplet", true, &Make<InvertedTripletTool>},
    {10, "Beam", true, &Make<BeamTool>},
    {11, "InvertedBeam", true, &Make<InvertedBeamTool>},
    {12, "ZoomIn", true, &Make<ZoomInTool>},
    {13, "Lyric", true, &Make<LyricTool>},
    {14, "Text", true, &Make<TextTool>},
    {15, "Player", false, nullptr},
}};

constexpr bool RowsHoldTheirIds() {
  for (int i = 0; i < kMusicToolCount; ++i) {
    if (kMusicTools[i].id != i || kMusicTools[i].hasClass != (kMusicTools[i].maker != nullptr))
      return false;
  }
  return true;
}
static_assert(RowsHoldTheirIds(),
              "row i of the tool table has id i and a maker exactly when it has a class");

const MusicToolRow* RowOf(int id) {
  if (id < 0 || id >= kMusicToolCount) return nullptr;
  return &kMusicTools[id];
}

}  // namespace

std::shared_ptr<IMusicTool> MakeMusicTool(int id, IQVContext* context, INotifier* notifier,
                                          const ShowWarningFunction& showWarning) {
  const MusicToolRow* row = RowOf(id);
  if (row == nullptr || !row->hasClass) return nullptr;
  return row->maker(id, context, notifier, showWarning);
}

std::string MusicToolName(int id) {
  const MusicToolRow* row = RowOf(id);
  return row != nullptr ? std::string(row->name) : std::string();
}

MusicToolType MusicToolTypeFromName(const std::string& name) {
  const auto found = std::ranges::find(kMusicTools, std::string_view(name), &MusicToolRow::name);
  return found != kMusicTools.end() ? found->id : 0;
}

}  // namespace qv
