/*
 * Turns a table of control rows into windows and nested sizers. Build walks the rows in order,
 * cuts them into blocks of one group, and AddBlock places each block in a grid in the current
 * column. MakeControl creates the window for a row and records it under its program id, while the
 * OK and Cancel rows are held back for the bottom row. The windows are keyed by program id, though
 * the toolkit sees the translated one. Rows must be handled in table order, because radio grouping
 * depends on the order of creation.
 */
#include "gui/dlg/dialogbuilder.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/gbsizer.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <span>

#include "gui/dlg/controlidmap.h"
#include "gui/dlg/tcolourcontrol.h"
#include "platform/ui/wxtext.h"

namespace qv::gui {
namespace {

using dlg::ControlKind;
using dlg::ControlRow;

constexpr int kGap = 6;
constexpr int kEditWidth = 140;
constexpr int kListWidth = 420;
constexpr int kListHeight = 260;

bool IsDialogButton(const ControlRow& row) { return row.id == 1 || row.id == 2; }

// Edits, lists and texts take the width of their line; buttons, boxes and units keep theirs.
bool Stretches(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::ComboEdit ||
         kind == ControlKind::ComboList || kind == ControlKind::SortedList ||
         kind == ControlKind::Static || kind == ControlKind::Slider || kind == ControlKind::ListBox;
}

bool HasLabelCell(const ControlRow& row) {
  switch (row.kind) {
    case ControlKind::Edit:
    case ControlKind::ComboEdit:
    case ControlKind::ComboList:
    case ControlKind::SortedList:
    case ControlKind::Slider:
      // Without text there is no label cell, and the control spans both grid columns.
      return !row.text.empty();
    case ControlKind::Label:
      return true;
    default:
      return false;
  }
}

using ui::WxText;

// Serves for one Build call, which moves the window map out. It keeps references to the dialog and
// the table, so both must outlive it.
class Builder {
 public:
  Builder(wxDialog& dialog, const dlg::DialogTable& table) : dialog_(dialog), table_(table) {}

  ControlWindows Build() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    columns->Add(column, 1, wxEXPAND);
    const auto rows = table_.rows;
    std::size_t first = 0;
    while (first < rows.size()) {
      if (IsDialogButton(rows[first])) {
        ++first;
        continue;
      }
      // The flag on the very first block opens nothing, since the current column is still empty
      // and would stay as a blank strip.
      if ((rows[first].flags & dlg::kNewColumn) && !column->IsEmpty()) {
        column = new wxBoxSizer(wxVERTICAL);
        columns->Add(column, 1, wxEXPAND | wxLEFT, dialog_.FromDIP(kGap * 2));
      }
      // The block always takes its first row, so the loop advances. Groups A, A, B give blocks of
      // two rows and one; a dialog button or a new-column flag also ends a block, even within one
      // group.
      std::size_t end = first + 1;
      while (end < rows.size() && !IsDialogButton(rows[end]) &&
             rows[end].group == rows[first].group && !(rows[end].flags & dlg::kNewColumn))
        ++end;
      AddBlock(*column, rows.subspan(first, end - first));
      first = end;
    }
    top->Add(columns, 1, wxEXPAND | wxALL, dialog_.FromDIP(kGap * 2));
    AddDialogButtons(*top);
    dialog_.SetSizerAndFit(top);
    return std::move(windows_);
  }

 private:
  void AddBlock(wxBoxSizer& column, std::span<const ControlRow> rows) {
    wxWindow* parent = &dialog_;
    wxSizer* holder = nullptr;
    if (!rows.front().group.empty()) {
      auto* box = new wxStaticBoxSizer(wxVERTICAL, &dialog_, WxText(rows.front().group));
      // Controls inside a titled box become children of the box itself, not of the dialog.
      parent = box->GetStaticBox();
      holder = box;
    }
    auto* grid = new wxGridBagSizer(dialog_.FromDIP(kGap), dialog_.FromDIP(kGap));
    int gridRow = -1;
    wxBoxSizer* line = nullptr;
    for (const ControlRow& row : rows) {
      // A same-line row joins the line of the row before it. At the start of a block there is no
      // line yet, so the flag is ignored and a new grid row begins.
      if ((row.flags & dlg::kSameLine) && line) {
        // The line is empty only after a Label row, which sits in the label cell. The next control
        // then takes the leading place: it may stretch and needs no gap on its left.
        const bool first = line->IsEmpty();
        line->Add(MakeControl(parent, row), first && Stretches(row.kind) ? 1 : 0,
                  wxALIGN_CENTER_VERTICAL | (first ? 0 : wxLEFT), dialog_.FromDIP(kGap));
        continue;
      }
      ++gridRow;
      line = new wxBoxSizer(wxHORIZONTAL);
      if (HasLabelCell(row)) {
        wxWindow* label = row.kind == ControlKind::Label
                              ? MakeControl(parent, row)
                              : new wxStaticText(parent, wxID_ANY, WxText(row.text));
        grid->Add(label, wxGBPosition(gridRow, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
        if (row.kind != ControlKind::Label)
          line->Add(MakeControl(parent, row), 1, wxALIGN_CENTER_VERTICAL);
        // After a Label the line is added while still empty, so that same-line rows that follow
        // appear beside the label.
        grid->Add(line, wxGBPosition(gridRow, 1), wxDefaultSpan, wxEXPAND);
      } else {
        line->Add(MakeControl(parent, row), Stretches(row.kind) ? 1 : 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(line, wxGBPosition(gridRow, 0), wxGBSpan(1, 2), wxEXPAND);
      }
    }
    if (grid->GetCols() > 1) grid->AddGrowableCol(1);
    const int border = dialog_.FromDIP(kGap);
    if (holder) {
      holder->Add(grid, 1, wxEXPAND | wxALL, border);
      column.Add(holder, 0, wxEXPAND | wxBOTTOM, border);
    } else {
      column.Add(grid, 0, wxEXPAND | wxBOTTOM, border);
    }
  }

  wxWindow* MakeControl(wxWindow* parent, const ControlRow& row) {
    const int id = row.id > 0 ? ToWxControlId(row.id) : wxID_ANY;
    const wxSize editSize(dialog_.FromDIP(kEditWidth), -1);
    wxWindow* window = nullptr;
    switch (row.kind) {
      case ControlKind::Static:
      case ControlKind::Label:
        window = new wxStaticText(parent, id, WxText(row.text));
        break;
      case ControlKind::Edit:
        window = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, editSize);
        break;
      case ControlKind::Button:
        window = new wxButton(parent, id, WxText(row.text));
        break;
      case ControlKind::CheckBox:
        window = new wxCheckBox(parent, id, WxText(row.text));
        break;
      case ControlKind::ThreeState:
        window = new wxCheckBox(parent, id, WxText(row.text), wxDefaultPosition, wxDefaultSize,
                                wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
        break;
      case ControlKind::Radio:
        // wxRB_GROUP starts a new group; a radio without it joins the group of the radio made
        // before it.
        window = new wxRadioButton(parent, id, WxText(row.text), wxDefaultPosition, wxDefaultSize,
                                   table_.StartsGroup(row) ? wxRB_GROUP : 0);
        break;
      case ControlKind::ComboEdit:
        window = new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, editSize, 0, nullptr,
                                wxCB_DROPDOWN);
        break;
      case ControlKind::ComboList:
      case ControlKind::SortedList:
        window = new wxChoice(parent, id, wxDefaultPosition, editSize);
        break;
      case ControlKind::Colour:
        window = new TColourControl(parent, id, 0);
        break;
      case ControlKind::Link:
        window = new wxHyperlinkCtrl(parent, id, WxText(row.text), wxEmptyString);
        break;
      case ControlKind::Slider:
        window = new wxSlider(parent, id, 0, 0, 1, wxDefaultPosition, editSize, wxSL_HORIZONTAL);
        break;
      case ControlKind::ListBox:
        window = new wxListBox(
            parent, id, wxDefaultPosition, dialog_.FromDIP(wxSize(kListWidth, kListHeight)), 0,
            nullptr, wxLB_SINGLE | ((row.flags & dlg::kScrollsSideways) ? wxLB_HSCROLL : 0));
        break;
    }
    // Rows without a positive id still get a window, but it cannot be looked up in the map.
    if (row.id > 0) windows_[row.id] = window;
    // The hidden radio has to be made right after the last one of its group; once another group
    // has started, it would belong to that one.
    if (row.kind == ControlKind::Radio) AddNoneRadio(parent, row);
    return window;
  }

  // GTK always keeps one radio of a group on. Each group ends in a hidden radio of its own,
  // which takes the check when the form checks none, so the group shows none checked. It is
  // kept under the negated id of the group's first radio.
  void AddNoneRadio(wxWindow* parent, const ControlRow& radio) {
    // Remembered across calls, since the hidden radio is made at the last radio of the group but
    // filed under the first.
    if (table_.StartsGroup(radio)) groupFirst_ = radio.id;
    const ControlRow* next = nullptr;
    bool after = false;
    for (const ControlRow& row : table_.rows) {
      if (after && !table_.IsBesideRadio(row)) {
        next = &row;
        break;
      }
      // Rows are matched by address, so the radio must be a reference into the table's own rows.
      // Setting the mark after the test keeps the radio from being found as its own successor.
      after = after || &row == &radio;
    }
    // Stops unless this radio ends its group. With radios 10, 11 and 12 followed by an edit, the
    // calls for 10 and 11 return here, and the call for 12 files the hidden radio under -10.
    if (next && next->kind == ControlKind::Radio && !table_.StartsGroup(*next)) return;
    auto* none = new wxRadioButton(parent, wxID_ANY, wxEmptyString);
    // It is never added to a sizer, so it takes no space.
    none->Hide();
    if (groupFirst_ > 0) windows_[-groupFirst_] = none;
  }

  void AddDialogButtons(wxBoxSizer& top) {
    auto* buttons = new wxStdDialogButtonSizer;
    for (const ControlRow& row : table_.rows) {
      if (!IsDialogButton(row)) continue;
      // The translated ids are the toolkit's own OK and Cancel, by which the button sizer
      // recognises their roles.
      auto* button = new wxButton(&dialog_, ToWxControlId(row.id), WxText(row.text));
      buttons->AddButton(button);
      windows_[row.id] = button;
      if (row.id == 1) button->SetDefault();
    }
    // Realize arranges the buttons in the platform's order, so it must follow the last AddButton.
    buttons->Realize();
    top.Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dialog_.FromDIP(kGap * 2));
  }

  wxDialog& dialog_;
  const dlg::DialogTable& table_;
  ControlWindows windows_;
  int groupFirst_ = 0;
};

}  // namespace

ControlWindows BuildDialogControls(wxDialog& dialog, const dlg::DialogTable& table) {
  return Builder(dialog, table).Build();
}

}  // namespace qv::gui
