/*
 * Checks the conversion between MIDI short messages and the 32-bit words that carry them, in both
 * directions, and the texts for result codes. The status sits in the lowest byte with the data
 * bytes above it, and the status decides how many of those count.
 */
#include "platform/midi/shortmessage.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/midi/midiresult.h"

namespace qv::midi {
namespace {

TEST(ShortMessageTest, UnpacksAsManyBytesAsTheStatusNeedsWithDataMaskedToSevenBits) {
  struct Row {
    const char* name;
    std::uint32_t packed;
    std::vector<std::uint8_t> bytes;
  };
  // 0x00FFBC93 gives status 0x93, then 0xBC & 0x7F = 0x3C and 0xFF & 0x7F = 0x7F. Bytes the status
  // does not need are dropped: 0x00FF05C2 gives just 0xC2 and 0x05.
  const Row rows[] = {
      {"note on", 0x00643C90, {0x90, 0x3C, 0x64}},
      {"data bytes above 127 lose the top bit", 0x00FFBC93, {0x93, 0x3C, 0x7F}},
      {"program change has one data byte", 0x00FF05C2, {0xC2, 0x05}},
      {"channel pressure has one data byte", 0x000040D0, {0xD0, 0x40}},
      {"pitch wheel", 0x004000E1, {0xE1, 0x00, 0x40}},
      {"song position", 0x000102F2, {0xF2, 0x02, 0x01}},
      {"song select", 0x000003F3, {0xF3, 0x03}},
      {"real-time reset", 0x00000FFF, {0xFF}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto message = ShortMessage::Unpack(row.packed);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(std::vector<std::uint8_t>(message->Bytes().begin(), message->Bytes().end()),
              row.bytes);
  }
}

TEST(ShortMessageTest, RefusesWordsThatAreNoShortMessage) {
  // 0x10 and 0x00 lack the top bit of a status byte, 0xF0 and 0xF7 frame system exclusive data,
  // and MIDI leaves 0xF4 and 0xF5 undefined.
  for (const std::uint32_t packed :
       {0x00643C10u, 0x00000000u, 0x000000F0u, 0x000000F7u, 0x000000F4u, 0x000000F5u}) {
    SCOPED_TRACE(packed);
    EXPECT_FALSE(ShortMessage::Unpack(packed).has_value());
  }
}

TEST(ShortMessageTest, PackPutsStatusLowestAndMasksData) {
  EXPECT_EQ(ShortMessage::Pack(0x90, 60, 100), 0x00643C90u);
  // 200 is 0xC8, which masks to 0x48; the omitted second data byte leaves zero.
  EXPECT_EQ(ShortMessage::Pack(0xC0, 200), 0x000048C0u);
}

TEST(MidiResultTest, DocumentedResultsHaveTextsAndOthersTheirNumber) {
  for (const MidiResult result :
       {MidiResult::NoError, MidiResult::BadDeviceId, MidiResult::Allocated, MidiResult::NoDriver,
        MidiResult::NoMemory, MidiResult::NotSupported, MidiResult::InvalidParameter,
        MidiResult::StillPlaying}) {
    SCOPED_TRACE(static_cast<int>(result));
    EXPECT_FALSE(MidiErrorText(result).empty());
    // The word marks the fallback text, which carries the number, as for 99 below.
    EXPECT_EQ(MidiErrorText(result).find("unknown"), std::string::npos);
  }
  EXPECT_EQ(static_cast<int>(MidiResult::StillPlaying), 65);
  EXPECT_EQ(MidiErrorText(static_cast<MidiResult>(99)), "unknown MIDI error 99");
}

}  // namespace
}  // namespace qv::midi
