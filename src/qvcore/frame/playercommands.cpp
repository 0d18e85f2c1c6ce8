/*
 * Routes the frame's transport commands to the play window's model. Register binds the command ids
 * to member functions, which ask the host for the model anew at every command and skip the call
 * when it is null. The play and record commands first store a record mode in the context; auto
 * repeat flips a control flag there and needs no model.
 */
#include "qvcore/frame/playercommands.h"

#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/frame/iframehost.h"
#include "qvcore/playback/iplaywindowmodel.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr int kPlayMode = 0;
constexpr int kStepRecordMode = 1;

}  // namespace

PlayerCommands::PlayerCommands(gsl::not_null<IQVContext*> context, gsl::not_null<IFrameHost*> host)
    : context_(context), host_(host) {}

void PlayerCommands::Register(CommandRouter& router) {
  const auto set = [this, &router](CommandId id, void (PlayerCommands::*command)()) {
    // The handler keeps this, so the object must outlive its registration in the router; the int
    // argument is ignored.
    router.SetHandler(id, [this, command](int) { (this->*command)(); });
  };
  set(cmd::Play, &PlayerCommands::CMPlay);
  set(cmd::PlayCurrentTrack, &PlayerCommands::CMPlayCurrentTrack);
  set(cmd::PlayCurrentStave, &PlayerCommands::CMPlayCurrentStave);
  set(cmd::PlaySelection, &PlayerCommands::CMPlaySelection);
  set(cmd::Record, &PlayerCommands::CMRecord);
  set(cmd::StepRecord, &PlayerCommands::CMStepRecord);
  set(cmd::Pause, &PlayerCommands::CMPause);
  set(cmd::Rewind, &PlayerCommands::CMRewind);
  set(cmd::AutoRepeat, &PlayerCommands::CMAutoRepeat);
}

IPlayWindowModel* PlayerCommands::Model() const { return host_->GetPlayWindowModel(); }

// Resets the mode before looking up the model, so a mode 1 left by CMStepRecord ends even when
// this returns null.
IPlayWindowModel* PlayerCommands::ForPlaying() const {
  context_->SetRecordMode(kPlayMode);
  return Model();
}

void PlayerCommands::CMPlay() {
  if (IPlayWindowModel* model = ForPlaying()) model->PlayAll(kPlayRange, kPlayRange);
}

void PlayerCommands::CMPlayCurrentTrack() {
  if (IPlayWindowModel* model = ForPlaying()) model->PlayTrack(kPlayRange, kPlayRange);
}

void PlayerCommands::CMPlayCurrentStave() {
  if (IPlayWindowModel* model = ForPlaying()) model->PlayStave(kPlayRange, kPlayRange);
}

void PlayerCommands::CMPlaySelection() {
  if (IPlayWindowModel* model = ForPlaying()) model->PlaySelection(kPlayRange, kPlayRange);
}

// Ordinary recording runs in mode 0 as well; only CMStepRecord sets 1.
void PlayerCommands::CMRecord() {
  if (IPlayWindowModel* model = ForPlaying()) model->Record();
}

void PlayerCommands::CMStepRecord() {
  IPlayWindowModel* model = Model();
  if (!model) return;
  // Comes after the null check, unlike in ForPlaying, so without a model the mode stays as it was.
  context_->SetRecordMode(kStepRecordMode);
  model->StepRecord();
}

void PlayerCommands::CMPause() {
  if (IPlayWindowModel* model = Model()) model->Pause();
}

void PlayerCommands::CMRewind() {
  if (IPlayWindowModel* model = Model()) model->Rewind();
}

void PlayerCommands::CMAutoRepeat() {
  ControlFlags& flags = context_->GetControlFlags();
  flags.SetPlayAutoRepeat(!flags.GetPlayAutoRepeat());
}

}  // namespace qv
