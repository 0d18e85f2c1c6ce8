/*
 * Lays out the transport buttons, the position bar, the record strip and the readout, and routes
 * what the user does in them to the play model or the song. Button clicks, bar ends, typed
 * positions and new record ranges pass through RunAction, which does nothing until SetContext
 * supplies a runner. In the other direction the view methods bring button states, ranges and the
 * play tick to the children. The strip, the bar and the readout do not call each other: the
 * lambdas made in the constructor connect them.
 */
#include "gui/palettes/playwindow.h"

#include <variant>

#include "gui/palettes/playbar.h"
#include "gui/palettes/qvreadoutwindow.h"
#include "gui/palettes/recordwindow.h"
#include "gui/palettes/zeltbitbutton.h"
#include "platform/ui/messagebox.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/iplaymarkers.h"
#include "qvcore/model/isong.h"
#include "qvcore/palettes/playbarrange.h"
#include "qvcore/palettes/transportbuttons.h"
#include "qvcore/playback/playwindowmodel.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::gui {

namespace {

constexpr int kStripHeight = 10;
constexpr const char* kSetRecordRange = "Set Record Range";

}  // namespace

PlayWindow::PlayWindow(wxWindow* parent, IWindowDispatcher* dispatcher)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 30), wxSize(470, 28), wxBORDER_SIMPLE | wxCLIP_SIBLINGS,
               "SoundPlay") {
  SetBackgroundColour(wxColour(192, 192, 192));
  // Each button is placed at controlsX_, which then moves on by one step. After the loop it is the
  // left edge of the bar and the strip, and OnSize relies on it.
  for (const TransportButton& button : TransportButtons()) {
    auto* made = new ZeltBitButton(
        this, button.id, wxRect(controlsX_, 0, kTransportButtonWidth, kTransportButtonHeight),
        button.bitmapId, button.pressedBitmapId, 0);
    made->SetToolTip(button.tooltip);
    buttons_.push_back(made);
    controlsX_ += kTransportButtonStep;
  }
  positionBar_ = new PlayBar(this, {.stepped = [this](Tick tick) { OnBarScrolled(tick, true); },
                                    .playFrom =
                                        [this](Tick tick) {
                                          RunAction("Play from the position bar",
                                                    [this, tick] { GetModel().PlayFrom(tick); });
                                        }});
  // The callbacks read readout_ and controller_ when they run, not here, so both can be made
  // further down.
  recordWindow_ = new RecordWindow(
      this, {.showTickIfIdle = [this](Tick tick) { ShowTickIfIdle(tick); },
             .becomePositionTarget =
                 [this] {
                   readout_->SetPositionTarget([this](Tick tick) {
                     RunAction("Typed position",
                               [this, tick] { recordWindow_->TypePosition(tick); });
                   });
                 },
             .setRecordRange =
                 [this](Tick from, Tick to) {
                   RunAction(kSetRecordRange, [this, from, to] { SetRecordRange(from, to); });
                 }});
  readout_ = new QVReadoutWindow(this);
  // The model posts its boxes to the window thread: one that runs after the window is gone
  // shows nothing.
  auto model = std::make_unique<PlayWindowModel>(
      [this, alive = std::weak_ptr<const bool>(alive_)](std::variant<int, const std::string> text,
                                                        const std::string& caption, int style) {
        if (alive.expired()) return;
        // The text is either the number of a resource string, looked up here, or the finished
        // words.
        const std::string shown = std::holds_alternative<int>(text)
                                      ? ResourceStrings::GetString(std::get<int>(text))
                                      : std::get<const std::string>(text);
        ShowMessage(shown, caption, style);
      },
      dispatcher);
  controller_ = std::make_unique<PlayWindowController>(std::move(model), dispatcher, this);
  Bind(wxEVT_BUTTON, &PlayWindow::OnButton, this);
  Bind(wxEVT_SIZE, &PlayWindow::OnSize, this);
}

// Destroys the controller, with the model moved into it, before any member goes. run_ is declared
// after controller_ and would otherwise be destroyed first.
PlayWindow::~PlayWindow() { controller_.reset(); }

void PlayWindow::SetContext(IQVContext* context, INotifier* notifier,
                            std::function<void(int)> useAccelerators, UserActionRunner run) {
  // The context, the runner and the readout are set before the controller gets the context, so a
  // view method called from there already finds them.
  context_ = context;
  run_ = std::move(run);
  readout_->SetContext(context, std::move(useAccelerators));
  controller_->SetContext(context, notifier);
}

bool PlayWindow::CanClose(PlayWindowController::Clock::duration limit) {
  return controller_->CanClose(limit);
}

void PlayWindow::ShowMessage(const std::string& text, const std::string& caption, int style) {
  ui::ShowMessageBox(this, text, caption, static_cast<unsigned>(style));
}

ZeltBitButton* PlayWindow::GetButton(int id) const {
  for (ZeltBitButton* button : buttons_) {
    if (button->GetId() == id) return button;
  }
  return nullptr;
}

// The three ids must be among TransportButtons(), since GetButton gives null for an id it does not
// find.
void PlayWindow::SetTransportStates(bool playing, bool paused, bool recording) {
  GetButton(kPlayButton)->SetState(playing ? 1 : 0);
  GetButton(kPauseButton)->SetState(paused ? 1 : 0);
  GetButton(kRecordButton)->SetState(recording ? 1 : 0);
}

// Without a context or a song the controls keep what they show.
void PlayWindow::RefreshPositionControls() {
  if (context_ == nullptr || !context_->GetSong()) return;
  const ISong& song = *context_->GetSong();
  const IPlayMarkers& markers = song.GetPlayMarkers();
  const Tick extent = SongExtent(song);
  positionBar_->RefreshRange(extent, markers.GetPlayFromTick());
  recordWindow_->Refresh(extent, markers.GetRecordFromTick(), markers.GetRecordToTick());
  readout_->ShowPlayFrom();
}

// The readout follows the tick even while the user holds the bar and SetTick leaves the thumb
// alone.
void PlayWindow::ShowPlayTick(Tick tick) {
  positionBar_->SetTick(tick);
  readout_->ShowTick(tick);
}

void PlayWindow::ShowTickIfIdle(Tick tick) {
  if (!GetModel().IsPlaying() && !GetModel().IsRecording()) readout_->ShowTick(tick);
}

void PlayWindow::OnBarScrolled(Tick tick, bool show) {
  // SetTick returns false while the user holds the bar, and the readout then keeps its text.
  if (show && positionBar_->SetTick(tick)) readout_->ShowTick(tick);
}

void PlayWindow::RunAction(std::string_view name, const std::function<void()>& step) {
  if (run_) (void)run_(name, step);
}

// One undo step that moves both markers.
void PlayWindow::SetRecordRange(Tick from, Tick to) {
  const auto song = context_ != nullptr ? context_->GetSong() : nullptr;
  if (!song) return;
  // The operation is opened before either marker moves, so that both changes fall into it.
  song->StartNewOperation(kSetRecordRange, kUndoableOperation);
  IPlayMarkers& markers = song->GetPlayMarkers();
  markers.SetRecordFromTick(from);
  markers.SetRecordToTick(to);
}

void PlayWindow::OnButton(wxCommandEvent& event) {
  const int id = event.GetId();
  // Starts as true so that a click the runner does not pass on, as before SetContext, counts as
  // handled. The step captures it by reference, so the runner has to call the step before it
  // returns.
  bool taken = true;
  RunAction("Player bar button", [this, id, &taken] { taken = controller_->ButtonClicked(id); });
  if (!taken) event.Skip();
}

void PlayWindow::OnSize(wxSizeEvent& event) {
  const int width = GetClientSize().GetWidth();
  // A size event can come before SetContext; the height is then 16, the same as the setting's
  // default.
  const int h = context_ ? context_->GetConfig()->GetInt32("PlayerBar.ScrollBarHeight", 16) : 16;
  // With controlsX_ at 150, a client width of 470 leaves 470 - 150 - 70 = 250 pixels for the bar
  // and the strip. Below 220 the result would be negative, so it is held at 0.
  const int controlsWidth = std::max(width - controlsX_ - kReadoutWidth, 0);
  positionBar_->SetSize(controlsX_, 0, controlsWidth, h);
  recordWindow_->SetSize(controlsX_, h, controlsWidth, kStripHeight);
  readout_->SetSize(width - kReadoutWidth, 0, kReadoutWidth, 28);
  event.Skip();
}

}  // namespace qv::gui
