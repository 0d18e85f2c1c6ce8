// The number edits typed into key by key in the real dialogs: the digits-only style judges what
// a keystroke puts in, so a position the editor filled stays editable, and no sign gets into a
// count.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <stdexcept>
#include <string>

#include "gui/dlg/clefdlg.h"
#include "gui/dlg/compressdlg.h"
#include "gui/dlg/customspacedlg.h"
#include "gui/dlg/replicatedlg.h"

namespace qv::dlg {
namespace {

wxTextCtrl& Edit(gui::FormDialog& dialog, int id) {
  auto* edit = dynamic_cast<wxTextCtrl*>(dialog.Control(id));
  if (!edit) throw std::logic_error("no edit " + std::to_string(id));
  return *edit;
}

// Backspace at the end of the text, as the edit sees it.
void Backspace(wxTextCtrl& edit) {
  const long end = edit.GetLastPosition();
  edit.Remove(end - 1, end);
}

// One character typed at the end, as the edit sees it.
void Type(wxTextCtrl& edit, const char* text) {
  edit.SetInsertionPointEnd();
  edit.WriteText(text);
}

TEST(DigitsOnlyEditWindowTest, TheFilledBarPositionIsEditedKeyByKey) {
  records::CustomSpaceArgs args{100, true, 0, "3:1:0", {}};
  CustomSpaceDlg dialog(nullptr, args);
  dialog.Prepare();
  wxTextCtrl& bar = Edit(dialog, 3052);
  ASSERT_EQ(bar.GetValue(), "3:1:0");
  Backspace(bar);
  EXPECT_EQ(bar.GetValue(), "3:1:");
  Type(bar, "2");
  EXPECT_EQ(bar.GetValue(), "3:1:2");
  Type(bar, ":");
  EXPECT_EQ(bar.GetValue(), "3:1:2") << "a colon was typed into a digits-only edit";
  Type(bar, "x");
  EXPECT_EQ(bar.GetValue(), "3:1:2");
  bar.SelectAll();
  bar.WriteText("4");  // typed over the whole text
  EXPECT_EQ(bar.GetValue(), "4");
  ASSERT_TRUE(dialog.Accept());
  EXPECT_EQ(args.position, "4");
  dialog.Destroy();
}

TEST(DigitsOnlyEditWindowTest, CountsAndSizesTakeDigitsOnly) {
  records::ClefArgs clef;
  records::CompressArgs compress;
  records::ReplicateArgs replicate;
  struct Row {
    const char* name;
    gui::FormDialog* dialog;
    int id;
  };
  ClefDlg clefDialog(nullptr, clef);
  CompressDlg compressDialog(nullptr, compress);
  ReplicateDlg replicateDialog(nullptr, replicate);
  const Row rows[] = {
      {"Clef display size", &clefDialog, 3000},
      {"Compress beat %", &compressDialog, 3380},
      {"Replicate count", &replicateDialog, 3342},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.dialog->Prepare();
    wxTextCtrl& edit = Edit(*row.dialog, row.id);
    edit.SetValue("");
    for (const char* typed : {"+", "-", "a", "."}) {
      Type(edit, typed);
      EXPECT_EQ(edit.GetValue(), "") << typed;
    }
    Type(edit, "7");
    EXPECT_EQ(edit.GetValue(), "7");
  }
  for (const Row& row : rows) row.dialog->Destroy();
}

}  // namespace
}  // namespace qv::dlg
