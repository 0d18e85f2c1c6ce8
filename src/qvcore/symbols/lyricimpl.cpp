#include "qvcore/symbols/lyricimpl.h"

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

}  // namespace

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

geom::Rect<int> LyricImpl::ExtentOf(std::string_view text) const {
  const TextMeasure measure = TextMetrics::Measure(PageFont(), text);
  int offset = 0;
  if (alignment_ == alignment::kCentred) offset = -(measure.width / 2);
  if (alignment_ == alignment::kRight) offset = -measure.width;
  const int left = offset + GetXAdjust();
  return {left, measure.descent - measure.height, left + measure.width, measure.descent};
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
  graphics::win::TextOut(dc, {at.x + GetXAdjust(), at.y}, text);
}

void LyricImpl::DrawLine(graphics::IRenderer& renderer, geom::Point<int> at,
                         const std::string& text) const {
  if (font_.IsEmpty()) return;
  renderer.DrawText(text, {at.x + GetXAdjust(), at.y}, symboldrawing::TextFontSpec(PageFont()),
                    symboldrawing::kOpaqueBlack, AlignmentToRendererAlign(alignment_));
}

void LyricImpl::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  const auto& other = dynamic_cast<const LyricImpl&>(source);
  text_ = other.text_;
  font_ = other.font_;
  alignment_ = other.alignment_;
}

}  // namespace qv
