#include "gui/palettes/statuswindow.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "gui/palettes/statuseditfield.h"
#include "gui/palettes/zeltbitbutton.h"
#include "notifier/notifier.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/palettes/istatusedit.h"
#include "support/fakecontext.h"
#include "support/nulltool.h"
#include "support/settle.h"

namespace qv::test {
namespace {

class KeyTool final : public test::NullTool {
 public:
  KeyTool() : test::NullTool(13) {}
  void EditNext() override { calls.push_back("next"); }
  void EditPrevious() override { calls.push_back("previous"); }
  void AcceptEdit() override { calls.push_back("accept"); }
  void CancelEdit() override { calls.push_back("cancel"); }
  std::vector<std::string> calls;
};

class StatusWindowTest : public ::testing::Test {
 protected:
  StatusWindowTest() {
    context.config = config;
    context.controlFlags = &flags;
    context.notifier = &notifier;
    context.currentTool = tool;
    status = new gui::StatusWindow(frame);
    status->SetContext(
        &context, &notifier, [this](int table) { tables.push_back(table); },
        [](std::string_view, const std::function<void()>& step) {
          step();
          return true;
        },
        [this] { page->SetFocus(); });
    frame->SetClientSize(900, 24);
    status->SetSize(0, 0, 900, 24);
    frame->Show();
    Settle();
  }
  ~StatusWindowTest() override {
    frame->Destroy();
    Settle();
  }
  static void Settle() { test::Settle(5, std::chrono::milliseconds(0)); }
  // A key as the toolkit delivers it to the focused field first.
  bool Press(int key, bool shift = false) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.m_shiftDown = shift;
    event.SetEventObject(status->GetEditField());
    return status->GetEditField()->ProcessWindowEvent(event);
  }

  Notifier notifier;
  FakeContext context;
  std::shared_ptr<Config> config = std::make_shared<Config>(nullptr);
  ControlFlags flags{&context, config.get(), [](const std::string&) { return 8; }};
  std::shared_ptr<KeyTool> tool = std::make_shared<KeyTool>();
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "status");
  wxWindow* page = new wxWindow(frame, wxID_ANY, wxPoint(0, 30), wxSize(200, 100));
  gui::StatusWindow* status = nullptr;
  std::vector<int> tables;
};

TEST_F(StatusWindowTest, KeysInTheEditFieldReachTheToolAndKeepTheFocus) {
  std::vector<std::string> typed;
  const auto connection = notifier.Subscribe("StatusEdit.Char", false,
                                             [&](std::string text) { typed.push_back(text); });
  notifier.Notify("LyricTool.EditText", "begin");
  Settle();
  auto* field = status->GetEditField();
  ASSERT_TRUE(field->IsShown());
  EXPECT_EQ(field->GetValue(), "");
  EXPECT_GT(field->GetSize().GetWidth(), 500);  // widened over the fields
  EXPECT_EQ(tables, (std::vector<int>{133}));
  field->SetFocus();
  Settle();
  field->WriteText("la");  // as typing leaves it: one change per character
  EXPECT_EQ(typed.back(), "la");
  EXPECT_TRUE(Press(WXK_TAB));
  EXPECT_TRUE(Press(WXK_TAB, true));
  EXPECT_TRUE(Press(WXK_RETURN));
  EXPECT_TRUE(Press(WXK_ESCAPE));
  EXPECT_EQ(tool->calls, (std::vector<std::string>{"next", "previous", "accept", "cancel"}));
  EXPECT_EQ(field->GetValue(), "");
  EXPECT_EQ(status->GetStatusEdit()->GetText(), "");
  EXPECT_EQ(wxWindow::FindFocus(), field);
  // Real keys from the X server take the same path.
  wxUIActionSimulator keyboard;
  keyboard.Char(WXK_TAB);
  keyboard.Char('o');
  keyboard.Char(WXK_RETURN);
  Settle();
  EXPECT_EQ(tool->calls.size(), 6u);
  EXPECT_EQ(typed.back(), "o");
  EXPECT_EQ(wxWindow::FindFocus(), field);
  notifier.Notify("LyricTool.EditText", "end");
  Settle();
  EXPECT_FALSE(field->IsShown());
  EXPECT_EQ(tables, (std::vector<int>{133, 1000}));
}

TEST_F(StatusWindowTest, TheFourEditCommandsReachTheToolOnlyWhileTheFieldHasTheFocus) {
  notifier.Notify("LyricTool.EditText", "begin");
  Settle();
  auto* field = status->GetEditField();
  field->SetFocus();
  Settle();
  for (const int command : {cmd::MarkerRight, cmd::MarkerLeft, cmd::EnterKey, cmd::EscapeKey})
    EXPECT_TRUE(field->TakeCommand(command)) << command;
  EXPECT_FALSE(field->TakeCommand(cmd::Redo)) << "not one of the four";
  EXPECT_EQ(tool->calls, (std::vector<std::string>{"next", "previous", "accept", "cancel"}));
  notifier.Notify("LyricTool.EditText", "end");
  Settle();
  EXPECT_FALSE(field->TakeCommand(cmd::EnterKey)) << "the hidden field has no focus";
  EXPECT_EQ(tool->calls.size(), 4u);
}

// An entry ended with Enter or Esc leaves the keyboard with the page: the next Esc is the
// page's (the pointer tool), not a cancel sent to the tool through the hidden field.
TEST_F(StatusWindowTest, AnEndedEntryGivesTheKeyboardBackToThePage) {
  auto* field = status->GetEditField();
  wxUIActionSimulator keyboard;
  for (const int key : {WXK_RETURN, WXK_ESCAPE}) {
    SCOPED_TRACE(key);
    tool->calls.clear();
    notifier.Notify("LyricTool.EditText", "begin");
    Settle();
    ASSERT_EQ(wxWindow::FindFocus(), field);
    keyboard.Char(key);
    Settle();
    notifier.Notify("LyricTool.EditText", "end");
    Settle();
    EXPECT_EQ(wxWindow::FindFocus(), page);
    keyboard.Char(WXK_ESCAPE);
    Settle();
    EXPECT_EQ(tool->calls.size(), 1u) << "the hidden field took the next Esc";
  }
}

TEST_F(StatusWindowTest, ModeButtonsFollowTheirTopicsAndPagesStayRightOf120) {
  notifier.Notify("Context.Snap", "true");
  EXPECT_EQ(status->GetButton(3085)->GetState(), 1);
  notifier.Notify("Context.Snap", "True");
  EXPECT_EQ(status->GetButton(3085)->GetState(), 0);
  status->SetSize(0, 0, 100, 24);
  Settle();
  EXPECT_EQ(status->GetButton(3074)->GetPosition().x, 120);
}

}  // namespace
}  // namespace qv::test
