/*
 * Asks for the auto layout settings, then runs the layout job on the song as one undoable
 * operation. While the job works, scope objects hold the running flag, the batch edit and the
 * suppression of display updates; leaving the scope ends them in reverse order. Only then is the
 * page rebuilt and repainted.
 */
#include "qvcore/frame/autolayoutcommand.h"

#include <algorithm>
#include <utility>

#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/frame/batchedit.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/frame/displayupdates.h"
#include "qvcore/layout/autolayout.h"
#include "qvcore/layout/beamsystems.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/ornament.h"

namespace qv {
namespace {

constexpr const char* kInitialising = "Initialising...";

// The job owns the box it is given; this one only lends the command's box.
class LentBox final : public IProcessDlg {
 public:
  // Keeps a reference only, so the lent box must outlive this object.
  explicit LentBox(IProcessDlg& box) : box_(box) {}
  void SetText(const std::string& text) override { box_.SetText(text); }
  void PostProgress(std::intptr_t wParam, std::intptr_t lParam) override {
    box_.PostProgress(wParam, lParam);
  }
  void PumpMessages() override { box_.PumpMessages(); }
  [[nodiscard]] bool IsCancelled() const override { return box_.IsCancelled(); }

 private:
  IProcessDlg& box_;
};

// Sets a flag for the life of the scope.
class Scoped {
 public:
  explicit Scoped(std::function<void(bool)> set) : set_(std::move(set)) {
    if (set_) set_(true);
  }
  ~Scoped() {
    // Runs on an exception too, so the flag cannot stay set after a failed job.
    if (set_) set_(false);
  }
  // A copy would clear the flag a second time, possibly while the original scope is still running.
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;

 private:
  std::function<void(bool)> set_;
};

}  // namespace

AutoLayoutCommand::AutoLayoutCommand(EditCommandServices services, IDialogs* dialogs,
                                     std::function<void(bool)> setRunning, WarningCallback warn)
    : services_(std::move(services)),
      dialogs_(dialogs),
      setRunning_(std::move(setRunning)),
      warn_(std::move(warn)) {}

void AutoLayoutCommand::Register(CommandRouter& router) {
  router.SetHandler(cmd::AutoLayout, [this](int) { CMAutoLayout(); });
}

void AutoLayoutCommand::CMAutoLayout() {
  IQVContext& context = *services_.context;
  if (!dialogs_ || !context.GetSong() || editcommand::IsPlaying(context)) return;
  const auto config = context.GetConfig();
  records::AutoLayoutArgs args;
  args.Load(*config);
  // Filled after Load, because the list is built around the loaded Resolution.
  args.resolutions =
      records::ComboData::WithText(NamesOf(context.GetNoteDurationNames()), args.Resolution);
  if (!dialogs_->RunAutoLayout(args)) return;
  // Reached only when the dialog was accepted; a cancelled one leaves the stored settings alone.
  args.Save(*config);
  Run(args);
}

// Relies on a song and a dialogs object being present: CMAutoLayout checks both beforehand, and
// they are not tested again here.
void AutoLayoutCommand::Run(const records::AutoLayoutArgs& args) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  // A termination signal stops the job at its next stop point; the action guard then undoes
  // the operation, so the song is kept as it was before it.
  const RunningOperation operation("Auto Layout");
  {
    Scoped running(setRunning_);
    BatchEdit batch(&context, services_.showBusy);
    song->StartNewOperation("Auto Layout", kUndoableOperation);
    std::unique_ptr<IProcessDlg> box = dialogs_->OpenProgressBox();
    // The job also runs without a progress box when none could be opened.
    if (box) {
      box->SetText(kInitialising);
      box->PumpMessages();
    }
    DisplayUpdates& updates = *services_.displayUpdates;
    // Declared after the batch and the box, so updates are let through again before either of
    // those ends.
    Scoped suppressed([&updates](bool on) { updates.SetSuppressed(on); });
    INotifier* notifier = services_.notifier;
    // Gives the job a way to create rests: each one is made through MakeOrnament and put into the
    // song's list before the job receives it. The context is captured by reference, which holds
    // because the job ends within this scope.
    auto makeRest = [&context, song, notifier](const std::shared_ptr<Track>& track,
                                               const std::shared_ptr<Stave>& stave, Tick tick,
                                               NotePitch pitch, SymbolIndex symbol) {
      auto rest = MakeOrnament(&context, song, notifier, context.GetUndoManager(), track, stave,
                               tick, pitch.step, symbol);
      song->AddToList(rest);
      return rest;
    };
    const auto meter = bl::TimeSigUtils::DefaultMeter(&context);
    const bool doubleDotted = context.GetDisplaySettings().allowDoubleDottedNotes == 1;
    auto job =
        MakeAutoLayout(song, context.GetCrotchetDuration(), meter.numerator, meter.denominator,
                       context.GetNoteDurationNames(), &args, doubleDotted, makeRest,
                       MakeAutoLayoutBeamCheck(&context, ShowingEachTextOnce(warn_)));
    if (box) {
      IProcessDlg* lent = box.get();
      // The job gets a wrapper to own and destroy, while the real box stays with this function.
      // The box is declared before the job and is therefore destroyed after it, so the raw pointer
      // stays valid throughout.
      job->SetProgressBox([lent] { return std::make_unique<LentBox>(*lent); });
    }
    job->Execute();
    // The new beams are kept on one system each, as a file's are when it is opened.
    bl::BeamSystems::LayOutAndKeepAllOnOneSystem(context);
  }
  editcommand::RebuildAndRepaint(context);
}

}  // namespace qv
