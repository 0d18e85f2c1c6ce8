#pragma once
// The four list palettes: guitar chords and symbols from the loaded definitions, the song's
// staves with the add-stave buttons, and the song's tracks. They refill on the notifier's
// signals, can be resized from their left, right and bottom borders (never below 150 by 120)
// and lay their children out anew. Window thread only.

#include <boost/signals2/connection.hpp>
#include <functional>
#include <memory>
#include <vector>

#include "gui/palettes/palettewindow.h"
#include "qvcore/palettes/listpalettecontroller.h"
#include "qvcore/palettes/palettegeometry.h"

class wxButton;
class wxCommandEvent;
class wxListBox;

namespace qv {

class INotifier;

class ListPaletteWindow final : public PaletteWindow {
 public:
  struct Actions {
    std::function<void(int clefType)> insertStave;  // the stave palette's bit buttons
    // The insertion marker to the same tick and pitch on the chosen (visible) stave.
    std::function<void(const std::shared_ptr<Stave>&)> moveMarkerToStave;
    std::function<void()> focusPageWindow;
    // The stave palette's Delete and the track palette's Merge and Delete, on the chosen line.
    std::function<void(const std::shared_ptr<Stave>&)> deleteStave;
    std::function<void(const std::shared_ptr<Track>&)> mergeTrack;
    std::function<void(const std::shared_ptr<Track>&)> deleteTrack;
  };

  ListPaletteWindow(wxWindow* parent, std::unique_ptr<ListPaletteController> controller,
                    gsl::not_null<INotifier*> notifier, Actions actions, UserActionRunner run);

  void FillList();
  [[nodiscard]] wxListBox* List() { return list_; }

 private:
  [[nodiscard]] ListPaletteController& Lists();
  void MakeChildren();
  void Subscribe(INotifier& notifier);
  void LayOutChildren();
  void OnSelect(wxCommandEvent& event);
  void OnDoubleClick(wxCommandEvent& event);
  void OnPaletteCommand(int id) override;
  // Shows the list as it is now, whatever changed while the palette was hidden.
  void OnShown() override { FillList(); }
  // Selects the song's current track, found by identity: names may repeat.
  void OnCurrentTrack();
  [[nodiscard]] std::string SelectedLine() const;
  // The stave or track behind the selected line; empty when none is selected.
  template <typename Object>
  [[nodiscard]] std::shared_ptr<Object> Selected(
      const std::vector<std::weak_ptr<Object>>& listed) const;
  [[nodiscard]] std::shared_ptr<Stave> SelectedStave() const;
  [[nodiscard]] std::shared_ptr<Track> SelectedTrack() const;
  // Whether the list holds these lines already, in this order.
  [[nodiscard]] bool ShowsLines(const std::vector<std::string>& lines) const;

  bool StartResize(const wxPoint& screen) override;
  void ResizeTo(const wxPoint& screen) override;
  [[nodiscard]] bool IsResizing() const override { return resizing_ != PaletteBorder::None; }
  void EndResize() override { resizing_ = PaletteBorder::None; }

  wxListBox* list_ = nullptr;
  std::vector<wxWindow*> bitButtons_;
  std::vector<wxButton*> textButtons_;
  Actions actions_;
  PaletteBorder resizing_ = PaletteBorder::None;
  wxRect resizeStart_;
  wxPoint resizeMouse_;
  // What each line of the list stands for, line for line, as of the last fill.
  std::vector<std::weak_ptr<Stave>> staves_;
  std::vector<std::weak_ptr<Track>> tracks_;
  std::vector<boost::signals2::scoped_connection> connections_;
};

}  // namespace qv
