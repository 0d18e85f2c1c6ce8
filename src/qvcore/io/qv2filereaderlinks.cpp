// The score reader's ties, slurs, tuplets and beams. Each is read before the notes it joins and
// waits under its number as a placeholder; a note's links take it into the song, and the load
// repairs or reports what no note joined.

#include <algorithm>

#include "common/log.h"
#include "qvcore/foundation/bytecursor.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/io/connectobject.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/io/qv2readsupport.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/slur.h"
#include "qvcore/notes/tie.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

namespace {

using namespace io::qv2read;

}  // namespace

// At most one placeholder is kept per number, because the searches in ConnectCurveLink and
// ProcessLinks stop at the first match. When a number comes again, the earlier connector is
// settled and dropped before the new one is stored.
void QV2FileReader::AddPlaceholder(int number, const std::shared_ptr<MusicObjectImpl>& connector,
                                   const std::shared_ptr<Track>& track, const char* duplicateText) {
  const auto earlier =
      std::find_if(placeholders_.begin(), placeholders_.end(),
                   [&](const auto& entry) { return entry->GetLinkNumber() == number; });
  if (earlier != placeholders_.end()) {
    if ((*earlier)->GetConnector()->GetTrack() == track) {
      Report(duplicateText);
    } else {
      // The same number under another track counts as ordinary reuse, not as a duplicate. The
      // earlier curve gets its repair now, since after the erase it can no longer be found by
      // number. FixTie's result is not needed here.
      FixTie(**earlier);
    }
    // This has to come before the erase, which invalidates the iterator.
    ReportIfNotPlaced(**earlier);
    placeholders_.erase(earlier);
  }
  placeholders_.push_back(std::make_shared<ConnectObject>(number, connector));
}

// The curve is made with both end notes null. Its number goes to AddPlaceholder, ConnectCurveLink
// finds it again when a note names that number, and ConnectLinks then fills in the ends.
void QV2FileReader::ProcessCurve(std::uint16_t code, Bytes body,
                                 const std::shared_ptr<Track>& track) {
  if (!KeepsPlacement() || !Keeps(FilterBit::NoteOnOff)) return;
  const bool tie = code == qvw::kTie;
  // Revisions before kConnectorShape store only the orientation, so the gaps and middle offset
  // start from fixed values: 2, 2 and 4 for a tie, 15, 15 and 20 for a slur or tuplet.
  CurveShape shape{OrientationFromWord(Get16(body, 2)), tie ? 2 : 15, tie ? 2 : 15, tie ? 4 : 20};
  if (revision_ >= qvw::kConnectorShape) {
    shape.startGap = Get16(body, 4);
    shape.endGap = Get16(body, 6);
    shape.midOffset = Get16(body, 8);
  }
  const ConnectorOwner owner{context_, song_, context_->GetNotifier(), context_->GetUndoManager(),
                             track,    {}};
  std::shared_ptr<MusicObjectImpl> connector;
  const bool offsets = revision_ >= qvw::kUnbiasedPitch;
  const auto setOffsets = [&](auto& curve) {
    if (!offsets) return;
    curve.SetStartHorizOffset(GetSigned16(body, 10));
    curve.SetEndHorizOffset(GetSigned16(body, 12));
  };
  if (code == qvw::kTuplet) {
    ObjectAttributes attributes;
    // A tuplet is hidden only when the revision stores the word and it is exactly 1; older files
    // give a visible tuplet.
    attributes.isVisible = !(revision_ >= qvw::kTupletHidden && Get16(body, 16) == 1);
    auto tuplet = std::make_shared<Triplet>(owner, nullptr, nullptr, attributes, shape, 3);
    setOffsets(*tuplet);
    if (offsets) tuplet->SetNumberToShow(Get16(body, 14));
    connector = tuplet;
  } else if (code == qvw::kSlur) {
    auto slur = std::make_shared<Slur>(owner, nullptr, nullptr, shape);
    setOffsets(*slur);
    connector = slur;
  } else {
    auto made = std::make_shared<Tie>(owner, nullptr, nullptr, shape);
    setOffsets(*made);
    connector = made;
  }
  // Slurs and tuplets pass through here too, so a repeated number of theirs is also reported with
  // the tie text.
  AddPlaceholder(Get16(body, 0), connector, track, "Duplicate Tie.");
}

void QV2FileReader::ProcessBeam(Bytes body, const std::shared_ptr<Track>& track) {
  if (!KeepsPlacement() || !Keeps(FilterBit::NoteOnOff)) return;
  const ConnectorOwner owner{context_, song_, context_->GetNotifier(), context_->GetUndoManager(),
                             track,    {}};
  auto beam = std::make_shared<Beam>(owner, qvw::PitchFromStored(GetSigned16(body, 2), revision_),
                                     qvw::PitchFromStored(GetSigned16(body, 4), revision_),
                                     OrientationFromWord(Get16(body, 6)));
  // Beams share one list of numbers with ties, slurs and tuplets, so a beam displaces a waiting
  // curve of the same number, and the other way round.
  AddPlaceholder(Get16(body, 0), beam, track, "Duplicate Beam.");
}

// Returns the curve for the caller's Links, or null when the number is unknown, the kind differs
// or that end is already taken. A refused link leaves the placeholder and the song as they were.
std::shared_ptr<ITie> QV2FileReader::ConnectCurveLink(std::uint16_t number, bool rightSide,
                                                      const char* count, std::uint16_t code,
                                                      const std::shared_ptr<Track>& track) {
  // The subscript alone creates the entry for this kind, so it is present even if the link is
  // refused below.
  counts_[count];
  const auto found =
      std::find_if(placeholders_.begin(), placeholders_.end(),
                   [&](const auto& entry) { return entry->GetLinkNumber() == number; });
  if (found == placeholders_.end()) {
    Report("Note Tie Left Not Stored.");
    return nullptr;
  }
  auto& placeholder = **found;
  const auto& connector = placeholder.GetConnector();
  const bool accepted = code == qvw::kTuplet
                            ? std::dynamic_pointer_cast<Triplet>(connector) != nullptr
                        : code == qvw::kSlur ? std::dynamic_pointer_cast<Slur>(connector) != nullptr
                                             : std::dynamic_pointer_cast<Tie>(connector) != nullptr;
  // A link on a note's right side means the curve starts at that note, so it claims the start; a
  // left link claims the end. Each end can be claimed once, so a second note naming the same end
  // is refused.
  if (!accepted || (rightSide ? placeholder.IsStartTaken() : placeholder.IsEndTaken())) {
    Report("Note link to a tie, slur or tuplet of another kind or note left out.");
    return nullptr;
  }
  connector->SetTrackLink(track);
  // Two notes normally name the same curve. Only the first adds it to the song and counts it; the
  // second just claims the other end.
  if (!placeholder.IsInSong()) {
    song_->AddToList(connector);
    Count(count);
  }
  if (rightSide) {
    placeholder.TakeStart();
  } else {
    placeholder.TakeEnd();
  }
  return std::dynamic_pointer_cast<ITie>(connector);
}

// Reads link numbers as consecutive 16-bit words. The short form is tie left, tie right, beam; the
// long form puts the slur and tuplet pairs before the beam. It runs before the note exists, so it
// only collects connectors, and ConnectLinks attaches the note later.
void QV2FileReader::ProcessLinks(Bytes words, bool sevenLinks, Links& links,
                                 const std::shared_ptr<Track>& track) {
  const auto word = [&](std::size_t index) { return Get16(words, index * 2); };
  const auto connect = [&](std::size_t index, bool right, const char* count, std::uint16_t code) {
    const std::uint16_t number = word(index);
    return number == qvw::kNoLink ? nullptr : ConnectCurveLink(number, right, count, code, track);
  };
  links.tieLeft = connect(0, false, "Ties", qvw::kTie);
  links.tieRight = connect(1, true, "Ties", qvw::kTie);
  if (sevenLinks) {
    links.slurLeft = connect(2, false, "Slurs", qvw::kSlur);
    links.slurRight = connect(3, true, "Slurs", qvw::kSlur);
    links.tupletLeft = connect(4, false, "Triplets", qvw::kTuplet);
    links.tupletRight = connect(5, true, "Triplets", qvw::kTuplet);
  }
  // The beam is the last word in both forms: index 6 (byte 12) with seven links, index 2 (byte 4)
  // with three.
  const std::uint16_t beamNumber = word(sevenLinks ? 6 : 2);
  if (beamNumber == qvw::kNoLink) return;
  counts_["Beam"];
  const auto found =
      std::find_if(placeholders_.begin(), placeholders_.end(),
                   [&](const auto& entry) { return entry->GetLinkNumber() == beamNumber; });
  if (found == placeholders_.end()) {
    QV_LOG_ERROR("missing beam id {} while loading file", beamNumber);
    Report("Note Beam Not Stored.");
    return;
  }
  const auto beam = std::dynamic_pointer_cast<Beam>((*found)->GetConnector());
  if (!beam) {
    Report("Note link to a beam of another kind left out.");
    return;
  }
  // Set before the test below, so that later notes of the same beam still join it through
  // ConnectLinks. Only the first note goes on to put the beam into the song and count it.
  links.beam = beam;
  if ((*found)->IsStartTaken()) {
    QV_LOG_INFO("dropping non-empty beam while loading file");
    return;
  }
  beam->SetTrackLink(track);
  song_->AddToList(beam);
  Count("Beam");
  (*found)->TakeStart();
}

// Completes the other direction once the object exists: each connector learns its note. Ties are
// also put in tick order, whichever of the two notes was read first.
void QV2FileReader::ConnectLinks(const Links& links,
                                 const std::shared_ptr<MusicObjectImpl>& object) {
  if (const auto& tie = links.tieLeft) {
    tie->SetTieTo(object);
    const auto from = tie->GetTieFrom();
    // The tie would run backwards, so its ends are exchanged. With the start note at tick 480 and
    // this object at 240, the tie ends up running from 240 to 480.
    if (from && from->GetTick() > object->GetTick()) {
      tie->SetTieFrom(object);
      tie->SetTieTo(from);
      // The notes' own sides must follow the exchange. The tie moves to the right of the earlier
      // note, and whatever stood there moves to the left instead of being lost; the later note
      // gets the mirror image.
      if (object->GetTieLeft() == tie) {
        const auto oldRight = object->GetTieRight();
        object->SetTieRight(tie);
        object->SetTieLeft(oldRight);
      }
      if (from->GetTieRight() == tie) {
        const auto oldLeft = from->GetTieLeft();
        from->SetTieLeft(tie);
        from->SetTieRight(oldLeft);
      }
    }
  }
  if (const auto& tie = links.tieRight) {
    tie->SetTieFrom(object);
    const auto to = tie->GetTieTo();
    // The same correction seen from the start: this object claimed the start, but the end note
    // lies earlier. Equal ticks are left alone.
    if (to && to->GetTick() < object->GetTick()) {
      tie->SetTieTo(object);
      tie->SetTieFrom(to);
      if (object->GetTieRight() == tie) {
        const auto oldLeft = object->GetTieLeft();
        object->SetTieLeft(tie);
        object->SetTieRight(oldLeft);
      }
      if (to->GetTieLeft() == tie) {
        const auto oldRight = to->GetTieRight();
        to->SetTieRight(tie);
        to->SetTieLeft(oldRight);
      }
    }
  }
  // Slurs and tuplets keep the ends the record gave them; no tick order is enforced here.
  if (links.slurLeft) links.slurLeft->SetTieTo(object);
  if (links.slurRight) links.slurRight->SetTieFrom(object);
  if (links.tupletLeft) links.tupletLeft->SetTieTo(object);
  if (links.tupletRight) links.tupletRight->SetTieFrom(object);
  if (links.beam) links.beam->AddNote(object);
}

void QV2FileReader::ReportIfNotPlaced(const ConnectObject& placeholder) {
  if (placeholder.IsInSong()) return;
  Report(std::dynamic_pointer_cast<Beam>(placeholder.GetConnector())
             ? "Beam that no note joins left out."
             : "Tie, slur or tuplet that no note joins left out.");
}

// Returns true only for a curve that still lacks an end note. Beams, complete curves and curves
// repaired here give false.
bool QV2FileReader::FixTie(const ConnectObject& placeholder) {
  const auto curve = std::dynamic_pointer_cast<ITie>(placeholder.GetConnector());
  if (!curve) return false;
  const auto from = curve->GetTieFrom();
  const auto to = curve->GetTieTo();
  if (!from || !to) {
    // Logged only for a curve already in the song; one that never got there is covered by
    // ReportIfNotPlaced.
    if (placeholder.IsInSong()) {
      QV_LOG_ERROR(
          "attempting to repair tie id {} that is not connected properly while loading file",
          curve->GetId());
    }
    return true;
  }
  // With both ends claimed, both notes named the curve in their own records and nothing is left to
  // write. Otherwise the curve knows both notes, and it is set on both of them below.
  if (placeholder.IsStartTaken() && placeholder.IsEndTaken()) return false;
  if (std::dynamic_pointer_cast<Triplet>(curve)) {
    from->SetTripletRight(curve);
    to->SetTripletLeft(curve);
  } else if (std::dynamic_pointer_cast<Slur>(curve)) {
    from->SetSlurRight(curve);
    to->SetSlurLeft(curve);
  } else {
    from->SetTieRight(curve);
    to->SetTieLeft(curve);
  }
  return false;
}

}  // namespace qv
