/*
 * Carries a selection between song and clipboard as score-file bytes. Copy and cut render the
 * bytes first and open the clipboard only once that has succeeded. Pasting takes the bytes, reads
 * them into a song of their own and merges that into the current one through a filter set.
 * Replicate is a loop of such pastes, so it repeats what the clipboard holds, not the current
 * selection. Paste opens no undo operation itself: its callers here start one first and then run
 * it under RebuildAround.
 */
#include "qvcore/frame/clipboardcommands.h"

#include <fmt/format.h>

#include <utility>

#include "common/log.h"
#include "qvcore/edits/songmerge.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/frame/batchedit.h"
#include "qvcore/frame/busycursor.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/frame/metafileexport.h"
#include "qvcore/frame/regioncommands.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/song.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/undooff.h"
#include "qvcore/records/editstate.h"
#include "qvcore/records/replicateargs.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr int kPasteName = 302;
constexpr int kRenderFailed = 205;
constexpr int kRevision = 77;
constexpr const char* kPasteSpecialCaption = "Paste Special";
constexpr const char* kSetFiltersCaption = "Set Filters";
constexpr const char* kSaveAsSpecialCaption = "Save As Special";

// Turns only kNoTick into 0, so that without a position the work counts from the song's start;
// other ticks pass unchanged.
Tick NotBeforeStart(Tick tick) { return tick == kNoTick ? 0 : tick; }

}  // namespace

ClipboardCommands::ClipboardCommands(EditCommandServices services, IDialogs* dialogs,
                                     gsl::not_null<IClipboard*> clipboard,
                                     gsl::not_null<MetafileExport*> picture,
                                     gsl::not_null<RegionCommands*> regions,
                                     std::function<void()> clear)
    : services_(std::move(services)),
      dialogs_(dialogs),
      clipboard_(clipboard),
      picture_(picture),
      regions_(regions),
      clear_(std::move(clear)) {}

void ClipboardCommands::Register(CommandRouter& router) {
  // Makes a router handler of a member command, dropping the id. The handlers keep `this`, so this
  // object must live as long as the router can run them.
  const auto bind = [this](void (ClipboardCommands::*command)()) {
    return [this, command](int) { (this->*command)(); };
  };
  router.SetHandler(cmd::Copy, bind(&ClipboardCommands::CMCopy));
  router.SetHandler(cmd::Cut, bind(&ClipboardCommands::CMCut));
  router.SetHandler(cmd::CopyPage, bind(&ClipboardCommands::CMCopyPage));
  router.SetHandler(cmd::Paste, bind(&ClipboardCommands::CMPaste));
  router.SetHandler(cmd::PasteSpecial, bind(&ClipboardCommands::CMPasteSpecial));
  router.SetHandler(cmd::Replicate, bind(&ClipboardCommands::CMReplicate));
  router.SetHandler(cmd::MidiFilters, bind(&ClipboardCommands::CMMidiFilters));
  router.SetHandler(cmd::FileSaveAsSpecial, bind(&ClipboardCommands::CMFileSaveAsSpecial));
}

Tick ClipboardCommands::MarkerTick() const {
  return services_.context->GetEditState().markerPosition.tick;
}

Tick ClipboardCommands::BaseTick() const {
  IQVContext& context = *services_.context;
  Tick tick = MarkerTick();
  if (context.GetConfig()->GetInt32("Modes.CopyUsingLowestSelectedBeat", 1) != 0) {
    const auto song = context.GetSong();
    // Without a song the base is 0; a song's start tick still goes through NotBeforeStart below.
    tick = song ? song->GetSelectionStartTick() : 0;
  }
  return NotBeforeStart(tick);
}

Expected<std::vector<std::uint8_t>> ClipboardCommands::RenderFormat(Tick baseTick) {
  IQVContext& context = *services_.context;
  BusyCursor busy(services_.showBusy);
  const auto song = context.GetSong();
  QV2FileWriter writer(&context, std::string(constants::kProductName));
  // CMMidiFilters opens the dialog on this same set, so the choices made there also decide what
  // copy and cut store.
  const Filter& filter = context.GetFilters()[FilterList::Type::Default];
  return writer.SaveBytes(song.get(), baseTick, kRevision, false, &filter);
}

bool ClipboardCommands::PutSelection(Tick baseTick, bool withPicture, std::string_view doing) {
  // A signal stops the rendering of a large selection between two objects: the clipboard keeps
  // what it held.
  auto bytes = [&] {
    // Lives only inside the lambda: the operation has ended before a warning box can open below.
    const RunningOperation rendering(doing);
    return RenderFormat(baseTick);
  }();
  if (!bytes) {
    ShowWarning(fmt::format("Nothing was copied: {}.", bytes.error().description));
    return false;
  }
  if (!clipboard_->Open()) return false;
  clipboard_->Empty();
  if (withPicture &&
      services_.context->GetConfig()->GetInt32("MetaFile.UseCopyOperation", 0) != 0) {
    picture_->DoWMF();
  }
  // An empty rendering is never put and ends in the same warning as a failed PutScore. The
  // emptiness test must come first, since the move gives the bytes away.
  const bool rendered = !bytes->empty() && clipboard_->PutScore(std::move(*bytes));
  clipboard_->Close();
  if (!rendered) ShowWarning(ResourceStrings::GetString(kRenderFailed));
  return rendered;
}

void ClipboardCommands::ShowWarning(const std::string& text) {
  services_.messageBox->Show(services_.owner, text,
                             ResourceStrings::GetString(ResourceStrings::kMessageBoxCaption),
                             kOkWithWarningIcon);
}

void ClipboardCommands::CMCopy() { PutSelection(BaseTick(), true, "Copy"); }

void ClipboardCommands::CMCut() {
  // Nothing is cleared that did not reach the clipboard. The box a failed copy shows is answered
  // before the clearing operation starts.
  if (!PutSelection(BaseTick(), false, "Cut") || !clear_) return;
  const RunningOperation running("Cut");
  clear_();
}

// Puts only the picture on the clipboard and no score bytes, whatever "MetaFile.UseCopyOperation"
// says. The box is hidden again also when the clipboard does not open.
void ClipboardCommands::CMCopyPage() {
  IQVContext& context = *services_.context;
  if (dialogs_) dialogs_->ShowCopyingBox(context.GetSongFileName().string());
  if (clipboard_->Open()) {
    clipboard_->Empty();
    picture_->DoWMF();
    clipboard_->Close();
  }
  if (dialogs_) dialogs_->HideCopyingBox();
}

void ClipboardCommands::PasteAtMarker(FilterList::Type set) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song) return;
  const Tick tick = NotBeforeStart(MarkerTick());
  // The read and the merge stop at their stop points on a signal; the guard undoes the paste.
  const RunningOperation running("Paste");
  // Started before Paste runs, so that the merge's changes fall into this one undo step.
  song->StartNewOperation(ResourceStrings::GetString(kPasteName), kUndoableOperation);
  // The display is built again from the song: no display update per object read or merged.
  editcommand::RebuildAround(context, *services_.displayUpdates,
                             [&] { Paste(set, 0, tick, context.GetCurrentPage(), false); });
}

void ClipboardCommands::CMPaste() { PasteAtMarker(FilterList::Type::Paste); }

void ClipboardCommands::CMPasteSpecial() {
  IQVContext& context = *services_.context;
  if (!dialogs_ ||
      !dialogs_->RunPasteSpecial(context.GetControlChangeList(), context.GetFilters(),
                                 FilterList::Type::PasteSpecial, kPasteSpecialCaption)) {
    return;
  }
  // The dialog has edited the context's filter sets in place, so naming the set is enough for the
  // paste to use the new choices.
  PasteAtMarker(FilterList::Type::PasteSpecial);
}

void ClipboardCommands::CMMidiFilters() {
  EditFilterSet(FilterList::Type::Default, kSetFiltersCaption);
}

void ClipboardCommands::CMFileSaveAsSpecial() {
  EditFilterSet(FilterList::Type::FileOut, kSaveAsSpecialCaption);
}

void ClipboardCommands::EditFilterSet(FilterList::Type set, const std::string& caption) {
  IQVContext& context = *services_.context;
  if (!dialogs_) return;
  // The answer is not needed: the edits are made in the context's own sets and no action follows
  // them.
  dialogs_->RunPasteSpecial(context.GetControlChangeList(), context.GetFilters(), set, caption);
}

// Does nothing without a song or while playing. Failing to open the clipboard or to get a score
// from it is logged, not shown, and leaves the song alone.
void ClipboardCommands::Paste(FilterList::Type set, Bar barOffset, Tick tick, int page,
                              bool atBar) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || editcommand::IsPlaying(context)) return;
  BusyCursor busy(services_.showBusy);
  if (!clipboard_->Open()) {
    QV_LOG_ERROR("could not open clipboard");
    return;
  }
  const ScoreBytes bytes = clipboard_->GetScore();
  // Closed before the read and merge, which need only `bytes`, so the clipboard is not held during
  // the long part.
  clipboard_->Close();
  if (!bytes) {
    QV_LOG_ERROR("could not get data from clipboard");
    return;
  }
  // Set only once there are bytes to read; the early returns above leave the display list as it
  // is.
  context.GetDisplayList().SetNeedsRebuild(true);
  // Kept so that the last line can return to this page, whatever page the merge leaves current.
  const int current = context.GetCurrentPage();
  const Filter& filter = context.GetFilters()[set];
  IUndoManager* undo = context.GetUndoManager();
  // The reader builds its song with this. That song shares the context's notifier and undo manager
  // with the current one, which is why the read below runs under UndoOff.
  const auto factory = [&context]() -> std::shared_ptr<ISong> {
    return MakeSong(&context, context.GetNotifier(), context.GetUndoManager(), *context.GetConfig(),
                    context.GetCrotchetDuration());
  };
  QV2FileReader reader(&context, std::string(constants::kProductName));
  const io::ReadResult read = [&] {
    // Covers the read alone. The scope ends with the lambda, before MergeSong gets the same undo
    // manager for its changes to the current song.
    const UndoOff undoOff(undo);
    return reader.LoadBytes(*bytes, factory, barOffset, tick, atBar, &filter);
  }();
  if (read.error) QV_LOG_WARN("the clipboard's score was read only in part: {}", *read.error);
  // A read error does not prevent the merge: whatever song the reader could build is still merged,
  // and only a missing one is skipped.
  if (read.song) MergeSong(song, read.song.get(), tick, page, &filter, context.GetNotifier(), undo);
  context.SetCurrentPage(current);
}

void ClipboardCommands::CMReplicate() {
  records::ReplicateArgs args = regions_->GetReplicateArgs();
  if (!dialogs_ || !dialogs_->RunReplicate(args)) return;
  // Kept only after OK, so a cancelled dialog leaves the earlier values for next time.
  regions_->SetReplicateArgs(args);
  Replicate(args.bars, args.beats, args.count);
}

void ClipboardCommands::Replicate(int bars, int beats, int count) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || editcommand::IsPlaying(context)) return;
  Tick position = NotBeforeStart(MarkerTick());
  song->StartNewOperation("Replicate", kUndoableOperation);
  editcommand::RebuildAround(context, *services_.displayUpdates, [&] {
    // Ends with the lambda, so the edit mode is 0 again before RebuildAround goes on after the
    // pastes.
    BatchEdit batch(&context, services_.showBusy);
    const auto [numerator, denominator] = bl::TimeSigUtils::DefaultMeter(&context);
    const Tick crotchet = context.GetCrotchetDuration();
    // The first copy lands on the marker itself. With 2 bars, 1 beat and a count of 3 from bar 5
    // beat 1 in 4/4, the copies start at bar 5 beat 1, bar 7 beat 2 and bar 9 beat 3. A count of 0
    // or less pastes nothing.
    for (int copy = 0; copy < count; ++copy) {
      Paste(FilterList::Type::Merge, 0, position, context.GetCurrentPage(), true);
      // The step goes through bar and beat instead of adding a fixed number of ticks, because a
      // bar's length depends on the time signatures. It is worked out after the paste, so it uses
      // the globals list as that paste left it.
      BarBeatTick at = bl::TimeSigUtils::BarBeatTickForTick(song->GetGlobalsList(), position,
                                                            crotchet, numerator, denominator, 0);
      at.bar += bars;
      at.beat += beats;
      position = bl::TimeSigUtils::TickForBarBeatTick(song->GetGlobalsList(), at, crotchet,
                                                      numerator, denominator);
    }
  });
}

}  // namespace qv
