#pragma once
// A 16-bar song for voice and piano in 6/8, F major and B flat major from bar 9, written as a
// user writes it: one track on the voice and both piano staves, a second track on the right
// hand's. In bars 7 and 15 the voice writes a sign of its own early in the bar and the right
// hand plays two chords later on, A and C, then F and A: transposed down a tone, with or
// without the voice, the chords fall on the voice's step. Elsewhere the second track writes a
// sharp the first one's plain note reads, a sharp is shown on a note tied over a bar line,
// and two notes stand a few ticks off the beat.

#include <array>
#include <memory>
#include <vector>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/notepitch.h"
#include "support/writtensong.h"

namespace qv::test {

inline constexpr Tick kVoiceAndPianoBar = 720;

// The bar's first tick, bars counted from 1.
inline Tick VoiceAndPianoBar(int number) { return (number - 1) * kVoiceAndPianoBar; }

// Writes the song with the voice's signs of bars 7 and 15; the right hand's chords of those
// bars, in list order.
inline std::vector<std::shared_ptr<Note>> WriteVoiceAndPiano(
    WrittenSong& song, const std::array<NotePitch, 2>& signs) {
  using namespace accidental;
  constexpr Tick kQuaver = kVoiceAndPianoBar / 6;
  constexpr int kC4 = 35;
  song.AddTimeSig(0, 6, 8);
  const auto tune = song.AddTrack("Song", 0);
  const auto descant = song.AddTrack("Descant", 1);
  const auto voice = song.AddStave("Voice", WrittenSong::kTrebleClef);
  const auto right = song.AddStave("Right", WrittenSong::kTrebleClef);
  const auto left = song.AddStave("Left", WrittenSong::kBassClef);
  for (const auto& stave : {voice, right, left}) {
    song.AddKeySig(stave, 0, 7);
    song.AddKeySig(stave, VoiceAndPianoBar(9), 6);
  }
  for (int number = 1; number <= 16; ++number) {
    const Tick start = VoiceAndPianoBar(number);
    song.AddNote(tune, voice, start, kC4 + 4 + number % 3, 3 * kQuaver);
    song.AddNote(tune, voice, start + 3 * kQuaver, kC4 + 5, 2 * kQuaver);
    song.AddNote(tune, voice, start + 5 * kQuaver, kC4 + 4, kQuaver);
    song.AddNote(tune, left, start, kC4 - 4, 6 * kQuaver);
    for (const int step : {kC4 + 2, kC4 + 4}) song.AddNote(tune, right, start, step, 3 * kQuaver);
  }
  std::vector<std::shared_ptr<Note>> chords;
  const std::array<std::array<int, 2>, 2> chordSteps{{{kC4 + 5, kC4 + 7}, {kC4 + 3, kC4 + 5}}};
  for (std::size_t i = 0; i < signs.size(); ++i) {
    const Tick start = VoiceAndPianoBar(i == 0 ? 7 : 15);
    song.AddNote(tune, voice, start + kQuaver, signs[i].step, kQuaver, signs[i].accidental);
    for (const Tick beat : {start + 3 * kQuaver, start + 5 * kQuaver}) {
      for (const int step : chordSteps[i]) {
        chords.push_back(song.AddNote(tune, right, beat, step, kQuaver));
      }
    }
  }
  song.AddNote(descant, right, VoiceAndPianoBar(3) + 3 * kQuaver, kC4 + 3, kQuaver, kSharp);
  song.AddNote(tune, right, VoiceAndPianoBar(3) + 5 * kQuaver + 4, kC4 + 3, kQuaver - 4);
  const auto sharp =
      song.AddNote(tune, right, VoiceAndPianoBar(4) + 3 * kQuaver, kC4, 3 * kQuaver, kSharp);
  const auto held = song.AddNote(tune, right, VoiceAndPianoBar(5), kC4, kQuaver, kSharp);
  WrittenSong::Tie(sharp, held);
  song.AddNote(tune, right, VoiceAndPianoBar(5) + 3 * kQuaver - 3, kC4, kQuaver);
  return chords;
}

}  // namespace qv::test
