#include "qvcore/symbols/lyricdepth.h"

#include <algorithm>
#include <limits>

#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/listutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {
namespace {

constexpr int kMiddleLine = 35;

// The ink of the notes of one stave on one system, and the lines of words nearest them.
struct InkReach {
  int highest = std::numeric_limits<int>::max();
  int lowest = std::numeric_limits<int>::min();
  int wordsBelow = std::numeric_limits<int>::min();  // the highest line below the middle
  int wordsAbove = std::numeric_limits<int>::max();  // the lowest line above it

  [[nodiscard]] bool HasNotes() const { return lowest != std::numeric_limits<int>::min(); }

  // A head with the tie or ledger line beside it, and the end of its stem with the beam there.
  void Add(const Note& note, graphics::OutputDeviceType device, int gap) {
    const auto y = note.GetY(device);
    if (!y) return;
    highest = std::min(highest, *y - gap - gap / 2);
    lowest = std::max(lowest, *y + gap + gap / 2);
    const auto end = note.GetDisplayPosition(device, false);
    if (!end) return;
    if (note.GetDrawnOrientation() == kOrientationUp) {
      highest = std::min(highest, *end - gap / 2);
    } else {
      lowest = std::max(lowest, *end + gap / 2);
    }
  }

  void AddWords(int pitch) {
    if (pitch < kMiddleLine) {
      wordsBelow = std::max(wordsBelow, pitch);
    } else {
      wordsAbove = std::min(wordsAbove, pitch);
    }
  }
};

InkReach ReachOnSystem(const ISong& song, const IRulerMeasure& ruler, const Stave* stave,
                       graphics::OutputDeviceType device, int gap) {
  InkReach reach;
  const OrderedObjectList& list = song.GetNoteList();
  const auto end = list.lower_bound(FirstOrderKeyAt(ruler.GetEndTick()));
  for (auto it = list.lower_bound(FirstOrderKeyAt(ruler.GetStartTick())); it != end; ++it) {
    const auto* object = it->second.get();
    const auto objectClass = static_cast<ObjectClass>(object->GetObjectClass());
    if (objectClass != ObjectClass::Note && objectClass != ObjectClass::Lyric) continue;
    const auto& music = static_cast<const MusicObjectImpl&>(*object);
    if (music.GetStave().get() != stave || !music.IsVisible()) continue;
    if (objectClass == ObjectClass::Lyric) {
      reach.AddWords(music.GetPitch());
    } else if (const auto* note = dynamic_cast<const Note*>(&music)) {
      reach.Add(*note, device, gap);
    }
  }
  return reach;
}

// The heights of the texts of the lyric's stave filed before and after it at its tick and
// display pitch: texts on one line at one tick stand one under the other, in list order.
struct TextsBeside {
  int before = 0;
  int after = 0;
};

TextsBeside TextsOnLineAtTick(const ISong& song, const Lyric& lyric) {
  TextsBeside beside;
  bool passed = false;
  const auto [first, last] =
      song.GetNoteList().equal_range(MakeOrderKey(lyric.GetTick(), lyric.GetPitch()));
  for (auto it = first; it != last; ++it) {
    if (it->second.get() == &lyric) {
      passed = true;
      continue;
    }
    if (it->second->GetObjectClass() != static_cast<int>(ObjectClass::Lyric)) continue;
    const auto* other = dynamic_cast<const Lyric*>(it->second.get());
    if (other == nullptr || !other->IsVisible() || other->GetStave() != lyric.GetStave()) continue;
    const auto extent = other->GetTextExtent();
    (passed ? beside.after : beside.before) += extent.bottom - extent.top;
  }
  return beside;
}

// Words below the middle line stack downwards under the first text of their tick; text above
// it stacks upwards, so the last text keeps the line nearest the notes.
int StackShift(const ISong& song, const Lyric& lyric) {
  const TextsBeside beside = TextsOnLineAtTick(song, lyric);
  return lyric.GetPitch() < kMiddleLine ? beside.before : -beside.after;
}

int ClearOfNotes(const Lyric& lyric, const ISong& song, graphics::OutputDeviceType device) {
  IQVContext& context = *lyric.GetContext();
  const auto stave = lyric.GetStave();
  const IPageMeasure& page = context.GetPageMeasure();
  const auto ruler = page.GetRulerFromTick(lyric.GetTick());
  if (!stave || !ruler) return 0;
  const int gap = context.GetLineGap();
  const InkReach reach = ReachOnSystem(song, page.MeasureOf(*ruler), stave.get(), device, gap);
  if (!reach.HasNotes()) return 0;
  const bool below = lyric.GetPitch() < kMiddleLine;
  const auto nearest = symboldrawing::YOfDisplayPitch(context, device, lyric.GetTick(), stave,
                                                      below ? reach.wordsBelow : reach.wordsAbove);
  if (!nearest) return 0;
  const auto text = lyric.GetTextExtent();
  if (below) return std::max(0, reach.lowest + gap / 2 - (*nearest + text.top));
  return std::min(0, reach.highest - gap / 2 - (*nearest + text.bottom));
}

}  // namespace

int LyricDepth::ShiftOf(const Lyric& lyric, graphics::OutputDeviceType device) {
  const auto song = lyric.GetSongLink().lock();
  if (!song) return 0;
  return ClearOfNotes(lyric, *song, device) + StackShift(*song, lyric);
}

}  // namespace qv
