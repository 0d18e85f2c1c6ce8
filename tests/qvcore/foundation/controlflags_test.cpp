/*
 * Checks how a record of program flags fills its fields from a settings store when built and
 * writes some of them back when destroyed. RecordingConfig stands between the two: it passes calls
 * on to a real Config and notes each setter call, so the tests can check the values as well as the
 * exact writes and their order. Settings must be loaded before MakeFlags, because the record reads
 * them during construction. The store must outlive the record, whose destructor still writes to it
 * unless doNotSaveConfig is set.
 */
#include "qvcore/foundation/controlflags.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "qvcore/foundation/config.h"

namespace qv {
namespace {

// A store that records the keys of every setter call before storing.
class RecordingConfig final : public IConfig {
 public:
  // Loading, saving and the getters pass straight through and leave no trace in written.
  void Load(std::istream& in) override { store_.Load(in); }
  void Save(std::ostream& out) const override { store_.Save(out); }
  std::vector<std::string> GetStringList(const std::string& k,
                                         const std::vector<std::string>& d) const override {
    return store_.GetStringList(k, d);
  }
  std::optional<bool> GetTribool(const std::string& k, std::optional<bool> d) const override {
    return store_.GetTribool(k, d);
  }
  geom::Rect<int> GetRect(const std::string& k, const geom::Rect<int>& d) const override {
    return store_.GetRect(k, d);
  }
  geom::Point<int> GetPoint(const std::string& k, const geom::Point<int>& d) const override {
    return store_.GetPoint(k, d);
  }
  std::string GetString(const std::string& k, const std::string& d) const override {
    return store_.GetString(k, d);
  }
  std::string GetString(const std::string& k, std::string_view d) const override {
    return store_.GetString(k, d);
  }
  std::string GetString(const std::string& k, const char* d) const override {
    return store_.GetString(k, d);
  }
  std::string GetByteString(const std::string& k, const std::string& d) const override {
    return store_.GetByteString(k, d);
  }
  std::uint8_t GetUInt8(const std::string& k, std::uint8_t d) const override {
    return store_.GetUInt8(k, d);
  }
  std::int16_t GetInt16(const std::string& k, std::int16_t d) const override {
    return store_.GetInt16(k, d);
  }
  std::uint32_t GetUInt32(const std::string& k, std::uint32_t d) const override {
    return store_.GetUInt32(k, d);
  }
  double GetDouble(const std::string& k, double d) const override { return store_.GetDouble(k, d); }
  std::int32_t GetInt32(const std::string& k, std::int32_t d) const override {
    return store_.GetInt32(k, d);
  }
  bool GetBool(const std::string& k, bool d) const override { return store_.GetBool(k, d); }

  // The recorded kind names the setter, not the value, so a device number written through the
  // Int32 setter instead of the UInt32 one would fail the comparison even if the number read back
  // the same.
  void SetTribool(const std::string& k, std::optional<bool> v) override {
    Record(k, "Tribool");
    store_.SetTribool(k, v);
  }
  void SetRect(const std::string& k, const geom::Rect<int>& v) override {
    Record(k, "Rect");
    store_.SetRect(k, v);
  }
  void SetPoint(const std::string& k, const geom::Point<int>& v) override {
    Record(k, "Point");
    store_.SetPoint(k, v);
  }
  void SetString(const std::string& k, const std::string& v) override {
    Record(k, "String");
    store_.SetString(k, v);
  }
  // All three string overloads record the same kind, so an expected entry does not depend on the
  // argument type the caller happens to pass.
  void SetString(const std::string& k, std::string_view v) override {
    Record(k, "String");
    store_.SetString(k, v);
  }
  void SetString(const std::string& k, const char* v) override {
    Record(k, "String");
    store_.SetString(k, v);
  }
  void SetByteString(const std::string& k, const std::string& v) override {
    Record(k, "ByteString");
    store_.SetByteString(k, v);
  }
  void SetUInt8(const std::string& k, std::uint8_t v) override {
    Record(k, "UInt8");
    store_.SetUInt8(k, v);
  }
  void SetInt16(const std::string& k, std::int16_t v) override {
    Record(k, "Int16");
    store_.SetInt16(k, v);
  }
  void SetUInt32(const std::string& k, std::uint32_t v) override {
    Record(k, "UInt32");
    store_.SetUInt32(k, v);
  }
  void SetInt32(const std::string& k, std::int32_t v) override {
    Record(k, "Int32");
    store_.SetInt32(k, v);
  }
  void SetBool(const std::string& k, bool v) override {
    Record(k, "Bool");
    store_.SetBool(k, v);
  }
  void SetDouble(const std::string& k, double v) override {
    Record(k, "Double");
    store_.SetDouble(k, v);
  }
  // Migration may replace the store's content, but it is not a setter call and is not recorded.
  bool MigrateFromInfo(const std::filesystem::path& i, const std::filesystem::path& t) override {
    return store_.MigrateFromInfo(i, t);
  }

  // Fills the store without adding to written, so a test's starting settings are not mistaken for
  // writes by the record.
  void LoadText(const std::string& text) {
    std::istringstream in(text);
    store_.Load(in);
  }
  // One entry per setter call in call order, with key and kind parted by a blank, as in
  // "Play.Device UInt32". Repeated writes of a key stay visible as repeated entries.
  std::vector<std::string> written;

 private:
  void Record(const std::string& key, const char* kind) { written.push_back(key + " " + kind); }
  // Built without a notifier, so the content changes only through the calls made here.
  Config store_{nullptr};
};

// Stands in for the key-signature name table: names the test cares about, 8 otherwise.
int FakeKeySigIndex(const std::string& name) { return name == "G Major/E Minor" ? 9 : 8; }

// Returned by pointer so that a test can choose when the destructor, and with it the writing back,
// runs: reset() does it on the spot. The config must still exist at that moment.
std::unique_ptr<ControlFlags> MakeFlags(IConfig& config) {
  return std::make_unique<ControlFlags>(nullptr, &config, FakeKeySigIndex);
}

TEST(ControlFlagsTest, EmptyStoreGivesTheDefaults) {
  RecordingConfig config;
  // Declared after config and so destroyed before it, which keeps the store alive for the final
  // writes.
  auto flags = MakeFlags(config);
  EXPECT_TRUE(flags->showPlayPosition);
  EXPECT_FALSE(flags->drumMode);
  EXPECT_EQ(flags->controlPlayer, 3u);
  EXPECT_TRUE(flags->useDodgyChannelFix);
  EXPECT_EQ(flags->channel, -1);
  EXPECT_EQ(flags->defaultNoteVelocity, 96);
  EXPECT_EQ(flags->drumHead, 100);
  EXPECT_EQ(flags->crotchetHead, 99);
  EXPECT_EQ(flags->setDeletedMarkerToZero, 0);
  EXPECT_EQ(flags->nMetaFilePageSizeYMM, 297);
  EXPECT_EQ(flags->dataFolder, std::filesystem::path("music\\"));
  EXPECT_EQ(flags->defaultNumerator, 4);
  // 8 is also what the fake lookup answers for a name it does not know.
  EXPECT_EQ(flags->defaultKeySig, 8);
  EXPECT_EQ(flags->musicFontName, "QVW Symbols");
  EXPECT_EQ(flags->musicFontName2, "QV3 Symbols2");
  EXPECT_EQ(flags->ScrollerUnits, (geom::Point<int>{1, 1}));
  EXPECT_EQ(flags->ScrollerLine, (geom::Point<int>{-2, 2}));
  EXPECT_TRUE(flags->ScrollerUseTrackMode);
  EXPECT_EQ(flags->startBarNum, 0);
  EXPECT_FALSE(flags->doNotSaveConfig);
  // Checked while the record is still alive, so this covers construction alone: reading a missing
  // key must not store its default. The destructor's writes come later.
  EXPECT_TRUE(config.written.empty());
}

TEST(ControlFlagsTest, ReadRulesAdjustValues) {
  struct Row {
    const char* name;
    const char* toml;
    // Returns int for every field, so that flags, bytes and glyph numbers fit one table.
    std::function<int(const ControlFlags&)> field;
    int expected;
  };
  // Values that do not fit are handled field by field. Clef 6 is kept, while 7 and -1 become 0.
  // The time signature keeps the low byte of a number, so 300 gives 300 - 256 = 44 and 264 gives
  // 8, but text gives the default 4. A preset channel switches the channel fix off even where the
  // store says true, and a marker of 5 counts as 1.
  const Row rows[] = {
      {"clef 6 kept", "[Preferences]\nDefaultClef = 6\n", [](auto& f) { return f.defaultClef; }, 6},
      {"clef 7", "[Preferences]\nDefaultClef = 7\n", [](auto& f) { return f.defaultClef; }, 0},
      {"clef -1", "[Preferences]\nDefaultClef = -1\n", [](auto& f) { return f.defaultClef; }, 0},
      {"numerator low byte", "[Defaults.TimeSig]\nNumerator = 300\n",
       [](auto& f) { return f.defaultNumerator; }, 44},
      {"numerator text", "[Defaults.TimeSig]\nNumerator = '3'\n",
       [](auto& f) { return f.defaultNumerator; }, 4},
      {"denominator low byte", "[Defaults.TimeSig]\nDenominator = 264\n",
       [](auto& f) { return f.defaultDenominator; }, 8},
      {"preset channel clears the fix",
       "[Record]\nUsePresetChannel = true\nUseDodgyChannelFix = true\n",
       [](auto& f) { return int{f.useDodgyChannelFix}; }, 0},
      {"note head not a glyph", "[Notes]\nMinimHead = 100000\n",
       [](auto& f) { return f.minimHead; }, 0},
      {"deleted marker as 0 or 1", "[Debug]\nSetDeletedMarkerToZero = 5\n",
       [](auto& f) { return f.setDeletedMarkerToZero; }, 1},
      {"key signature by name", "[Defaults]\nKeySignature = 'G Major/E Minor'\n",
       [](auto& f) { return f.defaultKeySig; }, 9},
      {"scroller key with Scroller twice",
       "[Preferences.Scroller.Scroller]\nUseTrackMode = false\n",
       [](auto& f) { return int{f.ScrollerUseTrackMode}; }, 0},
      {"scroller line", "[Preferences.Scroller.Line]\ny = 5\n",
       [](auto& f) { return f.ScrollerLine.y; }, 5},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingConfig config;
    config.LoadText(row.toml);
    auto flags = MakeFlags(config);
    // These rows are about reading, so the write at destruction is turned off.
    flags->doNotSaveConfig = true;
    EXPECT_EQ(row.field(*flags), row.expected);
  }
}

TEST(ControlFlagsTest, WritesBackEighteenKeysInOrder) {
  RecordingConfig config;
  config.LoadText("[Directories]\nLoadData = 'scores/'\n");
  // Builds and destroys the record in one statement. Since construction writes nothing, written
  // then holds just the destructor's calls.
  MakeFlags(config).reset();
  // The comparison covers order and kind as well as keys, so adding, moving or retyping a saved
  // setting in the destructor means changing this list too.
  const std::vector<std::string> expected{
      "Play.ShowPlayPosition Bool",
      "Record.ShowNotes Bool",
      "Preferences.ShowBarBeatTick Bool",
      "Preferences.OneBasedPatches Bool",
      "Preferences.OneBasedChannels Bool",
      "PassThrough.On Bool",
      "Play.AllMidiOutput Bool",
      "Metronome.Mode Int32",
      "PassThrough.Device UInt32",
      "Play.Device UInt32",
      "Record.Device UInt32",
      "Metronome.Device UInt32",
      "NotePlayer.Device UInt32",
      "Play.AutoRepeat Bool",
      "Play.VerboseLevel Int32",
      "Directories.LoadData String",
      "Directories.SaveData String",
      "Warnings.Transpose Bool",
  };
  EXPECT_EQ(config.written, expected);
  // SaveData was not in the loaded text: it takes over the LoadData folder, and that value is what
  // gets written.
  EXPECT_EQ(config.GetString("Directories.SaveData", ""), "scores/");
}

TEST(ControlFlagsTest, ReplacedRecordWritesNothing) {
  RecordingConfig config;
  auto flags = MakeFlags(config);
  // Must be set before the reset, because the destructor is where the flag is consulted.
  flags->doNotSaveConfig = true;
  flags.reset();
  EXPECT_TRUE(config.written.empty());
}

TEST(ControlFlagsTest, ChangedValuesAndLargeDeviceNumbersReadBackAsWritten) {
  RecordingConfig config;
  // The largest uint32 value; a signed 32-bit read could not hold it.
  config.LoadText("[Play]\nDevice = 4294967295\n");
  {
    // The block ends the first record's life, so its changes are in the store before the second
    // record reads them.
    auto flags = MakeFlags(config);
    EXPECT_EQ(flags->playerDevice, 4294967295u);
    // One above the int32 maximum of 2147483647, so it comes back only if it is written and read
    // as unsigned.
    flags->recorderDevice = 2147483648u;
    flags->SetPlayAutoRepeat(true);
    // A negative level must survive too, so this setting needs a signed type.
    flags->verboseLevel = -3;
  }
  auto again = MakeFlags(config);
  again->doNotSaveConfig = true;
  EXPECT_EQ(again->playerDevice, 4294967295u);
  EXPECT_EQ(again->recorderDevice, 2147483648u);
  EXPECT_TRUE(again->GetPlayAutoRepeat());
  EXPECT_EQ(again->verboseLevel, -3);
}

}  // namespace
}  // namespace qv
