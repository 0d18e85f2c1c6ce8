/*
 * Checks how the synthesizer output reports failures: at opening, for a SoundFont or an audio
 * driver that does not exist, and once open, for malformed messages and buffers. Opening gives
 * either an output or an error with a result code and a cause, and the later calls return a result
 * code. The tests that load the default SoundFont are skipped where it is not installed.
 */
#include "platform/midi/fluidsynthoutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/midi/shortmessage.h"

namespace qv::midi {
namespace {

bool HaveSoundFont() { return std::filesystem::exists(FluidSynthOutput::kDefaultSoundFont); }

TEST(FluidSynthOutputTest, FailuresToOpenGiveAResultCodeWithText) {
  const auto missing = FluidSynthOutput::OpenOffline("/no/such/soundfont.sf2", 44100.0);
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error(), MidiResult::NoDriver);
  EXPECT_NE(MidiErrorText(missing.error())
                .find("(the SoundFont /no/such/soundfont.sf2 cannot be loaded: No such file or "
                      "directory)"),
            std::string::npos)
      << MidiErrorText(missing.error());

  // The check above needs no installed SoundFont, so it runs before the skip.
  if (!HaveSoundFont()) {
    GTEST_SKIP() << "no General MIDI SoundFont at " << FluidSynthOutput::kDefaultSoundFont;
  }
  const auto noAudio =
      FluidSynthOutput::Open(FluidSynthOutput::kDefaultSoundFont, "no-such-audio-driver");
  ASSERT_FALSE(noAudio.has_value());
  EXPECT_EQ(noAudio.error(), MidiResult::NoDriver);
  EXPECT_NE(noAudio.error().cause.find("no-such-audio-driver"), std::string::npos)
      << noAudio.error().cause;
}

TEST(FluidSynthOutputTest, RefusesWhatIsNoMessage) {
  if (!HaveSoundFont()) {
    GTEST_SKIP() << "no General MIDI SoundFont at " << FluidSynthOutput::kDefaultSoundFont;
  }
  auto synth = FluidSynthOutput::OpenOffline(FluidSynthOutput::kDefaultSoundFont, 44100.0);
  ASSERT_TRUE(synth.has_value());
  FluidSynthOutput& output = **synth;
  // The lowest byte is the status. Here it is 0x10, whose top bit is clear, although 0x3C and 0x64
  // would be valid data bytes.
  EXPECT_EQ(output.SendShort(0x00643C10), MidiResult::InvalidParameter) << "no status byte";
  // 0xF0 starts a message of open length, which a packed word cannot hold; such messages go
  // through SendLong.
  EXPECT_EQ(output.SendShort(0x000000F0), MidiResult::InvalidParameter) << "sysex start";
  // These are the bytes of the accepted message below without the leading 0xF0 and the closing
  // 0xF7.
  const std::vector<std::uint8_t> unframed{0x7E, 0x7F, 0x09, 0x01};
  EXPECT_EQ(output.SendLong(unframed), MidiResult::InvalidParameter);
  const std::vector<std::uint8_t> generalMidiOn{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  EXPECT_EQ(output.SendLong(generalMidiOn), MidiResult::NoError);
  EXPECT_EQ(output.Reset(), MidiResult::NoError);

  // The two channels must have the same number of samples; 64 against 32 is refused.
  std::vector<float> left(64);
  std::vector<float> right(32);
  EXPECT_EQ(output.Render(left, right), MidiResult::InvalidParameter);
}

}  // namespace
}  // namespace qv::midi
