/*
 * Runs a modal dialog whose contents and rules come from a form model. The constructor builds and
 * binds the controls, Prepare opens the form and fills them, and Run enters the modal loop. A user
 * action then passes through ReadControls, a form rule and WriteControls, so the form works on
 * current values and the window shows the outcome. OK leads to Accept and, if nothing is refused,
 * to EndModal. The control kinds in the form's table decide how a window is read, written and
 * bound.
 */
#include "gui/dlg/formdialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <exception>

#include "common/log.h"
#include "gui/dlg/controlidmap.h"
#include "platform/ui/wxtext.h"
#include "qvcore/foundation/resourcestrings.h"

namespace qv::gui {
namespace {

using dlg::ControlEvent;
using dlg::ControlKind;
using dlg::ControlState;

constexpr int kStaticWrapWidth = 420;
constexpr int kNarrowestList = 140;
constexpr int kListTabStop = 72;  // dialog units
constexpr wchar_t kHairSpace = L'\u200A';

// A list filled anew is at least as wide as its longest item.
void WidenToItems(wxWindow& list) {
  list.SetMinSize(wxDefaultSize);
  list.InvalidateBestSize();
  // At a scale of 100% a list that needs 90 pixels gets 140 and one that needs 200 gets 200; the
  // height is left to the control.
  const int width = std::max(list.FromDIP(kNarrowestList), list.GetBestSize().GetWidth());
  list.SetMinSize(wxSize(width, -1));
}

using ui::WxText;

wxArrayString Items(const std::vector<std::string>& items) {
  wxArrayString strings;
  for (const std::string& item : items) strings.Add(WxText(item));
  return strings;
}

std::vector<std::string> Items(const wxArrayString& strings) {
  std::vector<std::string> items;
  for (const wxString& string : strings) items.push_back(string.utf8_string());
  return items;
}

int CheckOf(const wxCheckBox& box) {
  switch (box.Get3StateValue()) {
    case wxCHK_CHECKED:
      return dlg::kChecked;
    case wxCHK_UNDETERMINED:
      return dlg::kIndeterminate;
    default:
      return dlg::kUnchecked;
  }
}

wxCheckBoxState StateOf(int check) {
  if (check == dlg::kChecked) return wxCHK_CHECKED;
  return check == dlg::kIndeterminate ? wxCHK_UNDETERMINED : wxCHK_UNCHECKED;
}

// Besides enabled and shown, fills only the fields that belong to the kind, so the others keep
// what the form put there, such as a static text or a slider's range.
void ReadControl(wxWindow& window, ControlKind kind, ControlState& state) {
  state.enabled = window.IsEnabled();
  state.shown = window.IsShown();
  switch (kind) {
    case ControlKind::Edit:
      state.text = static_cast<wxTextCtrl&>(window).GetValue().utf8_string();
      break;
    case ControlKind::CheckBox:
    case ControlKind::ThreeState:
      state.check = CheckOf(static_cast<wxCheckBox&>(window));
      break;
    case ControlKind::Radio:
      state.check =
          static_cast<wxRadioButton&>(window).GetValue() ? dlg::kChecked : dlg::kUnchecked;
      break;
    case ControlKind::ComboEdit: {
      auto& box = static_cast<wxComboBox&>(window);
      state.items = Items(box.GetStrings());
      state.selection = box.GetSelection();
      state.text = box.GetValue().utf8_string();
      // The box may still report the item picked last after the user has typed over it; -1 then
      // makes WriteControl keep the typed text instead of putting the item back.
      if (state.selection >= 0 && box.GetString(state.selection) != box.GetValue())
        state.selection = -1;
      break;
    }
    case ControlKind::ComboList:
    case ControlKind::SortedList: {
      auto& list = static_cast<wxChoice&>(window);
      state.items = Items(list.GetStrings());
      state.selection = list.GetSelection();
      state.text = list.GetStringSelection().utf8_string();
      break;
    }
    case ControlKind::Slider:
      state.position = static_cast<wxSlider&>(window).GetValue();
      break;
    case ControlKind::ListBox:
      // The lines are not read back: WithTabStops has replaced their tabs with blanks, so they may
      // no longer equal the form's items.
      state.selection = static_cast<wxListBox&>(window).GetSelection();
      break;
    default:
      break;
  }
}

// A list box shows a tab as blanks, the last ones narrow, up to the next tab stop of its font.
wxString WithTabStops(const wxWindow& list, const std::string& line) {
  const int stop = list.ConvertDialogToPixels(wxSize(kListTabStop, 0)).GetWidth();
  wxString shown;
  bool first = true;
  for (const wxString& part : wxSplit(WxText(line), '\t', '\0')) {
    if (!first) {
      // With stops 100 pixels apart, text 130 wide goes on at 200; text exactly 100 wide also goes
      // on at 200, so a tab always leaves a gap.
      const int next = (list.GetTextExtent(shown).GetWidth() / stop + 1) * stop;
      const int blank = list.GetTextExtent(" ").GetWidth();
      while (list.GetTextExtent(shown).GetWidth() + blank <= next) shown += ' ';
      while (list.GetTextExtent(shown).GetWidth() < next) shown += kHairSpace;
    }
    shown += part;
    first = false;
  }
  return shown;
}

void WriteListBox(wxListBox& list, const ControlState& state) {
  wxArrayString lines;
  for (const std::string& line : state.items) lines.Add(WithTabStops(list, line));
  if (list.GetStrings() != lines) list.Set(lines);
  if (list.GetSelection() != state.selection) list.SetSelection(state.selection);
}

// Writes only what differs, so no control sends a change the user did not make.
void WriteControl(wxWindow& window, ControlKind kind, const ControlState& state) {
  switch (kind) {
    case ControlKind::Static: {
      auto& text = static_cast<wxStaticText&>(window);
      if (text.GetLabel() != WxText(state.text)) {
        text.SetLabelText(WxText(state.text));
        text.Wrap(window.FromDIP(kStaticWrapWidth));
      }
      break;
    }
    case ControlKind::Edit: {
      auto& edit = static_cast<wxTextCtrl&>(window);
      // ChangeValue sends no wxEVT_TEXT, whereas SetValue would, and OnText would then dispatch a
      // change while the form is still being written out.
      if (edit.GetValue() != WxText(state.text)) edit.ChangeValue(WxText(state.text));
      break;
    }
    case ControlKind::CheckBox:
    case ControlKind::ThreeState: {
      auto& box = static_cast<wxCheckBox&>(window);
      if (CheckOf(box) != state.check) box.Set3StateValue(StateOf(state.check));
      break;
    }
    case ControlKind::Radio: {
      auto& radio = static_cast<wxRadioButton&>(window);
      if (radio.GetValue() != (state.check == dlg::kChecked))
        radio.SetValue(state.check == dlg::kChecked);
      break;
    }
    case ControlKind::ComboEdit: {
      auto& box = static_cast<wxComboBox&>(window);
      // Set replaces the items and can lose the selection and the text, so both are compared and
      // written after it.
      if (Items(box.GetStrings()) != state.items) {
        box.Set(Items(state.items));
        WidenToItems(box);
      }
      if (state.selection >= 0) {
        if (box.GetSelection() != state.selection) box.SetSelection(state.selection);
      } else if (box.GetValue() != WxText(state.text)) {
        box.ChangeValue(WxText(state.text));
      }
      break;
    }
    case ControlKind::ComboList:
    case ControlKind::SortedList: {
      auto& list = static_cast<wxChoice&>(window);
      if (Items(list.GetStrings()) != state.items) {
        list.Set(Items(state.items));
        WidenToItems(list);
      }
      if (list.GetSelection() != state.selection) list.SetSelection(state.selection);
      break;
    }
    case ControlKind::Button:
    case ControlKind::Label:  // a fixed caption, unless the form names another
      if (!state.text.empty() && window.GetLabel() != WxText(state.text))
        window.SetLabel(WxText(state.text));
      break;
    case ControlKind::Slider: {
      auto& slider = static_cast<wxSlider&>(window);
      // The range goes first, because a slider keeps its value within the current range: with 0 to
      // 10 still in force, a position of 50 would not fit.
      if (slider.GetMin() != state.minimum || slider.GetMax() != state.maximum)
        slider.SetRange(state.minimum, state.maximum);
      if (slider.GetValue() != state.position) slider.SetValue(state.position);
      break;
    }
    case ControlKind::ListBox:
      WriteListBox(static_cast<wxListBox&>(window), state);
      break;
    default:
      break;
  }
  if (window.GetToolTipText() != WxText(state.tip)) {
    if (state.tip.empty()) {
      window.UnsetToolTip();
    } else {
      window.SetToolTip(WxText(state.tip));
    }
  }
  if (window.IsEnabled() != state.enabled) window.Enable(state.enabled);
}

}  // namespace

// The base is initialised before form_ takes the pointer over, so form can still be read for the
// caption here. Binding comes last, since BindControls walks the filled controls_.
FormDialog::FormDialog(wxWindow* parent, std::unique_ptr<dlg::Form> form)
    : wxDialog(parent, wxID_ANY, WxText(form->Caption())), form_(std::move(form)) {
  controls_ = BuildDialogControls(*this, form_->Table());
  BindControls();
}

FormDialog::~FormDialog() = default;

wxWindow* FormDialog::Control(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

// Holds the set-up that must wait until construction is over: SetupWindow is virtual, and a call
// from the constructor would not reach the derived dialog. It runs after WriteControls, so an
// override finds the controls filled.
void FormDialog::Prepare() {
  if (prepared_) return;
  // Set before the work, so a set-up that throws is not tried again.
  prepared_ = true;
  Guarded([&] {
    form_->Open();
    SetTitle(WxText(form_->Caption()));
    WriteControls();
    SetupWindow();
    Layout();
    // Fits the window to its contents, so it has to follow the steps that change texts, list
    // widths and visibility.
    GetSizer()->SetSizeHints(this);
    if (const std::optional<int> focus = form_->State().TakeFocusRequest())
      if (wxWindow* window = Control(*focus)) window->SetFocus();
  });
}

int FormDialog::Run() {
  Prepare();
  return ShowModal() == wxID_OK ? kDialogOk : kDialogCancel;
}

// The flag turns true only as the last act of the step, so a refusal and an exception caught by
// Guarded both answer false, and OnOk leaves the dialog open.
bool FormDialog::Accept() {
  bool accepted = false;
  Guarded([&] {
    ReadControls();
    if (std::optional<dlg::Refusal> refusal = form_->Accept()) {
      // The form may have changed its state while refusing, so the window is brought up to date
      // before the message boxes appear.
      WriteControls();
      ShowRefusal(*refusal);
      return;
    }
    accepted = true;
  });
  return accepted;
}

// OnClose is guarded on its own, so if it throws, the error is reported and the dialog still
// closes.
void FormDialog::EndModal(int code) {
  Guarded([&] { form_->OnClose(); });
  wxDialog::EndModal(code);
}

void FormDialog::RunIdleRules() {
  Guarded([&] {
    ReadControls();
    form_->OnIdle();
    WriteControls();
  });
}

void FormDialog::ReadControls() {
  for (const auto& [id, window] : controls_) {
    const dlg::ControlRow* row = form_->Table().Find(id);
    if (row) ReadControl(*window, row->kind, form_->State()[id]);
  }
}

void FormDialog::WriteControls() {
  bool layoutChanged = false;
  for (const auto& [id, state] : form_->State().Controls()) {
    wxWindow* window = Control(id);
    const dlg::ControlRow* row = form_->Table().Find(id);
    if (!window || !row) continue;
    WriteControl(*window, row->kind, state);
    // What the form writes becomes the text OnText goes back to when the next keystroke is
    // refused.
    if (row->kind == ControlKind::Edit || row->kind == ControlKind::ComboEdit)
      acceptedTexts_[id] = state.text;
    if (window->IsShown() != state.shown) {
      window->Show(state.shown);
      layoutChanged = true;
    }
  }
  ShowRadioGroupsWithNoneChecked();
  if (layoutChanged) Layout();
}

// A negative id in controls_ marks an extra radio button for the group of the radio with the
// positive id: key -1005, for instance, would serve the group of 1005. Radio buttons in a group
// exclude one another, so switching the extra one on clears the button still on in the window when
// the form has none checked.
void FormDialog::ShowRadioGroupsWithNoneChecked() {
  for (const auto& [id, none] : controls_) {
    if (id >= 0) continue;
    const std::vector<int> group = form_->Table().RadioGroup(-id);
    const auto checkedInForm = [&](int radio) { return form_->State().IsChecked(radio); };
    const auto onInWindow = [&](int radio) {
      const auto* button = dynamic_cast<wxRadioButton*>(Control(radio));
      return button && button->GetValue();
    };
    if (std::ranges::none_of(group, checkedInForm) && std::ranges::any_of(group, onInWindow))
      static_cast<wxRadioButton*>(none)->SetValue(true);
  }
}

// The common path of a user action. All controls are read, not just the one touched, because a
// rule may depend on other fields; if React throws, nothing is written back.
void FormDialog::Dispatch(int id, ControlEvent event) {
  Guarded([&] {
    ReadControls();
    form_->React(id, event);
    WriteControls();
    TakeFocusRequest();
  });
}

void FormDialog::OnButton(int id) { Dispatch(id, ControlEvent::Clicked); }

void FormDialog::ShowRefusal(const dlg::Refusal& refusal) {
  if (refusalShown_) return;
  refusalShown_ = true;
  // Counted before the boxes open, so a field check queued earlier can tell that a refusal came in
  // between, even once refusalShown_ is false again.
  ++refusalsShown_;
  const wxString caption =
      refusal.productCaption
          ? WxText(ResourceStrings::GetString(ResourceStrings::kMessageBoxCaption))
          : wxString(wxMessageBoxCaptionStr);
  const long style = wxOK | (refusal.productCaption ? 0 : wxICON_EXCLAMATION);
  for (const std::string& box : refusal.boxes) {
    wxMessageDialog message(this, WxText(box), caption, style);
    message.ShowModal();
  }
  refusalShown_ = false;
  if (wxWindow* focus = Control(refusal.focus)) focus->SetFocus();
}

// Every step of a user action runs here: an error is logged and shown once, and the record
// is left as it was.
template <typename Step>
void FormDialog::Guarded(Step step) {
  // An exception ends the step where it was thrown and goes no further, so a caller that needs the
  // outcome sets a flag at the end of the step, as Accept does.
  try {
    step();
  } catch (const std::exception& error) {
    QV_LOG_ERROR("dialog {}: {}", form_->Table().resource, error.what());
    wxMessageDialog(this, WxText(error.what()), wxMessageBoxCaptionStr, wxOK | wxICON_ERROR)
        .ShowModal();
  }
}

void FormDialog::BindControls() {
  Bind(wxEVT_BUTTON, &FormDialog::OnOk, this, wxID_OK);
  for (const auto& [id, window] : controls_) {
    const dlg::ControlRow* row = form_->Table().Find(id);
    // OK is bound to OnOk above and Cancel keeps the toolkit's own handling, so neither reaches
    // OnButton.
    if (!row || id == 1 || id == 2) continue;
    const int controlId = id;
    switch (row->kind) {
      case ControlKind::Button:
        window->Bind(wxEVT_BUTTON, [this, controlId](wxCommandEvent&) { OnButton(controlId); });
        break;
      case ControlKind::CheckBox:
      case ControlKind::ThreeState:
        window->Bind(wxEVT_CHECKBOX, [this, controlId](wxCommandEvent&) {
          Dispatch(controlId, ControlEvent::Clicked);
        });
        break;
      case ControlKind::Radio:
        window->Bind(wxEVT_RADIOBUTTON, [this, controlId](wxCommandEvent&) {
          Dispatch(controlId, ControlEvent::Clicked);
        });
        break;
      case ControlKind::ListBox:
        window->Bind(wxEVT_LISTBOX, [this, controlId](wxCommandEvent&) {
          Dispatch(controlId, ControlEvent::SelectionChanged);
        });
        break;
      case ControlKind::ComboEdit:
      case ControlKind::ComboList:
      case ControlKind::SortedList:
        // The two kinds are different toolkit classes: wxComboBox reports a pick with
        // wxEVT_COMBOBOX, wxChoice with wxEVT_CHOICE.
        window->Bind(row->kind == ControlKind::ComboEdit ? wxEVT_COMBOBOX : wxEVT_CHOICE,
                     [this, controlId](wxCommandEvent&) {
                       Dispatch(controlId, ControlEvent::SelectionChanged);
                     });
        window->Bind(wxEVT_KILL_FOCUS,
                     [this, controlId](wxFocusEvent& event) { OnFocusLost(controlId, event); });
        if (row->kind == ControlKind::ComboEdit)
          window->Bind(wxEVT_TEXT, [this, controlId](wxCommandEvent&) { OnText(controlId); });
        break;
      case ControlKind::Edit:
        window->Bind(wxEVT_TEXT, [this, controlId](wxCommandEvent&) { OnText(controlId); });
        window->Bind(wxEVT_KILL_FOCUS,
                     [this, controlId](wxFocusEvent& event) { OnFocusLost(controlId, event); });
        break;
      case ControlKind::Slider:
        window->Bind(wxEVT_SLIDER, [this, controlId](wxCommandEvent&) {
          Dispatch(controlId, ControlEvent::Scrolled);
        });
        break;
      default:
        break;
    }
  }
}

void FormDialog::OnOk(wxCommandEvent&) {
  // The event is not skipped, so wxDialog's own OK handling does not close the dialog after a
  // refusal.
  if (Accept()) EndModal(wxID_OK);
}

// A keystroke the validator refuses is undone.
void FormDialog::OnText(int id) {
  wxWindow* window = Control(id);
  auto* entry = dynamic_cast<wxTextEntry*>(window);
  if (!entry) return;
  const std::string text = entry->GetValue().utf8_string();
  // Suppose "12" was accepted last and the field now holds "12x": if the form refuses that, the
  // field returns to "12" with the caret at the end, and no rule runs.
  if (form_->AcceptsInput(id, acceptedTexts_[id], text)) {
    acceptedTexts_[id] = text;
    Dispatch(id, ControlEvent::TextChanged);
    return;
  }
  entry->ChangeValue(WxText(acceptedTexts_[id]));
  entry->SetInsertionPointEnd();
  wxBell();
}

// Leaving a field runs its check and its rule after the focus has moved, never when the focus
// moved to Cancel, so a refused value can always be abandoned.
void FormDialog::OnFocusLost(int id, wxFocusEvent& event) {
  event.Skip();
  const wxWindow* next = event.GetWindow();
  if (next && next->GetId() == wxID_CANCEL) return;
  // The count is copied at the moment of leaving: if it was 0 and a refusal has made it 1 by the
  // time this runs, the check is dropped. It is also dropped when the focus is back in the same
  // field.
  CallAfter([this, id, refusals = refusalsShown_] {
    const wxWindow* focus = FindFocus();
    if (!IsShown() || (focus && focus->GetId() == wxID_CANCEL)) return;
    if (refusalShown_ || refusals != refusalsShown_ || focus == Control(id)) return;
    CheckLeftField(id);
  });
}

void FormDialog::CheckLeftField(int id) {
  Guarded([&] {
    ReadControls();
    // Unlike in Accept, the controls are not rewritten on a refusal, so the user finds the text as
    // typed.
    if (std::optional<dlg::Refusal> refusal = form_->LeaveField(id)) {
      ShowRefusal(*refusal);
      return;
    }
    WriteControls();
    TakeFocusRequest();
  });
}

void FormDialog::TakeFocusRequest() {
  const std::optional<int> focus = form_->State().TakeFocusRequest();
  if (!focus) return;
  // Deferred until the current event is done, so the toolkit's own focus change does not override
  // the request. The user may have reached Cancel by then, and that wins.
  CallAfter([this, id = *focus] {
    const wxWindow* current = FindFocus();
    if (current && current->GetId() == wxID_CANCEL) return;
    if (wxWindow* window = Control(id)) window->SetFocus();
  });
}

}  // namespace qv::gui
