/*
 * Paints the status line from cached strings and turns clicks on it into posted frame commands.
 * Notifier topics feed UpdateCursorLocation, OnCurrentTrack and OnSongChanged, which put new text
 * through SetText; that repaints just the value that changed, and OnPaint draws the cached strings
 * again. The layout object gives the places used for painting, for refreshing and for hit testing,
 * so these agree as long as FitLayout runs after a change of width or drum mode. SetContext must
 * come before the readouts and buttons have any effect.
 */
#include "gui/palettes/statuswindow.h"

#include <fmt/format.h>
#include <wx/dcbuffer.h>

#include <array>
#include <utility>

#include "common/log.h"
#include "gui/palettes/statuseditfield.h"
#include "gui/palettes/zeltbitbutton.h"
#include "notifier/inotifier.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/track.h"
#include "qvcore/palettes/statusbuttons.h"
#include "qvcore/palettes/statusedit.h"
#include "qvcore/palettes/statusreadouts.h"
#include "qvcore/services/iqvbasewindow.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/viewsignals.h"

namespace qv::gui {

namespace {

// Made once: the status line is painted at every change of its readouts.
const wxFont& StatusFont() {
  // Made at the first call, when wx is already running, and never deleted, so no font destructor
  // runs at exit after wx has shut down.
  static const auto* const font =
      new wxFont(wxFontInfo(wxSize(0, 15)).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
  return *font;
}

const wxColour kText(70, 100, 130);
const wxColour kFramePen(130, 150, 170);
const wxColour kFrameBrush(230, 235, 240);

}  // namespace

StatusWindow::StatusWindow(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 150), wxSize(470, 24),
               wxBORDER_SIMPLE | wxCLIP_SIBLINGS) {
  // wxAutoBufferedPaintDC in OnPaint requires this style; OnPaint then clears the background
  // itself, and the refreshes need no erase.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(BarBackground());
  for (const StatusButton& button : StatusButtons()) {
    auto* made = new ZeltBitButton(
        this, button.id,
        wxRect(button.x, 0, StatusLineLayout::kButtonWidth, StatusLineLayout::kButtonHeight),
        button.bitmapId, button.pressedBitmapId, 0);
    made->SetToolTip(wxString::FromUTF8(ResourceStrings::GetString(button.tooltipText)));
    // The window owns its buttons as child windows; buttons_ just borrows them for GetButton.
    buttons_.push_back(made);
  }
  edit_ = new StatusEditField(this);
  edit_->Hide();
  Bind(wxEVT_BUTTON, &StatusWindow::OnButton, this);
  Bind(wxEVT_LEFT_UP, &StatusWindow::OnLeftUp, this);
  Bind(wxEVT_SIZE, &StatusWindow::OnSize, this);
  Bind(wxEVT_PAINT, &StatusWindow::OnPaint, this);
}

StatusWindow::~StatusWindow() = default;

void StatusWindow::SetContext(IQVContext* context, INotifier* notifier,
                              std::function<void(int)> useAccelerators, UserActionRunner run,
                              std::function<void()> focusPage) {
  context_ = context;
  notifier_ = notifier;
  focusPage_ = std::move(focusPage);
  // The field places must be read before FitLayout at the end, which fits them to the current
  // width and moves the page buttons.
  layout_ = StatusLineLayout::FromConfig(*context->GetConfig());
  edit_->SetContext(
      context, notifier, [this](bool show) { ShowEdit(show); }, std::move(useAccelerators),
      std::move(run));
  // Just the snap value 1 shows as pressed; any other value leaves the button released.
  GetButton(kSnapButton)->SetState(context->GetSnap() == 1 ? 1 : 0);
  GetButton(kDivisionsMatchNoteButton)->SetState(context->GetDivisionsMatchNote() ? 1 : 0);
  GetButton(kShowHandlesButton)->SetState(context->GetShowHandles() ? 1 : 0);
  Subscribe();
  FitLayout();
}

void StatusWindow::Subscribe() {
  connections_.emplace_back(
      notifier_->Subscribe(view::kCursorLocation, false,
                           INotifier::CursorFunction([this](const CursorLocation& location) {
                             UpdateCursorLocation(location);
                           })));
  // Each subscription keeps its own copy of the button id. A mode button gets its look from here
  // and not from its click, so it also follows a mode changed elsewhere.
  for (const auto& [topic, id] : StatusModeTopics()) {
    connections_.emplace_back(notifier_->Subscribe(topic, true, [this, id](std::string value) {
      GetButton(id)->SetState(value == "true" ? 1 : 0);
    }));
  }
  connections_.emplace_back(notifier_->Subscribe(
      "CurrentTrack", true, [this](std::string value) { OnCurrentTrack(value); }));
  // A track renamed in Edit Track, or by its undo, stays current: its new name shows.
  connections_.emplace_back(notifier_->Subscribe(
      view::kTracksChanged, INotifier::IdFunction([this] { ShowCurrentTrack(); })));
  // One pattern covers both File.Load and File.New; OnSongChanged itself finds out whether the
  // song is another one.
  connections_.emplace_back(
      notifier_->Subscribe("File\\.(Load|New)", false, [this](std::string) { OnSongChanged(); }));
}

IStatusEdit* StatusWindow::GetStatusEdit() { return edit_->GetEdit(); }

// Gives null for an id that is not in the StatusButtons table. The callers in this class use the
// result unchecked, so the ids they pass must stay in that table.
ZeltBitButton* StatusWindow::GetButton(int id) const {
  for (ZeltBitButton* button : buttons_) {
    if (button->GetId() == id) return button;
  }
  return nullptr;
}

bool StatusWindow::DrumDisplay() const {
  // Laid out before the context is set: no drum display then.
  return context_ != nullptr && context_->GetControlFlags().drumMode;
}

// Fits the fields to the client width, then puts the page buttons either side of the page number:
// the second one starts one button width and one number width after the first.
void StatusWindow::FitLayout() {
  const int width = GetClientSize().GetWidth();
  layout_.Fit(width, StatusLineLayout::kButtonWidth, DrumDisplay());
  GetButton(kPreviousPageButton)->Move(layout_.pageButtonX, 0);
  GetButton(kNextPageButton)
      ->Move(layout_.pageButtonX + StatusLineLayout::kButtonWidth + layout_.pageNumberWidth, 0);
}

void StatusWindow::ShowEdit(bool show) {
  if (show) {
    const wxPoint at = edit_->GetPosition();
    // The field runs from its own left edge to 90 pixels before the right end, but is at least 20
    // wide. At x 119 in a client 470 wide it gets 470 - 119 - 90 = 261; in a client 200 wide the
    // sum is -9, so 20 is used.
    edit_->SetSize(at.x, at.y, std::max(GetClientSize().GetWidth() - at.x - 90, 20), 24);
    edit_->Show();
    edit_->SetFocus();
  } else {
    // A hidden field keeps the keyboard: Esc, Tab and the note-entry keys would still go to
    // it and never reach the page.
    const bool typing = edit_->HasFocus();
    // The focus is read before this call, since hiding a window can take the focus away from it.
    edit_->Hide();
    if (typing && focusPage_) focusPage_();
    // OnPaint leaves the field values out while the edit field shows, so the whole line is painted
    // again to bring them back.
    Refresh();
  }
}

void StatusWindow::UpdateCursorLocation(const CursorLocation& location) {
  if (context_ == nullptr || !context_->GetSong()) return;
  const int box = layout_.PageBoxLeft();
  // The page number is updated before the location is tested, so a page turn shows even when the
  // mouse is over no system.
  SetText(pageText_, fmt::format("{}", context_->GetCurrentPage()), box + 2,
          box + layout_.pageNumberWidth);
  // The page window announces an invalid location before the mouse first moves over a system.
  if (!location.isValid) return;
  const StatusTexts texts = StatusTextsAt(*context_, location, DrumDisplay());
  SetText(staveText_, texts.stave, layout_.stave.ValueLeft(), layout_.stave.ValueRight());
  SetText(beatText_, texts.beat, layout_.beat.ValueLeft(), layout_.beat.ValueRight());
  // Without a pitch text the one shown before stays.
  if (texts.pitch)
    SetText(pitchText_, *texts.pitch, layout_.pitch.ValueLeft(), layout_.pitch.ValueRight());
}

void StatusWindow::OnCurrentTrack(const std::string& value) {
  SetText(trackText_, value, layout_.track.ValueLeft(), layout_.track.ValueRight());
}

void StatusWindow::ShowCurrentTrack() {
  const auto song = context_ != nullptr ? context_->GetSong() : nullptr;
  const auto track = song ? song->GetCurrentTrack().lock() : nullptr;
  // With no song, or a current track that is gone, the empty name clears the field.
  OnCurrentTrack(track ? track->GetName() : std::string());
}

void StatusWindow::OnSongChanged() {
  const auto song = context_ != nullptr ? context_->GetSong() : nullptr;
  // The same song announced again ends here and keeps its readouts. The null test comes first, so
  // shownSong_ is never asked about a missing song.
  if (!song || !shownSong_.Switched(song)) return;
  ShowCurrentTrack();
  SetText(staveText_, {}, layout_.stave.ValueLeft(), layout_.stave.ValueRight());
  SetText(beatText_, {}, layout_.beat.ValueLeft(), layout_.beat.ValueRight());
  SetText(pitchText_, {}, layout_.pitch.ValueLeft(), layout_.pitch.ValueRight());
}

// The string passed as shown must be the member OnPaint draws from, and left and right the edges
// it uses for it; otherwise the refreshed strip and the drawn value part ways. Equal text costs no
// repaint.
void StatusWindow::SetText(std::string& shown, std::string text, int left, int right) {
  if (text == shown) return;
  shown = std::move(text);
  RefreshValue(left, right);
}

void StatusWindow::RefreshValue(int left, int right) {
  // Top 3 and height 15 are those of the value rectangle in OnPaint. A field squeezed to no width
  // refreshes nothing.
  if (right > left) RefreshRect(wxRect(left, 3, right - left, 15), false);
}

void StatusWindow::OnButton(wxCommandEvent& event) {
  for (const StatusButton& button : StatusButtons()) {
    if (button.id != event.GetId()) continue;
    // The command is posted rather than run inside the click. Without a frame the click of a known
    // button is still used up; just unknown ids are skipped.
    if (IQVBaseWindow* frame = context_ ? context_->GetFrameWindow() : nullptr) {
      frame->PostCommand(button.postedCommand);
    }
    return;
  }
  event.Skip();
}

void StatusWindow::OnLeftUp(wxMouseEvent& event) {
  const int box = layout_.PageBoxLeft();
  const int x = event.GetX();
  // Both edges are excluded: for a box at 100 that is 30 wide, x from 101 to 129 opens the page
  // dialog command.
  if (x > box && x < box + layout_.pageNumberWidth && context_ != nullptr) {
    if (IQVBaseWindow* frame = context_->GetFrameWindow()) frame->PostCommand(kGotoPageCommand);
  }
}

void StatusWindow::OnSize(wxSizeEvent& event) {
  FitLayout();
  Refresh();
  event.Skip();
}

void StatusWindow::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(BarBackground()));
  dc.Clear();
  // Drum mode is compared at each paint, and a change refits the layout before any field is drawn.
  // The flag starts as true, so a first paint without drum mode refits as well.
  if (DrumDisplay() != lastDrumDisplay_) {
    lastDrumDisplay_ = DrumDisplay();
    FitLayout();
  }
  dc.SetFont(StatusFont());
  dc.SetTextForeground(kText);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const auto frame = [&dc](int x, int width) {
    dc.SetPen(wxPen(kFramePen));
    dc.SetBrush(wxBrush(kFrameBrush));
    dc.DrawRoundedRectangle(x, 2, width, 18, 2);
  };
  // Fills the value's strip before drawing, and clips to it so that long text is cut at the
  // field's edge instead of running into the next one.
  const auto value = [&dc](int left, int right, const std::string& text, int textX) {
    if (text.empty() || right <= left) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kFrameBrush));
    dc.DrawRectangle(left, 3, right - left, 15);
    wxDCClipper clip(dc, wxRect(left, 2, right - left, 16));
    dc.DrawText(wxString::FromUTF8(text), textX, 3);
  };
  // The entries refer to the layout's fields and the cached strings without copying them, so the
  // table must not outlive this paint.
  const struct {
    const StatusField& field;
    const char* label;
    const std::string& text;
  } fields[] = {{layout_.beat, "Beat:", beatText_},
                {layout_.pitch, DrumDisplay() ? "Drum:" : "Pitch:", pitchText_},
                {layout_.stave, "Stave:", staveText_},
                {layout_.track, "Track:", trackText_}};
  for (const auto& [field, label, text] : fields) {
    if (!field.shown) continue;
    frame(field.x, field.width);
    dc.DrawText(label, field.x + 4, 3);
    if (!edit_->IsShown()) value(field.ValueLeft(), field.ValueRight(), text, field.ValueLeft());
  }
  const int box = layout_.PageBoxLeft();
  frame(box, layout_.pageNumberWidth);
  // Unlike the four fields, the page number is drawn while the edit field shows too.
  value(box + 2, box + layout_.pageNumberWidth, pageText_, box + 5);
}

}  // namespace qv::gui
