/*
 * Works out whether shared commands are available, and for some of them the menu text, and writes
 * both into the CommandState passed in. Every answer is read afresh from the context, the frame
 * host and the operationRunning callback, so no result is kept between calls. The selection and
 * paste checks build on IsIdle, which joins the player and the long operation, while undo and redo
 * ask about the player alone.
 */
#include "qvcore/frame/sharedenablers.h"

#include <fmt/format.h>

#include "notifier/notifiertypes.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/acceleratortables.h"
#include "qvcore/frame/iframehost.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/playback/iplaywindowmodel.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

// Null when no song is open or there is no undo manager. The pointer is borrowed from the manager
// and is meant for use within the call.
const IUndo* UndoOfOpenSong(IQVContext& context) {
  if (!context.GetSong()) return nullptr;
  const IUndoManager* manager = context.GetUndoManager();
  return manager ? &manager->GetUndo() : nullptr;
}

// With the name "Add Track" and the keys "Ctrl+Z", the verb "Undo" gives "Undo Add Track", a tab
// and "Ctrl+Z". An empty name also drops the space before it, leaving "Undo", the tab and the
// keys.
std::string NamedText(std::string_view verb, const std::string& name, std::string_view keys) {
  return name.empty() ? fmt::format("{}\t{}", verb, keys)
                      : fmt::format("{} {}\t{}", verb, name, keys);
}

}  // namespace

SharedEnablers::SharedEnablers(gsl::not_null<IQVContext*> context, gsl::not_null<IFrameHost*> host,
                               Flag operationRunning)
    : context_(context), host_(host), operationRunning_(std::move(operationRunning)) {}

const IPlayWindowModel* SharedEnablers::PlayModel() const { return host_->GetPlayWindowModel(); }

bool SharedEnablers::IsPlayerIdle() const {
  const IPlayWindowModel* model = PlayModel();
  return !model || (!model->IsPlaying() && !model->IsRecording());
}

// Calling an empty std::function throws, so it is tested first; without a callback nothing counts
// as running.
bool SharedEnablers::IsBusy() const { return operationRunning_ && operationRunning_(); }

bool SharedEnablers::IsIdle() const { return !IsBusy() && IsPlayerIdle(); }

// The idle test comes first, so the song and its selection are not read while the player or a long
// operation is busy.
bool SharedEnablers::HasSelection() const {
  if (!IsIdle()) return false;
  const auto song = context_->GetSong();
  return song && !song->GetSelectList().Empty();
}

bool SharedEnablers::CanPaste() const { return IsIdle() && host_->ClipboardHoldsScore(); }

void SharedEnablers::CEIdle(CommandState& state) const { state.enabled = IsIdle(); }

void SharedEnablers::CEHasSelection(CommandState& state) const { state.enabled = HasSelection(); }

void SharedEnablers::CECanPaste(CommandState& state) const { state.enabled = CanPaste(); }

void SharedEnablers::CEUndo(CommandState& state) const {
  const IUndo* undo = IsPlayerIdle() ? UndoOfOpenSong(*context_) : nullptr;
  state.enabled = undo && undo->CanUndo();
  // The text is set even when the command is disabled, so the name of an earlier operation doesn't
  // linger in the menu.
  state.text = NamedText("Undo", state.enabled ? undo->GetUndoName() : std::string{},
                         CommandKeyText(cmd::Undo));
}

void SharedEnablers::CERedo(CommandState& state) const {
  const IUndo* undo = IsPlayerIdle() ? UndoOfOpenSong(*context_) : nullptr;
  const bool hasRedo = undo && !undo->IsRedoEmpty();
  // With two redo entries the text still names the operation but the command is disabled; with
  // three it is enabled.
  state.enabled = hasRedo && undo->RedoCount() >= kSmallestRedo;
  state.text =
      NamedText("Redo", hasRedo ? undo->GetRedoName() : std::string{}, CommandKeyText(cmd::Redo));
}

void SharedEnablers::CEPlay(CommandState& state) const {
  const IPlayWindowModel* model = PlayModel();
  state.enabled = model && !model->IsRecording();
  // A disabled command keeps the text it came with.
  if (!state.enabled) return;
  const bool playing = context_->GetPlayerStatus() == static_cast<int>(PlayerStatus::Playing);
  state.text = fmt::format("{}\t{}", playing ? "&Stop" : "&Play", CommandKeyText(cmd::Play));
}

// Pause and Resume both name the key that runs this command.
void SharedEnablers::CEPause(CommandState& state) const {
  // The early return below also guards the later model->IsPaused(): past it, the model is known to
  // exist.
  const IPlayWindowModel* model = PlayModel();
  state.enabled = model && context_->GetPlayerStatus() == static_cast<int>(PlayerStatus::Playing);
  if (!state.enabled) return;
  state.text =
      fmt::format("{}\t{}", model->IsPaused() ? "&Resume" : "&Pause", CommandKeyText(cmd::Pause));
}

void SharedEnablers::CERecord(CommandState& state) const {
  const IPlayWindowModel* model = PlayModel();
  // A missing model disables recording here, whereas IsPlayerIdle counts it as idle.
  state.enabled = model && !model->IsPlaying() && !model->IsRecording();
}

void SharedEnablers::CEAlwaysChecked(CommandState& state) {
  state.enabled = true;
  state.checked = true;
}

}  // namespace qv
