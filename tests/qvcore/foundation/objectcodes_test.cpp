/*
 * Checks the lookup tables for object kinds, accidentals and object classes, and the counter that
 * hands out object ids. The tables are addressed by code or name, and each has its own answer for
 * a miss: a kind falls back to "Stave", an accidental to none and a class to a null pointer. The
 * id counter is state shared by the whole process, so its test compares against the current value.
 */
#include "qvcore/foundation/objectcodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qv {
namespace {

TEST(ObjectTypeName, NamesListedKindsAndFallsBackToStave) {
  struct Row {
    const char* name;
    std::int32_t value;
    std::string_view expected;
  };
  // "Stave" is both the name of code 0 and the answer for gaps and values out of range, so a
  // caller can't tell a miss from a real stave. Codes 14 and 75 share one name.
  const Row rows[] = {
      {"stave", 0, "Stave"},
      {"end note has a name but no class", 3, "End Note"},
      {"gap value", 4, "Stave"},
      {"triplet", 22, "Triplet"},
      {"double bar", 34, "Double Line"},
      {"pedal up", 48, "Pedal Up Region"},
      {"space", 60, "Space"},
      {"multibar rest", 72, "MultiBar Rest"},
      {"reader placeholder", 73, "Stave"},
      {"rest", 74, "Rest"},
      {"ornament", 14, "Ornament"},
      {"second ornament code", 75, "Ornament"},
      {"song", 76, "Song"},
      {"negative", -1, "Stave"},
      {"beyond the table", 77, "Stave"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ObjectTypeName(static_cast<ObjectType>(row.value)), row.expected);
  }
}

TEST(Accidentals, NamesAlterationsAndSemitoneSteps) {
  struct Row {
    AccidentalCode code;
    std::string_view name;
    AccidentalCode raised;
    AccidentalCode lowered;
    int alteration;
  };
  // Codes do not follow pitch: flat is 2, natural 4 and sharp 3, so a semitone step needs a lookup
  // and not plus or minus one. None and natural both alter by 0, but none stays none when raised
  // while natural becomes sharp.
  const Row rows[] = {
      {0, "None", 0, 0, 0},        {1, "None", 0, 0, 0},    {2, "Flat", 4, 5, -1},
      {3, "Sharp", 6, 4, 1},       {4, "Natural", 3, 2, 0}, {5, "DoubleFlat", 2, 0, -2},
      {6, "DoubleSharp", 0, 3, 2}, {7, "None", 0, 0, 0},    {-1, "None", 0, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(AccidentalName(row.code), row.name);
    EXPECT_EQ(RaiseAccidental(row.code), row.raised);
    EXPECT_EQ(LowerAccidental(row.code), row.lowered);
    EXPECT_EQ(AccidentalAlteration(row.code), row.alteration);
  }
}

TEST(Accidentals, RaisingAndLoweringRunOffTheEndsToNone) {
  std::vector<std::string_view> raised;
  // Ends when raising gives none. If the steps ever formed a circle, this loop would not finish.
  for (auto code = accidental::kFlat; code != accidental::kNone; code = RaiseAccidental(code))
    raised.push_back(AccidentalName(code));
  EXPECT_EQ(raised, (std::vector<std::string_view>{"Flat", "Natural", "Sharp", "DoubleSharp"}));

  std::vector<std::string_view> lowered;
  for (auto code = accidental::kSharp; code != accidental::kNone; code = LowerAccidental(code))
    lowered.push_back(AccidentalName(code));
  EXPECT_EQ(lowered, (std::vector<std::string_view>{"Sharp", "Natural", "Flat", "DoubleFlat"}));
}

TEST(ObjectClassTable, EveryClassHasItsCodesAndTexts) {
  std::set<std::string_view> names;
  for (const auto& row : kObjectClassTable) {
    SCOPED_TRACE(std::string(row.cppName));
    EXPECT_FALSE(row.cppName.empty());
    EXPECT_FALSE(row.className.empty());
    EXPECT_FALSE(row.typeName.empty());
    // Class codes run from 257 to 351, though not every number between them is in use.
    EXPECT_GE(static_cast<int>(row.objectClass), 257);
    EXPECT_LE(static_cast<int>(row.objectClass), 351);
    EXPECT_TRUE(names.insert(row.cppName).second) << "duplicate row";
    // Compares addresses, so the lookup must return the table's own row and not a copy. A repeated
    // name would also fail here for one of its rows.
    EXPECT_EQ(FindObjectClassInfo(row.cppName), &row);
  }
}

TEST(ObjectClassTable, KeepsTheTextsThatDifferFromTheKindNames) {
  struct Row {
    std::string_view cppName;
    std::string_view className;
    ListType listType;
    std::string_view typeName;
  };
  // The class name is not always the lookup key: "TempAfterTouch" carries the class name
  // "BaseEndNote", and "Track" differs from its own in case.
  const Row rows[] = {
      {"DecrescendoRegion", "DecrescendoRegion", ListType::Notes, "Descrescendo"},
      {"MultiBarRestRegion", "MultiBarRestRegion", ListType::Notes, "Multibar Rest"},
      {"TempAfterTouch", "BaseEndNote", ListType::None, "Temp AfterTouch"},
      {"Track", "track", ListType::Tracks, "Track"},
      {"AfterTouch", "aftertouch", ListType::None, "Aftertouch"},
      {"PedalRegion", "PedalRegion", ListType::Notes, "Low Pedal"},
      {"Text", "Text", ListType::Text, "Text"},
      {"PlayMarker", "PlayMarker", ListType::PlayMarkers, "Play Marker"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.cppName));
    const auto* info = FindObjectClassInfo(row.cppName);
    // Stops the test at a missing row, since the checks below go through the pointer.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->className, row.className);
    EXPECT_EQ(info->listType, row.listType);
    EXPECT_EQ(info->typeName, row.typeName);
  }
  EXPECT_EQ(FindObjectClassInfo("RegionImpl"), nullptr);
  EXPECT_EQ(FindObjectClassInfo(ObjectClass::NoteEnd)->cppName, "NoteEnd");
  // 258 is inside the range of class codes but belongs to no class, so the lookup must reject gaps
  // too.
  EXPECT_EQ(FindObjectClassInfo(static_cast<ObjectClass>(258)), nullptr);
}

TEST(NewObjectId, CountsUpFromOneAndIsNeverReset) {
  // Earlier tests in the same process may have taken ids already. Reading the current id does not
  // use one up.
  const ObjectId before = CurrentObjectId();
  const ObjectId first = NewObjectId();
  const ObjectId second = NewObjectId();
  EXPECT_EQ(first, before + 1);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(CurrentObjectId(), second);
  EXPECT_GE(first, 1u);
}

}  // namespace
}  // namespace qv
