/*
 * Runs the program's dialogs with real wxWidgets controls and checks what passes between the
 * controls and the records being edited. Records supplies the filled data, Prepare puts it into
 * the controls, the test changes them and calls Dispatch where wxWidgets sends no event by itself,
 * and Accept either writes the values back or refuses them. Tests that expect a message box or a
 * modal run first install a ScriptedDialogs, which answers in the user's place and collects the
 * messages. A dialog works on the record it was given, so the Records object has to outlive it.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gui/dlg/aboutdlg.h"
#include "gui/dlg/accidentdlg.h"
#include "gui/dlg/addstavedlg.h"
#include "gui/dlg/choosetrackdlg.h"
#include "gui/dlg/clefdlg.h"
#include "gui/dlg/editnotedlg.h"
#include "gui/dlg/edittrackdlg.h"
#include "gui/dlg/keysigdlg.h"
#include "gui/dlg/lyricdlg.h"
#include "gui/dlg/markerdlg.h"
#include "gui/dlg/ornamentdlg.h"
#include "gui/dlg/printabortdlg.h"
#include "gui/dlg/processdlg.h"
#include "gui/dlg/stavetitledlg.h"
#include "gui/dlg/tabdlg.h"
#include "gui/dlg/tcolourcontrol.h"
#include "gui/dlg/textdlg.h"
#include "gui/dlg/warningdlg.h"
#include "qvcore/dlg/editnoteform.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/pagesize.h"
#include "support/controlkindmatch.h"
#include "support/dialogshot.h"
#include "support/fakecontext.h"
#include "support/picturefolder.h"
#include "support/scripteddialogs.h"

namespace qv::dlg {
namespace {

using gui::FormDialog;

// Every record a dialog of these tests edits, filled as an opener would.
struct Records {
  // Stores addresses of its own members in context, and the makers below hand out more of them. A
  // copied or moved Records would still point into the old object, so build it in place and pass
  // it by reference.
  Records() {
    context.activeUnitName = "mm";
    // Less the margins of 635 at top and bottom, 13970 leaves 12700 of height, the figure the
    // buffer space test relies on.
    pageSize->SetPaperSize({10795, 13970});
    pageSize->SetMargins({635, 635, 635, 635});
    context.pageSize = pageSize.get();
    context.controlFlags = &flags;
    // Edit Note takes the pitches a score keeps from the configuration.
    context.config = std::make_shared<Config>(nullptr);
    // Patches counted from 1, channels from 0: the cases the track dialog tests below show.
    flags.oneBasedChannels = false;
    // The list starts at octave -1, so an octave stands at index octave + 1. Octave 4 and the
    // letter C are preselected to agree with midiPitch 60 below.
    for (int octave = -1; octave <= 9; ++octave)
      note.octaves.Add(fmt::format("{}", octave), octave == 4);
    for (const char* letter : {"C", "D", "E", "F", "G", "A", "B"})
      note.notes.Add(letter, *letter == 'C');
    // One entry per MIDI pitch in rising order, so the list index is the pitch itself.
    // NoteRulesRunThroughTheRealControls depends on that when it expects index 63 for pitch 63.
    for (int pitch = 0; pitch < 128; ++pitch) note.drums.Add(fmt::format("Drum {}", pitch));
    for (const char* name : {"Semibreve", "Minim", "Crotchet", "Quaver"})
      note.durations.Add(name, std::string(name) == "Crotchet");
    for (const char* name : {"Piano", "Strings"}) {
      note.patches.Add(name, true);
      track.instruments.Add(name);
      lyric.tracks.Add(name, true);
      text.tracks.Add(name, true);
      ornament.tracks.Add(name, true);
      tab.tracks.Add(name, true);
      chooseTrack.tracks.Add(name, true);
    }
    note.tracks.Add("Melody", true);
    note.staves.Add("Treble", true);
    note.accents.Add("None", true);
    note.channels.Add("[Use Channel from Layer]", true);
    note.position = "3:2:120";
    note.velocity = 80;
    note.midiPitch = 60;
    stave.staveTitle = "Violin";
    stave.visible = stave.printable = true;
    stave.spaceAbove = stave.spaceBelow = 4;
    stave.notes = 42;
    staveTitle.title = "Violin";
    staveTitle.shortTitleLength = 3;
    track.title = "Melody";
    track.channel = 1;
    // Counted from 1, so this is the second instrument, "Strings", at list index 1.
    track.patch = 2;
    track.velocity = 100;
    track.noteCount = "12";
    track.beamCount = track.tieCount = track.slurCount = "0";
    keySig.keys.Add("C Major/A Minor", true);
    keySig.staves.Add("Treble", true);
    lyric.staves.Add("Treble", true);
    lyric.text = "la";
    ornament.staves.Add("Treble", true);
    ornament.xOffset = "0";
    ornament.units = "mm";
    tab.tabNames.Add("C major", true);
    tab.beat = "1:1:0";
    tab.fontRef = &font;
    text.text = "Allegro";
    text.horizontal = "10";
    text.vertical = "20";
    about = {"Build No 192", "app version Linux 64 bit Release",
             "system version Debian GNU/Linux 12 (bookworm) 64 bit", ""};
    marker.beat = "1:1:0";
  }

  test::FakeContext context;
  std::shared_ptr<PageSize> pageSize = PageSize::Create();
  Config config{nullptr};
  // Takes the addresses of context and config, so it is declared after both: members are built in
  // order of declaration and destroyed in reverse.
  ControlFlags flags{&context, &config, [](const std::string&) { return 8; }};
  LogFont font;
  std::uint32_t colour = 0xFF3366CC;
  records::EditNoteArgs note;
  records::AccidentArgs accident{1.5, true, "mm"};
  records::AddStaveArgs stave;
  records::StaveTitleArgs staveTitle;
  records::EditTrackArgs track;
  records::ChooseTrackArgs chooseTrack;
  records::ClefArgs clef;
  records::KeySigArgs keySig;
  records::LyricArgs lyric;
  records::MarkerArgs marker;
  records::OrnamentArgs ornament;
  records::TabArgs tab;
  records::TextArgs text;
  records::AboutArgs about;
  records::WarningArgs warning{"Ties across staves are not supported. Go on anyway?", false};
};

// Puts off building a dialog until a test has its own Records, so that no dialog sees values
// changed by an earlier one.
struct DialogMaker {
  const char* name;
  std::function<std::unique_ptr<FormDialog>(Records&)> make;
};

// A dialog added here is covered by both the control table test and the screenshot test. The name
// also becomes the picture's file name, so it must be unique and valid as one.
const DialogMaker kDialogs[] = {
    {"about", [](Records& r) { return std::make_unique<AboutDlg>(nullptr, r.about); }},
    {"warning", [](Records& r) { return std::make_unique<WarningDlg>(nullptr, r.warning, ""); }},
    {"editnote",
     [](Records& r) {
       return std::make_unique<EditNoteDlg>(nullptr, r.note, &r.context, 8, false, true);
     }},
    {"accident", [](Records& r) { return std::make_unique<AccidentDlg>(nullptr, r.accident); }},
    {"addstave",
     [](Records& r) {
       return std::make_unique<AddStaveDlg>(nullptr, r.stave, &r.context, nullptr, StaveFinder{});
     }},
    {"stavetitle",
     [](Records& r) {
       return std::make_unique<StaveTitleDlg>(nullptr, r.staveTitle, &r.context, nullptr,
                                              StaveFinder{});
     }},
    {"edittrack",
     [](Records& r) {
       return std::make_unique<EditTrackDlg>(nullptr, r.track, &r.context, nullptr, TrackFinder{},
                                             &r.colour);
     }},
    {"choosetrack",
     [](Records& r) { return std::make_unique<ChooseTrackDlg>(nullptr, r.chooseTrack); }},
    {"clef", [](Records& r) { return std::make_unique<ClefDlg>(nullptr, r.clef); }},
    {"keysig", [](Records& r) { return std::make_unique<KeySigDlg>(nullptr, r.keySig); }},
    {"lyric",
     [](Records& r) { return std::make_unique<LyricDlg>(nullptr, r.lyric, &r.context, &r.font); }},
    {"marker", [](Records& r) { return std::make_unique<MarkerDlg>(nullptr, r.marker); }},
    {"ornament",
     [](Records& r) { return std::make_unique<OrnamentDlg>(nullptr, r.ornament, "Edit Rest"); }},
    {"tab", [](Records& r) { return std::make_unique<TabDlg>(nullptr, r.tab, &r.context); }},
    {"text",
     [](Records& r) { return std::make_unique<TextDlg>(nullptr, r.text, &r.context, &r.font); }},
};

// For the other kinds, such as text fields and lists, the window's label is not compared with the
// table's text; only their kind is checked.
bool ShowsItsCaption(ControlKind kind) {
  return kind == ControlKind::Label || kind == ControlKind::Button ||
         kind == ControlKind::CheckBox || kind == ControlKind::ThreeState ||
         kind == ControlKind::Radio || kind == ControlKind::Link;
}

// The cast yields null both for an unknown id and for a control of another class. Throwing turns
// either into a failed test that names the id, instead of a null dereference later.
template <typename Control>
Control& Find(FormDialog& dialog, int id) {
  auto* control = dynamic_cast<Control*>(dialog.Control(id));
  if (!control) throw std::logic_error(fmt::format("no control {}", id));
  return *control;
}

TEST(DialogWindowTest, EveryControlOfEveryTableIsBuiltWithItsKindAndText) {
  for (const DialogMaker& maker : kDialogs) {
    SCOPED_TRACE(maker.name);
    Records records;
    // Prepare is not called, so the windows and captions checked here are those that construction
    // alone provides.
    std::unique_ptr<FormDialog> dialog = maker.make(records);
    const DialogTable& table = dialog->GetForm().Table();
    for (const ControlRow& row : table.rows) {
      // Only rows with a positive id are looked up.
      if (row.id <= 0) continue;
      SCOPED_TRACE(row.id);
      wxWindow* window = dialog->Control(row.id);
      // Has to be an ASSERT, since the lines below use the pointer. It ends the whole test, so
      // dialogs later in the list are then not checked.
      ASSERT_NE(window, nullptr);
      EXPECT_TRUE(test::KindMatches(row.kind, window));
      if (ShowsItsCaption(row.kind)) {
        EXPECT_EQ(window->GetLabel().utf8_string(), row.text);
      }
    }
    dialog->Destroy();
  }
}

TEST(DialogWindowTest, TrackRoundTripsThroughTheRealControls) {
  Records records;
  EditTrackDlg dialog(nullptr, records.track, &records.context, nullptr, TrackFinder{},
                      &records.colour);
  dialog.Prepare();
  EXPECT_EQ(Find<wxTextCtrl>(dialog, 3530).GetValue(), "Melody");
  EXPECT_EQ(Find<wxChoice>(dialog, 3531).GetSelection(), 1);  // patch 2, one-based
  EXPECT_EQ(Find<wxStaticText>(dialog, 3545).GetLabel(), "12");
  // Records never sets selectAllNotes, and the three-state box shows that as undetermined. Ticking
  // it below makes the value true on Accept.
  EXPECT_EQ(Find<wxCheckBox>(dialog, 3542).Get3StateValue(), wxCHK_UNDETERMINED);
  Find<wxTextCtrl>(dialog, 3530).ChangeValue("Lead");
  Find<wxCheckBox>(dialog, 3533).SetValue(true);
  Find<wxCheckBox>(dialog, 3542).Set3StateValue(wxCHK_CHECKED);
  Find<wxChoice>(dialog, 3531).SetSelection(0);
  // SetSelection sends no event, so the change is reported by hand. The handler then brings the
  // number field into line: index 0 becomes patch 1.
  dialog.Dispatch(3531, ControlEvent::SelectionChanged);
  EXPECT_EQ(Find<wxTextCtrl>(dialog, 3537).GetValue(), "1");
  ASSERT_TRUE(dialog.Accept());
  EXPECT_EQ(records.track.title, "Lead");
  EXPECT_TRUE(records.track.editable);
  EXPECT_EQ(records.track.selectAllNotes, true);
  EXPECT_EQ(records.track.patch, 1);
  EXPECT_EQ(records.track.instruments.selection, 0);
  dialog.Destroy();
}

TEST(DialogWindowTest, NoteRulesRunThroughTheRealControls) {
  Records records;
  EditNoteDlg dialog(nullptr, records.note, &records.context, 8, false, false);
  dialog.Prepare();
  EXPECT_FALSE(dialog.Control(EditNoteForm::kDetachBeam)->IsEnabled());
  // Trace of the pitch: the record starts at 60, which is C in octave 4. Index 1 picks D, giving
  // 62, and the radio button chosen next raises it by a semitone to 63.
  Find<wxChoice>(dialog, EditNoteForm::kNote).SetSelection(1);
  dialog.Dispatch(EditNoteForm::kNote, ControlEvent::SelectionChanged);
  Find<wxRadioButton>(dialog, 3354).SetValue(true);
  dialog.Dispatch(3354, ControlEvent::Clicked);
  EXPECT_EQ(Find<wxTextCtrl>(dialog, EditNoteForm::kMidi).GetValue(), "63");
  EXPECT_EQ(Find<wxChoice>(dialog, EditNoteForm::kDrum).GetSelection(), 63);
  // Ticking the drum head swaps the number field for the drum list. The pitch must survive the
  // swap, as the 63 read back after Accept shows.
  Find<wxCheckBox>(dialog, EditNoteForm::kDrumHead).SetValue(true);
  dialog.Dispatch(EditNoteForm::kDrumHead, ControlEvent::Clicked);
  EXPECT_FALSE(dialog.Control(EditNoteForm::kMidi)->IsShown());
  EXPECT_TRUE(dialog.Control(EditNoteForm::kDrum)->IsShown());
  ASSERT_TRUE(dialog.Accept());
  EXPECT_EQ(records.note.midiPitch, 63);
  EXPECT_EQ(records.note.accidentalIndex, 1);
  EXPECT_TRUE(records.note.drumHead);
  dialog.Destroy();
}

TEST(DialogWindowTest, RefusedValueKeepsTheDialogOpenWithTheValidatorsMessage) {
  Records records;
  // Answers the message box that the refusal opens, which would otherwise wait for a user.
  test::ScriptedDialogs answers([](wxDialog&) { return wxID_CANCEL; });
  AccidentDlg dialog(nullptr, records.accident);
  dialog.Prepare();
  // Just past the upper limit of 100. The refusal must leave the record at its old 1.5.
  Find<wxTextCtrl>(dialog, 3140).ChangeValue("100.5");
  EXPECT_FALSE(dialog.Accept());
  EXPECT_EQ(answers.messages,
            std::vector<std::string>{"value must be in range -100.000000 to 100.000000"});
  EXPECT_DOUBLE_EQ(records.accident.offset, 1.5);
  dialog.Destroy();
}

// The page of the records holds 12700 of height: at a line gap of 100, a stave of 127 gaps.
TEST(BufferSpaceWindowTest, EditStaveRefusesMoreSpaceThanThePageHolds) {
  Records records;
  records.context.lineGap = 100;
  records.stave.staveTitle = "Piano";
  records.stave.spaceAbove = 4;
  records.stave.spaceBelow = 4;
  test::ScriptedDialogs answers([](wxDialog&) { return wxID_OK; });
  AddStaveDlg dialog(nullptr, records.stave, &records.context, nullptr, StaveFinder{});
  dialog.Prepare();
  // 150 above and 4 below make 154, more than the 123 allowed together. The later value of 80
  // makes 84 and fits.
  Find<wxTextCtrl>(dialog, 3695).ChangeValue("150");
  EXPECT_FALSE(dialog.Accept());
  EXPECT_EQ(answers.messages,
            std::vector<std::string>{"Buffer space must be between 0 and 123, above and below "
                                     "together, for the stave to fit on the page."});
  EXPECT_EQ(records.stave.spaceAbove, 4);
  Find<wxTextCtrl>(dialog, 3695).ChangeValue("80");
  // The same dialog is used again: a refusal must leave it open to correction, not spoiled for the
  // next Accept.
  EXPECT_TRUE(dialog.Accept());
  EXPECT_EQ(records.stave.spaceAbove, 80);
  dialog.Destroy();
}

TEST(DialogWindowTest, CancelLeavesTheRecordAsTheCallerFilledIt) {
  Records records;
  // A full copy, so the comparison at the end covers every field that takes part in the record's
  // equality, not just the two edited ones.
  const records::AddStaveArgs before = records.stave;
  // Runs in place of the user while the dialog is modal: it edits two controls and then leaves
  // through Cancel, so there are real changes to throw away.
  test::ScriptedDialogs answers([](wxDialog& dialog) {
    auto& form = dynamic_cast<FormDialog&>(dialog);
    Find<wxTextCtrl>(form, 3697).ChangeValue("Cello");
    Find<wxCheckBox>(form, 3711).SetValue(true);
    return wxID_CANCEL;
  });
  AddStaveDlg dialog(nullptr, records.stave, &records.context, nullptr, StaveFinder{});
  EXPECT_EQ(dialog.Run(), gui::kDialogCancel);
  EXPECT_EQ(answers.dialogsRun, 1);
  EXPECT_EQ(records.stave, before);
  dialog.Destroy();
}

TEST(DialogWindowTest, TypedKeystrokesAreFilteredByTheValidator) {
  Records records;
  EditNoteDlg dialog(nullptr, records.note, &records.context, 8, false, false);
  dialog.Prepare();
  auto& velocity = Find<wxTextCtrl>(dialog, 3281);
  // The refused text is replaced as a whole by the last accepted one. Merely dropping the x would
  // leave "8", not "80".
  velocity.SetValue("8x");  // sends the text event a keystroke sends
  EXPECT_EQ(velocity.GetValue(), "80");
  velocity.SetValue("-8");
  EXPECT_EQ(velocity.GetValue(), "80");
  dialog.Destroy();
}

// Focus changes and window events come back from the display with a delay, and a single wxYield
// handles only what has already arrived. Twenty rounds with 10 ms pauses wait at least 200 ms.
void LetEventsRun() {
  for (int i = 0; i < 20; ++i) {
    wxYield();
    wxMilliSleep(10);
  }
}

// Leaving a refused patch number gives the focus back to it afterwards, but never keeps the
// user from Cancel.
TEST(DialogWindowTest, FocusReturnsToARefusedFieldExceptOnTheWayToCancel) {
  Records records;
  EditTrackDlg dialog(nullptr, records.track, &records.context, nullptr, TrackFinder{},
                      &records.colour);
  dialog.Prepare();
  // Shown without a modal loop, so the test itself keeps control and can move the focus step by
  // step.
  dialog.Show();
  LetEventsRun();
  auto& patch = Find<wxTextCtrl>(dialog, 3537);
  patch.SetFocus();
  LetEventsRun();
  if (wxWindow::FindFocus() != &patch) GTEST_SKIP() << "the display gives no keyboard focus";
  // One past the last patch when counting from 1. ChangeValue sends no text event, so the value is
  // still in the field when the focus leaves it.
  patch.ChangeValue("129");
  dialog.Control(3536)->SetFocus();
  LetEventsRun();
  EXPECT_EQ(wxWindow::FindFocus(), &patch);
  // The patch field still holds 129 here, so only the exception for Cancel lets the focus stay
  // where it was put.
  dialog.Control(2)->SetFocus();
  LetEventsRun();
  EXPECT_EQ(wxWindow::FindFocus(), dialog.Control(2));
  dialog.Hide();
  dialog.Destroy();
}

// 76 typed into the MIDI field (E5) and confirmed in the shown dialog: by a click on OK, which
// takes the focus first, or by Enter, which presses OK with the focus still in the field. 128
// is refused with the range message and the dialog stays open.
TEST(EditNoteTypedValueWindowTest, AMidiNumberTypedAndConfirmedIsTaken) {
  struct Row {
    const char* confirm;
    const char* typed;
    bool focusToOk;
    bool closes;
  };
  for (const Row& row : {Row{"OK", "76", true, true}, Row{"Enter", "76", false, true},
                         Row{"OK after 128", "128", true, false}}) {
    SCOPED_TRACE(row.confirm);
    Records records;
    test::ScriptedDialogs answers([](wxDialog&) { return wxID_NONE; });  // shown for real
    EditNoteDlg dialog(nullptr, records.note, &records.context, 8, false, false);
    bool focused = true;
    bool stayedOpen = false;
    // Queued before Run, because Run blocks until the dialog closes; the modal loop then executes
    // it. The captured locals remain valid, since Run returns before they go out of scope.
    dialog.CallAfter([&] {
      auto& midi = Find<wxTextCtrl>(dialog, EditNoteForm::kMidi);
      midi.SetFocus();
      LetEventsRun();
      focused = wxWindow::FindFocus() == &midi;
      if (focused) {
        midi.SetValue(row.typed);  // sends the text event typing sends
        wxWindow* ok = dialog.Control(1);
        // A click moves the focus to OK before the press, so the field's leaving check runs first.
        // For Enter the focus stays in the field, and the press itself has to take the typed
        // value.
        if (row.focusToOk) ok->SetFocus();
        wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
        press.SetEventObject(ok);
        ok->ProcessWindowEvent(press);
      }
      // An accepted press has already ended the modal state, and nothing remains to do. Otherwise
      // the refused value, or a missing focus, has left the dialog open, and it must be ended
      // below or Run would never return.
      if (!dialog.IsModal()) return;
      LetEventsRun();
      // Noted before EndModal, which closes the dialog in any case.
      stayedOpen = dialog.IsShown();
      dialog.EndModal(wxID_CANCEL);
    });
    const int result = dialog.Run();
    // Decided only after Run has returned, because the skip must leave the test body and not just
    // the queued callback.
    if (!focused) GTEST_SKIP() << "the display gives no keyboard focus";
    if (row.closes) {
      EXPECT_EQ(result, gui::kDialogOk);
      EXPECT_EQ(answers.messages, std::vector<std::string>{});
      // 76 = 12 * (5 + 1) + 4, which is E in octave 5, so the octave and note lists must have
      // followed the typed number.
      EXPECT_EQ(records.note.octaves.selectionText, "5");
      EXPECT_EQ(records.note.notes.selectionText, "E");
      EXPECT_EQ(records.note.midiPitch, 76);
    } else {
      EXPECT_TRUE(stayedOpen);
      EXPECT_EQ(answers.messages, std::vector<std::string>{"value must be in range 17 to 127"});
      // The pitch is still the one Records filled in, so the refused 128 was not written.
      EXPECT_EQ(records.note.midiPitch, 60);
    }
    dialog.Destroy();
  }
}

TEST(DialogWindowTest, OrnamentAndWarningTakeTheOpenersCaption) {
  Records records;
  OrnamentDlg rest(nullptr, records.ornament, "Edit Rest");
  rest.Prepare();
  EXPECT_EQ(rest.GetTitle(), "Edit Rest");
  // An empty caption leaves the dialog its own title.
  OrnamentDlg ornament(nullptr, records.ornament, "");
  ornament.Prepare();
  EXPECT_EQ(ornament.GetTitle(), "Edit Ornament");
  WarningDlg warning(nullptr, records.warning, "Score - song.qvw");
  warning.Prepare();
  EXPECT_EQ(warning.GetTitle(), "Score - song.qvw");
  rest.Destroy();
  ornament.Destroy();
  warning.Destroy();
}

TEST(ShowWarningDialogTest, AnswersGoOnOrCancelAndTurnsTheWarningOff) {
  struct Case {
    const char* name;
    bool enabled;
    bool tick;
    int button;
    bool result;
    std::vector<bool> setterCalls;
    int shown;
  };
  // A warning that is switched off counts as agreed and opens no dialog, whatever the tick says.
  // The tick calls the setter, with false, only together with OK; on Cancel it is dropped.
  const Case cases[] = {
      {"switched off", false, true, wxID_OK, true, {}, 0},
      {"ok", true, false, wxID_OK, true, {}, 1},
      {"ok ticked", true, true, wxID_OK, true, {false}, 1},
      {"cancel ticked", true, true, wxID_CANCEL, false, {}, 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::string caption;
    test::ScriptedDialogs answers([&](wxDialog& dialog) -> int {
      auto& form = dynamic_cast<FormDialog&>(dialog);
      caption = form.GetTitle().utf8_string();
      Find<wxCheckBox>(form, 3833).SetValue(row.tick);
      // The script's return value stands in for the button, so nothing else would carry the tick
      // into the record. OK therefore calls Accept itself, and a refusal counts as Cancel.
      if (row.button == wxID_OK && !form.Accept()) return wxID_CANCEL;
      return row.button;
    });
    std::vector<bool> setterCalls;
    const bool result = ShowWarningDialog(
        nullptr, "", "Tie to a note on another stave?", [&] { return row.enabled; },
        [&](bool on) { setterCalls.push_back(on); });
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(setterCalls, row.setterCalls);
    EXPECT_EQ(answers.dialogsRun, row.shown);
    // The caption is captured only when a dialog opens. The caller passes an empty one, so the
    // default title is expected.
    if (row.shown) {
      EXPECT_EQ(caption, "Quavermint Solo");
    }
  }
}

TEST(DialogWindowTest, ProgressTextArrivesFromAnotherThread) {
  ProcessDlg box(nullptr);
  EXPECT_EQ(box.GetText(), "Please wait...");
  std::thread worker([&] {
    box.PostText("Step 1");
    box.PostText("Step 2");
  });
  // Joined before any event is handled: PostText must return without waiting for the main thread,
  // or this would deadlock.
  worker.join();
  // The text is awaited on the main thread while it handles events, with at most 20 rounds so that
  // a lost message fails the test rather than hanging it.
  for (int i = 0; i < 20 && box.GetText() != "Step 2"; ++i) wxYield();
  EXPECT_EQ(box.GetText(), "Step 2");
  PrintAbortDlg copying(nullptr, "song.qvw", "");
  EXPECT_EQ(copying.GetTitle(), "Quavermint Solo");
  // Close is turned down, so a user cannot dismiss this box; Destroy still removes it.
  EXPECT_FALSE(copying.Close());
  copying.Destroy();
  box.Destroy();
}

// Shows each dialog, grabs it from the screen into dialog-shots/<name>.png among the test
// pictures, and checks every labelled control shows its text.
TEST(DialogScreenshots, EachDialogShowsItsControls) {
  const std::filesystem::path folder = test::Pictures() / "dialog-shots";
  // The folder must exist before the first picture is saved; one left from an earlier run is no
  // error.
  std::filesystem::create_directories(folder);
  for (const DialogMaker& maker : kDialogs) {
    SCOPED_TRACE(maker.name);
    Records records;
    std::unique_ptr<FormDialog> dialog = maker.make(records);
    // Fills the controls from the records, so the pictures show real values and not empty fields.
    dialog->Prepare();
    test::PhotographDialog(*dialog, folder / (std::string(maker.name) + ".png"));
    // Taken off the screen before the next dialog is photographed, as a window left showing could
    // cover it.
    dialog->Hide();
    dialog->Destroy();
  }
}

}  // namespace
}  // namespace qv::dlg
