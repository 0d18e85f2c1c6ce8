/*
 * Checks the messages a note preview sends and how long it holds its device, then whether a note
 * can be heard through the built-in synthesizer. The fixture installs a fake MIDI system globally,
 * where OpenDevice and PlayNoteAsync find their output by number. The synthesizer test uses no
 * fixture: it renders offline into buffers and compares the peak before and after a note.
 */
#include "qvcore/playback/notepreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/midi/fakemidisystem.h"
#include "platform/midi/fluidsynthoutput.h"
#include "qvcore/playback/mididevicemanager.h"

namespace qv {
namespace {

using midi::FakeMidiSystem;
using midi::MidiResult;

class NotePreviewTest : public testing::Test {
 protected:
  NotePreviewTest() { play::MidiDeviceManager::InstallGlobal(system_); }

  std::shared_ptr<FakeMidiSystem> system_ = std::make_shared<FakeMidiSystem>(
      std::vector<midi::OutputCapabilities>{{"Synth", 2}}, std::vector<midi::InputCapabilities>{});
};

TEST_F(NotePreviewTest, PlayNoteSendsTheSetUpTheNoteAndItsEndWithinMidiRanges) {
  struct Row {
    const char* name;
    std::uint16_t channel, patch, pitch, velocity;
    std::vector<std::uint32_t> expected;
  };
  // Messages hold the status in the lowest byte, then the data bytes. For the plain note,
  // 0x00643C92 is a note-on on channel 2 with key 0x3C = 60 and velocity 0x64 = 100. Channel 0x13
  // keeps its low four bits and becomes 3, whereas patch, pitch and velocity are clamped: 128 must
  // give 0x7F, where masking to seven bits would give 0.
  const Row rows[] = {
      {"plain note", 2, 5, 60, 100, {0x000005C2, 0x007F07B2, 0x007F1BB2, 0x00643C92, 0x00003C82}},
      {"values above 127 are clamped, never spill into the status bit",
       0x13,
       200,
       300,
       255,
       {0x00007FC3, 0x007F07B3, 0x007F1BB3, 0x007F7F93, 0x00007F83}},
      {"values of 128 to 255 are clamped too",
       0,
       128,
       129,
       128,
       {0x00007FC0, 0x007F07B0, 0x007F1BB0, 0x007F7F90, 0x00007F80}},
  };
  auto device = NotePreview::OpenDevice(0);
  ASSERT_NE(device, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The fake's record grows from row to row, so each row compares just what was sent after this
    // count.
    const std::size_t before = system_->SentShortMessages().size();
    NotePreview::PlayNote(&device->Device(), row.channel, row.patch, row.pitch, row.velocity, 0);
    const auto sent = system_->SentShortMessages();
    EXPECT_EQ(
        std::vector<std::uint32_t>(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end()),
        row.expected);
  }
}

TEST_F(NotePreviewTest, PlayNoteWithoutDeviceSendsNothing) {
  NotePreview::PlayNote(nullptr, 0, 0, 60, 100, 5);
  EXPECT_TRUE(system_->SentMessages().empty());
}

TEST_F(NotePreviewTest, PlayNoteAsyncCompletesAndReleasesWhetherOrNotTheDeviceOpens) {
  int completions = 0;
  NotePreview::PlayNoteAsync(0, 0, 0, 60, 100, 1, [&] {
    EXPECT_EQ(system_->OpenOutputs(0), 1) << "the device is held until the completion ran";
    ++completions;
  });
  // There is no wait here: the test relies on the completion having run by the time the call
  // statement is over.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(system_->OpenOutputs(0), 0);
  EXPECT_EQ(system_->SentShortMessages().size(), 5u);

  system_->FailOpen(0, MidiResult::Allocated);
  NotePreview::PlayNoteAsync(0, 0, 0, 60, 100, 1, [&] { ++completions; });
  // The completion must run even if the open fails, or a caller waiting for it would never go on.
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(system_->SentShortMessages().size(), 5u) << "nothing played on a failed device";
}

TEST(NotePreviewSynthesizerTest, OneNoteThroughTheBuiltInSynthesizerIsAudible) {
  if (!std::filesystem::exists(midi::FluidSynthOutput::kDefaultSoundFont)) {
    GTEST_SKIP() << "no General MIDI SoundFont at " << midi::FluidSynthOutput::kDefaultSoundFont;
  }
  constexpr double kSampleRate = 44100.0;
  auto synth =
      midi::FluidSynthOutput::OpenOffline(midi::FluidSynthOutput::kDefaultSoundFont, kSampleRate);
  ASSERT_TRUE(synth.has_value()) << midi::MidiErrorText(synth.error());

  std::vector<float> left(static_cast<std::size_t>(kSampleRate / 2));
  std::vector<float> right(left.size());
  ASSERT_EQ((*synth)->Render(left, right), MidiResult::NoError);
  // Captures the buffers by reference, so each call measures whatever Render wrote last, over both
  // channels.
  const auto peak = [&] {
    float loudest = 0.0F;
    for (std::size_t i = 0; i < left.size(); ++i) {
      loudest = std::max({loudest, std::fabs(left[i]), std::fabs(right[i])});
    }
    return loudest;
  };
  EXPECT_LT(peak(), 1e-4F) << "silent before the note";

  // The note-off has been sent too before Render runs, so the sound must show up in the half
  // second rendered afterwards.
  NotePreview::PlayNote(synth->get(), 0, 0, 60, 100, 0);
  ASSERT_EQ((*synth)->Render(left, right), MidiResult::NoError);
  EXPECT_GT(peak(), 0.01F);
}

}  // namespace
}  // namespace qv
