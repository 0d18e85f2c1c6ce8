/*
 * Works in alternating calls: Widen collects the lyrics up to a tick and returns an x far enough
 * right to keep them apart, then Place records where they ended up. The recorded right edge of
 * each line, in absolute x, is what the next Widen measures against. Skipping Place would leave
 * the syllables pending and that edge stale.
 */
#include "qvcore/layout/lyricroom.h"

#include <algorithm>
#include <cmath>

#include "qvcore/layout/ruler.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/stave.h"
#include "qvcore/symbols/lyric.h"

namespace qv {

LyricRoom::LyricRoom(const ISong& song, std::shared_ptr<const Ruler> ruler,
                     graphics::OutputDeviceType device, int gap, Tick start)
    : ruler_(std::move(ruler)),
      device_(device),
      gap_(gap),
      next_(song.GetNoteList().lower_bound(MakeOrderKey(start, -300))),
      end_(song.GetNoteList().end()),
      lastTick_(start),
      tick_(start) {}

void LyricRoom::Gather(Tick through) {
  for (; next_ != end_; ++next_) {
    const auto* object = dynamic_cast<const MusicObjectImpl*>(next_->second.get());
    if (object == nullptr) continue;
    // Stops without advancing, so the next call resumes at this object; this relies on the list
    // being in tick order.
    if (object->GetTick() > through) return;
    // The class code turns away the many objects that are not lyrics without a cast's search.
    if (next_->second->GetObjectClass() != static_cast<int>(ObjectClass::Lyric)) continue;
    const auto* lyric = dynamic_cast<const Lyric*>(object);
    if (lyric == nullptr) continue;
    const auto stave = lyric->GetStave();
    if (!lyric->IsVisible() || !stave || !stave->IsShownOn(device_) ||
        !ruler_->ContainsStave(stave)) {
      continue;
    }
    const auto extent = lyric->GetTextExtent();
    pending_.push_back({lyric->GetTick(),
                        {stave->GetStaveNumber(), lyric->GetPitch()},
                        extent.left,
                        extent.right});
  }
}

double LyricRoom::Share(Tick tick) const {
  // A step of no length counts as fully covered, which also avoids dividing by zero.
  if (tick_ <= lastTick_) return 1.0;
  return static_cast<double>(tick - lastTick_) / static_cast<double>(tick_ - lastTick_);
}

int LyricRoom::Widen(Tick lastTick, int lastX, Tick tick, int x) {
  lastTick_ = lastTick;
  lastX_ = lastX;
  tick_ = tick;
  Gather(tick);
  // Each syllable's left edge must stand a line gap right of the right edge before it.
  double width = x - lastX;
  std::map<std::pair<std::int32_t, int>, const Syllable*> previous;
  for (const Syllable& syllable : pending_) {
    const double share = Share(syllable.tick);
    const auto before = previous.find(syllable.line);
    if (before != previous.end()) {
      // Only this fraction of the step separates the two syllables, so the whole step must grow by
      // its inverse: 30 units needed across half the step ask for a width of 60. Syllables at one
      // tick have no fraction and are skipped.
      const double apart = share - Share(before->second->tick);
      const int needed = before->second->right - syllable.left + gap_;
      if (apart > 0) width = std::max(width, needed / apart);
    } else if (const auto right = rightOfLine_.find(syllable.line); right != rightOfLine_.end()) {
      // The stored edge is absolute, so lastX is subtracted to give a width from the last mark.
      const int needed = right->second + gap_ - syllable.left - lastX;
      if (share > 0) width = std::max(width, needed / share);
    }
    previous[syllable.line] = &syllable;
  }
  return std::max(x, lastX + static_cast<int>(std::ceil(width)));
}

void LyricRoom::Place(int firstX, int anchorX) {
  for (const Syllable& syllable : pending_) {
    const int x =
        syllable.tick == tick_
            ? anchorX
            : lastX_ + static_cast<int>(std::trunc(Share(syllable.tick) * (firstX - lastX_)));
    // Keeps the furthest edge, since a long earlier syllable may reach beyond a later short one.
    auto [right, added] = rightOfLine_.try_emplace(syllable.line, x + syllable.right);
    if (!added) right->second = std::max(right->second, x + syllable.right);
  }
  pending_.clear();
}

}  // namespace qv
