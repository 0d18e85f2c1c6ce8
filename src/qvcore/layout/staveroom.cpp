#include "qvcore/layout/staveroom.h"

#include <algorithm>

#include "qvcore/layout/ruler.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/lyric.h"

namespace qv {
namespace {

// Heads and signs keep a quarter of a line gap apart; syllables a whole gap.
int HeadClearance(int gap) { return std::max(1, gap / 4); }

}  // namespace

StaveRoom::StaveRoom(const ISong& song, std::shared_ptr<const Ruler> ruler,
                     graphics::OutputDeviceType device, int gap, Tick start)
    : ruler_(std::move(ruler)),
      device_(device),
      next_(song.GetNoteList().lower_bound(MakeOrderKey(start, -300))),
      end_(song.GetNoteList().end()),
      heads_(HeadClearance(gap)),
      words_(gap) {}

bool StaveRoom::OnThisSystem(const MusicObjectImpl& object) const {
  const auto stave = object.GetStave();
  return stave && stave->IsShownOn(device_) && ruler_->ContainsStave(stave);
}

void StaveRoom::Gather(Tick through) {
  for (; next_ != end_; ++next_) {
    const auto* object = dynamic_cast<const MusicObjectImpl*>(next_->second.get());
    if (object == nullptr) continue;
    if (object->GetTick() > through) return;
    // The class code turns away the many objects that are neither without a cast's search.
    const int objectClass = next_->second->GetObjectClass();
    if (objectClass == static_cast<int>(ObjectClass::Note)) {
      const auto* note = dynamic_cast<const Note*>(object);
      if (note == nullptr || !OnThisSystem(*note)) continue;
      const auto span = note->GetHeadAndSignSpan();
      const int adjust = note->GetXAdjust();
      heads_.Add(note->GetTick(), {note->GetStave()->GetStaveNumber(), 0}, span.left + adjust,
                 span.right + adjust);
    } else if (objectClass == static_cast<int>(ObjectClass::Lyric)) {
      const auto* lyric = dynamic_cast<const Lyric*>(object);
      if (lyric == nullptr || !lyric->IsVisible() || !OnThisSystem(*lyric)) continue;
      const auto extent = lyric->GetTextExtent();
      words_.Add(lyric->GetTick(), {lyric->GetStave()->GetStaveNumber(), lyric->GetPitch()},
                 extent.left, extent.right);
    }
  }
}

int StaveRoom::Widen(Tick lastTick, int lastX, Tick tick, int x) {
  Gather(tick);
  return std::max(heads_.Widen(lastTick, lastX, tick, x), words_.Widen(lastTick, lastX, tick, x));
}

void StaveRoom::Place(int firstX, int anchorX) {
  heads_.Place(firstX, anchorX);
  words_.Place(firstX, anchorX);
}

}  // namespace qv
