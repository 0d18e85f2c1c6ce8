/*
 * Opens the MIDI import preferences through the router and checks both directions: how stored
 * config keys become the dialog's record, and how an accepted record becomes config keys and a bit
 * of the default filter. The reader has its own boolean keys beside FixStaves, so the tests
 * compare all four together. The last test loads a small generated MIDI file before and after the
 * dialog, to show that the reader follows what the command wrote.
 */
#include "qvcore/frame/midiimportcommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/filterlist.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/io/midi/midireaderfixture.h"
#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/symbols/clef.h"
#include "settingsservices.h"
#include "support/generatedmidi.h"

namespace qv::test {
namespace {

using Args = records::MidiFilePreferencesArgs;
constexpr int kMidiImport = 140;
constexpr std::size_t kPatchesFromText = 17;

class MidiImportCommandTest : public MidiReaderFixture {
 protected:
  MidiImportCommandTest() { commands.Register(router); }

  void Import() { ASSERT_TRUE(router.Run(kMidiImport)); }
  // Returns a reference to the live filter, so a test that needs the earlier state has to take a
  // copy before it runs the command.
  Filter& Defaults() { return context.GetFilters()[FilterList::Type::Default]; }
  std::string ReaderKeys() const {
    // A missing FixStaves reads as -1 and can be told from a stored 0. A missing boolean reads as
    // false, the same as a stored false.
    return fmt::format("{} {} {} {}", config->GetInt32("MidiFile.FixStaves", -1),
                       config->GetBool("MidiFile.CreateStavePerTrack", false),
                       config->GetBool("MidiFile.ChangeClefIfBassInTrackName", false),
                       config->GetBool("MidiFile.ChangeClefIfMoreLowNotesThanHigh", false));
  }
  // The clef of the one stave of a file whose one track is named "Bass".
  int ClefOfBassTrack() {
    const std::vector<std::uint8_t> name{0x00, 0xFF, 0x03, 4, 'B', 'a', 's', 's'};
    std::vector<std::uint8_t> track = name;
    for (std::uint8_t byte : {0x00, 0x92, 40, 1, 0x01, 0x82, 40, 0}) track.push_back(byte);
    const auto [song, counts, error] = Load(MidiFileOf(0, {track}));
    // Both a file that fails to load and a song without a clef give -1, which differs from the
    // clef types the tests expect.
    if (error) return -1;
    for (const auto& [key, object] : song->GetKeySigList()) {
      if (const auto clef = std::dynamic_pointer_cast<Clef>(object)) return clef->GetClefType();
    }
    return -1;
  }

  SettingsFakes fakes;
  Scripted<Args>& dialog = fakes.dialogs.midiImport;
  SettingsNavigationCommands commands{fakes.Services(context, notifier)};
  CommandRouter router{false};
};

TEST_F(MidiImportCommandTest, TheDialogOpensOnTheStoredBitsAndOkWritesTheReadersKeys) {
  struct Case {
    const char* name;
    const char* stored;  // the [MidiFile] table
    Args shown;
    std::string written;  // FixStaves and the reader's three keys after OK unchanged
  };
  // FixStaves adds up 1 for a stave per track, 2 for the clef by track name and 4 for the clef by
  // average pitch. The dialog offers a single clef choice, so 6 = 2 + 4 opens as by track name and
  // is written back as 2; 5 = 1 + 4 survives unchanged. With no FixStaves the three boolean keys
  // decide, and with no keys at all the result is 3 = 1 + 2.
  const Case cases[] = {
      {"stored 6", "FixStaves = 6", {false, true, Args::kByTrackName}, "2 false true false"},
      {"stored 0", "FixStaves = 0", {false, true, Args::kLeaveAlone}, "0 false false false"},
      {"stored 5", "FixStaves = 5", {true, true, Args::kByAveragePitch}, "5 true false true"},
      {"stored 1", "FixStaves = 1", {true, true, Args::kLeaveAlone}, "1 true false false"},
      {"nothing stored: what the reader does",
       "",
       {true, true, Args::kByTrackName},
       "3 true true false"},
      {"reader keys only",
       "CreateStavePerTrack = false\nChangeClefIfBassInTrackName = false\n"
       "ChangeClefIfMoreLowNotesThanHigh = true",
       {false, true, Args::kByAveragePitch},
       "4 false false true"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    LoadConfig(std::string("[MidiFile]\n") + row.stored + "\n");
    // The script edits nothing, so a difference between the stored and the written keys comes from
    // the command's own conversion.
    dialog.AcceptAsShown();
    Import();
    EXPECT_EQ(dialog.shown.back(), row.shown);
    EXPECT_EQ(ReaderKeys(), row.written);
  }
}

TEST_F(MidiImportCommandTest, CancelWritesNothing) {
  LoadConfig("[MidiFile]\nFixStaves = 6\n");
  dialog.script = nullptr;
  Import();
  // The 6 is still there, where OK would have turned it into 2, and the three booleans read false
  // because they were never written.
  EXPECT_EQ(ReaderKeys(), "6 false false false");
}

TEST_F(MidiImportCommandTest, PatchesFromTextIsOnlyBitSeventeenOfTheDefaultFilter) {
  const Filter before = Defaults();
  dialog.script = [](Args& args) { args.patchesFromText = false; };
  Import();
  // The dialog keeps a copy of the record from before the script ran, so this is the value the
  // command filled in, not the edited one.
  EXPECT_TRUE(dialog.shown.back().patchesFromText) << "the default filter has the bit set";
  // Starts from the old flags and clears one bit, so the comparison also fails if the command
  // touches another bit.
  Filter expected = before;
  expected.flags.reset(kPatchesFromText);
  EXPECT_EQ(Defaults().flags, expected.flags);
  EXPECT_EQ(Defaults().controlChanges, before.controlChanges);
}

TEST_F(MidiImportCommandTest, AMidiFileReadAfterwardsFollowsTheChoice) {
  EXPECT_EQ(ClefOfBassTrack(), 1) << "by track name unless told otherwise";
  dialog.Answer({true, true, Args::kLeaveAlone});
  Import();
  // The same bytes are loaded both times; only the dialog's answer in between changes the clef
  // from 1 to 0.
  EXPECT_EQ(ClefOfBassTrack(), 0);
}

}  // namespace
}  // namespace qv::test
