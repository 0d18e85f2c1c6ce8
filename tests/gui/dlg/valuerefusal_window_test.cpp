// A refused value is told once, however the user leaves the field for OK.
#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <string>
#include <vector>

#include "gui/dlg/tempodlg.h"
#include "support/scripteddialogs.h"

namespace qv::dlg {
namespace {

void RunPendingEvents() {
  for (int i = 0; i < 20; ++i) {
    wxYield();
    wxMilliSleep(10);
  }
}

TEST(ValueRefusal, AnOutOfRangeTempoConfirmedWithOkIsRefusedOnce) {
  records::TempoArgs args{"1:1:0", 100};
  test::ScriptedDialogs answers([](wxDialog&) { return wxID_CANCEL; });
  TempoDlg dialog(nullptr, args);
  dialog.Prepare();
  dialog.Show();
  RunPendingEvents();
  auto* tempo = dynamic_cast<wxTextCtrl*>(dialog.Control(3066));
  ASSERT_NE(tempo, nullptr);
  tempo->SetFocus();
  RunPendingEvents();
  if (wxWindow::FindFocus() != tempo) GTEST_SKIP() << "the display gives no keyboard focus";
  tempo->ChangeValue("70000");
  // A click on OK: the field loses the focus to the button, then the button is pressed.
  wxWindow* ok = dialog.Control(1);
  ASSERT_NE(ok, nullptr);
  ok->SetFocus();
  wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
  press.SetEventObject(ok);
  ok->ProcessWindowEvent(press);
  RunPendingEvents();
  EXPECT_EQ(answers.messages.size(), 1U) << testing::PrintToString(answers.messages);
  EXPECT_EQ(args.tempo, 100);
  EXPECT_TRUE(dialog.IsShown());
  dialog.Hide();
  dialog.Destroy();
}

}  // namespace
}  // namespace qv::dlg
