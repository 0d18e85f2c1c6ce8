/*
 * Fills the dialog from the display settings record and writes the edits back through the same
 * Transfer, with the direction deciding which way each value goes. One table pairs number edits
 * with their record fields and serves both the transfer and the digit filter. Setup runs after the
 * first transfer and adds validators and tooltips. From then on a click reworks which controls are
 * enabled, reading the checks in the dialog state and leaving the record alone.
 */
#include "qvcore/dlg/displaypreferencesform.h"

#include <memory>

#include "qvcore/dlg/digitsonlyvalidator.h"
#include "qvcore/foundation/resourcestrings.h"

namespace qv::dlg {
namespace {

// The id of the first bar numbering radio stands for the group in TransferRadio, so it must stay
// the first of those rows.
constexpr int kFirstBarNumbering = 3621;
constexpr const char* kBars = "Bar Numbers";

constexpr ControlRow kDisplayPreferencesFormRows[] = {
    {3634, ControlKind::Edit, "Bar line thickness"},
    {3633, ControlKind::Edit, "Stave line thickness"},
    {3632, ControlKind::Edit, "Ledger line thickness"},
    {3631, ControlKind::Edit, "Stem line thickness"},
    {3630, ControlKind::Edit, "Bar start buffer space"},
    {3629, ControlKind::Edit, "Bar end buffer space"},
    {3628, ControlKind::Edit, "Default beam extension"},
    {3627, ControlKind::Edit, "Min beam extension"},
    {3626, ControlKind::Edit, "Max beam extension"},
    {3625, ControlKind::Edit, "Curve precision"},
    {3624, ControlKind::Edit, "Minimum region span"},
    {DisplayPreferencesForm::kMidiEvents, ControlKind::CheckBox, "MIDI Events", "", kNewColumn},
    {DisplayPreferencesForm::kAllEvents, ControlKind::Radio, "All"},
    {DisplayPreferencesForm::kSingleEvent, ControlKind::Radio, "Single"},
    {DisplayPreferencesForm::kEventNumber, ControlKind::Edit, "", "", kSameLine},
    {3614, ControlKind::CheckBox, "Layout Marks"},
    {3613, ControlKind::CheckBox, "Square Triplets"},
    {3612, ControlKind::CheckBox, "Cancel key signatures"},
    {51, ControlKind::CheckBox, "Use old QV2.X fonts"},
    {DisplayPreferencesForm::kTabMatrix, ControlKind::ThreeState, "Display Tab Matrix"},
    {3610, ControlKind::Edit, "Start bar number", kBars, kNewColumn},
    {3611, ControlKind::Edit, "Number from bar", kBars},
    {kFirstBarNumbering, ControlKind::Radio, "None", kBars},
    {3620, ControlKind::Radio, "All", kBars},
    {3619, ControlKind::Radio, "First", kBars},
    {DisplayPreferencesForm::kEvery, ControlKind::Radio, "Every", kBars},
    {DisplayPreferencesForm::kInterval, ControlKind::Edit, "", kBars, kSameLine},
    {DisplayPreferencesForm::kCustom, ControlKind::Radio, "Custom", kBars},
    {DisplayPreferencesForm::kCustomText, ControlKind::Edit, "", kBars, kSameLine},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kDisplayPreferencesFormTable{4007, "Display Preferences",
                                                   kDisplayPreferencesFormRows};

// The number edits in window order with their fields.
struct NumberField {
  int id;
  // A pointer to member lets one loop both read and write the field of whichever record the form
  // holds.
  int records::DisplayPreferencesArgs::*field;
};
// A row here gives an edit its transfer and its digits-only typing at once; its id also needs an
// Edit row in the window table above.
constexpr NumberField kNumbers[] = {
    {3634, &records::DisplayPreferencesArgs::barLineThickness},
    {3633, &records::DisplayPreferencesArgs::staveLineThickness},
    {3632, &records::DisplayPreferencesArgs::ledgerLineThickness},
    {3631, &records::DisplayPreferencesArgs::stemLineThickness},
    {3630, &records::DisplayPreferencesArgs::barStartBufferSpace},
    {3629, &records::DisplayPreferencesArgs::barEndBufferSpace},
    {3628, &records::DisplayPreferencesArgs::defaultBeamExtension},
    {3627, &records::DisplayPreferencesArgs::minBeamExtension},
    {3626, &records::DisplayPreferencesArgs::maxBeamExtension},
    {3625, &records::DisplayPreferencesArgs::curvePrecision},
    {3624, &records::DisplayPreferencesArgs::minimumRegionSpan},
    {3610, &records::DisplayPreferencesArgs::startBarNumber},
    {3611, &records::DisplayPreferencesArgs::numberFromBar},
    {DisplayPreferencesForm::kInterval, &records::DisplayPreferencesArgs::barNumberInterval},
};

struct Tip {
  int id;
  int string;
};
// String ids follow no rule from the control ids (3614 uses 3614, but 3610 uses 27), so each pair
// is written out. The Tab Matrix box is absent because its tip changes with its state.
constexpr Tip kTips[] = {
    {3610, 27},
    {3611, 40},
    {3620, 28},
    {3619, 3619},
    {DisplayPreferencesForm::kEvery, 30},
    {DisplayPreferencesForm::kInterval, 3622},
    {DisplayPreferencesForm::kCustomText, 39},
    {DisplayPreferencesForm::kMidiEvents, 29},
    {DisplayPreferencesForm::kAllEvents, 3617},
    {DisplayPreferencesForm::kSingleEvent, 3616},
    {DisplayPreferencesForm::kEventNumber, 3615},
    {3614, 3614},
    {3613, 31},
    {3612, 32},
};

// One string for each state of the three-state box; TabMatrixTip picks among them.
constexpr int kTabMatrixChecked = 33;
constexpr int kTabMatrixUnchecked = 34;
constexpr int kTabMatrixIndeterminate = 35;

}  // namespace

// The form keeps a reference to the record, so the record must outlive it.
DisplayPreferencesForm::DisplayPreferencesForm(records::DisplayPreferencesArgs& args)
    : Form(kDisplayPreferencesFormTable), args_(args) {}

const DialogTable& DisplayPreferencesForm::Controls() { return kDisplayPreferencesFormTable; }

void DisplayPreferencesForm::Transfer(Direction direction) {
  for (const NumberField& number : kNumbers) TransferInt(direction, number.id, args_.*number.field);
  TransferCheck(direction, kMidiEvents, args_.showMidiEvents);
  TransferCheck(direction, 3614, args_.layoutMarks);
  TransferCheck(direction, 3613, args_.squareTriplets);
  TransferCheck(direction, 3612, args_.cancelKeySignatures);
  TransferCheck(direction, 51, args_.useOldFonts);
  TransferRadio(direction, kFirstBarNumbering, args_.barNumberType);
  TransferText(direction, kCustomText, args_.customBarNumbers);
  // The choice stays as it was while the disabled radios show none.
  int eventsChoice = args_.midiEventsChoice;
  TransferRadio(direction, kAllEvents, eventsChoice);
  // A negative index means no radio is checked: with 1 stored and -1 read, the record keeps 1.
  if (direction == Direction::Get && eventsChoice >= 0) args_.midiEventsChoice = eventsChoice;
  TransferInt(direction, kEventNumber, args_.singleMidiEvent);
  TransferOptional(direction, kTabMatrix, args_.tabMatrix);
  // Enabling is worked out from the checks just written, so it must follow the transfers above; on
  // Get the clicks have already kept it current.
  if (direction == Direction::Set) UpdateEnabling();
  TabMatrixTip();
}

void DisplayPreferencesForm::Setup() {
  for (const NumberField& number : kNumbers)
    SetValidator(number.id, std::make_shared<DigitsOnlyValidator>());
  for (const Tip& tip : kTips) state_[tip.id].tip = ResourceStrings::GetString(tip.string);
  state_[kTabMatrix].tip.clear();
  // Set last, after the box's tip is cleared, so that only later calls of TabMatrixTip write one.
  tipsAdded_ = true;
}

void DisplayPreferencesForm::OnControl(int id, ControlEvent event) {
  if (event != ControlEvent::Clicked) return;
  if (id == kTabMatrix) TabMatrixTip();
  // A click on any control recomputes the enabling from scratch, so no list of the controls that
  // matter has to be kept here.
  UpdateEnabling();
}

void DisplayPreferencesForm::UpdateEnabling() {
  const bool events = state_.IsChecked(kMidiEvents);
  state_.Enable(kInterval, state_.IsChecked(kEvery));
  state_.Enable(kCustomText, state_.IsChecked(kCustom));
  state_.Enable(kAllEvents, events);
  state_.Enable(kSingleEvent, events);
  // The number needs both conditions: with Single still checked but MIDI Events off, it stays
  // disabled.
  state_.Enable(kEventNumber, events && state_.IsChecked(kSingleEvent));
}

// The tooltip follows the box's state once the tooltips exist; the set-up transfer runs
// before them, so the box has no tip until it is first clicked.
void DisplayPreferencesForm::TabMatrixTip() {
  if (!tipsAdded_) return;
  const int check = state_.Get(kTabMatrix).check;
  // Any value other than checked or unchecked counts as indeterminate.
  const int string = check == kChecked     ? kTabMatrixChecked
                     : check == kUnchecked ? kTabMatrixUnchecked
                                           : kTabMatrixIndeterminate;
  state_[kTabMatrix].tip = ResourceStrings::GetString(string);
}

}  // namespace qv::dlg
