// Auto layout with its dialog's default options (Audio Quantise off) over every file of the
// MIDI test data and over songs written in code whose accidentals are set by other staves and
// tracks, each within a time limit. It changes how notes are written, never how they sound:
// the MIDI export keeps every note's key, onset and length (within a tick) and every other
// event (programs, controllers, tempi, metres, keys) as it was, and the player strikes the
// same keys at the same times, as many as before (tied pieces sound as the one note they
// were).

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "datamidifiles.h"
#include "paths/testpaths.h"
#include "qvcore/edits/transposer.h"
#include "qvcore/io/midi/chunkheard.h"
#include "qvcore/io/midi/midiheard.h"
#include "qvcore/io/midifilewriter.h"
#include "qvcore/model/iselectlist.h"
#include "support/printedscore.h"
#include "support/soundingnotes.h"
#include "support/voiceandpiano.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kFileLimit{40};
// The files are shared out among this many suites, each a test with its own time limit.
constexpr std::size_t kShares = 4;

std::vector<std::string> FilesOfShare(std::size_t share) {
  const std::vector<std::string> files = DataMidiFiles();
  std::vector<std::string> shared;
  for (std::size_t i = share; i < files.size(); i += kShares) shared.push_back(files[i]);
  return shared;
}

// What a song sounds: the notes of its MIDI export (ticks, 240 a crotchet) and what the player
// sends.
struct Heard {
  std::vector<FileNote> exported;
  std::vector<HeardControl> controls;  // of the export
  std::vector<SoundingNote> played;
};

struct Outcome {
  std::string refusal;
  Heard before;
  Heard after;
};

Heard HeardOf(PrintedScore& score, const fs::path& exported) {
  const auto song = score.Context().GetSong();
  Heard heard;
  heard.played = SoundingNotesOf(score.Context(), song);
  MidiFileWriter writer(&score.Context(), "Quavermint Solo");
  EXPECT_TRUE(writer.SaveFile(song, exported, 0, 0, true, nullptr));
  const auto bytes = ReadMidiFileBytes(exported);
  heard.exported = MiniReader(bytes).Read().notes;
  heard.controls = ChunkReader(bytes).Read().controls;
  fs::remove(exported);
  return heard;
}

// The voice-and-piano song with naturals in the voice, B in bar 7 and E in bar 15, where the
// right hand's chords are then transposed down a tone: A and C to G and B flat, F and A to E
// flat and G.
void WriteVoiceAndPianoTransposed(PrintedScore& score) {
  constexpr int kE4 = 37;
  constexpr int kB4 = 41;
  WrittenSong song(score.Context(), score.NewSong());
  const auto chords = WriteVoiceAndPiano(
      song, {NotePitch{kB4, accidental::kNatural}, NotePitch{kE4, accidental::kNatural}});
  score.Open(song.Song());
  for (const auto& note : chords) song.Song()->GetSelectList().Add(note);
  Transposer::Transpose(*song.Song(), {-2, 0, false}, false, Transposer::kChromatic);
  song.Song()->GetSelectList().DeselectAll();
}

// The songs written in code, by the name the test takes for a file.
const std::map<std::string, void (*)(PrintedScore&)>& WrittenSongs() {
  static const std::map<std::string, void (*)(PrintedScore&)> songs{
      {"voice and piano", &WriteVoiceAndPianoTransposed}};
  return songs;
}

std::vector<std::string> WrittenSongNames() {
  std::vector<std::string> names;
  for (const auto& [name, write] : WrittenSongs()) names.push_back(name);
  return names;
}

Outcome LayOut(const std::string& name) {
  static std::atomic<int> runs{0};
  const fs::path exported =
      fs::path(::testing::TempDir()) / fmt::format("autolayout-{}-{}.mid", ::getpid(), runs++);
  PrintedScore score;
  Outcome outcome;
  if (const auto written = WrittenSongs().find(name); written != WrittenSongs().end()) {
    written->second(score);
  } else if (const auto refused = score.Read(MidiDataDir() / name)) {
    outcome.refusal = *refused;
    return outcome;
  }
  outcome.before = HeardOf(score, exported);
  score.AutoLayout();
  outcome.after = HeardOf(score, exported);
  return outcome;
}

// A file that runs past the limit ends the whole run with its name: its thread cannot be stopped.
Outcome LayOutWithinLimit(const std::string& name) {
  auto run = std::async(std::launch::async, LayOut, name);
  if (run.wait_for(kFileLimit) == std::future_status::timeout) {
    std::cerr << "over " << kFileLimit.count() << " s: " << name << std::endl;
    std::abort();
  }
  return run.get();
}

// The exported notes that auto layout moved, lost or changed in length by more than a tick
// (`changed`), and the notes it added (`added`); notes pair up by onset, channel and key.
struct Changes {
  int changed = 0;
  int added = 0;
  std::string changedExamples;
  std::string addedExamples;
};

std::string Example(const std::tuple<long, int, int>& slot, const std::vector<long>& was,
                    const std::vector<long>& is) {
  const auto& [onset, channel, key] = slot;
  return fmt::format(" [tick {} channel {} key {}: lengths {} became {}]", onset, channel, key,
                     fmt::join(was, " "), fmt::join(is, " "));
}

Changes Compare(const std::vector<FileNote>& before, const std::vector<FileNote>& after) {
  using Slot = std::tuple<long, int, int>;
  std::map<Slot, std::pair<std::vector<long>, std::vector<long>>> slots;
  for (const auto& note : before) {
    slots[{note.onset, note.channel, note.key}].first.push_back(note.duration);
  }
  for (const auto& note : after) {
    slots[{note.onset, note.channel, note.key}].second.push_back(note.duration);
  }
  Changes changes;
  int changedShown = 0;
  int addedShown = 0;
  for (auto& [slot, lengths] : slots) {
    auto& [was, is] = lengths;
    std::ranges::sort(was);
    std::ranges::sort(is);
    const std::size_t paired = std::min(was.size(), is.size());
    int here = static_cast<int>(was.size() - paired);
    changes.added += static_cast<int>(is.size() - paired);
    for (std::size_t i = 0; i < paired; ++i) here += std::abs(was[i] - is[i]) > 1 ? 1 : 0;
    changes.changed += here;
    if (here > 0 && changedShown++ < 3) changes.changedExamples += Example(slot, was, is);
    if (is.size() > paired && addedShown++ < 3) changes.addedExamples += Example(slot, was, is);
  }
  return changes;
}

// Where the export's other events first differ: "" when they are the same.
std::string FirstDifference(const std::vector<HeardControl>& before,
                            const std::vector<HeardControl>& after) {
  const auto [was, is] = std::ranges::mismatch(before, after);
  if (was == before.end() && is == after.end()) return "";
  const auto shown = [](const auto& at, const auto& end) {
    return at == end ? std::string("nothing") : ::testing::PrintToString(*at);
  };
  return fmt::format("event {} of {} was {}, is {} (of {})", was - before.begin(), before.size(),
                     shown(was, before.end()), shown(is, after.end()), after.size());
}

using Onset = std::tuple<std::int32_t, int, int>;

std::vector<Onset> Onsets(const std::vector<SoundingNote>& notes) {
  std::vector<Onset> onsets;
  onsets.reserve(notes.size());
  for (const auto& note : notes) onsets.emplace_back(note.onMs, note.channel, note.key);
  return onsets;
}

class AutoLayoutCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(AutoLayoutCorpus, EveryNoteSoundsAsBefore) {
  const Outcome outcome = LayOutWithinLimit(GetParam());
  if (!outcome.refusal.empty()) GTEST_SKIP() << "the import refuses the file: " << outcome.refusal;
  const Changes changes = Compare(outcome.before.exported, outcome.after.exported);
  if (changes.changed + changes.added > 0) {
    std::cout << GetParam() << ": " << outcome.before.exported.size() << " notes, "
              << changes.changed << " changed, " << changes.added << " added\n";
  }
  EXPECT_EQ(changes.changed, 0) << "of " << outcome.before.exported.size()
                                << " exported notes:" << changes.changedExamples;
  EXPECT_EQ(changes.added, 0) << changes.addedExamples;
  EXPECT_EQ(FirstDifference(outcome.before.controls, outcome.after.controls), "")
      << "the export's other events";
  EXPECT_EQ(Onsets(outcome.after.played), Onsets(outcome.before.played))
      << "the player strikes " << outcome.after.played.size() << " notes, before "
      << outcome.before.played.size();
}

std::string NameOf(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Share0, AutoLayoutCorpus, ::testing::ValuesIn(FilesOfShare(0)), NameOf);
INSTANTIATE_TEST_SUITE_P(Share1, AutoLayoutCorpus, ::testing::ValuesIn(FilesOfShare(1)), NameOf);
INSTANTIATE_TEST_SUITE_P(Share2, AutoLayoutCorpus, ::testing::ValuesIn(FilesOfShare(2)), NameOf);
INSTANTIATE_TEST_SUITE_P(Share3, AutoLayoutCorpus, ::testing::ValuesIn(FilesOfShare(3)), NameOf);
static_assert(kShares == 4, "one instantiation per share");
INSTANTIATE_TEST_SUITE_P(Written, AutoLayoutCorpus, ::testing::ValuesIn(WrittenSongNames()),
                         NameOf);

}  // namespace
}  // namespace qv::test
