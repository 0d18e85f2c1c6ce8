/*
 * Runs the commands that add or delete a stave. Each add command is mapped to a clef kind and ends
 * in AddStaveWithClef, while both ways of deleting end in DeleteStave. Either path first turns
 * away a playing song or a missing one, then opens an undoable operation, changes the song and
 * refreshes the display.
 */
#include "qvcore/frame/addstavecommands.h"

#include <array>
#include <utility>

#include "notifier/inotifier.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/frame/busycursor.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/frame/stavecommands.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/records/addstaveargs.h"
#include "qvcore/records/editstate.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/stavecreation.h"

namespace qv {
namespace {

constexpr int kAddStaveName = 303;
constexpr int kDeleteStaveName = 304;
constexpr int kReplaceEquivalent = 2;
constexpr int kOtherClefKind = 4;

struct ClefRow {
  CommandId command;
  int clefKind;
};
constexpr std::array kClefOfCommand{ClefRow{cmd::AddTrebleStave, 0},
                                    ClefRow{cmd::AddBassStave, 1},
                                    ClefRow{cmd::AddAltoStave, 2},
                                    ClefRow{cmd::AddTenorStave, 3},
                                    ClefRow{cmd::AddDrumStave, kOtherClefKind},
                                    ClefRow{cmd::AddBarberShopTrebleStave, 5},
                                    ClefRow{cmd::AddBarberShopBassStave, 6}};

}  // namespace

AddStaveCommands::AddStaveCommands(EditCommandServices services) : services_(std::move(services)) {}

void AddStaveCommands::Register(CommandRouter& router) {
  // The handlers capture this object, so it must outlive every call the router makes to them.
  router.SetHandler(cmd::AddStave, [this](int) { CMAddStave(); });
  for (const ClefRow& row : kClefOfCommand) {
    router.SetHandler(row.command, [this](int id) { AddStave(id); });
  }
}

int AddStaveCommands::ClefKindOfCommand(int id) {
  for (const ClefRow& row : kClefOfCommand) {
    if (row.command == id) return row.clefKind;
  }
  // An id without a row gets the same clef kind as the drum stave.
  return kOtherClefKind;
}

void AddStaveCommands::AddStaveWithClef(int clefKind) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  // Checked before the operation is opened, so a refused command leaves no empty undo step.
  if (!song || editcommand::IsPlaying(context)) return;
  IUndoManager* undoManager = context.GetUndoManager();
  INotifier* notifier = services_.notifier;
  song->StartNewOperation(ResourceStrings::GetString(kAddStaveName), kUndoableOperation);
  if (!LayoutOf(context).HasRulers()) {
    context.GetPageDetails().GotoPage(graphics::OutputDeviceType::Display, 1);
  }
  // The defaults may be null; the stave then gets no extra space above or below.
  const records::AddStaveArgs* defaults = context.GetStaveDefaults();
  auto [stave, clef, keySig] = MakeStave(
      &context, song, notifier, undoManager, clefKind, defaults ? defaults->spaceAbove : 0,
      defaults ? defaults->spaceBelow : 0, bl::StaveListUtils::MakeDefaultName(song->GetStaves()),
      true, true, 1, 0, true, true, false, false);
  bl::StaveListUtils::Add(song->GetStaves(), notifier, stave);
  // The clef goes into the list once; a second insert of the same clef would stand twice.
  bl::ListUtils::Add(song->GetKeySigList(), notifier, undoManager, clef, kReplaceEquivalent);
  // A stave already changed in this operation is not registered a second time, and nothing is
  // registered while undo is off.
  if (!stave->ChangedInOperation(undoManager->GetOperation()) && undoManager->IsEnabled()) {
    undoManager->GetUndo().Register(stave, nullptr, "");
  }
  editcommand::RebuildAndRepaint(context);
  // Sent last, when the stave is in the song's list and the rebuild has been requested.
  notifier->Notify(StaveCommands::kStaveListChanged);
}

int AddStaveCommands::EvDeleteStave() {
  // If the marker's stave no longer exists, lock gives null and DeleteStave returns 0 without
  // opening an operation.
  return DeleteStave(services_.context->GetEditState().markerPosition.stave.lock());
}

int AddStaveCommands::DeleteStave(const std::shared_ptr<Stave>& stave) {
  IQVContext& context = *services_.context;
  // Tested before the stave, so the result is 1 during playback even when there is no stave. A
  // result of 0 does not tell whether a stave was deleted.
  if (editcommand::IsPlaying(context)) return 1;
  const auto song = context.GetSong();
  if (!song || !stave) return 0;
  // Lives until the function returns, so it spans both the deletion and the repaint.
  BusyCursor busy(services_.showBusy);
  song->StartNewOperation(ResourceStrings::GetString(kDeleteStaveName), kUndoableOperation);
  StaveCommands(&context, song, services_.notifier, context.GetUndoManager()).DeleteStave(stave);
  editcommand::Repaint(context);
  return 0;
}

}  // namespace qv
