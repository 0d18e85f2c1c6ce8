/*
 * Checks the menu bar on a real wxFrame, from its building out of the menu data to the commands
 * its items run. The fixture makes a FrameCommands over the model fixture's song and joins it to
 * the frame with a CommandBinding. Tests then send menu events or refresh the items, and read the
 * result from the items, the bars, the config and the recording fakes. Ids pass through ToWxId and
 * FromWxId because some program ids fall among the toolkit's own. Display updates wait in the
 * event queue until a test runs it.
 */
#include "gui/frame/commandbinding.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <memory>
#include <set>
#include <stdexcept>

#include "gui/frame/commandidmap.h"
#include "gui/frame/framehost.h"
#include "platform/ui/windowdispatcher.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/config.h"
#include "qvcore/frame/commandtable.h"
#include "qvcore/frame/fakeplaywindowmodel.h"
#include "qvcore/frame/framecommands.h"
#include "qvcore/frame/menubar.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/modelfixture.h"
#include "support/fakepagewindow.h"

namespace qv::test {
namespace {

// The real menu bar on a real frame, over the model fixture's song.
class CommandBindingTest : public ModelFixture {
 protected:
  CommandBindingTest() {
    context.config = config;
    context.pageWindow = &page;
    Start();
  }
  // The binding holds a raw pointer to the commands, so it goes first. Destroy only schedules a
  // top-level window's deletion; running the pending events completes it while the other members
  // still exist.
  ~CommandBindingTest() override {
    binding.reset();
    commands.reset();
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
  }

  // May be called again to rebuild over a changed context, as the debug menu test does; the frame
  // stays the same, and the old binding goes before the commands it points to.
  void Start() {
    binding.reset();
    commands.reset();
    commands = std::make_unique<FrameCommands>(FrameServices{&context,
                                                             &notifier,
                                                             &host,
                                                             &messageBox,
                                                             &dispatcher,
                                                             nullptr,
                                                             "/no/such/folder",
                                                             [] { return 1; },
                                                             {}});
    binding = std::make_unique<gui::CommandBinding>(frame, commands.get());
  }
  // Takes a toolkit id, so a program id that ToWxId changes must be translated by the caller. The
  // handler has run by the time this returns, and true means the event was handled.
  bool SendMenu(int wxId) {
    wxCommandEvent event(wxEVT_MENU, wxId);
    event.SetEventObject(frame);
    return frame->GetEventHandler()->ProcessEvent(event);
  }
  // Each item of the menu bar after the frame updated it, as the user sees it on opening.
  std::map<int, wxMenuItem*> UpdatedItems() {
    std::map<int, wxMenuItem*> items;
    wxMenuBar* bar = frame->GetMenuBar();
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
      wxMenu* menu = bar->GetMenu(i);
      // UpdateUI sends the update events that opening the menu would send, so the states are
      // current without showing a menu.
      menu->UpdateUI(frame);
      for (wxMenuItem* item : menu->GetMenuItems()) {
        if (!item->IsSeparator()) items[gui::FromWxId(item->GetId())] = item;
      }
    }
    return items;
  }
  std::shared_ptr<TestMusicObject> Added() {
    auto object = Object(0, 60);
    song->AddToList(object);
    return object;
  }

  std::shared_ptr<Config> config = std::make_shared<Config>(nullptr);
  FakePageWindow page;
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Quavermint Solo - Untitled");
  gui::FrameBars bars{new wxPanel(frame), new wxPanel(frame), new wxPanel(frame)};
  FakePlayWindowModel playModel;
  // Initialised from frame and bars, so it must stay declared after them.
  gui::FrameHost host{frame, &context, bars, [] {}, &playModel};
  RecordingMessageBox messageBox;
  ui::WindowDispatcher dispatcher;
  std::unique_ptr<FrameCommands> commands;
  std::unique_ptr<gui::CommandBinding> binding;
};

// Drops the shortcut after the tab and the mnemonic marks: "&Undo\tCtrl+Z" gives "Undo". Without a
// tab, find returns npos and substr keeps the whole text.
std::string PlainText(std::string_view text) {
  return wxMenuItem::GetLabelText(wxString::FromUTF8(std::string(text.substr(0, text.find('\t')))))
      .utf8_string();
}

TEST_F(CommandBindingTest, TheMenuBarIsBuiltFromTheData) {
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  const auto popups = MainMenu();
  ASSERT_EQ(bar->GetMenuCount(), popups.size());
  for (std::size_t i = 0; i < popups.size(); ++i) {
    SCOPED_TRACE(std::string(popups[i].text));
    EXPECT_EQ(bar->GetMenuLabel(i).utf8_string(), popups[i].text);
    const wxMenuItemList& items = bar->GetMenu(i)->GetMenuItems();
    // Has to stop the test on a mismatch, since the loop below indexes the expected items by a
    // running count.
    ASSERT_EQ(items.size(), popups[i].items.size());
    std::size_t n = 0;
    for (const wxMenuItem* item : items) {
      const MenuItem& expected = popups[i].items[n++];
      EXPECT_EQ(item->IsSeparator(), expected.IsSeparator());
      if (expected.IsSeparator()) continue;
      EXPECT_EQ(gui::FromWxId(item->GetId()), expected.id);
      EXPECT_EQ(item->GetItemLabelText().utf8_string(), PlainText(expected.text));
    }
  }
}

TEST_F(CommandBindingTest, ItemsFollowTheirEnablersForAnEmptySongAndForASelection) {
  const auto expectFollow = [this](const char* when) {
    SCOPED_TRACE(when);
    for (const auto& [id, item] : UpdatedItems()) {
      const auto state = commands->Enable(id);
      // A command without an enabler state counts as enabled.
      EXPECT_EQ(item->IsEnabled(), !state || state->enabled) << id;
      // The check mark is optional even within a state, so it is compared just where one is given
      // and the item can show it.
      if (state && state->checked && item->IsCheckable()) {
        EXPECT_EQ(item->IsChecked(), *state->checked) << id;
      }
    }
  };
  expectFollow("empty song");
  auto items = UpdatedItems();
  for (const int id :
       {cmd::Cut, cmd::Copy, cmd::Clear, cmd::EditSelected, cmd::Quantise, cmd::AutoLayout,
        cmd::PlaySelection, cmd::Paste, cmd::PasteSpecial, cmd::Replicate, cmd::Undo, cmd::Redo}) {
    EXPECT_FALSE(items.at(id)->IsEnabled()) << id;
  }
  EXPECT_EQ(items.at(cmd::Undo)->GetItemLabel().utf8_string(), "Undo\tCtrl+Z");
  EXPECT_TRUE(items.at(cmd::FileNew)->IsEnabled());
  EXPECT_TRUE(items.at(cmd::Play)->IsEnabled());

  const auto object = Added();
  // The operation's name becomes the Undo item's text, and the value change below gives that
  // operation something to undo.
  song->StartNewOperation("Quantise", kUndoableOperation);
  object->SetValue(4);
  song->GetSelectList().Add(object);
  expectFollow("a selection");
  items = UpdatedItems();
  for (const int id : {cmd::Cut, cmd::Copy, cmd::Clear, cmd::EditSelected, cmd::Quantise,
                       cmd::AutoLayout, cmd::PlaySelection, cmd::Undo}) {
    EXPECT_TRUE(items.at(id)->IsEnabled()) << id;
  }
  EXPECT_EQ(items.at(cmd::Undo)->GetItemLabel().utf8_string(), "Undo Quantise\tCtrl+Z");
  EXPECT_FALSE(items.at(cmd::Paste)->IsEnabled());
}

TEST_F(CommandBindingTest, BarTogglesHideTheBarWriteTheKeyAndCheckTheItem) {
  frame->Show();
  EXPECT_TRUE(UpdatedItems().at(cmd::ShowRuler)->IsChecked());
  EXPECT_TRUE(SendMenu(cmd::ShowRuler));
  EXPECT_FALSE(bars.ruler->IsShown());
  // The fallback is the opposite of the expected value, so a key that was never written fails the
  // check; the later check for true falls back to false likewise.
  EXPECT_FALSE(config->GetBool("Layout.Ruler.Visible", true));
  EXPECT_FALSE(UpdatedItems().at(cmd::ShowRuler)->IsChecked());
  EXPECT_TRUE(SendMenu(cmd::ShowRuler));
  EXPECT_TRUE(bars.ruler->IsShown());
  EXPECT_TRUE(config->GetBool("Layout.Ruler.Visible", false));
}

TEST_F(CommandBindingTest, DebugIdsTravelAboveTheToolkitRangeAndItsOwnIdsAreNotCommands) {
  // The level must be set before Start, which builds the menu bar again, now with one popup more
  // at its end.
  context.debugLevel = 1;
  Start();
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_EQ(bar->GetMenuCount(), MainMenu().size() + 1);
  EXPECT_EQ(bar->GetMenuLabel(MainMenu().size()).utf8_string(), "&Debug");
  EXPECT_NE(bar->FindItem(gui::ToWxId(5006)), nullptr);
  int runs = 0;
  commands->GetRouter().ReplaceHandler(cmd::UseNewGraphics, [&](int) { ++runs; });
  EXPECT_TRUE(SendMenu(gui::ToWxId(5006)));
  // wxID_EXIT is itself 5006 in the toolkit, the same number as the debug command. The count
  // staying at 1 shows that the toolkit's id does not run the command, while the translated id
  // above does.
  SendMenu(wxID_EXIT);
  SendMenu(wxID_OK);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(gui::FromWxId(gui::ToWxId(5006)), 5006);
  EXPECT_EQ(gui::ToWxId(24321), 24321);
}

TEST(CommandIdMapTest, EveryCommandTravelsAsAUsableToolkitIdAndBack) {
  std::set<int> used;
  for (const CommandRow& row : CommandTable()) {
    SCOPED_TRACE(row.id);
    const int wxId = gui::ToWxId(row.id);
    EXPECT_TRUE(wxId > 0 && wxId < 0x7FFF);
    // A command id inside the toolkit's reserved range would be mistaken for a stock item such as
    // wxID_OK.
    EXPECT_FALSE(wxId >= wxID_LOWEST && wxId <= wxID_HIGHEST);
    EXPECT_EQ(gui::FromWxId(wxId), row.id);
    // The insertion fails if two rows end up with the same toolkit id.
    EXPECT_TRUE(used.insert(wxId).second);
  }
  EXPECT_EQ(gui::FromWxId(wxID_OK), gui::kNoProgramId);
}

TEST_F(CommandBindingTest, AFailingHandlerNeverLeavesTheEvent) {
  commands->GetRouter().SetHandler(cmd::CopyPage,
                                   [](int) -> void { throw std::runtime_error("page too large"); });
  // The event still counts as handled although its handler threw; the exception's text goes to the
  // message box after the command's name.
  EXPECT_NO_THROW(EXPECT_TRUE(SendMenu(cmd::CopyPage)));
  ASSERT_EQ(messageBox.shown.size(), 1U);
  EXPECT_EQ(messageBox.shown[0].text, "Copy Page failed: page too large");
}

TEST_F(CommandBindingTest, DisplayUpdatesReachTheListThroughTheEventQueueInOrder) {
  const auto object = Object(0, 60);
  // The id is 4294967296 + 7, too big for 32 bits: cut short anywhere on the way, it would arrive
  // as 7 instead of 4294967303.
  object->SetId(0x1'0000'0007ULL);
  notifier.Notify(ActionType::Added, object.get());
  notifier.Notify(ActionType::Changed, object.get());
  notifier.Notify(ActionType::Deleted, object.get());
  // Notify just queues the update, so the list sees nothing until the pending events run.
  EXPECT_TRUE(displayList.idCalls.empty());
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(displayList.idCalls, (std::vector<std::string>{"add 4294967303", "refresh 4294967303",
                                                           "remove 4294967303"}));

  displayList.idCalls.clear();
  commands->GetDisplayUpdates().SetSuppressed(true);
  notifier.Notify(ActionType::Added, object.get());
  wxTheApp->ProcessPendingEvents();
  EXPECT_TRUE(displayList.idCalls.empty());
}

}  // namespace
}  // namespace qv::test
