#include "qvcore/frame/objecteditcommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "qvcore/context/iqvcontext.h"
#include "qvcore/dlg/addstaveargs.h"
#include "qvcore/dlg/clefargs.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/frame/stavecommands.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/song.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/symbols/clef.h"

namespace qv {
namespace {

constexpr int kEditStaveName = 313;
constexpr int kSettingEditMode = 1;
constexpr int kNormalEditMode = 0;
constexpr int kBraceStyles = 2;

}  // namespace

ObjectEditCommands::ObjectEditCommands(EditCommandServices services, IDialogs* dialogs)
    : services_(std::move(services)), dialogs_(dialogs) {}

std::string ObjectEditCommands::AfterTouchText(const AfterTouchList& points) {
  std::string text;
  for (const AfterTouch& point : points) {
    text += fmt::format("{:04X}:{:02X} ", static_cast<std::uint32_t>(point.GetTick()),
                        static_cast<std::uint32_t>(point.GetPressure()));
  }
  return text;
}

bool ObjectEditCommands::EditClef(const std::shared_ptr<Clef>& clef) {
  const auto song = services_.context->GetSong();
  if (!song || !clef || !dialogs_) return false;
  dlg::ClefArgs args{static_cast<std::uint32_t>(clef->GetScalePercent())};
  if (!dialogs_->RunClef(args)) return false;
  song->StartNewOperation("Edit Clef", kUndoableOperation);
  clef->SetScalePercent(std::clamp(static_cast<int>(args.displaySize), kLowestClefPercent, kHighestClefPercent));
  return true;
}

data::AddStaveArgs ObjectEditCommands::MakeStaveArgs(const std::shared_ptr<Stave>& stave) const {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  data::AddStaveArgs args;
  if (const data::AddStaveArgs* defaults = context.GetStaveDefaults()) args = *defaults;
  args.staveTitle = stave->GetName();
  const auto clef = bl::KeySigUtils::ClefForTick(song->GetKeySigList(), 0, stave.get());
  args.clefTypeIndex = clef && *clef ? StaveCommands::ClefTypeOfIndex((*clef)->GetClefType()) : 0;
  args.visible = stave->IsVisible();
  args.printable = stave->IsPrintable();
  args.hideClef = stave->IsClefHidden();
  args.hideLines = stave->AreLinesHidden();
  args.join = stave->IsJoinToLast();
  args.brace = stave->IsBraceToLast();
  if (stave->GetBraceType() >= 0 && stave->GetBraceType() < kBraceStyles) {
    args.braceTypeIndex = stave->GetBraceType();
  }
  args.selected = song->GetSelectList().Contains(stave);
  args.selectNotes.reset();
  args.spaceAbove = stave->GetSpaceAbove();
  args.spaceBelow = stave->GetSpaceBelow();
  if (const auto concrete = std::dynamic_pointer_cast<Song>(song)) {
    args.notes = static_cast<int>(
        concrete->CountObjects(static_cast<int>(ObjectType::Note), stave, nullptr));
  }
  return args;
}

bool ObjectEditCommands::EditStave(const std::shared_ptr<Stave>& stave) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !stave || !dialogs_ || editcommand::IsPlaying(context)) return false;
  data::AddStaveArgs args = MakeStaveArgs(stave);
  // Opened first: what the dialog's "Titles..." button changes belongs to this step.
  song->StartNewOperation(ResourceStrings::GetString(kEditStaveName), kUndoableOperation);
  if (!dialogs_->RunEditStave(args, stave)) return false;
  context.SetStaveDefaults(args);
  context.SetEditMode(kSettingEditMode);
  StaveCommands(&context, song, services_.notifier, context.GetUndoManager())
      .ApplyStaveSettings(args, stave);
  context.SetEditMode(kNormalEditMode);
  return true;
}

}  // namespace qv
