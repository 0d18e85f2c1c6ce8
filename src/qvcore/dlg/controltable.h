#pragma once
// A dialog as data: its controls in window order, each with its id, kind, text and the box it
// sits in. The window layer lays the rows out with sizers; the form models address the
// controls by id.
//
//   constexpr ControlRow kRows[] = {{3140, ControlKind::Edit, "&Offset"}, ...};
//   const DialogTable table{4045, "Edit Accidental", kRows};

#include <span>
#include <string_view>
#include <vector>

namespace qv::dlg {

enum class ControlKind {
  Static,  // a text the dialog fills; a Label row before it names it
  Label,   // a fixed caption; it has an id only when a rule hides it
  Edit,    // one-line edit; its text is the label before it
  Button,
  CheckBox,
  ThreeState,  // check box with the indeterminate state
  Radio,       // consecutive radios form one group, named by its first button
  ComboEdit,   // drop-down combo box with an edit field
  ComboList,   // drop-down list
  SortedList,  // drop-down list kept in ascending order
  Colour,      // a swatch of one colour
  Link,        // a web link
  Slider,      // horizontal slider over a range of whole numbers
  ListBox,     // read-only list of lines; a tab aligns what follows it
};

// Layout hints of a row.
enum RowFlags : unsigned {
  kNoFlags = 0,
  kSameLine = 1u << 0,         // placed right of the previous control
  kNewColumn = 1u << 1,        // starts the next column of boxes
  kScrollsSideways = 1u << 2,  // a list box scrolls to show its longest line whole
};

struct ControlRow {
  constexpr ControlRow(int rowId, ControlKind rowKind, std::string_view rowText = {},
                       std::string_view rowGroup = {}, unsigned rowFlags = kNoFlags)
      : id(rowId), kind(rowKind), text(rowText), group(rowGroup), flags(rowFlags) {}

  int id = 0;  // the resource id; 1 is OK, 2 Cancel, -1 a control no code addresses
  ControlKind kind = ControlKind::Static;
  std::string_view text;   // caption, or the label before an edit or list
  std::string_view group;  // the titled box it sits in; empty for none
  unsigned flags = kNoFlags;
};

struct DialogTable {
  int resource = 0;
  std::string_view caption;
  std::span<const ControlRow> rows;

  // The row of an id; null when the table has none.
  [[nodiscard]] const ControlRow* Find(int id) const {
    for (const ControlRow& row : rows)
      if (row.id == id) return &row;
    return nullptr;
  }
  // The radio ids of the group whose first button is firstId, in window order.
  [[nodiscard]] std::vector<int> RadioGroup(int firstId) const {
    std::vector<int> ids;
    bool inGroup = false;
    for (const ControlRow& row : rows) {
      if (row.id == firstId) inGroup = true;
      if (!inGroup || IsBesideRadio(row)) continue;
      if (row.kind != ControlKind::Radio || (row.id != firstId && StartsGroup(row))) break;
      ids.push_back(row.id);
    }
    return ids;
  }
  // A radio starts a group when the row before it is no radio or sits in another box; a
  // control on the line of a radio (its value beside it) is passed over.
  [[nodiscard]] bool StartsGroup(const ControlRow& radio) const {
    const ControlRow* previous = nullptr;
    for (const ControlRow& row : rows) {
      if (&row == &radio) break;
      if (!IsBesideRadio(row)) previous = &row;
    }
    return !previous || previous->kind != ControlKind::Radio || previous->group != radio.group;
  }
  // A control that is no radio, placed right of a radio.
  [[nodiscard]] bool IsBesideRadio(const ControlRow& control) const {
    if (control.kind == ControlKind::Radio || !(control.flags & kSameLine)) return false;
    const ControlRow* previous = nullptr;
    for (const ControlRow& row : rows) {
      if (&row == &control) break;
      previous = &row;
    }
    return previous && previous->kind == ControlKind::Radio;
  }
};

}  // namespace qv::dlg
