/*
 * Edits a tempo change through a copied record, writing tick and tempo back as one operation once
 * the position has converted. A tempo of 0 is first replaced by the configured default, so the
 * dialog opens with that number in place.
 */
#include "qvcore/dlg/tempoeditor.h"

#include "qvcore/dlg/ieditordialogs.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/tempo.h"

namespace qv::dlg {
namespace {

constexpr int kEditTempoName = 323;
constexpr int kDefaultTempo = 120;

}  // namespace

bool TempoEditor::Edit(const std::shared_ptr<MusicObjectImpl>& object) {
  const auto tempo = std::dynamic_pointer_cast<Tempo>(object);
  if (!tempo || IsPlaying()) return false;
  if (tempo->GetTempo() == 0) {
    // Its own step: undoing it must not undo the step before.
    StartOperation(ResourceStrings::GetString(kEditTempoName));
    tempo->SetTempo(Context().GetConfig()->GetInt32("Defaults.Tempo", kDefaultTempo));
  }
  records::TempoArgs args{PositionText(tempo->GetTick()), tempo->GetTempo()};
  const Answer answer = Ask(&IEditorDialogs::RunTempo, args);
  // An answer that ends the edit here leaves a default filled in above in the object, as nothing
  // here takes it back.
  if (answer != Answer::Changed) return answer == Answer::Unchanged;
  const auto tick = PositionTick(args.position);
  if (!tick) return Refuse(tick.error());
  StartOperation(ResourceStrings::GetString(kEditTempoName));
  tempo->SetTick(*tick);
  tempo->SetTempo(args.tempo);
  AnnounceChanged(*tempo);
  return true;
}

}  // namespace qv::dlg
