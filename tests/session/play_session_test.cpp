// Session: a MIDI file played on the built-in synthesizer: the tracker moves over the page
// while it plays, the synthesizer sounds, Stop stops it, and nothing plays on afterwards.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

// The synthesizer's file: 16-bit stereo at 44.1 kHz.
constexpr std::size_t kAudioBytesPerSecond = 44100 * 4;
// Dither and the end of a reverb stay below this; a played note goes far above.
constexpr int kQuiet = 32;

// The loudest sample of the raw audio from the byte `from` on.
int Peak(const std::string& audio, std::size_t from = 0) {
  int peak = 0;
  for (std::size_t at = from & ~std::size_t{1}; at + 1 < audio.size(); at += 2) {
    const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(audio[at]) |
                                                  static_cast<std::uint8_t>(audio[at + 1]) << 8);
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  return peak;
}

TEST_F(SessionTest, PlayingMovesTheTrackerAndStopStopsIt) {
  const auto song = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  const auto page = StartUntilPainted({song.string()}, "debug");
  ASSERT_TRUE(page) << session.Where();
  const auto grab = [this, &page] { return session.Display().Grab(*page); };
  const Image still = grab();

  session.Step("play (Ctrl+L)");
  session.Keys("ctrl+l");
  ASSERT_TRUE(session.WaitUntil(
      [&] { return Compare(grab(), still, kChannelTolerance).differing > 0; }, 10s))
      << "no tracker appeared\n"
      << session.Where();
  const Image playing = grab();
  EXPECT_TRUE(session.WaitUntil(
      [&] { return Compare(grab(), playing, kChannelTolerance).differing > 0; }, 10s))
      << "the tracker did not move";

  EXPECT_TRUE(session.WaitUntil(
      [&] {
        return std::filesystem::file_size(session.SynthesizerAudioPath()) > kAudioBytesPerSecond;
      },
      10s))
      << "the synthesizer wrote under a second";

  session.Step("stop (Ctrl+L again)");
  session.Keys("ctrl+l");
  const auto audioAtStop = std::filesystem::file_size(session.SynthesizerAudioPath());
  ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  const Image stopped = SettledGrab(*page);
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Compare(grab(), stopped, kChannelTolerance).differing, 0u)
      << "the tracker moves on after Stop";

  session.Step("listen to what the synthesizer played");
  const std::string audio = ReadFileBytes(session.SynthesizerAudioPath());
  ASSERT_GT(audio.size(), kAudioBytesPerSecond) << "the synthesizer wrote under a second";
  EXPECT_GT(Peak(audio), 10 * kQuiet) << "the synthesizer played silence";
  // Stop was given 1.5 s ago: from half a second after it on, whatever the synthesizer still
  // wrote is quiet (a closed output writes nothing more).
  const std::size_t settled = audioAtStop + kAudioBytesPerSecond / 2;
  if (audio.size() > settled) {
    EXPECT_LE(Peak(audio, settled), kQuiet) << "a note still sounds after Stop";
  }
  if (HasFailure()) {
    std::filesystem::copy_file(session.SynthesizerAudioPath(),
                               session.KeepForReport() / "synthesizer.raw",
                               std::filesystem::copy_options::overwrite_existing);
  }
  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace qv::test
