/*
 * Draws the bar, triplet and division marks of the current ruler, their labels and a marker line
 * that follows the cursor location. CurrentContent works the marks and labels out afresh, while
 * shown_ keeps what the last whole paint drew; ruler and zoom signals cause a repaint only when
 * the two differ. Cursor signals go to ShowMarker, which repaints just the columns around the old
 * and the new marker. Page positions pass through StripXsOfPageXs, so the strip lines up with the
 * page's own mapping.
 */
#include "gui/palettes/rulerwindow.h"

#include <wx/dcbuffer.h>

#include "common/log.h"
#include "drawing/clientdevicecontext.h"
#include "gui/palettes/zeltbitbutton.h"
#include "gui/view/pagewindow.h"
#include "notifier/inotifier.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiconstants.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/palettes/iconbarcontroller.h"
#include "qvcore/palettes/rulerlabels.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/viewsignals.h"

namespace qv::gui {

namespace {

constexpr int kMarkTop = 15;

// Made once: every paint and every change of the labels measures with it.
const wxFont& LabelFont() {
  // Held by a pointer and never deleted, so no font destructor runs at program exit, when the
  // toolkit may already be shut down.
  static const auto* const font =
      new wxFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
  return *font;
}

// Red is in the lowest byte: 0xD2C8C8 gives red 200, green 200 and blue 210.
wxColour ToWx(ColorRef colour) {
  return {static_cast<unsigned char>(colour & 0xff),
          static_cast<unsigned char>((colour >> 8) & 0xff),
          static_cast<unsigned char>((colour >> 16) & 0xff)};
}

}  // namespace

RulerWindow::RulerWindow(wxWindow* parent, PageWindow* page)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 50), wxSize(470, 24),
               wxBORDER_SIMPLE | wxCLIP_SIBLINGS),
      page_(page) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(BarBackground());
  Bind(wxEVT_PAINT, &RulerWindow::OnPaint, this);
  Bind(wxEVT_SIZE, &RulerWindow::OnSize, this);
}

RulerWindow::~RulerWindow() = default;

void RulerWindow::SetContext(IQVContext* context, INotifier* notifier) {
  context_ = context;
  // The signal's text is not used: either signal just asks for a comparison of the content.
  const auto check = [this](std::string) { CheckContentLater(); };
  connections_.emplace_back(notifier->Subscribe("Current.Ruler", false, check));
  connections_.emplace_back(notifier->Subscribe("Zoom.Scale", false, check));
  connections_.emplace_back(notifier->Subscribe(
      view::kCursorLocation, false,
      INotifier::CursorFunction([this](const CursorLocation& location) { ShowMarker(location); })));
}

// Returns one strip x for each page x, in the same order, or nothing at all when there is no
// device context.
std::vector<int> RulerWindow::StripXsOfPageXs(const std::vector<int>& pageXs) const {
  const graphics::win::ClientDeviceContext client(page_);
  gdi::DeviceContext* dc = client.GetDC();
  if (dc == nullptr) return {};
  page_->SetWorld(*dc);
  // Shifts from the page's client area to the strip's: with the page at screen x 100 and the strip
  // at 40 the offset is 60, so page pixel 10 becomes strip pixel 70.
  const int offset = ScreenToClient(page_->ClientToScreen(wxPoint(0, 0))).x;
  std::vector<int> xs;
  xs.reserve(pageXs.size());
  for (const int x : pageXs) xs.push_back(dc->LPtoDP({x, 0}).x + offset);
  return xs;
}

void RulerWindow::ShowMarker(const CursorLocation& location) {
  if (!IsShown() || context_ == nullptr || !location.isValid) return;
  const auto x = LayoutOf(*context_).GetXOfTick(location.tick, RuleMarkType::AnyLast,
                                                static_cast<Snap>(context_->GetSnap()));
  if (!x) {
    // The mouse is over no system of the page.
    QV_LOG_DEBUG("qv::RulerWindow::ShowMarker: {}", x.error());
    return;
  }
  const auto xs = StripXsOfPageXs({*x});
  // One x went in, so an empty result means there was no device context.
  if (xs.empty()) {
    QV_LOG_ERROR("qv::RulerWindow::ShowMarker: converting ({}, 0) in LPtoDP", *x);
    return;
  }
  const int stripX = xs.front();
  if (markerX_ == stripX) return;
  // The first call repaints the old columns, which removes the line, and the second the new ones,
  // which draws it. The first does nothing while no marker has been set.
  RefreshMarker();
  markerX_ = stripX;
  RefreshMarker();
}

// Signals that arrive before the queued call runs are joined into one check. The flag is cleared
// before the comparison, so a signal raised during it can queue another.
void RulerWindow::CheckContentLater() {
  if (!IsShown() || checkPending_) return;
  checkPending_ = true;
  CallAfter([this] {
    checkPending_ = false;
    RefreshIfChanged();
  });
}

void RulerWindow::RefreshIfChanged() {
  // The window may have been hidden since the check was queued, so this asks again.
  if (IsShown() && CurrentContent() != shown_) Refresh(false);
}

RulerWindow::Content RulerWindow::CurrentContent() const {
  Content content;
  // With no song or during a redraw the content is empty, and Draw then leaves the strip without
  // marks and labels.
  if (context_ == nullptr || context_->IsRedrawing() || !context_->GetSong()) return content;
  const auto ruler = LayoutOf(*context_).GetCurrentRuler();
  if (!ruler) return content;
  std::vector<int> pageXs;
  for (const RuleMark& mark : ruler->GetMarks()) pageXs.push_back(mark.x);
  const std::vector<int> xs = StripXsOfPageXs(pageXs);
  // Counts over xs rather than the marks, because xs is empty when the conversion had no device
  // context.
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const RuleMark& mark = ruler->GetMarks()[i];
    content.marks.push_back({xs[i], mark.tick, mark.type});
  }
  const auto meter = bl::TimeSigUtils::DefaultMeter(context_);
  const RulerLabels labels(*context_,
                           {context_->GetCrotchetDuration(), meter.numerator, meter.denominator});
  const wxFont& font = LabelFont();
  // Measures with the font that Draw uses, so the widths given to Labels fit the drawn text.
  const auto width = [this, &font](const std::string& text) {
    int textWidth = 0;
    int textHeight = 0;
    GetTextExtent(wxString::FromUTF8(text), &textWidth, &textHeight, nullptr, nullptr, &font);
    return textWidth;
  };
  content.labels = labels.Labels(content.marks, width);
  return content;
}

void RulerWindow::RefreshMarker() {
  // A marker at 50 repaints columns 49 to 51, the line and one column on either side.
  if (markerX_) RefreshRect(wxRect(*markerX_ - 1, 0, 3, GetClientSize().GetHeight()), false);
}

void RulerWindow::OnSize(wxSizeEvent& event) {
  const int width = GetClientSize().GetWidth();
  // Needs the width from before this event, so previousWidth_ is replaced only after the damage is
  // worked out. An empty span repaints nothing here.
  const StripDamage damage = ResizeDamage(previousWidth_, width);
  if (damage.right > damage.left) {
    RefreshRect(wxRect(damage.left, 0, damage.right - damage.left, GetClientSize().GetHeight()));
  }
  previousWidth_ = width;
  event.Skip();
}

void RulerWindow::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const Content content = CurrentContent();
  Draw(dc, content);
  // A paint of part of the strip (the marker's columns) leaves the rest as it was: only a
  // whole paint shows the content everywhere, and a part that found it changed asks for one.
  // The toolkit may leave an edge column out of a whole paint's region.
  if (GetUpdateRegion().Contains(GetClientRect().Deflate(1)) == wxInRegion) {
    shown_ = content;
  } else if (content != shown_) {
    // Asks for the whole strip; that paint stores the content in shown_, which ends the round.
    Refresh(false);
  }
}

// Draws the whole strip into the given context, so shown_ can be set without looking at an update
// region.
void RulerWindow::Paint(wxDC& dc) {
  shown_ = CurrentContent();
  Draw(dc, shown_);
}

void RulerWindow::Draw(wxDC& dc, const Content& content) {
  dc.SetBackground(wxBrush(BarBackground()));
  dc.Clear();
  const int bottom = GetClientSize().GetHeight();
  for (const RulerMarkAt& mark : content.marks) {
    // context_ needs no check here: content has marks only when CurrentContent found a context.
    const ColorRef colour = mark.type == RuleMarkType::Bar ? context_->GetRulerBarColour()
                            : mark.type == RuleMarkType::Triplet
                                ? context_->GetRulerTripletColour()
                                : context_->GetRulerDivisionColour();
    dc.SetPen(wxPen(ToWx(colour)));
    dc.DrawLine(mark.x, kMarkTop, mark.x, bottom);
    // A white line one column to the right sets the mark off from the background.
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(mark.x + 1, kMarkTop, mark.x + 1, bottom);
  }
  dc.SetFont(LabelFont());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  for (const RulerLabel& label : content.labels) {
    const wxString text = wxString::FromUTF8(label.text);
    // Centres the text on its x and draws it twice, white first and one pixel right and down, then
    // the colour over it. A text 20 wide at x 100 starts at 90 and its white copy at 91.
    const int half = dc.GetTextExtent(text).GetWidth() / 2;
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(text, label.x + 1 - half, 3);
    dc.SetTextForeground(label.isBar ? *wxRED : *wxBLACK);
    dc.DrawText(text, label.x - half, 2);
  }
  // Drawn last, so the marker lies over marks and labels. It is left out during a redraw, when the
  // content is empty too.
  if (markerX_ && context_ != nullptr && !context_->IsRedrawing()) {
    dc.SetPen(wxPen(ToWx(context_->GetRulerMarkerColour())));
    dc.DrawLine(*markerX_, kMarkTop, *markerX_, bottom);
  }
}

}  // namespace qv::gui
