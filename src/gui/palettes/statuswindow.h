#pragma once
// The status line along the bottom of the main window: four mode buttons, the track, beat,
// pitch and stave fields of the position under the mouse, the page buttons with the page
// number between them, and the text-entry field of the lyric and text tools. Window thread
// only.

#include <wx/window.h>

#include <boost/signals2/connection.hpp>
#include <functional>
#include <string>
#include <vector>

#include "qvcore/foundation/cursorlocation.h"
#include "qvcore/frame/useractionguard.h"
#include "qvcore/palettes/statuslinelayout.h"
#include "qvcore/view/shownsong.h"

namespace qv {
class INotifier;
class IQVContext;
class IStatusEdit;
class ZeltBitButton;
}  // namespace qv

namespace qv::gui {

class StatusEditField;

class StatusWindow final : public wxWindow {
 public:
  explicit StatusWindow(wxWindow* parent);
  ~StatusWindow() override;

  // Neither is owned; both outlive the window. Reads the field widths, sets the mode buttons
  // and subscribes to the cursor position, the modes, the current track and text entry.
  // useAccelerators: the frame's key table by number; the edit field's keys run through run;
  // focusPage gives the keyboard back to the page when the field closes while it has it.
  void SetContext(IQVContext* context, INotifier* notifier,
                  std::function<void(int)> useAccelerators, UserActionRunner run,
                  std::function<void()> focusPage);

  void UpdateCursorLocation(const CursorLocation& location);
  void OnCurrentTrack(const std::string& value);
  // The song's current track under its name now.
  void ShowCurrentTrack();
  // After a load or a new song: for another song than the one shown, its current track, and
  // no position until the mouse gives one.
  void OnSongChanged();

  // The edit field as the tools meet it; null before SetContext.
  [[nodiscard]] IStatusEdit* GetStatusEdit();
  [[nodiscard]] StatusEditField* GetEditField() { return edit_; }
  [[nodiscard]] ZeltBitButton* GetButton(int id) const;
  [[nodiscard]] const std::string& GetBeatText() const { return beatText_; }
  [[nodiscard]] const std::string& GetPitchText() const { return pitchText_; }
  [[nodiscard]] const std::string& GetStaveText() const { return staveText_; }
  [[nodiscard]] const std::string& GetPageText() const { return pageText_; }
  [[nodiscard]] const std::string& GetTrackText() const { return trackText_; }

 private:
  void Subscribe();
  void ShowEdit(bool show);
  void FitLayout();
  [[nodiscard]] bool DrumDisplay() const;
  void OnButton(wxCommandEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnPaint(wxPaintEvent& event);
  void RefreshValue(int left, int right);
  void SetText(std::string& shown, std::string text, int left, int right);

  IQVContext* context_ = nullptr;
  INotifier* notifier_ = nullptr;
  std::vector<ZeltBitButton*> buttons_;
  StatusEditField* edit_;
  std::function<void()> focusPage_;
  StatusLineLayout layout_;
  bool lastDrumDisplay_ = true;
  ShownSong shownSong_;
  std::string staveText_, trackText_, beatText_, pitchText_, pageText_;
  std::vector<boost::signals2::scoped_connection> connections_;
};

}  // namespace qv::gui
