/*
 * Drives the small property dialogs through the real wx controls they build, without running them
 * modally. A table pairs each dialog's title with a factory and the controls it must have, and one
 * test walks that table. Another test types into the controls, accepts, and reads the outcome from
 * the argument record the dialog was constructed with. So the order is fill a record, construct,
 * Prepare, change controls, Accept, then check the record, which must outlive the dialog. The
 * remaining tests cover the System Exclusive dialog: its checksum, and its save to a new file and
 * to a read-only one.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/dlg/channelpressuredlg.h"
#include "gui/dlg/customspacedlg.h"
#include "gui/dlg/endofsongdlg.h"
#include "gui/dlg/midieventdlg.h"
#include "gui/dlg/multibarrestdlg.h"
#include "gui/dlg/pitchwheeldlg.h"
#include "gui/dlg/regiondlg.h"
#include "gui/dlg/sysexdlg.h"
#include "gui/dlg/tempodlg.h"
#include "gui/dlg/timesigdlg.h"
#include "gui/dlg/tupletdlg.h"
#include "qvcore/foundation/config.h"
#include "qvcore/io/foldermanager.h"
#include "support/fakecontext.h"
#include "support/modalanswers.h"
#include "support/tempfolder.h"

namespace qv::dlg {
namespace {

using namespace std::string_literals;

// Number base put into the pressure, event and wheel records, matching the 0x values they are
// filled with.
constexpr int kHex = 16;

using gui::FormDialog;

// One filled argument record per dialog. Accepting a dialog changes its record in place, so the
// table test makes a new Records for each row to start from these values again.
struct Records {
  Records() {
    context.config = std::make_shared<Config>(nullptr);
    // The four records with a track list get the same two names, so index 0 is Piano in each of
    // them.
    for (const char* name : {"Piano", "Bass"}) {
      pressure.tracks.Add(name, true);
      event.tracks.Add(name, true);
      wheel.tracks.Add(name, true);
      sysEx.tracks.Add(name, true);
    }
    // The tests count on the name added last being the selected one: Volume here, and [all] for
    // the staves below. They then pick index 0, so a selection that was not written back would
    // show.
    for (const char* name : {"Modulation", "Volume"}) event.events.Add(name, true);
    for (const char* name : {"Upper", "[all]"}) space.staves.Add(name, true);
    // Bytes are typed in hexadecimal, as with the hexadecimal setting on.
    pressure = {"1:1:0", "0x40", pressure.tracks, kHex};
    event.position = "1:1:0";
    event.value = "0x07";
    event.numberBase = kHex;
    wheel.numberBase = kHex;
    wheel.position = "1:1:0";
    wheel.data1 = "0x00";
    wheel.data2 = "0x40";
    sysEx.position = "1:1:0";
    // Nine bytes with no closing F7. The save test expects exactly these bytes in the file, and
    // the checksum test appends to them.
    sysEx.message = "F0 41 10 42 12 40 00 7F 00";
    tempo = {"1:1:0", 120};
    space.position = "3";
  }

  // The System Exclusive dialog gets the address of this context, so it has to live as long as
  // that dialog.
  test::FakeContext context;
  records::ChannelPressureArgs pressure;
  records::MidiEventArgs event;
  records::PitchWheelArgs wheel;
  records::SysExArgs sysEx;
  records::MultiBarRestArgs rest;
  records::RepeatRegionArgs region;
  records::TempoArgs tempo;
  records::TimeSigArgs timeSig{3, 4};
  records::TupletArgs tuplet{"3", "2", true};
  // These initialisers run before the constructor body, which then sets the position to "3" and
  // adds the staves.
  records::CustomSpaceArgs space{2, false, 0, "", {}};
  records::EndOfSongArgs endOfSong;
};

// Looks a control up by id and checks its wx class at once. A missing id and a control of another
// class both end in the exception, so callers can use the reference without a null check. The
// window stays the dialog's, so the reference must not be used after the dialog is gone.
template <typename Control>
Control& Find(FormDialog& dialog, int id) {
  auto* control = dynamic_cast<Control*>(dialog.Control(id));
  if (!control) throw std::logic_error(fmt::format("no control {}", id));
  return *control;
}

// The kinds of control the table can ask for; Is() ties each one to a wx class.
enum class Kind { Edit, List, Radio, Check, Button, Label };

// One expected control. An empty text means the caption is not compared, as for the edits and
// lists; it must not be null, because the test reads its first character.
struct Control {
  int id;
  Kind kind;
  const char* text;  // the caption a label, radio, check box or button shows
};

// The cast gives null, and so false, for a null window or one of another class. A class derived
// from the wanted one passes too.
bool Is(Kind kind, wxWindow* window) {
  switch (kind) {
    case Kind::Edit:
      return dynamic_cast<wxTextCtrl*>(window);
    case Kind::List:
      return dynamic_cast<wxChoice*>(window);
    case Kind::Radio:
      return dynamic_cast<wxRadioButton*>(window);
    case Kind::Check:
      return dynamic_cast<wxCheckBox*>(window);
    case Kind::Button:
      return dynamic_cast<wxButton*>(window);
    case Kind::Label:
      return dynamic_cast<wxStaticText*>(window);
  }
  // Each Kind returns above, so this is reached only with a value outside the enum.
  return false;
}

// One row of the table. The caption is both the expected window title and the trace text of a
// failure, and digitsOnly holds the ids of edits that must refuse letters.
struct DialogCase {
  const char* caption;
  std::function<std::unique_ptr<FormDialog>(Records&)> make;
  std::vector<Control> controls;
  std::vector<int> digitsOnly;
};

// Builds the factory for a dialog whose constructor takes just a parent and its record. The lambda
// keeps a pointer to member, not a record, so one table row can serve any Records:
// Maker<TempoDlg>(&Records::tempo) opens on r.tempo of whichever r it is called with.
template <typename Dialog, typename Args>
std::function<std::unique_ptr<FormDialog>(Records&)> Maker(Args Records::*field) {
  return [field](Records& r) { return std::make_unique<Dialog>(nullptr, r.*field); };
}

// Every dialog with the controls its resource has.
const std::vector<DialogCase>& Cases() {
  // Built on the first call and kept until the program ends, so the returned reference stays good.
  // System Exclusive has a lambda of its own because its constructor also wants the context and a
  // name.
  static const std::vector<DialogCase> cases = {
      {"Channel Pressure",
       Maker<ChannelPressureDlg>(&Records::pressure),
       {{3853, Kind::Label, "Beat"},
        {3851, Kind::Edit, ""},
        {3850, Kind::Edit, ""},
        {3854, Kind::Label, "Track"},
        {3856, Kind::List, ""}},
       {}},
      {"MIDI Event",
       Maker<MidiEventDlg>(&Records::event),
       {{3192, Kind::Label, "Beat"},
        {3196, Kind::Edit, ""},
        {3191, Kind::Edit, ""},
        {3195, Kind::Label, "Track"},
        {3193, Kind::List, ""},
        {3190, Kind::List, ""}},
       {}},
      {"Pitch Wheel",
       Maker<PitchWheelDlg>(&Records::wheel),
       {{3865, Kind::Label, "Beat"},
        {3866, Kind::Edit, ""},
        {3860, Kind::Edit, ""},
        {3861, Kind::Edit, ""},
        {3862, Kind::List, ""}},
       {}},
      {"System Exclusive",
       [](Records& r) { return std::make_unique<SysExDlg>(nullptr, r.sysEx, &r.context, "Song"); },
       {{3216, Kind::Label, "Beat"},
        {3217, Kind::Edit, ""},
        {3210, Kind::Edit, ""},
        {3219, Kind::List, ""},
        {3213, Kind::Button, "Checksum"},
        {3211, Kind::Button, "Save"},
        {3212, Kind::Button, "Load"}},
       {}},
      {"Multi-bar Rest",
       Maker<MultiBarRestDlg>(&Records::rest),
       {{103, Kind::Label, "Number to show"}, {3000, Kind::Edit, ""}},
       {3000}},
      {"Repeat Region",
       Maker<RegionDlg>(&Records::region),
       {{3100, Kind::Radio, "None"},
        {3101, Kind::Radio, "1"},
        {3102, Kind::Radio, "2"},
        {3103, Kind::Radio, "3"},
        {3104, Kind::Radio, "4"}},
       {}},
      {"Edit Tempo",
       Maker<TempoDlg>(&Records::tempo),
       {{3062, Kind::Label, "Beat"},
        {3063, Kind::Edit, ""},
        {3065, Kind::Label, "Tempo"},
        {3066, Kind::Edit, ""}},
       {3066}},
      {"Time Signature",
       Maker<TimeSigDlg>(&Records::timeSig),
       {{3580, Kind::Edit, ""}, {3581, Kind::Edit, ""}},
       {3580, 3581}},
      {"Tuplet",
       Maker<TupletDlg>(&Records::tuplet),
       {{3390, Kind::Edit, ""}, {3391, Kind::Edit, ""}, {32821, Kind::Check, "Visible"}},
       {3390, 3391}},
      {"Custom Space",
       Maker<CustomSpaceDlg>(&Records::space),
       {{3055, Kind::Label, "Factor"},
        {3056, Kind::Edit, ""},
        {3051, Kind::Label, "Bar"},
        {3052, Kind::Edit, ""},
        {3057, Kind::Check, "Relative to global width"},
        {1018, Kind::Radio, "To end of bar"},
        {1019, Kind::Radio, "To end of line"},
        {1020, Kind::Radio, "To end of score"},
        {1009, Kind::List, ""}},
       {3056, 3052}},
      {"End of Song Marker",
       Maker<EndOfSongDlg>(&Records::endOfSong),
       {{3002, Kind::Radio, "Ignore"},
        {3001, Kind::Radio, "End of Part"},
        {3000, Kind::Radio, "End of Song"},
        {3003, Kind::Check, "Justify System"}},
       {}},
  };
  return cases;
}

// Each row gets new records and a new dialog. The ASSERT on a missing control leaves the whole
// test, so rows after it are not checked in that run.
TEST(PropertyDialogsWindowTest, EachDialogHasItsControlsOkAndCancel) {
  for (const DialogCase& row : Cases()) {
    SCOPED_TRACE(row.caption);
    Records records;
    auto dialog = row.make(records);
    dialog->Prepare();
    EXPECT_EQ(dialog->GetTitle().utf8_string(), row.caption);
    // OK and Cancel are expected in each dialog under ids 1 and 2, so they are added to a copy of
    // the row's list instead of being repeated through the table.
    std::vector<Control> controls = row.controls;
    controls.push_back({1, Kind::Button, "OK"});
    controls.push_back({2, Kind::Button, "Cancel"});
    for (const Control& control : controls) {
      SCOPED_TRACE(control.id);
      wxWindow* window = dialog->Control(control.id);
      ASSERT_NE(window, nullptr);
      EXPECT_TRUE(Is(control.kind, window));
      if (*control.text) {
        EXPECT_EQ(window->GetLabel().utf8_string(), control.text);
      }
    }
    // "12" has the same length as "1a", so a refusal of the first alone can only come from the
    // letter.
    for (const int id : row.digitsOnly) {
      SCOPED_TRACE(id);
      EXPECT_FALSE(dialog->GetForm().AcceptsInput(id, "1a"));
      EXPECT_TRUE(dialog->GetForm().AcceptsInput(id, "12"));
    }
    dialog->Destroy();
  }
}

// One pass through the real controls of each dialog: what the opener put in shows, what the
// user changes comes back on OK.
TEST(PropertyDialogsWindowTest, EachDialogRoundTripsThroughItsControls) {
  // The blocks share this object but each uses a different record in it, so no block depends on
  // what an earlier one accepted.
  Records r;
  {
    ChannelPressureDlg dialog(nullptr, r.pressure);
    dialog.Prepare();
    EXPECT_EQ(Find<wxTextCtrl>(dialog, 3850).GetValue(), "0x40");
    // ChangeValue sends no text event, unlike SetValue, so the new text has to be read from the
    // control on Accept. It is typed without 0x and must come back exactly as typed.
    Find<wxTextCtrl>(dialog, 3850).ChangeValue("7F");
    Find<wxChoice>(dialog, 3856).SetSelection(0);
    ASSERT_TRUE(dialog.Accept());
    EXPECT_EQ(r.pressure.pressure, "7F");
    EXPECT_EQ(r.pressure.tracks.selection, 0);
    dialog.Destroy();
  }
  {
    MidiEventDlg dialog(nullptr, r.event);
    dialog.Prepare();
    EXPECT_EQ(Find<wxChoice>(dialog, 3190).GetStringSelection(), "Volume");
    Find<wxChoice>(dialog, 3190).SetSelection(0);
    Find<wxTextCtrl>(dialog, 3191).ChangeValue("0x10");
    ASSERT_TRUE(dialog.Accept());
    EXPECT_EQ(r.event.events.selection, 0);
    EXPECT_EQ(r.event.value, "0x10");
    dialog.Destroy();
  }
  {
    PitchWheelDlg dialog(nullptr, r.wheel);
    dialog.Prepare();
    Find<wxTextCtrl>(dialog, 3861).ChangeValue("0x7F");
    Find<wxTextCtrl>(dialog, 3866).ChangeValue("2:1:0");
    ASSERT_TRUE(dialog.Accept());
    EXPECT_EQ(r.wheel.data2, "0x7F");
    EXPECT_EQ(r.wheel.position, "2:1:0");
    dialog.Destroy();
  }
  {
    MultiBarRestDlg dialog(nullptr, r.rest);
    dialog.Prepare();
    Find<wxTextCtrl>(dialog, 3000).ChangeValue("8");
    ASSERT_TRUE(dialog.Accept());
    // The edit held the text "8"; the record takes it as a number.
    EXPECT_EQ(r.rest.numberToShow, 8);
    dialog.Destroy();
  }
  {
    RegionDlg dialog(nullptr, r.region);
    dialog.Prepare();
    // A default record opens with "1" chosen. Choosing another button of the group clears it, and
    // the ids follow the number: 3104 - 3100 gives choice 4.
    EXPECT_TRUE(Find<wxRadioButton>(dialog, 3101).GetValue());
    Find<wxRadioButton>(dialog, 3104).SetValue(true);
    ASSERT_TRUE(dialog.Accept());
    EXPECT_EQ(r.region.numberChoice, 4);
    dialog.Destroy();
  }
  {
    TempoDlg dialog(nullptr, r.tempo);
    dialog.Prepare();
    EXPECT_EQ(Find<wxTextCtrl>(dialog, 3066).GetValue(), "120");
    Find<wxTextCtrl>(dialog, 3066).ChangeValue("96");
    ASSERT_TRUE(dialog.Accept());
    EXPECT_EQ(r.tempo.tempo, 96);
    dialog.Destroy();
  }
  {
    TimeSigDlg dialog(nullptr, r.timeSig);
    dialog.Prepare();
    // The record started as 3/4, so both numbers must have changed for 6/8 to come back.
    Find<wxTextCtrl>(dialog, 3580).ChangeValue("6");
    Find<wxTextCtrl>(dialog, 3581).ChangeValue("8");
    ASSERT_TRUE(dialog.Accept());
    EXPECT_EQ(r.timeSig.numerator, 6);
    EXPECT_EQ(r.timeSig.denominator, 8);
    dialog.Destroy();
  }
  {
    TupletDlg dialog(nullptr, r.tuplet);
    dialog.Prepare();
    Find<wxTextCtrl>(dialog, 3390).ChangeValue("5");
    Find<wxCheckBox>(dialog, 32821).SetValue(false);
    ASSERT_TRUE(dialog.Accept());
    // Unlike the time signature, the tuplet's count stays text in its record.
    EXPECT_EQ(r.tuplet.notes, "5");
    EXPECT_FALSE(r.tuplet.visible);
    dialog.Destroy();
  }
  {
    CustomSpaceDlg dialog(nullptr, r.space);
    dialog.Prepare();
    EXPECT_EQ(Find<wxChoice>(dialog, 1009).GetStringSelection(), "[all]");
    Find<wxChoice>(dialog, 1009).SetSelection(0);
    // The three range buttons start at 1018, so 1020 is index 2, the value expected in appliesTo.
    Find<wxRadioButton>(dialog, 1020).SetValue(true);
    Find<wxCheckBox>(dialog, 3057).SetValue(true);
    // Zero is an accepted factor and must replace the 2 the record began with.
    Find<wxTextCtrl>(dialog, 3056).ChangeValue("0");
    ASSERT_TRUE(dialog.Accept());
    EXPECT_EQ(r.space.staves.selection, 0);
    EXPECT_EQ(r.space.appliesTo, 2);
    EXPECT_TRUE(r.space.relative);
    EXPECT_EQ(r.space.factor, 0);
    // The bar field was not touched, so accepting must hand its text back as it was.
    EXPECT_EQ(r.space.position, "3");
    dialog.Destroy();
  }
  {
    EndOfSongDlg dialog(nullptr, r.endOfSong);
    dialog.Prepare();
    // The indexes run against the ids here: 3002 is choice 0 and 3001 is choice 1.
    EXPECT_TRUE(Find<wxRadioButton>(dialog, 3002).GetValue()) << "index 0 is Ignore";
    Find<wxRadioButton>(dialog, 3001).SetValue(true);
    Find<wxCheckBox>(dialog, 3003).SetValue(false);
    ASSERT_TRUE(dialog.Accept());
    EXPECT_EQ(r.endOfSong.choice, 1);
    EXPECT_FALSE(r.endOfSong.justify);
    dialog.Destroy();
  }
}

// The expected 41 comes from the four bytes 40 00 7F 00. Their sum is 0xBF, or 191; 191 mod 128 is
// 63, and 128 - 63 is 65, or 0x41. The first call sets no selection and gives the same byte, so F0
// 41 10 42 12 is not counted.
TEST(PropertyDialogsWindowTest, SysExChecksumWorksOnTheEditAsItStands) {
  Records r;
  SysExDlg dialog(nullptr, r.sysEx, &r.context, "Song");
  dialog.Prepare();
  auto& message = Find<wxTextCtrl>(dialog, SysExDlg::kMessage);
  dialog.AppendChecksum();
  EXPECT_EQ(message.GetValue(), "F0 41 10 42 12 40 00 7F 00 41");
  message.ChangeValue("F0 41 10 42 12 40 00 7F 00 F7");
  // Five bytes at three characters each put the start at 15, and four bytes with three spaces
  // between them take 11 characters, ending at 26.
  message.SetSelection(15, 26);  // "40 00 7F 00"
  dialog.AppendChecksum();
  // The byte goes to the end of the text, here after F7, and not behind the selection.
  EXPECT_EQ(message.GetValue(), "F0 41 10 42 12 40 00 7F 00 F7 41");
  ASSERT_TRUE(dialog.Accept());
  EXPECT_EQ(r.sysEx.message, "F0 41 10 42 12 40 00 7F 00 F7 41");
  dialog.Destroy();
}

// The save dialog answers with one path; the music folder is the temporary folder.
class SaveDialogAnswer final : public io::IOSSpecific, public IUserInteraction {
 public:
  explicit SaveDialogAnswer(std::filesystem::path answer) : answer_(std::move(answer)) {}
  std::filesystem::path GetLocalAppDataFolder() override { return {}; }
  // The parent of the answer is the test's temporary folder, so the real music folder is not used.
  std::filesystem::path GetUserMusicFolder() override { return answer_.parent_path(); }
  std::filesystem::path GetExecutablePath() override { return {}; }
  void ShowMessage(const std::string&) override {}
  std::optional<std::filesystem::path> SaveFileDialog(const std::string&,
                                                      const std::filesystem::path&,
                                                      const io::FileFilterList&) override {
    return answer_;
  }
  // No path means that no file was chosen; the save test does not load anything.
  std::optional<std::filesystem::path> OpenFileDialog(const std::string&,
                                                      const std::filesystem::path&,
                                                      const io::FileFilterList&) override {
    return std::nullopt;
  }

 private:
  std::filesystem::path answer_;
};

// Save writes the message's bytes; a save that fails tells the user why and keeps the file.
TEST(SysExDialogWindowTest, SaveThatFailsSaysWhyAndKeepsTheFile) {
  test::TempFolder folder;
  const auto saved = folder.path / "saved.syx";
  const auto locked = folder.path / "locked.syx";
  // The stream is a temporary that closes at the end of this statement, so "old" is on disk before
  // the file is made read-only.
  std::ofstream(locked, std::ios::binary) << "old";
  std::filesystem::permissions(locked, std::filesystem::perms{0444});
  for (const auto& path : {saved, locked}) {
    SCOPED_TRACE(path.filename().string());
    Records r;
    SaveDialogAnswer platform(path);
    // The one platform object serves as both system interface and user interaction. It and the
    // folder manager live for a single pass, as do the records that point at them.
    io::FolderManager folders(&platform, &platform, folder.path / "quavermint");
    r.context.folderManager = &folders;
    SysExDlg dialog(nullptr, r.sysEx, &r.context, "Song");
    dialog.Prepare();
    // Must exist before Save, so that a modal message is answered and its text kept instead of
    // waiting for a user.
    test::ModalAnswers answers;
    dialog.Save();
    dialog.Destroy();
    if (path == saved) {
      EXPECT_TRUE(answers.texts.empty());
      // The s suffix keeps the zero bytes. A plain literal would end at the first one, after six
      // of the nine bytes.
      EXPECT_EQ(test::ReadFileBytes(saved), "\xF0\x41\x10\x42\x12\x40\x00\x7F\x00"s);
    } else {
      EXPECT_EQ(answers.texts, std::vector<std::string>{"The message was not saved: " +
                                                        locked.string() + " is read-only."});
      EXPECT_EQ(test::ReadFileBytes(locked), "old");
    }
  }
}

}  // namespace
}  // namespace qv::dlg
