// A lead sheet written as the tools write it (G major, 3/4: crotchets and quavers with a lyric
// under each note, a triplet, a slur, a repeat), printed headless before and after Auto
// Layout, and the printed geometry read back from the display list.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "qvcore/display/displaylist.h"
#include "qvcore/edits/tupletedits.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/events/jumpimpl.h"
#include "qvcore/events/repeatend.h"
#include "qvcore/events/repeatstart.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/timesig.h"
#include "support/picturefolder.h"
#include "support/printedscore.h"
#include "support/recordingrenderer.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr Tick kSheetCrotchet = 240;
constexpr Tick kSheetQuaver = kSheetCrotchet / 2;
constexpr Tick kSheetBar = 3 * kSheetCrotchet;
constexpr int kGMajor = 9;

// One note of the tune: its tick within the bar, step pitch, length and syllable.
struct Sung {
  Tick at;
  int pitch;
  Tick length;
  const char* syllable;
};

class LeadSheet : public ::testing::Test {
 protected:
  LeadSheet() : song(score.Context().GetSong()), tune(score.Context(), song, "Voice") {
    tune.AddKeySig(kGMajor);
    tune.AddTimeSig(3, 4);
  }

  INotifier* Notifier() { return score.Context().GetNotifier(); }
  IUndoManager* Undo() { return score.Context().GetUndoManager(); }

  std::shared_ptr<Note> Write(Tick tick, int pitch, Tick duration) {
    return tune.AddNote(tick, pitch, duration);
  }

  // As the lyric tool leaves it: below the stave, centred, the default font.
  void WriteLyric(Tick tick, const std::string& text) {
    song->AddToList(std::make_shared<Lyric>(
        &score.Context(), song, Notifier(), Undo(), tune.GetTrack(), tune.GetStave(), tick, 27, 0,
        text, SharedFont(score.Context().GetDefaultFont()), alignment::kCentred));
  }

  std::vector<std::shared_ptr<Note>> WriteBar(int bar, const std::vector<Sung>& tune) {
    std::vector<std::shared_ptr<Note>> written;
    for (const auto& sung : tune) {
      const Tick tick = bar * kSheetBar + sung.at;
      written.push_back(Write(tick, sung.pitch, sung.length));
      if (*sung.syllable != '\0') WriteLyric(tick, sung.syllable);
    }
    return written;
  }

  void MakeTriplet(const std::vector<std::shared_ptr<Note>>& notes) {
    auto& selection = song->GetSelectList();
    selection.DeselectAll();
    for (const auto& note : notes) selection.Add(std::static_pointer_cast<ISelectable>(note));
    const ConnectorOwner owner{&score.Context(), song,           Notifier(), Undo(),
                               tune.GetTrack(),  tune.GetStave()};
    const Triplet prototype(owner, notes.front(), notes.back(), ObjectAttributes{},
                            CurveShape{0, 15, 15, 20}, 3);
    ASSERT_TRUE(TupletEdits::MakeTuplet(*song, prototype, selection, 0, Refuse));
    selection.DeselectAll();
  }

  static bool Refuse(int code) {
    ADD_FAILURE() << "link refused: " << code;
    return false;
  }

  // Eight bars: a repeat over the first four, quavers with a syllable each, a triplet, a slur
  // from bar 3 into bar 4, and the song's end after bar 8.
  void WriteSheet() {
    song->StartNewOperation("write", kUndoableOperation);
    auto& context = score.Context();
    constexpr Tick q = kSheetQuaver;
    constexpr Tick c = kSheetCrotchet;
    song->AddToList(std::make_shared<RepeatStart>(&context, song, Notifier(), Undo(), 0));
    WriteBar(0, {{0, 39, c, "Sing"}, {c, 40, c, "a"}, {2 * c, 41, c, "song"}});
    WriteBar(1, {{0, 43, q, "sweet"},
                 {q, 42, q, "and"},
                 {2 * q, 41, q, "clear"},
                 {3 * q, 40, q, "the"},
                 {2 * c, 39, c, "morn"}});
    const auto triplet = WriteBar(2, {{0, 39, q, ""}, {q, 40, q, ""}, {2 * q, 41, q, ""}});
    MakeTriplet(triplet);
    for (const auto& [note, syllable] :
         {std::pair{triplet[0], "Sing"}, {triplet[1], "a"}, {triplet[2], "long"}}) {
      WriteLyric(note->GetTick(), syllable);
    }
    const auto slurred = WriteBar(2, {{c, 42, c, "day"}, {2 * c, 43, c, "long"}});
    const auto held = WriteBar(3, {{0, 39, 3 * c, "through"}});
    ASSERT_TRUE(ConnectorAttacher(*slurred.front()).AddSlur(held.front(), Refuse));
    song->AddToList(std::make_shared<RepeatEnd>(&context, song, Notifier(), Undo(), 4 * kSheetBar));
    WriteBar(4, {{0, 41, q, "and"},
                 {q, 40, q, "the"},
                 {2 * q, 39, q, "night"},
                 {3 * q, 38, q, "falls"},
                 {2 * c, 37, c, "still"}});
    WriteBar(5, {{0, 36, c, "the"}, {c, 37, c, "stars"}, {2 * c, 38, c, "come"}});
    WriteBar(6, {{0, 39, q, "out"},
                 {q, 40, q, "one"},
                 {2 * q, 41, q, "by"},
                 {3 * q, 40, q, "one"},
                 {2 * c, 38, c, "to"}});
    WriteBar(7, {{0, 39, 3 * c, "sing"}});
    song->AddToList(
        std::make_shared<RepeatStart>(&context, song, Notifier(), Undo(), 8 * kSheetBar));
    for (int bar = 8; bar < 16; ++bar) {
      WriteBar(bar, {{0, 43, q, "sweet"},
                     {q, 42, q, "and"},
                     {2 * q, 41, q, "clear"},
                     {3 * q, 40, q, "the"},
                     {2 * c, 39, c, "morn"}});
    }
    song->AddToList(
        std::make_shared<RepeatEnd>(&context, song, Notifier(), Undo(), 12 * kSheetBar));
    song->AddToList(
        std::make_shared<EndOfSong>(&context, song, Notifier(), Undo(), 16 * kSheetBar));
  }

  void PrintTo(const std::string& name) {
    score.Context().GetPageDetails().InvalidateFrom(0);
    ASSERT_GT(score.CountPages(), 0);
    fs::create_directories(Pictures() / name);
    score.Print(Pictures() / (name + ".pdf"), Pictures() / name);
  }

  PrintedScore score;
  std::shared_ptr<ISong> song;
  OneStaveSong tune;
};

// A syllable as printed: its line (system and baseline) and its left and right edges.
struct PrintedSyllable {
  const Ruler* system;
  int baseline;
  int left;
  int right;
  int noteX;  // the x of its note's head
  std::string text;
};

std::vector<PrintedSyllable> PrintedSyllables(const DisplayList& list) {
  std::map<std::pair<const Ruler*, Tick>, int> heads;
  for (const auto& shown : list.GetObjects()) {
    const auto object = shown->GetObject();
    if (shown->GetDisplayType() == DisplayObjectType::Note && object) {
      heads[{shown->GetRuler().get(), object->GetTick()}] = shown->GetPosition().x;
    }
  }
  std::vector<PrintedSyllable> syllables;
  for (const auto& shown : list.GetObjects()) {
    const auto lyric = std::dynamic_pointer_cast<Lyric>(shown->GetObject());
    if (shown->GetDisplayType() != DisplayObjectType::Lyric || !lyric) continue;
    const auto at = shown->GetPosition();
    const auto extent = lyric->GetTextExtent();
    const auto head = heads.find({shown->GetRuler().get(), lyric->GetTick()});
    syllables.push_back({shown->GetRuler().get(), at.y, at.x + extent.left, at.x + extent.right,
                         head == heads.end() ? -1 : head->second, lyric->GetText()});
  }
  std::ranges::sort(syllables, {}, [](const PrintedSyllable& s) {
    return std::tuple{s.system, s.baseline, s.left};
  });
  return syllables;
}

TEST_F(LeadSheet, EverySyllableIsCentredUnderItsNoteAndClearOfItsNeighbours) {
  WriteSheet();
  for (const bool laidOut : {false, true}) {
    SCOPED_TRACE(laidOut ? "after Auto Layout" : "as written");
    if (laidOut) {
      song->StartNewOperation("Auto Layout", kUndoableOperation);
      score.AutoLayout();
    }
    PrintTo(laidOut ? "leadsheet-laidout" : "leadsheet-written");
    const auto& list = dynamic_cast<const DisplayList&>(score.Context().GetDisplayList());
    const auto syllables = PrintedSyllables(list);
    ASSERT_EQ(syllables.size(), 68U);
    const int gap = score.Context().GetLineGap();
    for (std::size_t i = 0; i < syllables.size(); ++i) {
      const auto& syllable = syllables[i];
      SCOPED_TRACE(syllable.text);
      ASSERT_GE(syllable.noteX, 0) << "no note under it";
      EXPECT_LE(std::abs((syllable.left + syllable.right) / 2 - syllable.noteX), gap / 4);
      if (i + 1 < syllables.size() && syllables[i + 1].system == syllable.system &&
          syllables[i + 1].baseline == syllable.baseline) {
        EXPECT_LT(syllable.right, syllables[i + 1].left) << "runs into " << syllables[i + 1].text;
      }
    }
  }
}

// The slur lies on the heads' side of its first note and the tuplet on the side of the beam,
// however Auto Layout turned the stems.
TEST_F(LeadSheet, AutoLayoutTurnsSlursAndTupletsWithTheStems) {
  WriteSheet();
  for (auto& [key, object] : song->GetNoteList()) {
    if (const auto note = std::dynamic_pointer_cast<Note>(object)) {
      note->SetOrientation(note->GetPitch() > 41 ? Orientation::Up : Orientation::Down);
    }
  }
  song->StartNewOperation("Auto Layout", kUndoableOperation);
  score.AutoLayout();
  int curves = 0;
  for (const auto& [key, object] : song->GetExtrasList()) {
    const auto curve = std::dynamic_pointer_cast<ITie>(object);
    if (!curve) continue;
    const bool stemUp = curve->GetTieFrom()->GetDrawnOrientation() == kOrientationUp;
    SCOPED_TRACE(object->GetClassName());
    if (object->GetObjectClass() == static_cast<int>(ObjectClass::Slur)) {
      EXPECT_EQ(curve->GetOrientation(), stemUp ? kOrientationDown : kOrientationUp);
      ++curves;
    } else if (object->GetObjectClass() == static_cast<int>(ObjectClass::Triplet)) {
      EXPECT_EQ(curve->GetOrientation(), stemUp ? kOrientationUp : kOrientationDown);
      ++curves;
    }
  }
  EXPECT_EQ(curves, 2);
}

// Where a tuplet's number prints and the box its notes take on their system: heads, and stems
// up to the beam over them.
struct PrintedTuplet {
  const Ruler* system;
  geom::Rect<int> number;
  geom::Rect<int> notes;
  std::optional<bool> beamedUp;  // the stems' side, when the notes are beamed
  int beamUnderNumber = 0;       // the beam's y at the note nearest the number
};

std::vector<PrintedTuplet> PrintedTuplets(const DisplayList& list, int gap) {
  std::vector<PrintedTuplet> tuplets;
  for (const auto& shown : list.GetObjects()) {
    const auto tuplet = std::dynamic_pointer_cast<ITie>(shown->GetObject());
    if (shown->GetDisplayType() != DisplayObjectType::Triplet || !tuplet) continue;
    const Tick first = tuplet->GetTieFrom()->GetTick();
    const Tick last = tuplet->GetTieTo()->GetTick();
    PrintedTuplet printed{shown->GetRuler().get(), {}, {}, {}, 0};
    const auto at = shown->GetPosition();
    int nearest = std::numeric_limits<int>::max();
    std::optional<geom::Rect<int>> notes;
    const auto take = [&](geom::Rect<int> rect) {
      notes =
          notes ? geom::Rect<int>{std::min(notes->left, rect.left), std::min(notes->top, rect.top),
                                  std::max(notes->right, rect.right),
                                  std::max(notes->bottom, rect.bottom)}
                : rect;
    };
    for (const auto& part : list.GetObjects()) {
      const auto note = std::dynamic_pointer_cast<Note>(part->GetObject());
      if (part->GetRuler() != shown->GetRuler() || !note ||
          part->GetDisplayType() != DisplayObjectType::Note || note->GetTick() < first ||
          note->GetTick() > last)
        continue;
      const auto head = part->GetRect();
      take(head);
      const auto stemEnd =
          note->GetDisplayPosition(graphics::OutputDeviceType::Printer, note->AllowsDoubleDots());
      if (!stemEnd) continue;
      take({head.left, std::min(head.top, *stemEnd), head.right, std::max(head.bottom, *stemEnd)});
      if (!note->GetBeam()) continue;
      printed.beamedUp = note->GetDrawnOrientation() == kOrientationUp;
      if (std::abs(part->GetPosition().x - at.x) < nearest) {
        nearest = std::abs(part->GetPosition().x - at.x);
        printed.beamUnderNumber = *stemEnd;
      }
    }
    // The digit is drawn from half a gap left of the anchor, its baseline two thirds of a gap
    // below it.
    printed.number = {at.x - gap / 2, at.y - gap, at.x + gap / 2, at.y + 2 * gap / 3};
    printed.notes = notes.value_or(geom::Rect<int>{});
    tuplets.push_back(printed);
  }
  return tuplets;
}

// A new tuplet's number stands beside its own notes, within their span and out of every other
// system, as written and after Auto Layout turned the stems; over beamed notes on the beam's
// side.
TEST_F(LeadSheet, TupletNumberStandsBesideItsNotes) {
  WriteSheet();
  const int gap = score.Context().GetLineGap();
  for (const bool laidOut : {false, true}) {
    SCOPED_TRACE(laidOut ? "after Auto Layout" : "as written");
    if (laidOut) {
      song->StartNewOperation("Auto Layout", kUndoableOperation);
      score.AutoLayout();
    }
    PrintTo(laidOut ? "leadsheet-tuplet-laidout" : "leadsheet-tuplet-written");
    const auto& list = dynamic_cast<const DisplayList&>(score.Context().GetDisplayList());
    const auto tuplets = PrintedTuplets(list, gap);
    ASSERT_EQ(tuplets.size(), 1U);
    const auto& [system, number, notes, beamedUp, beam] = tuplets.front();
    ASSERT_LT(notes.left, notes.right) << "no notes drawn on the tuplet's system";
    EXPECT_GE(number.left, notes.left);
    EXPECT_LE(number.right, notes.right);
    // Its own system's band ends two gaps beyond the stave, where a beam over high stems
    // already reaches; no other system's band holds any of the number.
    for (const auto& shown : list.GetObjects()) {
      const auto* other = shown->GetRuler().get();
      if (other == nullptr || other == system) continue;
      EXPECT_FALSE(other->GetTop() <= number.bottom && number.top <= other->GetBottom())
          << "in the system from " << other->GetTop() << " to " << other->GetBottom();
    }
    EXPECT_GE(number.top, notes.top - 3 * gap) << "above its notes by " << notes.top - number.top;
    EXPECT_LE(number.bottom, notes.bottom + 3 * gap)
        << "below its notes by " << number.bottom - notes.bottom;
    if (laidOut) {
      ASSERT_TRUE(beamedUp.has_value()) << "Auto Layout beams the triplet";
    }
    if (beamedUp) {
      EXPECT_TRUE(*beamedUp ? number.bottom <= beam : number.top >= beam)
          << "the number stands among the stems, the beam at " << beam;
    }
  }
}

// The left and right edges of what a jump draws.
std::pair<int, int> DrawnEdges(const IDisplayable& jump, int gap) {
  RecordingRenderer renderer;
  JumpImpl::DrawBars(renderer, jump, gap, false);
  std::pair<int, int> edges{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  for (const auto& record : renderer.Of(RecordingRenderer::Call::FillRectangle)) {
    edges.first = std::min(edges.first, record.rect.left);
    edges.second = std::max(edges.second, record.rect.right);
  }
  return edges;
}

// The repeat starts' bars stand clear of the signatures before them and their dots clear of
// the first note; the final bar line ends the stave with its thick bar.
TEST_F(LeadSheet, BarLinesKeepClearOfSignaturesAndNotesAndEndTheStave) {
  using Kind = DisplayObjectType;
  WriteSheet();
  // A repeat start opening a system that shows only its clef and key signature.
  song->AddToList(
      std::make_shared<RepeatStart>(&score.Context(), song, Notifier(), Undo(), 5 * kSheetBar));
  PrintTo("leadsheet-bars");
  const auto& objects =
      dynamic_cast<const DisplayList&>(score.Context().GetDisplayList()).GetObjects();
  const int gap = score.Context().GetLineGap();
  const auto onSystem = [&](const Ruler* system, std::initializer_list<Kind> kinds) {
    std::vector<geom::Rect<int>> rects;
    for (const auto& shown : objects) {
      if (shown->GetRuler().get() == system &&
          std::ranges::find(kinds, shown->GetDisplayType()) != kinds.end()) {
        rects.push_back(shown->GetRect());
      }
    }
    return rects;
  };
  int openings = 0;
  int ends = 0;
  for (const auto& shown : objects) {
    const Ruler* system = shown->GetRuler().get();
    const auto [left, right] = DrawnEdges(*shown, gap);
    if (shown->GetDisplayType() == Kind::RepeatStart) {
      SCOPED_TRACE(fmt::format("repeat start at {}", shown->GetPosition().x));
      for (const auto& sign : onSystem(system, {Kind::KeySig, Kind::RulerKeySig, Kind::TimeSig})) {
        if (sign.left < left) {
          ++openings;
          EXPECT_LE(sign.right + gap / 2, left);
        }
      }
      for (const auto& head : onSystem(system, {Kind::Note})) {
        if (head.left > left) {
          EXPECT_LE(right, head.left);
        }
      }
    } else if (shown->GetDisplayType() == Kind::EndOfSong) {
      ++ends;
      for (const auto& stave : onSystem(system, {Kind::Stave})) {
        EXPECT_LE(right, stave.right);
        EXPECT_GE(right + 1, stave.right);
      }
    }
  }
  EXPECT_GE(openings, 2);
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace qv::test
