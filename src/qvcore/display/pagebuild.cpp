/*
 * Rebuilds the layout and the display list together. The order matters: staves are computed once
 * the rulers have been constructed, and song objects are added after that.
 */
#include "qvcore/display/pagebuild.h"

#include <string>

#include "qvcore/display/font.h"
#include "qvcore/display/songdisplay.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/song.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

void BuildPage(IQVContext& context, INotifier& notifier, IRulerConstructor& rulers,
               graphics::OutputDeviceType device, Tick startTick, const TextMeasureFn& measure) {
  IDisplayList& list = context.GetDisplayList();
  Layout& layout = LayoutOf(context);
  list.Flush();
  layout.Clear();
  rulers.ConstructRulers(&context, &notifier, device, context.GetCurrentPage(), startTick, measure);
  const Font font = TitleFontOf(context.GetFont(), context.GetDefaultFont());
  // The callback uses the address of the local font, so it must not be kept beyond this function.
  list.AddObjects(
      layout.ComputeStaves(device, [&](const std::string& text) { return measure(&font, text); }));
  // Without a Song the page keeps its staves and still counts as rebuilt.
  if (const auto* song = dynamic_cast<const Song*>(context.GetSong().get())) {
    AddSongToPage(*song, context, device);
  }
  list.SetNeedsRebuild(false);
}

}  // namespace qv
