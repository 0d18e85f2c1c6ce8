#include "platform/midi/synthesizerpool.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/midi/shortmessage.h"
#include "support/tempfolder.h"

namespace qv::midi {
namespace {

using namespace std::chrono_literals;

// 16-bit stereo at 44.1 kHz, as the synthesizer writes its audio file.
constexpr std::uintmax_t kBytesPerSecond = 44100 * 4;
// Dither and the tail of a reverb stay below this; a sounding note goes far above.
constexpr int kQuiet = 32;

int Peak(const std::string& audio, std::size_t from) {
  int peak = 0;
  for (std::size_t at = from & ~std::size_t{1}; at + 1 < audio.size(); at += 2) {
    const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(audio[at]) |
                                                  static_cast<std::uint8_t>(audio[at + 1]) << 8);
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  return peak;
}

// The synthesizer plays into a file in real time: waits (10 s at most) until it holds `bytes`.
bool WaitForAudio(const std::filesystem::path& file, std::uintmax_t bytes) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  std::error_code error;
  while (std::filesystem::file_size(file, error) < bytes || error) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class SynthesizerPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(FluidSynthOutput::kDefaultSoundFont)) {
      GTEST_SKIP() << "no General MIDI SoundFont at " << FluidSynthOutput::kDefaultSoundFont;
    }
    setenv("QV_SYNTH_AUDIO_FILE", audio_.c_str(), 1);
  }
  void TearDown() override { unsetenv("QV_SYNTH_AUDIO_FILE"); }

  test::TempFolder folder_;
  std::filesystem::path audio_ = folder_.path / "synthesizer.raw";
  std::shared_ptr<SynthesizerPool> pool_ =
      SynthesizerPool::Make(FluidSynthOutput::kDefaultSoundFont, {});
};

// A note still held when the output closed must not sound when the kept synthesizer opens again.
TEST_F(SynthesizerPoolTest, KeptSynthesizerOpensAgainSilent) {
  {
    auto output = pool_->Open();
    ASSERT_TRUE(output.has_value()) << MidiErrorText(output.error());
    ASSERT_EQ((*output)->SendShort(ShortMessage::Pack(0x90, 60, 120)), MidiResult::NoError);
    ASSERT_TRUE(WaitForAudio(audio_, kBytesPerSecond / 4));
  }
  ASSERT_GT(Peak(test::ReadFileBytes(audio_), 0), 10 * kQuiet) << "the held note did not sound";
  EXPECT_TRUE(pool_->HasKept());

  {
    // Each open starts the audio file again.
    auto again = pool_->Open();
    ASSERT_TRUE(again.has_value()) << MidiErrorText(again.error());
    EXPECT_FALSE(pool_->HasKept()) << "the open output plays on the kept synthesizer";
    ASSERT_TRUE(WaitForAudio(audio_, kBytesPerSecond / 4));
  }
  EXPECT_LE(Peak(test::ReadFileBytes(audio_), 0), kQuiet) << "the note held at the close sounds";
}

TEST_F(SynthesizerPoolTest, PreparedSynthesizerOpensAndIsKeptAfterTheClose) {
  pool_->Prepare();
  pool_->Prepare();  // one load ahead at a time
  {
    auto output = pool_->Open();
    ASSERT_TRUE(output.has_value()) << MidiErrorText(output.error());
    EXPECT_EQ((*output)->SendShort(ShortMessage::Pack(0x90, 64, 100)), MidiResult::NoError);
  }
  EXPECT_TRUE(pool_->HasKept());
}

TEST(SynthesizerPoolFailureTest, MissingSoundFontFailsEveryOpenWithNoDriver) {
  const auto pool = SynthesizerPool::Make("/no/such/soundfont.sf2", {});
  pool->Prepare();
  EXPECT_EQ(pool->Open().error(), MidiResult::NoDriver);
  EXPECT_EQ(pool->Open().error(), MidiResult::NoDriver);
  EXPECT_FALSE(pool->HasKept());
}

}  // namespace
}  // namespace qv::midi
