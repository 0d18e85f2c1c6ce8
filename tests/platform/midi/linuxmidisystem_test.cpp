/*
 * Checks how MIDI devices are numbered and what opening them returns on whatever ports the machine
 * has. With a SoundFont the built-in synthesizer is output 0 and ports follow it; without one only
 * ports are listed. The mapper has its own number outside this range and answers a capabilities
 * query even when there are no outputs.
 */
#include "platform/midi/linuxmidisystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/midi/fluidsynthoutput.h"

namespace qv::midi {
namespace {

// Works with or without an ALSA sequencer: ports come after the synthesizer either way.
TEST(LinuxMidiSystemTest, BuiltInSynthesizerIsOutputZeroWhenTheSoundFontExists) {
  if (!std::filesystem::exists(FluidSynthOutput::kDefaultSoundFont)) {
    GTEST_SKIP() << "no General MIDI SoundFont at " << FluidSynthOutput::kDefaultSoundFont;
  }
  const LinuxMidiSystem system(FluidSynthOutput::kDefaultSoundFont);
  ASSERT_GE(system.OutputCount(), 1u);
  const auto synth = system.GetOutputCapabilities(0);
  ASSERT_TRUE(synth.has_value());
  EXPECT_EQ(synth->name, FluidSynthOutput::kDeviceName);
  EXPECT_EQ(synth->technology, static_cast<std::uint16_t>(OutputTechnology::Synthesizer));
  // Runs no pass when the synthesizer is the only output.
  for (std::uint32_t number = 1; number < system.OutputCount(); ++number) {
    EXPECT_EQ(system.GetOutputCapabilities(number)->technology,
              static_cast<std::uint16_t>(OutputTechnology::MidiPort));
  }
}

TEST(LinuxMidiSystemTest, WithoutSoundFontOnlyPortsAndNumbersPastTheEndAreRefused) {
  LinuxMidiSystem system("/no/such/soundfont.sf2");
  // Numbers start at 0, so the count itself is the first number past the end. This holds for a
  // count of 0 as well.
  const std::uint32_t outputs = system.OutputCount();
  const std::uint32_t inputs = system.InputCount();
  EXPECT_EQ(system.GetOutputCapabilities(outputs).error(), MidiResult::BadDeviceId);
  EXPECT_EQ(system.GetInputCapabilities(inputs).error(), MidiResult::BadDeviceId);
  EXPECT_EQ(system.OpenOutput(outputs).error(), MidiResult::BadDeviceId);
  EXPECT_EQ(system.OpenInput(inputs, [](InputEvent, std::uint32_t, std::uint32_t) {}).error(),
            MidiResult::BadDeviceId);
  const auto mapper = system.GetOutputCapabilities(kMidiMapper);
  ASSERT_TRUE(mapper.has_value());
  EXPECT_EQ(mapper->technology, static_cast<std::uint16_t>(OutputTechnology::Mapper));
  // With ports present, opening the mapper depends on the machine, so a fixed result is expected
  // only when there is nothing to map to.
  if (outputs == 0) {
    EXPECT_EQ(system.OpenOutput(kMidiMapper).error(), MidiResult::BadDeviceId);
  }
}

TEST(LinuxMidiSystemTest, SynthesizerWhoseAudioCannotOpenFailsWithNoDriver) {
  if (!std::filesystem::exists(FluidSynthOutput::kDefaultSoundFont)) {
    GTEST_SKIP() << "no General MIDI SoundFont at " << FluidSynthOutput::kDefaultSoundFont;
  }
  // Constructing the system with an unusable audio driver raises no error; the failure appears
  // when the output is opened.
  LinuxMidiSystem system(FluidSynthOutput::kDefaultSoundFont, "no-such-audio-driver");
  EXPECT_EQ(system.OpenOutput(0).error(), MidiResult::NoDriver);
  // The mapper passes on the error of output 0 here, even if the machine has ports after it.
  EXPECT_EQ(system.OpenOutput(kMidiMapper).error(), MidiResult::NoDriver);
}

}  // namespace
}  // namespace qv::midi
