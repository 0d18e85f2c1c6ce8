/*
 * Runs a list box with buttons below or beside it, in a variant chosen by the controller's palette
 * kind. Notifier signals and showing the palette lead to FillList, which takes the text lines from
 * the controller and remembers the stave or track behind each line as weak pointers. Choices,
 * double clicks and buttons resolve the selected row through those pointers and then call the
 * controller, the object editors or the owner's Actions. The row order of the list and of the
 * pointer vectors must therefore stay the same.
 */
#include "gui/palettes/listpalettewindow.h"

#include <fmt/format.h>
#include <wx/button.h>
#include <wx/listbox.h>

#include <algorithm>

#include "common/log.h"
#include "gui/palettes/zeltbitbutton.h"
#include "notifier/inotifier.h"
#include "platform/ui/wxrect.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/palettes/palettebutton.h"
#include "qvcore/palettes/stavepalettebuttons.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvbasewindow.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/outputdevicetype.h"
#include "qvcore/view/viewsignals.h"

namespace qv {
namespace {

// Ids of the text buttons made in MakeChildren; OnPaletteCommand tells the buttons apart by them.
constexpr int kStaveEdit = 2420;
constexpr int kStaveDelete = 2421;
constexpr int kTrackNew = 2501;
constexpr int kTrackEdit = 2502;
constexpr int kTrackMerge = 2503;
constexpr int kTrackDelete = 2504;
constexpr int kAddTrackCommand = cmd::AddTrackFromPalette;

using ui::ToWxRect;

}  // namespace

ListPaletteWindow::ListPaletteWindow(wxWindow* parent,
                                     std::unique_ptr<ListPaletteController> controller,
                                     gsl::not_null<INotifier*> notifier, Actions actions,
                                     UserActionRunner run)
    : PaletteWindow(parent, std::move(controller), std::move(run)), actions_(std::move(actions)) {
  // The children must exist before Subscribe, which for tracks fills the list at once, and before
  // the first layout, which sizes the list.
  MakeChildren();
  Lists().SetClearChoice([this] {
    if (list_->GetSelection() != wxNOT_FOUND) list_->SetSelection(wxNOT_FOUND);
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    LayOutChildren();
    event.Skip();
  });
  Subscribe(*notifier);
  LayOutChildren();
}

// The cast holds because the constructor accepts only a ListPaletteController to hand to the base.
ListPaletteController& ListPaletteWindow::Lists() {
  return static_cast<ListPaletteController&>(Controller());
}

void ListPaletteWindow::MakeChildren() {
  const PaletteKind kind = Controller().Record().kind;
  list_ = new wxListBox(this, kind == PaletteKind::Track ? 2500 : 2410);
  const wxFont font = PaletteFont();
  list_->SetFont(font);
  list_->Bind(wxEVT_LISTBOX, &ListPaletteWindow::OnSelect, this);
  list_->Bind(wxEVT_LISTBOX_DCLICK, &ListPaletteWindow::OnDoubleClick, this);
  const auto text = [this, &font](int id, const char* caption) {
    auto* button = new wxButton(this, id, caption, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    button->SetFont(font);
    textButtons_.push_back(button);
  };
  if (kind == PaletteKind::Stave) {
    for (std::size_t i = 0; i < kStaveButtonBitmaps.size(); ++i) {
      const int index = static_cast<int>(i);
      // The id carries the button's index, which OnPaletteCommand recovers by subtracting
      // kStaveButtonFirst. The rectangle is provisional, as LayOutChildren sets the final one.
      bitButtons_.push_back(new ZeltBitButton(this, kStaveButtonFirst + index,
                                              wxRect(kPaletteButtonWidth * index, kStaveButtonTop,
                                                     kPaletteButtonWidth, kPaletteButtonHeight),
                                              kStaveButtonBitmaps[i], 0, 0));
    }
    text(kStaveEdit, "Edit");
    text(kStaveDelete, "Delete");
  } else if (kind == PaletteKind::Track) {
    // LayOutChildren pairs buttons with rectangles by position, so the order of these calls
    // decides where each one lands; it differs from the order of the ids.
    text(kTrackNew, "New");
    text(kTrackMerge, "Merge");
    text(kTrackEdit, "Edit");
    text(kTrackDelete, "Delete");
  }
}

// Each kind listens only to what can change its own lines. The callbacks capture this, and the
// scoped connections cut them off when the window's members are destroyed.
void ListPaletteWindow::Subscribe(INotifier& notifier) {
  const auto refill = [this](auto&&...) { FillList(); };
  switch (Controller().Record().kind) {
    case PaletteKind::GuitarTab:
      connections_.emplace_back(notifier.Subscribe(
          ObjectType::GuitarTab, ActionType::Added,
          INotifier::ObjectNameFunction(
              [this](ObjectType, ActionType, const std::string&) { FillList(); })));
      break;
    case PaletteKind::Symbol:
      connections_.emplace_back(notifier.Subscribe(
          ObjectType::Symbol, ActionType::Added,
          INotifier::ObjectNameFunction(
              [this](ObjectType, ActionType, const std::string&) { FillList(); })));
      break;
    case PaletteKind::Stave:
      connections_.emplace_back(
          notifier.Subscribe(view::kStavesChanged, INotifier::IdFunction(refill)));
      break;
    case PaletteKind::Track:
      // Tracks are filled here so that a CurrentTrack signal finds rows to select even before the
      // palette is first shown; the other kinds wait for a signal or for OnShown.
      FillList();
      connections_.emplace_back(
          notifier.Subscribe(view::kTracksChanged, INotifier::IdFunction(refill)));
      connections_.emplace_back(notifier.Subscribe(
          "CurrentTrack", false, [this](const std::string&) { OnCurrentTrack(); }));
      break;
    default:
      break;
  }
}

// Rebuilds the pointer vectors first and touches the list box only if its text differs. The
// pointers must be renewed even when the text is equal, because a replaced stave or track can have
// the same name as the old one. Either way no row is selected afterwards.
void ListPaletteWindow::FillList() {
  const std::vector<std::string> lines = Lists().FillList();
  const PaletteKind kind = Controller().Record().kind;
  staves_.clear();
  tracks_.clear();
  if (kind == PaletteKind::Stave) {
    for (const auto& stave : Lists().ListedStaves()) staves_.emplace_back(stave);
  } else if (kind == PaletteKind::Track) {
    for (const auto& track : Lists().ListedTracks()) tracks_.emplace_back(track);
  }
  if (ShowsLines(lines)) {
    if (list_->GetSelection() != wxNOT_FOUND) list_->SetSelection(wxNOT_FOUND);  // as a refill
    return;
  }
  wxArrayString items;
  items.reserve(lines.size());
  for (const auto& line : lines) items.push_back(wxString::FromUTF8(line));
  list_->Set(items);
}

// Compares the count first, so the row lookups below stay within the list; the same names in
// another order count as different.
bool ListPaletteWindow::ShowsLines(const std::vector<std::string>& lines) const {
  if (list_->GetCount() != lines.size()) return false;
  for (unsigned i = 0; i < lines.size(); ++i) {
    if (list_->GetString(i).utf8_string() != lines[i]) return false;
  }
  return true;
}

std::string ListPaletteWindow::SelectedLine() const {
  const int selected = list_->GetSelection();
  return selected == wxNOT_FOUND ? std::string{}
                                 : list_->GetString(static_cast<unsigned>(selected)).utf8_string();
}

template <typename Object>
std::shared_ptr<Object> ListPaletteWindow::Selected(
    const std::vector<std::weak_ptr<Object>>& listed) const {
  // The result is null when no row is selected, when the row has no entry in the vector, and when
  // the object has been destroyed since the last fill, so callers test it before use.
  const int selected = list_->GetSelection();
  if (selected == wxNOT_FOUND || static_cast<std::size_t>(selected) >= listed.size()) return {};
  return listed[static_cast<std::size_t>(selected)].lock();
}

std::shared_ptr<Stave> ListPaletteWindow::SelectedStave() const { return Selected(staves_); }
std::shared_ptr<Track> ListPaletteWindow::SelectedTrack() const { return Selected(tracks_); }

void ListPaletteWindow::LayOutChildren() {
  const wxSize client = GetClientSize();
  const geom::Size<int> size{client.x, client.y};
  ListPaletteChildren children;
  switch (Controller().Record().kind) {
    case PaletteKind::Stave:
      children = StaveChildren(size);
      break;
    case PaletteKind::Track:
      children = TrackChildren(size);
      break;
    default:
      children = GuitarTabOrSymbolChildren(size);
      break;
  }
  list_->SetSize(ToWxRect(children.list));
  // Stops at the shorter of the two vectors, so palettes without such buttons pass straight
  // through.
  for (std::size_t i = 0; i < bitButtons_.size() && i < children.bitButtons.size(); ++i) {
    bitButtons_[i]->SetSize(ToWxRect(children.bitButtons[i]));
  }
  // Stave: Edit, Delete. Track: New, Merge, Edit, Delete.
  for (std::size_t i = 0; i < textButtons_.size() && i < children.textButtons.size(); ++i) {
    textButtons_[i]->SetSize(ToWxRect(children.textButtons[i]));
  }
  Refresh();
}

// What a choice does depends on the kind: a track is given to the controller as an object, a
// guitar chord or symbol as its text, and a stave moves the insertion marker. For staves and
// tracks the focus then goes to the page window, as the click had given it to the list.
void ListPaletteWindow::OnSelect(wxCommandEvent& /*event*/) {
  RunAction(fmt::format("A choice in {}", Controller().Record().title), [this] {
    const PaletteKind kind = Controller().Record().kind;
    if (kind == PaletteKind::Track) {
      Lists().ChooseTrack(SelectedTrack());
    } else if (kind != PaletteKind::Stave) {
      Lists().OnChoose(SelectedLine());
    }
    if (kind == PaletteKind::Stave && actions_.moveMarkerToStave) {
      const auto stave = SelectedStave();
      // A stave not shown on the display is left alone, so the marker can't land on something
      // invisible.
      if (stave && stave->IsShownOn(graphics::OutputDeviceType::Display)) {
        actions_.moveMarkerToStave(stave);
      }
    }
    if ((kind == PaletteKind::Stave || kind == PaletteKind::Track) && actions_.focusPageWindow) {
      actions_.focusPageWindow();
    }
  });
}

// Only staves and tracks have an editor; for the other kinds a double click does nothing here. The
// page window gets the focus even if no object was found to edit.
void ListPaletteWindow::OnDoubleClick(wxCommandEvent& /*event*/) {
  const PaletteKind kind = Controller().Record().kind;
  if (kind != PaletteKind::Stave && kind != PaletteKind::Track) return;
  RunAction(kind == PaletteKind::Stave ? "Edit Stave" : "Edit Track", [this, kind] {
    IObjectEditors* editors = Lists().Context().GetObjectEditors();
    if (kind == PaletteKind::Stave) {
      if (const auto stave = SelectedStave(); stave && editors) editors->EditStave(stave);
    } else if (const auto track = SelectedTrack(); track && editors) {
      editors->EditTrack(track);
    }
    if (actions_.focusPageWindow) actions_.focusPageWindow();
  });
}

// Dispatches a button by id. Commands on a stave or track do nothing when no live object is
// selected or the editor or action is absent, and an id that matches no branch is ignored.
void ListPaletteWindow::OnPaletteCommand(int id) {
  IQVBaseWindow* frame = Lists().Context().GetFrameWindow();
  IObjectEditors* editors = Lists().Context().GetObjectEditors();
  if (id >= kStaveButtonFirst &&
      id < kStaveButtonFirst + static_cast<int>(kStaveButtonBitmaps.size())) {
    // The third button has the id kStaveButtonFirst + 2 and so passes clef type 2.
    if (actions_.insertStave) actions_.insertStave(id - kStaveButtonFirst);
  } else if (id == kStaveEdit) {
    if (const auto stave = SelectedStave(); stave && editors) editors->EditStave(stave);
  } else if (id == kTrackNew) {
    // Adding a track needs no selection: it goes to the frame as a posted command.
    if (frame) frame->PostCommand(kAddTrackCommand);
  } else if (id == kTrackEdit) {
    if (const auto track = SelectedTrack(); track && editors) editors->EditTrack(track);
  } else if (id == kStaveDelete) {
    if (const auto stave = SelectedStave(); stave && actions_.deleteStave) {
      actions_.deleteStave(stave);
    }
  } else if (id == kTrackMerge || id == kTrackDelete) {
    // Both branches are members of the same type, so the reference binds to the action itself
    // without copying it.
    const auto& act = id == kTrackMerge ? actions_.mergeTrack : actions_.deleteTrack;
    if (const auto track = SelectedTrack(); track && act) act(track);
  }
}

// Follows the song's current track to its row. SetSelection raises no wxEVT_LISTBOX, so this
// doesn't come back through OnSelect as a user's choice. If the track isn't among the rows of the
// last fill, the selection stays as it was.
void ListPaletteWindow::OnCurrentTrack() {
  const auto song = Lists().Context().GetSong();
  const auto current = song ? song->GetCurrentTrack().lock() : nullptr;
  if (!current || SelectedTrack() == current) return;
  const auto found = std::ranges::find_if(
      tracks_, [&current](const std::weak_ptr<Track>& track) { return track.lock() == current; });
  if (found != tracks_.end()) list_->SetSelection(static_cast<int>(found - tracks_.begin()));
}

bool ListPaletteWindow::StartResize(const wxPoint& screen) {
  const wxRect rect = GetScreenRect();
  // The border is tested in screen coordinates, but the starting rectangle is kept in the
  // parent's, which SetSize takes. ResizeTo uses only the difference between two screen points, so
  // the two systems don't mix.
  resizing_ = HitBorder({rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetBottom()},
                        {screen.x, screen.y});
  resizeStart_ = GetRect();
  resizeMouse_ = screen;
  return IsResizing();
}

// Works from the rectangle and pointer at the press, not from the previous step, so pulling past
// the minimum and back keeps the border under the pointer.
void ListPaletteWindow::ResizeTo(const wxPoint& screen) {
  const int dx = screen.x - resizeMouse_.x;
  const int dy = screen.y - resizeMouse_.y;
  wxRect rect = resizeStart_;
  const auto minimum = kListPaletteMinimumSize;
  const bool left = resizing_ == PaletteBorder::Left || resizing_ == PaletteBorder::BottomLeft;
  const bool right = resizing_ == PaletteBorder::Right || resizing_ == PaletteBorder::BottomRight;
  const bool bottom = resizing_ == PaletteBorder::Bottom ||
                      resizing_ == PaletteBorder::BottomLeft ||
                      resizing_ == PaletteBorder::BottomRight;
  if (left) {
    const int width = std::max(minimum.width, resizeStart_.width - dx);
    // The right edge stays put while the left one moves. From x 100 and width 200, a pull of 80 to
    // the right asks for 120, is held at 150, and x becomes 299 + 1 - 150 = 150, with the right
    // edge still at 299.
    rect.x = resizeStart_.GetRight() + 1 - width;
    rect.width = width;
  }
  if (right) rect.width = std::max(minimum.width, resizeStart_.width + dx);
  if (bottom) rect.height = std::max(minimum.height, resizeStart_.height + dy);
  // Without the flag, a coordinate of -1 would mean "leave as is" to SetSize.
  SetSize(rect, wxSIZE_ALLOW_MINUS_ONE);
}

}  // namespace qv
