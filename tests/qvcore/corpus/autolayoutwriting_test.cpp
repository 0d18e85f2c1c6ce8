// Auto layout with its dialog's default options over the MIDI test data, read as a musician
// reads the page: on each stave and track, notes that start a 64th or more apart are never
// written as one chord nor out of their order, a note tied into a chord still sounds there, and
// every bar from the first note's to the last note's is filled by notes and rests.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "paths/testpaths.h"
#include "qvcore/model/itie.h"
#include "qvcore/notes/note.h"
#include "support/printedscore.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The folk tunes (dotted rhythms in 6/8 and 4/4) and the other files with tunes to read.
std::vector<std::string> WrittenFiles() {
  std::vector<std::string> files;
  for (const char* folder : {"note-seq", "music21", "midicvt", "pretty-midi", "tonejs-midi"}) {
    if (!fs::is_directory(MidiDataDir() / folder)) continue;
    for (const auto& entry : fs::directory_iterator(MidiDataDir() / folder)) {
      const auto extension = entry.path().extension().string();
      if (entry.is_regular_file() && (extension == ".mid" || extension == ".midi")) {
        // Kept relative to the data folder: the test joins it to that folder again, and the test's
        // name is made from it.
        files.push_back(entry.path().lexically_relative(MidiDataDir()).string());
      }
    }
  }
  // A directory is listed in no set order; sorting keeps the tests in the same order on every
  // machine.
  std::ranges::sort(files);
  return files;
}

// A written note and the sound of the tied chain it belongs to.
struct WrittenNote {
  // Where this piece is written; onset and end below belong to the whole chain and are the same
  // for each of its pieces.
  Tick tick = 0;
  Tick length = 0;
  Tick onset = 0;  // where the chain starts sounding
  Tick end = 0;
  // False for the pieces that are tied on to an earlier one.
  bool startsSound = true;
  int pitch = 0;
};

using StaveTrack = std::pair<const Stave*, const Track*>;

// Three triplet quavers fill one crotchet, but their written values add up to one and a half, so
// under a triplet flag the played length is counted.
Tick TakesInBar(const Note& note) {
  return note.GetTripletFlag() != 0 ? note.GetPlayDuration() : note.GetDuration();
}

// Null when there is no tie to the right or when it does not lead to a Note; either ends the
// chain.
std::shared_ptr<Note> TiedOn(const Note& note) {
  const auto tie = note.GetTieRight();
  return tie ? std::dynamic_pointer_cast<Note>(tie->GetTieTo()) : nullptr;
}

// Walks each tied chain from its first note and files every piece under its own stave and track,
// which need not be those of the first. A note at 0 tied to one at 240 that plays for 120 gives
// two entries, both sounding 0 to 360, and only the first starts the sound.
std::map<StaveTrack, std::vector<WrittenNote>> WrittenNotes(const ISong& song) {
  std::map<StaveTrack, std::vector<WrittenNote>> written;
  for (const auto& [key, object] : song.GetNoteList()) {
    auto note = std::dynamic_pointer_cast<Note>(object);
    // A note tied from the left is reached through the chain's first note; taking it here too
    // would enter it twice.
    if (!note || note->GetTieLeft()) continue;
    std::vector<std::shared_ptr<Note>> chain{note};
    while (auto next = TiedOn(*chain.back())) {
      // Ties that lead back into the chain would otherwise keep this loop going for ever.
      if (std::ranges::find(chain, next) != chain.end()) break;
      chain.push_back(std::move(next));
    }
    const Tick onset = chain.front()->GetSoundingTick();
    const Tick end = chain.back()->GetSoundingTick() + chain.back()->GetPlayDuration();
    for (const auto& piece : chain) {
      written[{piece->GetStave().get(), piece->GetTrack().get()}].push_back(
          {piece->GetTick(), TakesInBar(*piece), onset, end, piece == chain.front(),
           piece->GetPitch()});
    }
  }
  return written;
}

// Notes of different onsets written as one chord, or written out of their order.
std::vector<std::string> RhythmFaults(std::vector<WrittenNote> notes, Tick unit) {
  std::vector<std::string> faults;
  // Sorted by sound, the written ticks must never go back. The sort is stable, so notes of equal
  // onset keep the order they came in. Pointers into notes are held from here on, so the vector
  // must not change again.
  std::ranges::stable_sort(notes, {}, &WrittenNote::onset);
  const WrittenNote* previous = nullptr;
  std::map<Tick, std::vector<const WrittenNote*>> starting;
  for (const auto& note : notes) {
    if (!note.startsSound) continue;
    if (previous && note.tick < previous->tick) {
      faults.push_back(
          fmt::format("sounding at {} but written at {}, before the note sounding "
                      "at {} written at {}",
                      note.onset, note.tick, previous->onset, previous->tick));
    }
    previous = &note;
    starting[note.tick].push_back(&note);
  }
  for (const auto& [tick, chord] : starting) {
    const auto [first, last] = std::ranges::minmax(chord, {}, &WrittenNote::onset);
    // The unit is a 64th: with a crotchet of 240 it is 15, so onsets 0 and 14 may share a chord
    // and 0 and 15 may not.
    if (last->onset - first->onset >= unit) {
      faults.push_back(fmt::format("one chord at {} of notes sounding at {} and {}", tick,
                                   first->onset, last->onset));
    }
  }
  // A tied piece written where new notes start must still be sounding when the earliest of them
  // begins; ending exactly at that onset is already a fault.
  for (const auto& note : notes) {
    const auto chord = starting.find(note.tick);
    if (note.startsSound || chord == starting.end()) continue;
    const auto* first = std::ranges::min(chord->second, {}, &WrittenNote::onset);
    if (note.end <= first->onset) {
      faults.push_back(
          fmt::format("a note sounding {}..{} tied into the chord at {} sounding "
                      "from {}",
                      note.onset, note.end, note.tick, first->onset));
    }
  }
  return faults;
}

struct BarSpan {
  Tick start = 0;
  Tick length = 0;
};

// The start and the length are both looked up at the tick through the song's globals, so the
// caller can step from bar to bar without assuming that all are equally long.
BarSpan BarOf(const ISong& song, Tick tick, Tick crotchet, bl::TimeSigUtils::Meter meter) {
  namespace ts = bl::TimeSigUtils;
  const auto& globals = song.GetGlobalsList();
  const Bar bar = ts::BarForTick(globals, tick, crotchet, meter.numerator, meter.denominator);
  return {ts::TickForBar(globals, bar, crotchet, meter.numerator, meter.denominator),
          ts::BarLengthForTick(globals, tick, crotchet, meter.numerator, meter.denominator)};
}

// The bars from the first note's to the last note's that notes and rests leave part empty.
std::vector<std::string> ShortBars(const ISong& song, const std::vector<WrittenNote>& notes,
                                   const std::vector<std::pair<Tick, Tick>>& rests, Tick crotchet,
                                   bl::TimeSigUtils::Meter meter) {
  // Notes and rests become one list of spans sorted by start, and each bar is then swept from its
  // left edge.
  std::vector<std::pair<Tick, Tick>> taken = rests;
  Tick last = 0;
  for (const auto& note : notes) {
    taken.emplace_back(note.tick, note.tick + note.length);
    last = std::max(last, note.tick + note.length);
  }
  std::ranges::sort(taken);
  std::vector<std::string> shorts;
  // There must be at least one note here; WrittenNotes makes an entry only when it has a note to
  // put in it.
  const auto first = std::ranges::min(notes, {}, &WrittenNote::tick).tick;
  // A bar of no length would never move the loop on, so it ends the walk.
  for (BarSpan bar = BarOf(song, first, crotchet, meter); bar.start < last && bar.length > 0;
       bar = BarOf(song, bar.start + bar.length, crotchet, meter)) {
    Tick filled = bar.start;
    for (const auto& [from, to] : taken) {
      // A span that starts beyond the filled part leaves a gap, and so do all later ones. In a bar
      // 0..960 with spans 0..240, 240..480 and 600..960, filled stops at 480, which is the place
      // reported.
      if (from > filled || to <= filled) continue;
      // Cut at the bar's end; a span that crosses the barline is met again in the next bar and
      // fills its beginning.
      filled = std::min(to, bar.start + bar.length);
    }
    if (filled < bar.start + bar.length) {
      shorts.push_back(fmt::format("bar at {} empty from {}", bar.start, filled));
    }
  }
  return shorts;
}

class AutoLayoutWritesRhythm : public ::testing::TestWithParam<std::string> {};

TEST_P(AutoLayoutWritesRhythm, NoChordOfDifferentOnsetsAndNoShortBar) {
  PrintedScore score;
  if (const auto refused = score.Read(MidiDataDir() / GetParam())) {
    GTEST_SKIP() << "the import refuses the file: " << *refused;
  }
  score.AutoLayout();
  const auto song = score.Context().GetSong();
  const Tick crotchet = score.Context().GetCrotchetDuration();
  const auto meter = bl::TimeSigUtils::DefaultMeter(&score.Context());
  std::map<StaveTrack, std::vector<std::pair<Tick, Tick>>> rests;
  for (const auto* list : {&song->GetNoteList(), &song->GetExtrasList()}) {
    for (const auto& [key, object] : *list) {
      const auto rest = std::dynamic_pointer_cast<Ornament>(object);
      if (!rest || !rest->IsRest()) continue;
      // A rest whose character has no known length counts as 0 and fills nothing, so its bar shows
      // up as short.
      const Tick length = AutoLayout::RestLength(rest->GetCharCode(), crotchet).value_or(0);
      rests[{rest->GetStave().get(), rest->GetTrack().get()}].emplace_back(
          rest->GetTick(), rest->GetTick() + length);
    }
  }
  int checked = 0;
  for (const auto& [owner, notes] : WrittenNotes(*song)) {
    const auto faults = RhythmFaults(notes, crotchet / 16);
    // The message is put together only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(faults.empty()) << faults.size() << " on a stave, first: " << faults.front();
    // A stave and track without rests gets an empty list from the map here.
    const auto shorts = ShortBars(*song, notes, rests[owner], crotchet, meter);
    EXPECT_TRUE(shorts.empty()) << shorts.size() << " bars short, first: " << shorts.front();
    checked += static_cast<int>(notes.size());
  }
  RecordProperty("notes", checked);
}

// GoogleTest takes only letters, digits and underscores in a test's name and wants each name once,
// so two paths must differ in more than their punctuation. The cast is needed because isalnum is
// undefined for negative values.
std::string FileTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Tunes, AutoLayoutWritesRhythm, ::testing::ValuesIn(WrittenFiles()),
                         FileTestName);

}  // namespace
}  // namespace qv::test
