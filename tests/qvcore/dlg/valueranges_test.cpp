// Dialog fields that hand a value on to MIDI or to the score file refuse, at OK, a value the
// file or MIDI cannot hold, and keep the dialog open with the text as typed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qvcore/dlg/channelpressureform.h"
#include "qvcore/dlg/edittrackform.h"
#include "qvcore/dlg/metronomeform.h"
#include "qvcore/dlg/midieventform.h"
#include "qvcore/dlg/pitchwheelform.h"
#include "qvcore/dlg/tempoform.h"
#include "qvcore/dlg/tupletform.h"
#include "support/fakecontext.h"

namespace qv::dlg {
namespace {

// Control ids, used to type into a field and to check which field a refusal puts the focus on.
constexpr int kTempo = 3066;
constexpr int kTupletNotes = 3390;
constexpr int kTupletSpan = 3391;
constexpr int kTrackChannel = 3536;
constexpr int kTrackPatch = 3537;
constexpr int kTrackPitchOffset = 3538;
constexpr int kTrackVelocity = 3539;
constexpr int kPressure = 3850;
constexpr int kWheelData1 = 3860;
constexpr int kWheelData2 = 3861;
constexpr int kControllerValue = 3191;
// Number bases for the MIDI byte fields. With 16, bare digits are hex, so "12" means 18; with 0,
// bare digits are decimal and a 0x prefix means hex, so "128" and "0x80" are the same value.
constexpr int kHex = 16;
constexpr int kDecimalOr0x = 0;

// The records of the dialogs under test, each filled as its opener would.
struct Records {
  records::TempoArgs tempo{"1:1:0", 120};
  records::TupletArgs tuplet{"3", "2", true};
  // Channel, patch and velocity start inside their ranges, so a refusal can only come from the
  // field a row types into.
  records::EditTrackArgs track = [] {
    records::EditTrackArgs args;
    args.title = "Melody";
    args.channel = 1;
    args.patch = 1;
    args.velocity = 64;
    return args;
  }();
  records::MetronomeArgs metronome;
  records::DeviceChoices choices;
  test::FakeContext context;
  // The text and the base belong together: "0x40" read in base 16 is 64, a valid start value.
  records::ChannelPressureArgs pressure{"1:1:0", "0x40", {}, kHex};
  records::PitchWheelArgs wheel{"1:1:0", "0", "64", {}, kDecimalOr0x};
  records::MidiEventArgs controller{"1:1:0", "0x00", {}, {}, kHex};
};

enum class Dialog { Tempo, Tuplet, Track, Metronome, Pressure, Wheel, Controller };

// The form is built on the caller's records, so they must outlive it. In the test below, records
// is declared before form and is therefore destroyed after it.
std::unique_ptr<Form> MakeForm(Dialog dialog, Records& records) {
  switch (dialog) {
    case Dialog::Tempo:
      return std::make_unique<TempoForm>(records.tempo);
    case Dialog::Tuplet:
      return std::make_unique<TupletForm>(records.tuplet);
    case Dialog::Track:
      // The rows for this dialog count channels from 1 to 16 and patches from 1 to 128, unlike the
      // metronome's.
      return std::make_unique<EditTrackForm>(
          records.track, [](const std::string&) { return false; }, true, true);
    case Dialog::Metronome:
      // The flags are set before the form is built so that it counts from 0. Channel 16 and patch
      // 128 are then the first values refused; counted from 1, both would be the last ones
      // allowed.
      records.context.defaultControlFlags.oneBasedChannels = false;
      records.context.defaultControlFlags.oneBasedPatches = false;
      return std::make_unique<MetronomeForm>(records.metronome, &records.context,
                                             std::vector<play::MidiDeviceInfo>{}, records.choices,
                                             nullptr);
    case Dialog::Pressure:
      return std::make_unique<ChannelPressureForm>(records.pressure);
    case Dialog::Wheel:
      return std::make_unique<PitchWheelForm>(records.wheel);
    case Dialog::Controller:
      return std::make_unique<MidiEventForm>(records.controller);
  }
  // The switch returns for each enumerator; this line only gives the function a result on the
  // remaining path.
  return nullptr;
}

// One row changes one control: typed goes into the control id, and the other fields keep what
// Records gave them.
struct Case {
  const char* name;
  Dialog dialog;
  int id;
  const char* typed;
  const char* refusal;  // empty: OK closes the dialog
};

// A MIDI tempo is stored as microseconds per crotchet in 24 bits, at most 16777215. At 4 crotchets
// a minute that is 60000000 / 4 = 15000000, which fits; at 3 it is 20000000, which does not. The
// upper limit is the largest unsigned 16-bit number.
constexpr const char* kTempoRange = "value must be in range 4 to 65535";
constexpr const char* kCountRange = "value must be in range 1 to 65535";
constexpr const char* kChannelRange = "value must be in range 1 to 16";
// A MIDI data byte carries seven bits, hence 127 as the highest value.
constexpr const char* kDataRange = "value must be in range 0 to 127";

// Most limits are tested from both sides, with the last value allowed and the first refused.
// "0x100" guards against a check made after cutting to a byte, since its low byte is 0 and would
// pass. Empty text is refused with the same range message as a number out of range. The metronome
// ids are offsets from the first control of a group: 0 is the key, 1 the velocity, 3 the channel
// and 4 the patch.
constexpr Case kCases[] = {
    {"tempo beyond the score file", Dialog::Tempo, kTempo, "999999", kTempoRange},
    {"tempo too slow for a MIDI tempo", Dialog::Tempo, kTempo, "3", kTempoRange},
    {"no tempo", Dialog::Tempo, kTempo, "", kTempoRange},
    {"slowest tempo", Dialog::Tempo, kTempo, "4", ""},
    {"fastest tempo", Dialog::Tempo, kTempo, "65535", ""},
    {"tuplet count beyond 32 bits", Dialog::Tuplet, kTupletNotes, "99999999999", kCountRange},
    {"tuplet of no notes", Dialog::Tuplet, kTupletNotes, "0", kCountRange},
    {"tuplet without a span", Dialog::Tuplet, kTupletSpan, "", kCountRange},
    {"tuplet of five", Dialog::Tuplet, kTupletNotes, "5", ""},
    {"channel 99", Dialog::Track, kTrackChannel, "99", kChannelRange},
    {"channel 0 counted from 1", Dialog::Track, kTrackChannel, "0", kChannelRange},
    {"channel 16", Dialog::Track, kTrackChannel, "16", ""},
    {"patch 129 counted from 1", Dialog::Track, kTrackPatch, "129",
     "value must be in range 1 to 128"},
    {"patch 128", Dialog::Track, kTrackPatch, "128", ""},
    {"velocity 128", Dialog::Track, kTrackVelocity, "128", kDataRange},
    {"pitch offset below every key", Dialog::Track, kTrackPitchOffset, "-128",
     "value must be in range -127 to 127"},
    {"pitch offset an octave down", Dialog::Track, kTrackPitchOffset, "-12", ""},
    {"click key 128", Dialog::Metronome, MetronomeForm::kFirstDown, "128", kDataRange},
    {"click velocity 300", Dialog::Metronome, MetronomeForm::kFirstUp + 1, "300", kDataRange},
    {"click channel 16 counted from 0", Dialog::Metronome, MetronomeForm::kFirstDown + 3, "16",
     "value must be in range 0 to 15"},
    {"click patch 128 counted from 0", Dialog::Metronome, MetronomeForm::kFirstUp + 4, "128",
     kDataRange},
    {"click channel 9", Dialog::Metronome, MetronomeForm::kFirstDown + 3, "9", ""},
    {"pressure 0x80 read in hex", Dialog::Pressure, kPressure, "0x80", kDataRange},
    {"pressure FF read in hex", Dialog::Pressure, kPressure, "FF", kDataRange},
    {"pressure 0x100 that keeps 0 in its low byte", Dialog::Pressure, kPressure, "0x100",
     kDataRange},
    {"no pressure", Dialog::Pressure, kPressure, "", kDataRange},
    {"pressure 7F read in hex", Dialog::Pressure, kPressure, "7F", ""},
    {"wheel byte 128 in decimal", Dialog::Wheel, kWheelData2, "128", kDataRange},
    {"wheel byte 0x80 in decimal or 0x", Dialog::Wheel, kWheelData1, "0x80", kDataRange},
    {"wheel byte below 0", Dialog::Wheel, kWheelData1, "-1", kDataRange},
    {"wheel byte that is no number", Dialog::Wheel, kWheelData2, "up", kDataRange},
    {"wheel byte 127", Dialog::Wheel, kWheelData2, "127", ""},
    {"wheel byte 0x7f in decimal or 0x", Dialog::Wheel, kWheelData1, "0x7f", ""},
    {"controller value 0x1FF", Dialog::Controller, kControllerValue, "0x1FF", kDataRange},
    {"controller value 12 read in hex is 18", Dialog::Controller, kControllerValue, "12", ""},
};

TEST(ValueRangesTest, OkRefusesWhatMidiAndTheScoreFileCannotHold) {
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    // Fresh records for each row keep a value accepted in one row from reaching the next. The
    // second copy is never given to a form, so it still holds the start values for the comparisons
    // below.
    Records records;
    const Records before;
    std::unique_ptr<Form> form = MakeForm(row.dialog, records);
    form->Open();
    form->State().SetText(row.id, row.typed);
    const std::optional<Refusal> refusal = form->Accept();
    // Accepted rows stop here: OK may store the new value, so the comparisons with the old records
    // apply to refusals only.
    if (std::string(row.refusal).empty()) {
      EXPECT_FALSE(refusal);
      continue;
    }
    // The lines below dereference the refusal, so a missing one must end the test at this point.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->boxes, std::vector<std::string>{row.refusal});
    EXPECT_EQ(refusal->focus, row.id);
    // The typed text must stay exactly as entered, not reformatted or reset, so that the user can
    // correct it.
    EXPECT_EQ(form->State().Text(row.id), row.typed);
    // These comparisons run for whichever dialog the row opened. A refusal must come before
    // anything is stored; otherwise a rejected value would already be in the record.
    EXPECT_EQ(records.tempo.tempo, before.tempo.tempo);
    EXPECT_EQ(records.tuplet.notes, before.tuplet.notes);
    EXPECT_EQ(records.track, before.track);
    EXPECT_EQ(records.pressure.pressure, before.pressure.pressure);
    EXPECT_EQ(records.wheel.data1, before.wheel.data1);
    EXPECT_EQ(records.controller.value, before.controller.value);
  }
}

// This filter works while typing, before OK applies the range. It is stricter than a plain
// RangeValidator, which lets a plus sign through when the maximum lies above 0.
TEST(ValueRangesTest, TheTempoAndTupletEditsTakeDigitsOnly) {
  Records records;
  TempoForm tempo(records.tempo);
  TupletForm tuplet(records.tuplet);
  EXPECT_TRUE(tempo.AcceptsInput(kTempo, "120"));
  EXPECT_FALSE(tempo.AcceptsInput(kTempo, "+120"));
  EXPECT_FALSE(tuplet.AcceptsInput(kTupletNotes, "-1"));
}

}  // namespace
}  // namespace qv::dlg
