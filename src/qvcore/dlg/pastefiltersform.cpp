/*
 * Edits a list of filter sets in a working copy, one set on screen at a time, and hands the copy
 * to the caller's list on a Get transfer. Setup picks a set and loads it into the controls;
 * switching sets first reads the controls into the old set, then loads the new one. The check
 * boxes for flags are stored by that read, while controller bits change in the set as soon as they
 * are clicked. The rule methods keep dependent boxes and enabling in line, and they call one
 * another, so their order matters.
 */
#include "qvcore/dlg/pastefiltersform.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace qv::dlg {
namespace {

using Ids = PasteSpecialForm;

constexpr const char* kEvents = PasteSpecialForm::kEventsGroup;
constexpr const char* kControls = PasteSpecialForm::kControllersGroup;

constexpr ControlRow kPasteSpecialFormRows[] = {
    {Ids::kTracks, ControlKind::Radio, "Tracks", "Track"},
    {Ids::kUseCurrentTrack, ControlKind::Radio, "Use current track", "Track"},
    {Ids::kStaves, ControlKind::Radio, "Staves", "Stave"},
    {Ids::kUseCurrentStave, ControlKind::Radio, "Use current stave", "Stave"},
    {Ids::kMidiEvents, ControlKind::ThreeState, "MIDI Events", "Objects"},
    {3488, ControlKind::CheckBox, "Time Signatures", "Objects"},
    {3489, ControlKind::CheckBox, "Key Signatures", "Objects"},
    {3490, ControlKind::CheckBox, "Tempo", "Objects"},
    {3491, ControlKind::CheckBox, "Track name", "Objects"},
    {3492, ControlKind::CheckBox, "Instrument name", "Objects"},
    {3493, ControlKind::CheckBox, "Lyrics", "Objects"},
    {3494, ControlKind::CheckBox, "Extended Flag", "Objects"},
    {3495, ControlKind::CheckBox, "System exclusive", "Objects"},
    {3496, ControlKind::CheckBox, "Guitar Tab", "Objects"},
    {3497, ControlKind::CheckBox, "Ornament", "Objects"},
    {3515, ControlKind::Radio, "Input", "Filter Set", kNewColumn},
    {3516, ControlKind::Radio, "Output", "Filter Set"},
    {3517, ControlKind::Radio, "Merge", "Filter Set"},
    {3518, ControlKind::Radio, "Paste", "Filter Set"},
    {3519, ControlKind::Radio, "Paste Special", "Filter Set"},
    {3520, ControlKind::Radio, "Play", "Filter Set"},
    {3521, ControlKind::Radio, "Record", "Filter Set"},
    {Ids::kAdvanced, ControlKind::Button, "Advanced >>"},
    {Ids::kNoteOnOff, ControlKind::CheckBox, "Note On/Off", kEvents, kNewColumn},
    {3499, ControlKind::CheckBox, "Patch", kEvents},
    {3500, ControlKind::CheckBox, "Pitch Bend", kEvents},
    {Ids::kAfterTouch, ControlKind::CheckBox, "After Touch", kEvents},
    {3502, ControlKind::CheckBox, "Channel Pressure", kEvents},
    {Ids::kDefeatControlChanges, ControlKind::ThreeState, "Defeat Control Changes", kEvents},
    {Ids::kAllOn, ControlKind::Button, "All On", kControls, kNewColumn},
    {Ids::kAllOff, ControlKind::Button, "All Off", kControls, kSameLine},
    {Ids::kRestore, ControlKind::Button, "Restore", kControls, kSameLine},
    {Ids::kOn, ControlKind::CheckBox, "On", kControls},
    {Ids::kControllers, ControlKind::ListBox, "", kControls},
    {1, ControlKind::Button, "Ok"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kPasteSpecialFormTable{4033, "Paste Special", kPasteSpecialFormRows};

struct FlagControl {
  FilterBit bit;
  int id;
};

// The flag bits the dialog shows, each with its control.
constexpr FlagControl kFlagControls[] = {
    {FilterBit::UseCurrentTrack, Ids::kUseCurrentTrack},
    {FilterBit::UseCurrentStave, Ids::kUseCurrentStave},
    {FilterBit::Tracks, Ids::kTracks},
    {FilterBit::Staves, Ids::kStaves},
    {FilterBit::MidiEvents, Ids::kMidiEvents},
    {FilterBit::TimeSignatures, 3488},
    {FilterBit::KeySignatures, 3489},
    {FilterBit::Tempo, 3490},
    {FilterBit::TrackName, 3491},
    {FilterBit::InstrumentName, 3492},
    {FilterBit::Lyrics, 3493},
    {FilterBit::ExtendedFlag, 3494},
    {FilterBit::SystemExclusive, 3495},
    {FilterBit::GuitarTab, 3496},
    {FilterBit::Ornament, 3497},
    {FilterBit::NoteOnOff, Ids::kNoteOnOff},
    {FilterBit::Patch, 3499},
    {FilterBit::PitchBend, 3500},
    {FilterBit::AfterTouch, Ids::kAfterTouch},
    {FilterBit::ChannelPressure, 3502},
};

// The boxes the "MIDI Events" box sums up.
constexpr std::array kSummed = {Ids::kNoteOnOff,  3499, 3500,
                                Ids::kAfterTouch, 3502, Ids::kDefeatControlChanges};
// These need a stave choice alone, unlike the track objects below, which need both a stave and a
// track choice.
constexpr std::array kStaveObjects = {3488, 3489, 3490};
constexpr std::array kTrackObjects = {Ids::kMidiEvents,
                                      3491,
                                      3492,
                                      3494,
                                      Ids::kNoteOnOff,
                                      3499,
                                      3500,
                                      Ids::kAfterTouch,
                                      3502,
                                      Ids::kDefeatControlChanges};
constexpr std::array kControllerControls = {Ids::kOn, Ids::kAllOn, Ids::kAllOff, Ids::kRestore};
// Radio ids and set types are converted by adding or subtracting kFirstSet, so the radios must
// stay consecutive and in the order of the FilterList::Type values.
constexpr int kSetCount = 7;  // the sets with a radio: all but Default
constexpr auto kDefaultSet = FilterList::Type::Default;

// The third state of the box stands for "no override", in which case the controllers' own bits
// count. ReadControls does the reverse.
int CheckOfOverride(const std::optional<bool>& override) {
  if (!override) return kIndeterminate;
  return *override ? kChecked : kUnchecked;
}

}  // namespace

// Edits go to copy_, so a cancelled dialog leaves the caller's filters as they were. A set other
// than Default fixes the dialog to that set; Default lets the user switch between sets.
PasteSpecialForm::PasteSpecialForm(std::vector<std::string> names, FilterList& filters,
                                   FilterList::Type set, const std::string& caption)
    : Form(kPasteSpecialFormTable),
      names_(std::move(names)),
      filters_(filters),
      copy_(filters),
      current_(set),
      fixedSet_(set != kDefaultSet) {
  // A position in the controller list is also a bit number in controlChanges, so surplus names are
  // cut off.
  if (names_.size() > Filter::kControllerCount) names_.resize(Filter::kControllerCount);
  SetCaption(caption);
}

const DialogTable& PasteSpecialForm::Controls() { return kPasteSpecialFormTable; }

void PasteSpecialForm::Transfer(Direction direction) {
  // Nothing is done on Set, because Setup fills the controls.
  if (direction != Direction::Get) return;
  // The set on screen has flags that are still only in the controls. They must reach the copy
  // before it replaces the caller's list.
  ReadControls();
  filters_ = copy_;
}

void PasteSpecialForm::Setup() {
  state_[kControllers].items = names_;
  state_[kControllers].selection = -1;
  // SwitchForm is a toggle: this one call lays out the opening form, and a second would flip it.
  SwitchForm();
  for (int i = 0; i < kSetCount; ++i) state_.Enable(kFirstSet + i, !fixedSet_);
  // Default has no radio of its own, so a free choice opens on FileIn. This must come before the
  // radio is checked and the controls are loaded, as both go by current_.
  if (!fixedSet_) current_ = FilterList::Type::FileIn;
  std::vector<int> radios;
  for (int i = 0; i < kSetCount; ++i) radios.push_back(kFirstSet + i);
  state_.CheckRadio(radios, static_cast<int>(current_));
  LoadControls();
}

void PasteSpecialForm::OnControl(int id, ControlEvent event) {
  if (id == kControllers && event == ControlEvent::SelectionChanged) {
    ShowSelectedController(false);
    return;
  }
  if (event != ControlEvent::Clicked) return;
  // The seven set radios are matched as an id range, ahead of the switch on single ids.
  if (id >= kFirstSet && id < kFirstSet + kSetCount) {
    SwitchSet(id);
    return;
  }
  switch (id) {
    case kAdvanced:
      SwitchForm();
      break;
    case kUseCurrentTrack:
    case kTracks:
    case kUseCurrentStave:
    case kStaves:
      PairRule(id);
      break;
    case kMidiEvents:
      MidiEventsRule();
      break;
    case kDefeatControlChanges:
      ControllerRule();
      Summary();
      break;
    // Note On/Off also governs whether After Touch can be used, so it needs more than the plain
    // summary.
    case kNoteOnOff:
      SummaryWithAfterTouch();
      break;
    case 3499:
    case 3500:
    case kAfterTouch:
    case 3502:
      Summary();
      break;
    case kOn:
      SetControllerOn();
      break;
    case kAllOn:
    case kAllOff:
      SetAllControllers(id == kAllOn);
      break;
    case kRestore:
      Restore();
      break;
    default:
      break;
  }
}

// The basic form shows the object kinds only; the advanced form adds the MIDI event kinds and
// the controllers.
void PasteSpecialForm::SwitchForm() {
  // toBasic_ tells which form this call goes to: true hides the two advanced groups and offers
  // "Advanced >>". It is flipped at the end so that the next click goes the other way.
  state_.SetText(kAdvanced, toBasic_ ? "Advanced >>" : "<< Basic");
  for (const ControlRow& row : kPasteSpecialFormRows)
    if (row.group == kEventsGroup || row.group == kControllersGroup) state_.Show(row.id, !toBasic_);
  toBasic_ = !toBasic_;
}

void PasteSpecialForm::LoadControls() {
  const Filter& filter = Current();
  // The MIDI Events box is skipped because Summary works it out from the boxes loaded here.
  for (const FlagControl& control : kFlagControls)
    if (control.id != kMidiEvents) state_.SetChecked(control.id, filter.Test(control.bit));
  state_[kDefeatControlChanges].check = CheckOfOverride(filter.overrideControlChange);
  // This must run before EnablingRule, which may pass the MIDI Events state on to the summed
  // boxes. A state left from the previous set would overwrite the values just loaded.
  Summary();
  const int controller = SelectedController();
  state_.SetChecked(kOn, controller >= 0 && filter.controlChanges.test(controller));
  EnablingRule();
}

void PasteSpecialForm::ReadControls() {
  Filter& filter = Current();
  for (const FlagControl& control : kFlagControls)
    filter.flags.set(static_cast<std::size_t>(control.bit), state_.IsChecked(control.id));
  const int check = state_.Get(kDefeatControlChanges).check;
  // Indeterminate is stored as no override, checked as true and unchecked as false.
  filter.overrideControlChange =
      check == kIndeterminate ? std::nullopt : std::optional<bool>(check == kChecked);
}

void PasteSpecialForm::Summary() {
  // The first box is the yardstick. With all six checked the sum is checked; with Patch alone
  // unchecked, one box differs from Note On/Off and the sum is indeterminate.
  const int first = state_.Get(kSummed.front()).check;
  const bool same =
      std::ranges::all_of(kSummed, [&](int id) { return state_.Get(id).check == first; });
  state_[kMidiEvents].check = same ? first : kIndeterminate;
}

void PasteSpecialForm::EnablingRule() {
  const bool staves = state_.IsChecked(kStaves) || state_.IsChecked(kUseCurrentStave);
  const bool tracks = state_.IsChecked(kTracks) || state_.IsChecked(kUseCurrentTrack);
  for (const int id : kStaveObjects) state_.Enable(id, staves);
  const bool trackObjects = staves && tracks;
  for (const int id : kTrackObjects) state_.Enable(id, trackObjects);
  for (const int id : kControllerControls) state_.Enable(id, trackObjects);
  // The loops above enabled After Touch and the controller buttons without looking at the boxes
  // they depend on. MidiEventsRule narrows that down again, so it has to come last.
  if (trackObjects) MidiEventsRule();
}

void PasteSpecialForm::MidiEventsRule() {
  const int check = state_.Get(kMidiEvents).check;
  // A definite state is copied to the six summed boxes, the override box included, which then
  // disables the controller buttons. Indeterminate leaves the boxes as they are, and the summary
  // is worked out afresh below.
  if (check != kIndeterminate)
    for (const int id : kSummed) state_[id].check = check;
  ControllerRule();
  SummaryWithAfterTouch();
}

void PasteSpecialForm::ControllerRule() {
  // Single controllers can be edited only while the box is indeterminate, that is, while no
  // override is chosen for them together.
  const bool perController = state_.Get(kDefeatControlChanges).check == kIndeterminate;
  for (const int id : kControllerControls) state_.Enable(id, perController);
  if (perController) ShowSelectedController(true);
}

void PasteSpecialForm::SummaryWithAfterTouch() {
  Summary();
  // Only the enabling follows Note On/Off; the check mark of After Touch stays, and still counts
  // in the summary.
  state_.Enable(kAfterTouch, state_.IsChecked(kNoteOnOff));
}

void PasteSpecialForm::PairRule(int clicked) {
  const auto partner = [](int id) {
    switch (id) {
      case kUseCurrentTrack:
        return kTracks;
      case kTracks:
        return kUseCurrentTrack;
      case kUseCurrentStave:
        return kStaves;
      default:
        return kUseCurrentStave;
    }
  };
  // Checking one of a pair clears the other: Tracks checked clears Use current track. Unchecking
  // does not set the partner, so both may be off, and EnablingRule then disables what depends on
  // them.
  if (state_.IsChecked(clicked)) state_.SetChecked(partner(clicked), false);
  EnablingRule();
}

// "On" shows the selected controller: the set's override when it holds one and overrideFirst
// asks for it, else the controller's own bit; unchecked with none selected.
void PasteSpecialForm::ShowSelectedController(bool overrideFirst) {
  const Filter& filter = Current();
  const int controller = SelectedController();
  bool on = false;
  if (controller >= 0)
    on = overrideFirst && filter.overrideControlChange ? *filter.overrideControlChange
                                                       : filter.controlChanges.test(controller);
  state_.SetChecked(kOn, on);
}

void PasteSpecialForm::SetControllerOn() {
  const int controller = SelectedController();
  // Written to the set at once, since the one On box serves whichever controller is selected and
  // could not give back the earlier ones when the controls are read.
  if (controller >= 0) Current().controlChanges.set(controller, state_.IsChecked(kOn));
}

void PasteSpecialForm::SetAllControllers(bool on) {
  if (on) {
    Current().controlChanges.set();
  } else {
    Current().controlChanges.reset();
  }
  state_.SetChecked(kOn, on);
}

// The controllers as the set came into the dialog.
void PasteSpecialForm::Restore() {
  // filters_ still holds the incoming values because it is replaced only on Get. The test guards
  // at(), which throws for a set that is not in the list; the controllers then stay as edited.
  // Flags and override are not restored.
  if (filters_.contains(current_)) Current().controlChanges = filters_.at(current_).controlChanges;
  ShowSelectedController(false);
}

void PasteSpecialForm::SwitchSet(int radio) {
  // The read must come before current_ changes, or the old set's boxes would be stored in the new
  // set. The radio kFirstSet + 2, for example, then selects the set type with value 2.
  ReadControls();
  current_ = static_cast<FilterList::Type>(radio - kFirstSet);
  LoadControls();
  // For a set with an override, LoadControls leaves On at the controller's own bit; this call
  // shows the override instead.
  ShowSelectedController(true);
}

int PasteSpecialForm::SelectedController() const {
  const int selection = state_.Selection(kControllers);
  // A selection outside the controller range counts as none, so a result of 0 or more can index
  // the controller bits directly. Callers test for -1 first.
  return selection >= 0 && selection < static_cast<int>(Filter::kControllerCount) ? selection : -1;
}

}  // namespace qv::dlg
