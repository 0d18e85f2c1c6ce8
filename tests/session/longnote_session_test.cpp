// Session: a MIDI file with C3 held 300 crotchets, opened in the real program and saved as a
// score; the score opened in a new start and written as MIDI through File > Save As: C3 lasts
// as long as in the file first opened.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "qvcore/io/midifileblock.h"
#include "session/sessiontest.h"
#include "support/generatedmidi.h"
#include "support/session/exportednotes.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class LongNoteSession : public SessionTest {};

TEST_F(LongNoteSession, ANoteHeld300CrotchetsLastsAsLongAfterAScoreRoundTrip) {
  constexpr std::uint32_t kHeld = 300 * 240;
  std::vector<std::uint8_t> events{0x00, 0x90, 48, 100};
  AppendVarLen(events, kHeld);
  events.insert(events.end(), {0x80, 48, 0, 0x00, 0xFF, 0x2F, 0x00});
  const fs::path source = session.Home() / "held.mid";
  const auto bytes = MidiFileOf(0, {events});
  std::ofstream(source, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const fs::path score = session.Home() / "held.qvw";
  const fs::path again = session.Home() / "again.mid";

  ASSERT_TRUE(StartUntilPainted({source.string()})) << session.Where();
  SaveAs(score);
  if (HasFailure()) return;
  ASSERT_TRUE(QuitByMenu()) << session.Where();

  ASSERT_TRUE(StartUntilPainted({score.string()})) << session.Where();
  SaveAs(again);
  if (HasFailure()) return;
  session.Step("quit, not saving the song as a score");
  session.Menu("f", "x");
  session.AnswerDialog("alt+n", 5s);
  ASSERT_TRUE(session.WaitForExit(20s)) << session.Where();

  const ExportedNotes written = ReadExportedNotes(again);
  ASSERT_EQ(written.notes.size(), 1U);
  EXPECT_EQ(written.notes[0].key, 48);
  EXPECT_EQ(written.notes[0].length * 240 / written.ticksPerCrotchet, long{kHeld});
}

}  // namespace
}  // namespace qv::test
