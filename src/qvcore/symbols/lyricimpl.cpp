#include "qvcore/symbols/lyricimpl.h"

#include <algorithm>
#include <optional>

#include "drawing/basedevicecontext.h"
#include "drawing/gdiobjectmakers.h"
#include "drawing/gdiwrappers.h"
#include "platform/gdi/gdiconstants.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/records/irenderer.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {

namespace {

SharedFont FontOrDefault(const SharedFont& font, const IQVContext* context) {
  if (!font.IsEmpty() || context == nullptr) return font;
  return SharedFont(context->GetDefaultFont());
}

// The length of the line break at `at` (CR LF, CR, LF, U+2028, U+2029), 0 where there is none.
std::size_t LineBreakAt(std::string_view text, std::size_t at) {
  if (text.substr(at, 2) == "\r\n") return 2;
  if (text[at] == '\r' || text[at] == '\n') return 1;
  for (const std::string_view mark : {"\u2028", "\u2029"}) {
    if (text.substr(at, mark.size()) == mark) return mark.size();
  }
  return 0;
}

std::string_view TrimLineBreaks(std::string_view text) {
  while (!text.empty() && LineBreakAt(text, 0) != 0) text.remove_prefix(LineBreakAt(text, 0));
  for (bool trimmed = true; trimmed && !text.empty();) {
    trimmed = false;
    for (std::size_t size = 1; size <= 3 && size <= text.size(); ++size) {
      if (LineBreakAt(text, text.size() - size) == size) {
        text.remove_suffix(size);
        trimmed = true;
        break;
      }
    }
  }
  return text;
}

}  // namespace

std::vector<std::string_view> TextLines(std::string_view text) {
  text = TrimLineBreaks(text);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t size = LineBreakAt(text, at); size != 0) {
      lines.push_back(text.substr(start, at - start));
      at += size;
      start = at;
    } else {
      ++at;
    }
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::string AlignmentName(int value) {
  if (value == alignment::kLeft) return "Left";
  if (value == alignment::kCentred) return "Centred";
  return "Right";
}

unsigned AlignmentToTextAlign(int value) {
  if (value == alignment::kCentred) return gdi::TA_CENTER;
  if (value == alignment::kRight) return gdi::TA_RIGHT;
  return gdi::TA_LEFT;
}

graphics::TextAlign AlignmentToRendererAlign(int value) {
  if (value == alignment::kCentred) return graphics::TextAlign::BaselineCentre;
  if (value == alignment::kRight) return graphics::TextAlign::BaselineRight;
  return graphics::TextAlign::BaselineLeft;
}

LyricImpl::LyricImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                     IUndoManager* undoManager, std::weak_ptr<Track> track,
                     std::weak_ptr<Stave> stave, Tick tick, int pitch, int xAdjust, int objectType,
                     std::string text, const SharedFont& font, int alignment)
    : ILyric(context, std::move(song), notifier, undoManager, std::move(track), std::move(stave),
             tick, pitch, objectType, ObjectAttributes{}, 0, 0, 0, 0, xAdjust, Links{}, false),
      text_(std::move(text)),
      font_(FontOrDefault(font, context)),
      alignment_(alignment) {}

void LyricImpl::SetText(const std::string& text) { SetValue(text_, text); }

void LyricImpl::SetFont(const LogFont& font) { SetFont(SharedFont(font)); }

void LyricImpl::SetFont(const SharedFont& font) { SetValue(font_, font); }

void LyricImpl::SetAlignment(std::int32_t value) { SetValue(alignment_, value); }

std::map<std::string, std::string> LyricImpl::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  properties.emplace("text", text_);
  properties.emplace("font",
                     font_.IsEmpty() ? std::string{} : std::string(font_.GetLogFont().FaceName()));
  properties.emplace("alignment", AlignmentName(alignment_));
  return properties;
}

LogFont LyricImpl::PageFont() const {
  LogFont font = font_.IsEmpty() ? LogFont{} : font_.GetLogFont();
  font.height = FontUtils::GetFontHeightFunction()(font.height);
  return font;
}

int LyricImpl::AlignedLeft(int width) const {
  int offset = 0;
  if (alignment_ == alignment::kCentred) offset = -(width / 2);
  if (alignment_ == alignment::kRight) offset = -width;
  return offset + GetXAdjust();
}

int LyricImpl::LineStep(const std::vector<std::string_view>& lines) const {
  int step = 0;
  for (const auto line : lines)
    step = std::max(step, TextMetrics::Measure(PageFont(), line).height);
  return step;
}

geom::Rect<int> LyricImpl::ExtentOf(std::string_view text) const {
  const auto lines = TextLines(text);
  const int step = lines.size() > 1 ? LineStep(lines) : 0;
  std::optional<geom::Rect<int>> extent;
  int baseline = 0;
  for (const auto line : lines) {
    const TextMeasure measure = TextMetrics::Measure(PageFont(), line);
    const int left = AlignedLeft(measure.width);
    const geom::Rect<int> rect{left, baseline + measure.descent - measure.height,
                               left + measure.width, baseline + measure.descent};
    extent =
        extent ? geom::Rect<int>{std::min(extent->left, rect.left), std::min(extent->top, rect.top),
                                 std::max(extent->right, rect.right),
                                 std::max(extent->bottom, rect.bottom)}
               : rect;
    baseline += step;
  }
  return *extent;
}

geom::Rect<int> LyricImpl::GetTextExtent() const { return ExtentOf(text_); }

geom::Rect<int> LyricImpl::GetExtents() const {
  const auto extent = GetTextExtent();
  const int gap = GetContext()->GetLineGap();
  return {extent.left - gap, extent.top - gap, extent.right + gap, extent.bottom + gap};
}

void LyricImpl::DrawLine(gdi::DeviceContext& dc, geom::Point<int> at, std::string_view text) const {
  graphics::win::BaseDeviceContext saver(&dc);
  const auto font = graphics::win::MakeFont(PageFont());
  saver.SelectFont(font.handle);
  saver.SetBkMode(gdi::TRANSPARENT);
  saver.SetTextAlign(AlignmentToTextAlign(alignment_) | gdi::TA_BASELINE,
                     graphics::win::GetOutputDeviceType(dc));
  const auto lines = TextLines(text);
  const int step = lines.size() > 1 ? LineStep(lines) : 0;
  int baseline = at.y;
  for (const auto line : lines) {
    graphics::win::TextOut(dc, {at.x + GetXAdjust(), baseline}, line);
    baseline += step;
  }
}

void LyricImpl::DrawLine(graphics::IRenderer& renderer, geom::Point<int> at,
                         const std::string& text) const {
  if (font_.IsEmpty()) return;
  const auto lines = TextLines(text);
  const int step = lines.size() > 1 ? LineStep(lines) : 0;
  int baseline = at.y;
  for (const auto line : lines) {
    renderer.DrawText(std::string(line), {at.x + GetXAdjust(), baseline},
                      symboldrawing::TextFontSpec(PageFont()), symboldrawing::kOpaqueBlack,
                      AlignmentToRendererAlign(alignment_));
    baseline += step;
  }
}

void LyricImpl::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  const auto& other = dynamic_cast<const LyricImpl&>(source);
  text_ = other.text_;
  font_ = other.font_;
  alignment_ = other.alignment_;
}

}  // namespace qv
