#include "qvcore/layout/staveroom.h"

#include <algorithm>

#include "qvcore/foundation/workcounts.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {
namespace {

// Heads and signs keep a quarter of a line gap apart; syllables a whole gap.
int HeadClearance(int gap) { return std::max(1, gap / 4); }

}  // namespace

StaveRoom::StaveRoom(const ISong& song, graphics::OutputDeviceType device, int gap, Tick start)
    : device_(device),
      gap_(gap),
      next_(song.GetNoteList().lower_bound(MakeOrderKey(start, -300))),
      end_(song.GetNoteList().end()),
      heads_(HeadClearance(gap)),
      words_(gap) {}

bool StaveRoom::Shown(const MusicObjectImpl& object) const {
  const auto stave = object.GetStave();
  return stave && stave->IsShownOn(device_);
}

const MusicObjectImpl* StaveRoom::TakingRoom() const {
  // The class code turns away the many objects that are neither without a cast's search.
  const int objectClass = next_->second->GetObjectClass();
  if (objectClass == static_cast<int>(ObjectClass::Note)) {
    const auto* note = dynamic_cast<const Note*>(next_->second.get());
    return note != nullptr && Shown(*note) ? note : nullptr;
  }
  if (objectClass == static_cast<int>(ObjectClass::Ornament)) {
    const auto* rest = dynamic_cast<const Ornament*>(next_->second.get());
    return rest != nullptr && rest->IsRest() && rest->IsVisible() && Shown(*rest) ? rest : nullptr;
  }
  if (objectClass == static_cast<int>(ObjectClass::Lyric)) {
    const auto* lyric = dynamic_cast<const Lyric*>(next_->second.get());
    return lyric != nullptr && lyric->IsVisible() && Shown(*lyric) ? lyric : nullptr;
  }
  return nullptr;
}

Tick StaveRoom::NextTick() {
  for (; next_ != end_; ++next_) {
    if (const auto* object = TakingRoom()) return object->GetTick();
  }
  return kNoTick;
}

void StaveRoom::Gather(Tick through) {
  for (; next_ != end_; ++next_) {
    const auto* object = TakingRoom();
    if (object == nullptr) continue;
    if (object->GetTick() > through) return;
    if (const auto* note = dynamic_cast<const Note*>(object)) {
      CountWork(Work::InkGathered);
      const int adjust = note->GetXAdjust();
      const int step = note->GetPitch();
      for (const Note::InkBox& box : note->GetInkBoxes()) {
        heads_.Add(note->GetTick(), {note->GetStave()->GetStaveNumber(), 0},
                   {step + box.low, step + box.high}, box.left + adjust, box.right + adjust);
      }
    } else if (const auto* rest = dynamic_cast<const Ornament*>(object)) {
      AddRest(*rest);
    } else if (const auto* lyric = dynamic_cast<const Lyric*>(object)) {
      const auto extent = lyric->GetTextExtent();
      words_.Add(lyric->GetTick(), {lyric->GetStave()->GetStaveNumber(), lyric->GetPitch()}, {0, 1},
                 extent.left, extent.right);
    }
  }
}

// A rest keeps clear of the heads, stems and rests on every step its glyph might reach, its
// height either side of its own step.
void StaveRoom::AddRest(const Ornament& rest) {
  const SymbolIndex symbol = rest.GetCharCode();
  auto glyph = restGlyphs_.find(symbol);
  if (glyph == restGlyphs_.end()) {
    const auto fonts = symboldrawing::MusicFonts(*rest.GetContext(), gap_);
    glyph = restGlyphs_.emplace(symbol, symboldrawing::MeasureSymbol(symbol, fonts)).first;
  }
  const geom::Size<int> size = glyph->second;
  const int left = Ornament::GlyphOffset(symbol, size).x + rest.GetXAdjust();
  const int reach = 2 * ((size.height + gap_ - 1) / gap_) + 1;
  const int step = rest.GetPitch();
  heads_.Add(rest.GetTick(), {rest.GetStave()->GetStaveNumber(), 0}, {step - reach, step + reach},
             left, left + size.width);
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
