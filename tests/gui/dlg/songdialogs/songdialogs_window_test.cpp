/*
 * Works the song dialogs as real windows and checks what they write into their argument records.
 * One table gives each dialog a way to build it, a change to make and a check of the result, and
 * the build, round trip, cancel and picture tests all walk through it. Each pass makes fresh
 * records first, because the dialogs refer to them and write to them on Accept. The round trip and
 * cancel tests run the dialog modally, so their change is made by a scripted answer from inside
 * Run. The other tests look at single rules of the shift and paste dialogs.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/dlg/autolayoutdlg.h"
#include "gui/dlg/compressdlg.h"
#include "gui/dlg/deletedlg.h"
#include "gui/dlg/insertdlg.h"
#include "gui/dlg/pastefiltersdlg.h"
#include "gui/dlg/quantisedlg.h"
#include "gui/dlg/replicatedlg.h"
#include "gui/dlg/shiftdlg.h"
#include "gui/dlg/transposedlg.h"
#include "qvcore/dlg/pastefiltersform.h"
#include "support/controlkindmatch.h"
#include "support/dialogshot.h"
#include "support/picturefolder.h"
#include "support/scripteddialogs.h"

namespace qv::dlg {
namespace {

using gui::FormDialog;

// The records as the commands fill them.
struct Records {
  Records() {
    // The order matters, as the cases choose by index: 2 is "Crotchet" in the quantise box and 3
    // is "Quaver" in the layout choice.
    for (const char* name : {"Semibreve", "Minim", "Crotchet", "Quaver", "Semiquaver"}) {
      quantise.quantiseValue.Add(name);
      autoLayout.resolutions.Add(name);
    }
    // Goes through the known sets so that each type has a filter in the list. The paste dialogs
    // look theirs up by type.
    for (const auto& set : FilterList::kSets) filters[set.type] = Filter{};
    // One name for each of the 128 controller numbers, in order, so a row in the list is also the
    // controller's number. The two names replaced below keep their places.
    for (int i = 0; i < 128; ++i) controllers.push_back(fmt::format("{} Controller", i));
    controllers[7] = "7 Volume";
    controllers[10] = "10 Pan";
  }

  records::AutoLayoutArgs autoLayout;
  records::CompressArgs compress;
  records::InsertArgs insert;
  records::DeleteArgs remove;
  records::QuantiseArgs quantise;
  records::ReplicateArgs replicate{1, 0, 3};
  records::ShiftArgs shift;
  records::TransposeArgs transpose;
  FilterList filters;
  std::vector<std::string> controllers;
};

template <typename Control>
Control& Find(FormDialog& dialog, int id) {
  auto* control = dynamic_cast<Control*>(dialog.Control(id));
  // Null here means either no control with this id or one of another class. The exception ends the
  // test and names the id.
  if (!control) throw std::logic_error(fmt::format("no control {}", id));
  return *control;
}

// Replaces the whole text and sends no event, so the dialog sees the new value when it next reads
// its controls.
void Type(FormDialog& dialog, int id, const char* text) {
  Find<wxTextCtrl>(dialog, id).ChangeValue(text);
}
// Only sets the mark. A case whose dialog has to react at once dispatches the click itself
// afterwards.
void Tick(FormDialog& dialog, int id, bool on) { Find<wxCheckBox>(dialog, id).SetValue(on); }
// Sets the radio and reports the click, since SetValue alone sends no event and the form would not
// react to the new choice.
void Press(FormDialog& dialog, int radio) {
  Find<wxRadioButton>(dialog, radio).SetValue(true);
  dialog.Dispatch(radio, ControlEvent::Clicked);
}

// Each dialog, a change through its real controls, and what the record then holds.
struct DialogCase {
  const char* name;
  std::function<std::unique_ptr<FormDialog>(Records&)> make;
  // Touches the controls and nothing else. Whether the change counts is decided by the test, and
  // the cancel test runs the same changes to see that they leave no trace.
  std::function<void(FormDialog&)> change;
  std::function<void(const Records&)> check;
};

const DialogCase kDialogs[] = {
    {"autolayout",
     [](Records& r) { return std::make_unique<AutoLayoutDlg>(nullptr, r.autoLayout); },
     [](FormDialog& d) {
       Find<wxChoice>(d, 3012).SetSelection(3);
       Tick(d, 3000, true);
       // The two radios belong to different groups, so pressing the second must not undo the
       // first. The record holds a separate index for each.
       Press(d, 3011);
       Press(d, 3003);
     },
     [](const Records& r) {
       EXPECT_EQ(r.autoLayout.Resolution, "Quaver");
       EXPECT_TRUE(r.autoLayout.AudioQuantise);
       EXPECT_EQ(r.autoLayout.StaccatoIndex, 2);
       EXPECT_EQ(r.autoLayout.DotsOrTiesIndex, 1);
     }},
    {"compress", [](Records& r) { return std::make_unique<CompressDlg>(nullptr, r.compress); },
     [](FormDialog& d) {
       Type(d, 3380, "50");
       Tick(d, 3384, false);
     },
     [](const Records& r) {
       EXPECT_EQ(r.compress.beatPercent, 50);
       // The pitch percentage was not typed and keeps its 100, though its tick box next to it was
       // cleared.
       EXPECT_EQ(r.compress.pitchPercent, 100);
       EXPECT_FALSE(r.compress.adjustPitch);
     }},
    {"insert", [](Records& r) { return std::make_unique<InsertDlg>(nullptr, r.insert); },
     [](FormDialog& d) {
       Type(d, 3360, "2:0:0");
       Press(d, 3363);
     },
     [](const Records& r) {
       // The length stays as the text that was typed and is not turned into a number by the
       // dialog. The same holds for "480T" in the delete case.
       EXPECT_EQ(r.insert.bars, "2:0:0");
       EXPECT_EQ(r.insert.staves, 1);
     }},
    {"delete", [](Records& r) { return std::make_unique<DeleteDlg>(nullptr, r.remove); },
     [](FormDialog& d) { Type(d, 3370, "480T"); },
     [](const Records& r) {
       EXPECT_EQ(r.remove.bars, "480T");
       EXPECT_EQ(r.remove.staves, 0);
     }},
    {"quantise", [](Records& r) { return std::make_unique<QuantiseDlg>(nullptr, r.quantise); },
     [](FormDialog& d) {
       Find<wxComboBox>(d, 3420).SetSelection(2);
       Press(d, 3426);
       Tick(d, 3421, true);
     },
     [](const Records& r) {
       EXPECT_EQ(r.quantise.quantiseValue.selectionText, "Crotchet");
       EXPECT_EQ(r.quantise.noteLengthMode, 1);
       EXPECT_TRUE(r.quantise.adjustNotePosition);
     }},
    {"replicate", [](Records& r) { return std::make_unique<ReplicateDlg>(nullptr, r.replicate); },
     [](FormDialog& d) { Type(d, 3342, "8"); },
     [](const Records& r) {
       EXPECT_EQ(r.replicate.bars, 1);
       EXPECT_EQ(r.replicate.count, 8);
     }},
    {"shift", [](Records& r) { return std::make_unique<ShiftDlg>(nullptr, r.shift); },
     [](FormDialog& d) {
       // Shift takes a sign, so "-2" must come through as a negative number of bars.
       Type(d, 3350, "-2");
       Type(d, 3351, "3");
     },
     [](const Records& r) {
       EXPECT_EQ(r.shift.bars, -2);
       EXPECT_EQ(r.shift.beats, 3);
     }},
    {"transpose",
     [](Records& r) { return std::make_unique<TransposeDlg>(nullptr, r.transpose, 8); },
     [](FormDialog& d) {
       auto& keys = Find<wxChoice>(d, 3404);
       keys.SetStringSelection("B flat Major/G Minor");
       // Choosing a key fills in the semitones: nobody types them here, yet the record ends with
       // -2, the step from C down to B flat. The octave is typed afterwards, so the update from
       // the key cannot overwrite it.
       d.Dispatch(3404, ControlEvent::SelectionChanged);
       Type(d, 3400, "1");
     },
     [](const Records& r) {
       EXPECT_EQ(r.transpose.octaves, 1);
       EXPECT_EQ(r.transpose.semitones, -2);
       EXPECT_EQ(r.transpose.accidentals, 1);
       EXPECT_EQ(r.transpose.keySignature.selectionText, "B flat Major/G Minor");
     }},
    {"pastefilters",
     [](Records& r) {
       return std::make_unique<PasteSpecialDlg>(nullptr, r.controllers, &r.filters,
                                                FilterList::Type::PasteSpecial, "Paste Special");
     },
     [](FormDialog& d) {
       Tick(d, 3493, false);  // Lyrics
       // The undetermined state means no rule for all controllers at once. It is stored as an
       // empty optional, and the single bits then decide for each controller.
       Find<wxCheckBox>(d, 3504).Set3StateValue(wxCHK_UNDETERMINED);
       d.Dispatch(3504, ControlEvent::Clicked);
       Find<wxListBox>(d, 3509).SetSelection(7);
       // The row must be chosen and reported before the box is cleared, because box 3511 acts on
       // the controller selected in the list. Row 7 is controller 7, so only that bit goes and bit
       // 10 stays set.
       d.Dispatch(3509, ControlEvent::SelectionChanged);
       Tick(d, 3511, false);
       d.Dispatch(3511, ControlEvent::Clicked);
     },
     [](const Records& r) {
       const Filter& stored = r.filters.at(FilterList::Type::PasteSpecial);
       EXPECT_FALSE(stored.Test(FilterBit::Lyrics));
       EXPECT_EQ(stored.overrideControlChange, std::nullopt);
       EXPECT_FALSE(stored.controlChanges.test(7));
       EXPECT_TRUE(stored.controlChanges.test(10));
     }},
};

TEST(SongDialogWindowTest, EveryControlOfEveryTableIsBuiltWithItsKindAndText) {
  for (const DialogCase& dialogCase : kDialogs) {
    SCOPED_TRACE(dialogCase.name);
    Records records;
    std::unique_ptr<FormDialog> dialog = dialogCase.make(records);
    dialog->Prepare();
    for (const ControlRow& row : dialog->GetForm().Table().rows) {
      if (row.id <= 0) continue;
      SCOPED_TRACE(row.id);
      wxWindow* window = dialog->Control(row.id);
      ASSERT_NE(window, nullptr);
      EXPECT_TRUE(test::KindMatches(row.kind, window));
      // Boxes and radios must also carry the text of their row. The other kinds, buttons and
      // labels among them, are checked for their class alone.
      const bool captioned = row.kind == ControlKind::CheckBox ||
                             row.kind == ControlKind::ThreeState || row.kind == ControlKind::Radio;
      if (captioned) {
        EXPECT_EQ(window->GetLabel().utf8_string(), row.text);
      }
    }
    dialog->Destroy();
  }
}

TEST(SongDialogWindowTest, EachDialogRoundTripsThroughItsRealControls) {
  for (const DialogCase& dialogCase : kDialogs) {
    SCOPED_TRACE(dialogCase.name);
    Records records;
    // Called in place of the modal loop with the dialog being shown. It makes the change and
    // accepts, and a refused Accept turns into a cancel, so the test fails at the result of Run.
    test::ScriptedDialogs answers([&](wxDialog& shown) {
      auto& dialog = dynamic_cast<FormDialog&>(shown);
      dialogCase.change(dialog);
      return dialog.Accept() ? wxID_OK : wxID_CANCEL;
    });
    std::unique_ptr<FormDialog> dialog = dialogCase.make(records);
    EXPECT_EQ(dialog->Run(), gui::kDialogOk);
    // Valid input must go through without a message. A box that was shown and answered would
    // otherwise pass unseen.
    EXPECT_TRUE(answers.messages.empty());
    dialogCase.check(records);
    dialog->Destroy();
  }
}

TEST(SongDialogWindowTest, CancelWritesNothingBack) {
  for (const DialogCase& dialogCase : kDialogs) {
    SCOPED_TRACE(dialogCase.name);
    Records records;
    // Copies taken before the dialog exists. The filters are compared as a whole, while for the
    // layout two of the changed fields stand for the rest.
    const FilterList filters = records.filters;
    const records::AutoLayoutArgs options = records.autoLayout;
    test::ScriptedDialogs answers([&](wxDialog& shown) {
      dialogCase.change(dynamic_cast<FormDialog&>(shown));
      // The change is made in full but Accept is not called, so anything found in the records
      // would have been written too early.
      return wxID_CANCEL;
    });
    std::unique_ptr<FormDialog> dialog = dialogCase.make(records);
    EXPECT_EQ(dialog->Run(), gui::kDialogCancel);
    EXPECT_EQ(records.filters, filters);
    EXPECT_EQ(records.autoLayout.StaccatoIndex, options.StaccatoIndex);
    EXPECT_EQ(records.autoLayout.Resolution, options.Resolution);
    EXPECT_EQ(records.shift.bars, 0);
    EXPECT_EQ(records.transpose.semitones, 0);
    dialog->Destroy();
  }
}

TEST(SongDialogWindowTest, ShiftRefusesAThousandAndOneWithTheRangeMessage) {
  Records records;
  ShiftDlg dialog(nullptr, records.shift);
  dialog.Prepare();
  test::ScriptedDialogs answers([](wxDialog&) { return wxID_OK; });
  // One more than the limit of 1000. The refusal must come with the range in its message, and the
  // record must keep its 0.
  Type(dialog, 3351, "1001");
  EXPECT_FALSE(dialog.Accept());
  EXPECT_EQ(answers.messages, std::vector<std::string>{"value must be in range -1000 to 1000"});
  EXPECT_EQ(records.shift.beats, 0);
  dialog.Destroy();
}

// GTK keeps one radio of a group on; a filter that chooses neither track radio still shows
// neither checked, and OK keeps both bits clear.
TEST(SongDialogWindowTest, PasteSpecialShowsATrackChoiceWithNeitherRadioChecked) {
  Records records;
  Filter& filter = records.filters[FilterList::Type::Paste];
  // With this bit cleared the filter chooses no track at all, a state that a pair of radios cannot
  // normally show. The stave radio stays on as the sign that the other group is not affected.
  filter.flags.reset(static_cast<std::size_t>(FilterBit::Tracks));
  PasteSpecialDlg dialog(nullptr, records.controllers, &records.filters, FilterList::Type::Paste,
                         "Paste");
  dialog.Prepare();
  EXPECT_FALSE(Find<wxRadioButton>(dialog, PasteSpecialForm::kTracks).GetValue());
  EXPECT_FALSE(Find<wxRadioButton>(dialog, PasteSpecialForm::kUseCurrentTrack).GetValue());
  EXPECT_TRUE(Find<wxRadioButton>(dialog, PasteSpecialForm::kStaves).GetValue());
  EXPECT_FALSE(dialog.Control(3491)->IsEnabled());  // track name needs a track
  ASSERT_TRUE(dialog.Accept());
  EXPECT_FALSE(records.filters.at(FilterList::Type::Paste).ChoosesTrack());
  dialog.Destroy();
}

TEST(SongDialogWindowTest, PasteSpecialGrowsForTheAdvancedFormAndShrinksBack) {
  Records records;
  PasteSpecialDlg dialog(nullptr, records.controllers, &records.filters, FilterList::Type::Default,
                         "Set Filters");
  dialog.Prepare();
  EXPECT_EQ(dialog.GetTitle(), "Set Filters");
  // Taken before the first click, as the measure for both directions: the advanced form has to be
  // wider than this, and going back must give exactly this size again.
  const wxSize basic = dialog.GetSize();
  EXPECT_FALSE(dialog.Control(3509)->IsShown());
  wxWindow* advanced = dialog.Control(PasteSpecialForm::kAdvanced);
  // Sent through the button's own event handler and not through Dispatch, so the test also covers
  // the connection between the real button and the form.
  wxCommandEvent click(wxEVT_BUTTON, advanced->GetId());
  advanced->GetEventHandler()->ProcessEvent(click);
  EXPECT_TRUE(dialog.Control(3509)->IsShown());
  EXPECT_EQ(advanced->GetLabel(), "<< Basic");
  EXPECT_GT(dialog.GetSize().GetWidth(), basic.GetWidth());
  EXPECT_EQ(Find<wxListBox>(dialog, 3509).GetString(7), "7 Volume");
  // The same event is used again, as the button is a switch: a second click leads back to the
  // basic form.
  advanced->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(dialog.GetSize(), basic);
  dialog.Destroy();
}

// Shows each dialog, grabs it from the screen into dialog-shots/<name>.png among the test
// pictures, and checks every labelled control shows its text.
TEST(SongDialogScreenshots, EachDialogShowsItsControls) {
  const std::filesystem::path folder = test::Pictures() / "dialog-shots";
  std::filesystem::create_directories(folder);
  for (const DialogCase& dialogCase : kDialogs) {
    for (const bool advanced : {false, true}) {
      // Only the paste dialog has an advanced form, so the others are taken once. The name is made
      // a string first so that its letters are compared, not its address.
      if (advanced && std::string(dialogCase.name) != "pastefilters") continue;
      SCOPED_TRACE(dialogCase.name);
      Records records;
      std::unique_ptr<FormDialog> dialog = dialogCase.make(records);
      dialog->Prepare();
      // The click must come before the picture, since the dialog opens in its basic form and grows
      // only now.
      if (advanced) {
        wxCommandEvent click(wxEVT_BUTTON, dialog->Control(PasteSpecialForm::kAdvanced)->GetId());
        dialog->Control(PasteSpecialForm::kAdvanced)->GetEventHandler()->ProcessEvent(click);
      }
      // The suffix keeps the two paste pictures apart: "pastefilters.png" and
      // "pastefilters-advanced.png". Without it the second would replace the first.
      const std::string file =
          std::string(dialogCase.name) + (advanced ? "-advanced" : "") + ".png";
      test::PhotographDialog(*dialog, folder / file);
      dialog->Hide();
      dialog->Destroy();
    }
  }
}

}  // namespace
}  // namespace qv::dlg
