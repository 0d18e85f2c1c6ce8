/*
 * Runs the metronome dialog's form against a fake player and checks what it would sound, which
 * buttons it enables and what OK stores. Button presses go through OnControl to the form, which
 * calls the fake it owns; the fake writes to a log owned by the fixture, so the log can still be
 * read after the form is gone. A test note lasts until the test calls endNote, while the clicks
 * run until they are stopped.
 */
#include "qvcore/dlg/metronomeform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "support/fakecontext.h"

namespace qv::dlg {
namespace {

using F = MetronomeForm;
using Sound = IMetronomeSounds::Sound;

// Records what would sound; a test note ends when the test says so.
class FakeSounds final : public IMetronomeSounds {
 public:
  // Kept outside the fake because the form owns and destroys that. Notes lists test notes and
  // previews alike, by device and sound.
  struct Log {
    std::vector<std::pair<std::uint32_t, Sound>> notes;
    // Empty until a test note is played; calling it before that would throw.
    std::function<void()> endNote;
    int starts = 0;
    int stops = 0;
    bool running = false;
  };
  explicit FakeSounds(Log& log) : log_(log) {}
  // Destroying the player ends the clicks without a call to StopPreview, so stops does not count
  // it.
  ~FakeSounds() override { log_.running = false; }

  void PlayTestNote(std::uint32_t device, const Sound& sound, std::function<void()> done) override {
    log_.notes.emplace_back(device, sound);
    log_.endNote = std::move(done);
  }
  void StartPreview(std::uint32_t device, const Sound& down, const Sound&) override {
    // A preview adds one entry, the down sound, however many clicks it would play.
    log_.notes.emplace_back(device, down);
    ++log_.starts;
    log_.running = true;
  }
  void StopPreview() override {
    ++log_.stops;
    log_.running = false;
  }

 private:
  Log& log_;
};

class MetronomeFormTest : public ::testing::Test {
 protected:
  MetronomeFormTest() {
    flags = std::make_unique<ControlFlags>(&context, &config, [](const std::string&) { return 8; });
    flags->doNotSaveConfig = true;
    flags->allMidiOutput = false;
    context.controlFlags = flags.get();
    args.outputDevice = {{"Synth", "Port A"}, 1, "Port A"};
    args.downChannel = 10;
    args.downPatch = 1;
    args.upChannel = 1;  // both counted from 1, as the opener shows them
    args.upPatch = 1;
  }
  std::unique_ptr<MetronomeForm> MakeForm() {
    // Port A is at place 1 in the list but has device number 7, so a mix-up of the two shows in
    // the tests.
    auto form = std::make_unique<MetronomeForm>(
        args, &context, std::vector<play::MidiDeviceInfo>{{0, "Synth"}, {7, "Port A"}}, choices,
        std::make_unique<FakeSounds>(log));
    form->Open();
    return form;
  }
  void Press(MetronomeForm& form, int id) { form.OnControl(id, ControlEvent::Clicked); }
  // The results come in the order down note, up note, Play, then the controls 1 and 2.
  static std::vector<bool> Enabled(const MetronomeForm& form) {
    std::vector<bool> enabled;
    for (const int id : {F::kDownNote, F::kUpNote, F::kPlay, 1, 2})
      enabled.push_back(form.State().Get(id).enabled);
    return enabled;
  }

  test::FakeContext context;
  Config config{nullptr};
  std::unique_ptr<ControlFlags> flags;
  records::MetronomeArgs args;
  records::DeviceChoices choices{};
  FakeSounds::Log log;
};

TEST_F(MetronomeFormTest, PlayRunsTheClicksUntilPressedAgainWithTheNotesDisabled) {
  auto form = MakeForm();
  EXPECT_EQ(Enabled(*form), (std::vector<bool>{true, true, true, true, true}));
  Press(*form, F::kPlay);
  EXPECT_TRUE(log.running);
  EXPECT_EQ(form->State().Text(F::kPlay), "Stop");
  EXPECT_EQ(Enabled(*form), (std::vector<bool>{false, false, true, true, true}));
  // The press reaches the form although the button is disabled, so the form itself has to ignore
  // it. The single note in the log is the preview's own.
  Press(*form, F::kDownNote);
  EXPECT_EQ(log.starts, 1);
  EXPECT_EQ(log.notes.size(), 1u);
  Press(*form, F::kPlay);
  EXPECT_FALSE(log.running);
  EXPECT_EQ(form->State().Text(F::kPlay), "Play");
  EXPECT_EQ(Enabled(*form), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(MetronomeFormTest, ATestNoteDisablesEverythingUntilItEnds) {
  auto form = MakeForm();
  Press(*form, F::kUpNote);
  ASSERT_EQ(log.notes.size(), 1u);
  EXPECT_EQ(log.notes[0].second.pitch, args.upPitch);
  EXPECT_EQ(Enabled(*form), (std::vector<bool>{false, false, false, false, false}));
  Press(*form, F::kPlay);
  EXPECT_EQ(log.starts, 0);
  // Ending the note calls the form back; the idle call gives it the chance to enable its controls
  // again before they are read.
  log.endNote();
  form->OnIdle();
  EXPECT_EQ(Enabled(*form), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(MetronomeFormTest, ClosingOrDestroyingTheDialogStopsTheClicks) {
  auto form = MakeForm();
  Press(*form, F::kPlay);
  form->OnClose();
  EXPECT_FALSE(log.running);
  EXPECT_EQ(form->State().Text(F::kPlay), "Stop");  // the window is going anyway
  // The button still reads "Stop", yet this press starts the clicks a second time, so the form
  // goes by whether they run and not by the label.
  Press(*form, F::kPlay);
  EXPECT_EQ(log.starts, 2);
  form.reset();
  EXPECT_FALSE(log.running);
}

TEST_F(MetronomeFormTest, SoundsPlayOnTheChosenDeviceCountedFromZero) {
  auto form = MakeForm();
  Press(*form, F::kDownNote);
  ASSERT_EQ(log.notes.size(), 1u);
  EXPECT_EQ(log.notes[0].first, 7u);
  // The record counts channels and patches from 1 and the player from 0: 10 becomes 9 and 1
  // becomes 0.
  EXPECT_EQ(log.notes[0].second.channel, 9);
  EXPECT_EQ(log.notes[0].second.patch, 0);
  log.endNote();
  // The flags change while the form is open and the next press follows them: channel 10 is now
  // passed on unchanged, and playerDevice 3 replaces the device chosen in the list.
  flags->oneBasedChannels = false;
  flags->allMidiOutput = true;
  flags->playerDevice = 3;
  Press(*form, F::kDownNote);
  ASSERT_EQ(log.notes.size(), 2u);
  EXPECT_EQ(log.notes[1].first, 3u);
  EXPECT_EQ(log.notes[1].second.channel, 10);
  log.endNote();
}

TEST_F(MetronomeFormTest, AFieldThatIsNoNumberPlaysNothingAndKeepsTheDialogOpen) {
  auto form = MakeForm();
  form->State().SetText(F::kFirstDown + 1, "loud");
  // Both buttons read the fields first, so one bad text keeps either from sounding and Play keeps
  // its label.
  Press(*form, F::kDownNote);
  Press(*form, F::kPlay);
  EXPECT_TRUE(log.notes.empty());
  EXPECT_EQ(form->State().Text(F::kPlay), "Play");
  const auto refusal = form->Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->focus, F::kFirstDown + 1);
  // Still the zero from the fixture: a refused OK does not store the device.
  EXPECT_EQ(choices[0].device, 0u);
}

TEST_F(MetronomeFormTest, OkWritesTheFieldsAndTheChosenDeviceNumber) {
  auto form = MakeForm();
  form->State().SetText(F::kCountIn, "2");
  form->State().SetChecked(F::kOnPlay, true);
  ASSERT_FALSE(form->Accept());
  EXPECT_EQ(args.countInBars, 2);
  EXPECT_TRUE(args.clickWhilePlaying);
  // The record keeps counting from 1; the shift to 9 is made for the player alone.
  EXPECT_EQ(args.downChannel, 10);
  EXPECT_EQ(choices[0].device, 7u);
}

}  // namespace
}  // namespace qv::dlg
