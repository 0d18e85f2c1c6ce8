#pragma once
// The player bar: rewind, play, pause, stop and record buttons, the position bar with the
// record strip under it and the readout at the right end. It owns the transport model, which
// the frame's player commands reach through it, and stops the transport, waiting a bounded
// time, before the main window closes. Window thread only.

#include <wx/window.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "qvcore/frame/useractionguard.h"
#include "qvcore/palettes/playwindowcontroller.h"

namespace qv {
class INotifier;
class IPlayWindowModel;
class IQVContext;
class IWindowDispatcher;
class ZeltBitButton;
}  // namespace qv

namespace qv::gui {

class PlayBar;
class QVReadoutWindow;
class RecordWindow;

class PlayWindow final : public wxWindow, public IPlayWindowView {
 public:
  static constexpr int kReadoutWidth = 70;

  // The dispatcher is borrowed and outlives the window; the model's reports reach the window
  // thread through it.
  PlayWindow(wxWindow* parent, IWindowDispatcher* dispatcher);
  ~PlayWindow() override;

  // Neither is owned; both outlive the window. useAccelerators: the frame's key table by
  // number, switched while the readout has the focus. The buttons run through run.
  void SetContext(IQVContext* context, INotifier* notifier,
                  std::function<void(int)> useAccelerators, UserActionRunner run);

  [[nodiscard]] IPlayWindowModel& GetModel() { return controller_->GetModel(); }
  // Stops the transport and waits for it at most the limit; always true.
  bool CanClose(PlayWindowController::Clock::duration limit = std::chrono::seconds(2));

  // IPlayWindowView
  void SetTransportStates(bool playing, bool paused, bool recording) override;
  void RefreshPositionControls() override;
  void ShowPlayTick(Tick tick) override;

  // For the position controls.
  void ShowTickIfIdle(Tick tick);
  void OnBarScrolled(Tick tick, bool show);

  [[nodiscard]] ZeltBitButton* GetButton(int id) const;
  [[nodiscard]] PlayBar* GetPositionBar() const { return positionBar_; }
  [[nodiscard]] RecordWindow* GetRecordWindow() const { return recordWindow_; }
  [[nodiscard]] QVReadoutWindow* GetReadout() const { return readout_; }

 private:
  // Runs a user's action through the frame's guard; nothing before SetContext gives one.
  void RunAction(std::string_view name, const std::function<void()>& step);
  void SetRecordRange(Tick from, Tick to);
  void OnButton(wxCommandEvent& event);
  void OnSize(wxSizeEvent& event);
  void ShowMessage(const std::string& text, const std::string& caption, int style);

  IQVContext* context_ = nullptr;
  // Lives as long as the window, for what the model queued for it.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
  std::vector<ZeltBitButton*> buttons_;
  PlayBar* positionBar_;
  RecordWindow* recordWindow_;
  QVReadoutWindow* readout_;
  int controlsX_ = 0;
  std::unique_ptr<PlayWindowController> controller_;
  UserActionRunner run_;
};

}  // namespace qv::gui
