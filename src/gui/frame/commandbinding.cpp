/*
 * Turns toolkit events into program commands and command state back into menu state. Menu choices,
 * accelerator keys and posted commands arrive as wxEVT_MENU in OnMenu, which offers the id to
 * takes_ and then to the command layer. OnUpdateUI goes the other way, copying a command's state
 * into the event. The constructor binds the handlers and the destructor unbinds them, so the frame
 * must still exist when the binding goes.
 */
#include "gui/frame/commandbinding.h"

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "common/log.h"
#include "common/loglines.h"
#include "gui/frame/acceleratorbuilder.h"
#include "gui/frame/commandidmap.h"
#include "gui/frame/menubuilder.h"
#include "qvcore/frame/acceleratortables.h"
#include "qvcore/frame/commandtable.h"
#include "qvcore/frame/framecommands.h"

namespace qv::gui {

CommandBinding::CommandBinding(gsl::not_null<wxFrame*> frame,
                               gsl::not_null<FrameCommands*> commands, bool withMenuBar)
    : frame_(frame), commands_(commands) {
  if (withMenuBar) {
    // The frame takes ownership of its menu bar, hence the release.
    frame_->SetMenuBar(BuildMenuBar(commands_->GetRouter().IsDebugMode()).release());
  }
  UseAcceleratorTable(kMainAccelerators);
  // Idle updates reach only the windows that ask for them (the command buttons); menus are
  // brought up to date as they open.
  wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
  frame_->Bind(wxEVT_MENU, &CommandBinding::OnMenu, this);
  frame_->Bind(wxEVT_UPDATE_UI, &CommandBinding::OnUpdateUI, this);
  frame_->Bind(wxEVT_MENU_HIGHLIGHT, &CommandBinding::OnMenuHighlight, this);
}

// The handlers are bound to this object, so one left bound would be called on a destroyed binding.
CommandBinding::~CommandBinding() {
  frame_->Unbind(wxEVT_MENU, &CommandBinding::OnMenu, this);
  frame_->Unbind(wxEVT_UPDATE_UI, &CommandBinding::OnUpdateUI, this);
  frame_->Unbind(wxEVT_MENU_HIGHLIGHT, &CommandBinding::OnMenuHighlight, this);
}

void CommandBinding::UseAcceleratorTable(int number) {
  const wxAcceleratorTable table = BuildAcceleratorTable(number);
  frame_->SetAcceleratorTable(table);
}

void CommandBinding::ShowPointerMenu(wxWindow& window, const wxPoint& at, bool withHideAndShow) {
  const auto menu = BuildPointerMenu(withHideAndShow);
  // PopupMenu returns once the menu is dismissed, so the local menu lives long enough.
  window.PopupMenu(menu.get(), at);
}

void CommandBinding::PostCommand(int programId) {
  // The queue owns the new event, and OnMenu runs later from the event loop, not inside this call.
  wxQueueEvent(frame_, new wxCommandEvent(wxEVT_MENU, ToWxId(programId)));
}

void CommandBinding::OnMenu(wxCommandEvent& event) {
  const int id = FromWxId(event.GetId());
  QV_LOG_DEBUG(loglines::kCommandChosen, id);
  // Toolkit id 7007 becomes 5006 and is offered to takes_, then to Run if refused; toolkit id 5006
  // becomes kNoProgramId, so it is skipped for other handlers.
  const bool taken = id != kNoProgramId && ((takes_ && takes_(id)) || commands_->Run(id));
  if (!taken) event.Skip();
  QV_LOG_DEBUG(loglines::kCommandDone, id);
}

void CommandBinding::OnMenuHighlight(wxMenuEvent& event) {
  QV_LOG_DEBUG(loglines::kMenuItemHighlighted, FromWxId(event.GetMenuId()));
  event.Skip();
}

void CommandBinding::OnUpdateUI(wxUpdateUIEvent& event) {
  const int id = FromWxId(event.GetId());
  const auto state = id == kNoProgramId ? std::nullopt : commands_->Enable(id);
  if (!state) {
    event.Skip();
    return;
  }
  event.Enable(state->enabled);
  // Text and check mark are optional; an absent one leaves the item as it is.
  if (state->text) event.SetText(wxString::FromUTF8(*state->text));
  if (state->checked && ShowsCheckMark(id)) event.Check(*state->checked);
}

}  // namespace qv::gui
