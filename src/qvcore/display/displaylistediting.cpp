// The display list's part in editing on the page: hit tests and clicks, drag outlines of the
// selection and the shown parts a move of the selection takes.
#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "common/log.h"
#include "notifier/notifiertypes.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/edits/selectionmove.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/services/idisplayable.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvbasewindow.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr int kEditSelectedCommand = cmd::EditSelected;

// The parts of a stave a double click finds by their area: the lines and the titles.
bool IsStaveArea(DisplayObjectType kind) {
  return kind == DisplayObjectType::Stave || kind == DisplayObjectType::StaveTitle ||
         kind == DisplayObjectType::StaveShortTitle;
}

// Unlike the test used for painting, this one sorts the edges first and counts a shared edge as
// contact: 0..10 and 10..20 touch. A rectangle of no height, with top equal to bottom, can
// therefore still be hit.
bool Touches(const geom::Rect<int>& a, const geom::Rect<int>& b) {
  const auto [aLeft, aRight] = std::minmax(a.left, a.right);
  const auto [aTop, aBottom] = std::minmax(a.top, a.bottom);
  const auto [bLeft, bRight] = std::minmax(b.left, b.right);
  const auto [bTop, bBottom] = std::minmax(b.top, b.bottom);
  return aLeft <= bRight && bLeft <= aRight && aTop <= bBottom && bTop <= aBottom;
}

}  // namespace

// Searches backwards, because the last entry is drawn on top. Null entries are passed over, so the
// predicate always gets a real object; without a match the result is null.
std::shared_ptr<IDisplayable> DisplayList::FindTopmost(
    const std::function<bool(const IDisplayable&)>& matches) const {
  const auto hit = std::find_if(objects_.rbegin(), objects_.rend(),
                                [&](const auto& display) { return display && matches(*display); });
  return hit == objects_.rend() ? nullptr : *hit;
}

std::shared_ptr<IDisplayable> DisplayList::FindTopmostAt(const geom::Rect<int>& pickBox) const {
  return FindTopmost([&](const IDisplayable& display) { return display.HitTest(pickBox); });
}

// Goes by the rectangle instead of the anchor point, so a stave can be found far from its anchor.
std::shared_ptr<IDisplayable> DisplayList::FindStaveAreaAt(const geom::Rect<int>& pickBox) const {
  return FindTopmost([&](const IDisplayable& display) {
    return IsStaveArea(display.GetDisplayType()) && Touches(display.GetRect(), pickBox);
  });
}

std::shared_ptr<IDisplayable> DisplayList::LButtonDown(const geom::Rect<int>& pickBox,
                                                       geom::Point<int> at) {
  auto hit = FindTopmostAt(pickBox);
  if (!hit) return nullptr;
  // The part reacts first and its music object second. The local shared pointer keeps the part
  // alive even if a reaction empties the list.
  hit->LButtonDown(at, hit->GetDisplayType());
  if (const auto object = hit->GetObject()) object->LButtonDown();
  return hit;
}

std::shared_ptr<IDisplayable> DisplayList::LButtonDblClk(const geom::Rect<int>& pickBox,
                                                         geom::Point<int> at) {
  auto hit = FindTopmostAt(pickBox);
  // Anchors come first, so a double click on a note goes to the note and not to the stave lines
  // behind it.
  if (!hit) hit = FindStaveAreaAt(pickBox);
  if (!hit) return nullptr;
  hit->LButtonDblClk(at, hit->GetDisplayType());
  if (const auto object = hit->GetObject()) object->DoubleClick(hit->GetDisplayType());
  return hit;
}

// Only the display part reacts here, not its music object, and there is no fallback to the stave
// area.
std::shared_ptr<IDisplayable> DisplayList::RButtonDblClk(const geom::Rect<int>& pickBox,
                                                         geom::Point<int> at) {
  auto hit = FindTopmostAt(pickBox);
  if (!hit) return nullptr;
  hit->RButtonDblClk(at, hit->GetDisplayType());
  return hit;
}

std::shared_ptr<IDisplayable> DisplayList::RButtonDown(const geom::Rect<int>& pickBox,
                                                       geom::Point<int>) {
  auto hit = FindTopmostAt(pickBox);
  if (!hit) return nullptr;
  const auto object = hit->GetObject();
  // A part without a music object still counts as hit, though there is nothing to edit.
  if (!object) return hit;
  IQVBaseWindow* frame = context_->GetFrameWindow();
  const auto song = context_->GetSong();
  // The clicked object must itself be part of the selection; a click on an unselected object edits
  // that object, however many others are selected.
  if (song && IsSelected(*object) && song->GetSelectList().Size() > 1) {
    if (frame != nullptr) frame->PostCommand(kEditSelectedCommand);
    return hit;
  }
  IObjectEditors* editors = context_->GetObjectEditors();
  const std::optional<bool> edited =
      editors != nullptr ? editors->EditObject(object) : std::nullopt;
  // The test asks whether there is an answer, not what it is: an optional holding false counts as
  // handled. Only an empty one, or having no editors at all, leaves the editing to the object.
  if (!edited) object->EditObject(static_cast<int>(hit->GetDisplayType()));
  return hit;
}

DisplayList::Filter DisplayList::MakeFilter(bool byTick, bool byPitch, bool textReference,
                                            const std::shared_ptr<IDisplayable>& reference,
                                            ClefFilter clefs) const {
  // Worked out once, so the filter need not keep the reference alive. It does capture this and
  // must not outlive the list.
  const bool referenceIsText = reference && reference->GetDisplayType() == DisplayObjectType::Text;
  return [this, byTick, byPitch, textReference, referenceIsText,
          clefs](const std::shared_ptr<IDisplayable>& display) {
    const auto object = display ? display->GetObject() : nullptr;
    if (!object || !IsMainDisplayType(display->GetDisplayType()) || !IsSelected(*object)) {
      return false;
    }
    // kNoTick and a pitch of -1 mark objects that have no tick or no pitch, so such objects cannot
    // be taken on that ground.
    const bool takes = (byTick && object->GetTick() != kNoTick) ||
                       (byPitch && object->GetPitch() != -1) || (textReference && referenceIsText);
    if (!takes || IsConnectorType(object->GetObjectType())) return false;
    const bool clef = object->GetObjectType() == static_cast<int>(ObjectType::Clef);
    // The two clef settings split the same selection into parts that do not overlap, so running
    // one pass with each moves no object twice.
    if (clefs == ClefFilter::ClefsOnly) return clef;
    if (clefs == ClefFilter::NoClefs) return !clef;
    return true;
  };
}

void DisplayList::DragSelectedObjects(gdi::DeviceContext& dc, const CursorPos& position,
                                      int deltaPitch,
                                      const std::shared_ptr<IDisplayable>& grabbed) {
  // Without a valid location there is no tick or stave to aim at, so no outline is drawn.
  if (!position.location.isValid) return;
  QV_LOG_INFO("mouseDownPt {} pt {}", position.mouseDownPt, position.pt);
  const auto reference = grabbed ? grabbed->GetObject() : nullptr;
  const auto song = reference ? reference->GetSongLink().lock() : nullptr;
  if (!song) return;
  const bool pitched = SelectionMove::IsPitched(*reference);
  // The grabbed object sets the distance for the whole selection: grabbed at tick 100 with the
  // pointer at 340, the offset is 240, and every outline is shifted from its own tick by it.
  const Tick tickOffset = position.location.tick - reference->GetTick();
  const int pitchOffset = pitched ? SelectionMove::PitchOffsetKeptInScore(*context_->GetConfig(),
                                                                          deltaPitch, *reference)
                                  : 0;
  const bool pageAnchored = reference->GetTick() == kNoTick && !pitched;
  const auto target = position.location.stave.lock();
  // Two empty staves compare equal as well, so an object without a stave counts as staying where
  // it is when the pointer is over none.
  const bool sameStave = target == reference->GetStave();
  ForEachSelected(
      [&](const std::shared_ptr<IDisplayable>& display) {
        const auto object = display->GetObject();
        // An object follows only in a respect it shares with the grabbed one: both have a tick,
        // both have a pitch, or the grabbed one has neither and the part is a page text.
        const bool goesAlong =
            (reference->GetTick() != kNoTick && object->GetTick() != kNoTick) ||
            (pitched && object->GetPitch() != -1) ||
            (pageAnchored && display->GetDisplayType() == DisplayObjectType::Text);
        if (!goesAlong) return;
        const auto stave = object->GetStave();
        int clefKind = 0;
        if (stave) {
          // The display pitch depends on the clef in force at the object's own tick, so it is
          // looked up for each object. A failed lookup drops this one outline and the others are
          // still drawn; without a stave the clef kind stays 0.
          const auto clef = SelectionMove::ClefKindAt(*song, object->GetTick(), stave);
          if (!clef) {
            QV_LOG_ERROR("{}", clef.error().description);
            return;
          }
          clefKind = *clef;
        }
        const int displayPitch = PitchUtils::NotePitchToDisplayPitch(
            clefKind, object->GetPitchReference(), object->GetPitch());
        const bool ownPitch = SelectionMove::KeepsPitch(*object);
        // The pitch offset applies only within the grabbed object's stave. Over another stave the
        // outline moves to that stave at its unchanged display pitch.
        const int pitch = sameStave && !ownPitch ? displayPitch + pitchOffset : displayPitch;
        const CursorPos outline(
            position.mouseDownPt, position.mousePt, position.pt,
            CursorLocation(SelectionMove::MovedTick(object->GetTick(), tickOffset),
                           position.location.ruler, sameStave ? stave : target, pitch));
        display->FastDrag(dc, false, outline, display->GetDisplayType());
      },
      [](const std::shared_ptr<IDisplayable>& display) {
        return display->GetObject() && IsMainDisplayType(display->GetDisplayType());
      });
}

SelectionMove::ShownParts DisplayList::PartsToMove(
    const std::shared_ptr<IDisplayable>& grabbed) const {
  // The list is read when the returned function is called, not now, so it must not outlive the
  // list. The result holds shared pointers of its own, which keep the parts alive if the list is
  // changed during the move.
  return [this, grabbed](bool byTick, bool byPitch, bool textReference) {
    const auto takes = MakeFilter(byTick, byPitch, textReference, grabbed, ClefFilter::Any);
    DisplayObjects parts;
    std::ranges::copy_if(objects_, std::back_inserter(parts), takes);
    return parts;
  };
}

}  // namespace qv
