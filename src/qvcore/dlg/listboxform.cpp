/*
 * Shows the caller's lines in one list and writes nothing back: the record is a const reference,
 * and a transfer other than Set does nothing. The caller picks the dialog by the table it passes,
 * and the lines must outlive the form. Set-up asks for the focus on OK, control 1.
 */
#include "qvcore/dlg/listboxform.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kConfigurationRows[] = {
    {ListBoxForm::kList, ControlKind::ListBox, "", "", kScrollsSideways},
    {1, ControlKind::Button, "OK"},
};
constexpr DialogTable kConfiguration{4012, "Configuration", kConfigurationRows};

constexpr ControlRow kStatisticsRows[] = {
    {ListBoxForm::kList, ControlKind::ListBox},
    {1, ControlKind::Button, "OK"},
};
constexpr DialogTable kStatistics{4041, "Song Statistics", kStatisticsRows};

}  // namespace

ListBoxForm::ListBoxForm(const DialogTable& table, const records::ListBoxArgs& args)
    : Form(table), args_(args) {}

const DialogTable& ListBoxForm::ConfigurationTable() { return kConfiguration; }

const DialogTable& ListBoxForm::StatisticsTable() { return kStatistics; }

void ListBoxForm::Transfer(Direction direction) {
  if (direction == Direction::Set) state_[kList].items = args_.lines;
}

// The list shows no line selected, as it would once it had the focus.
void ListBoxForm::Setup() { state_.RequestFocus(1); }

}  // namespace qv::dlg
