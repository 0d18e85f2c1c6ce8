/*
 * Holds a text with its font and alignment, and measures and draws it as one or more lines.
 * TextLines splits the text, PlaceLines gives each line a baseline, and both the extents and the
 * two DrawLine overloads work from that result with the font from PageFont, so the measured box
 * and the drawn text follow the same layout. Coordinates are relative to the lyric's position,
 * with y growing downwards and the first baseline at 0.
 */
#include "qvcore/symbols/lyricimpl.h"

#include <algorithm>
#include <optional>

#include "drawing/basedevicecontext.h"
#include "drawing/gdiobjectmakers.h"
#include "drawing/gdiwrappers.h"
#include "platform/gdi/gdiconstants.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/irenderer.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {

namespace {

SharedFont FontOrDefault(const SharedFont& font, const IQVContext* context) {
  // An empty font is replaced only when there is a context to ask; without one it stays empty,
  // which is why later code still tests for that.
  if (!font.IsEmpty() || context == nullptr) return font;
  return SharedFont(context->GetDefaultFont());
}

// The length of the line break at `at` (CR LF, CR, LF, U+2028, U+2029), 0 where there is none.
std::size_t LineBreakAt(std::string_view text, std::size_t at) {
  // Tested before the single characters so that a CR LF pair counts as one break; otherwise
  // "a\r\nb" would gain an empty line in the middle. The caller keeps `at` below the text's size,
  // since text[at] is read next.
  if (text.substr(at, 2) == "\r\n") return 2;
  if (text[at] == '\r' || text[at] == '\n') return 1;
  for (const std::string_view mark : {"\u2028", "\u2029"}) {
    if (text.substr(at, mark.size()) == mark) return mark.size();
  }
  return 0;
}

}  // namespace

// The lines are views into the caller's text, which must outlive them. Outer empty lines go and
// inner ones stay: "\nab\n\ncd\n" gives "ab", "" and "cd". The result has at least one line, an
// empty one for an empty text.
std::vector<std::string_view> TextLines(std::string_view text) {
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
  // The breaks before the first line and after the last leave empty lines there.
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  const auto firstLine = std::ranges::find_if(lines, [](auto line) { return !line.empty(); });
  // If every line is empty, the loop above has left just one, so end() - 1 is begin() and nothing
  // is erased.
  lines.erase(lines.begin(), firstLine == lines.end() ? lines.end() - 1 : firstLine);
  return lines;
}

std::string AlignmentName(int value) {
  if (value == alignment::kLeft) return "Left";
  if (value == alignment::kCentred) return "Centred";
  return "Right";
}

// Values other than centred and right count as left, here, in AlignmentToRendererAlign and in
// AlignedLeft. The three must agree, or the measured box would part from the drawn text.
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
  // emplace does not overwrite, so an entry the base made under the same key would win.
  properties.emplace("text", text_);
  properties.emplace("font",
                     font_.IsEmpty() ? std::string{} : std::string(font_.GetLogFont().FaceName()));
  properties.emplace("alignment", AlignmentName(alignment_));
  return properties;
}

// Converts the height on a copy, so font_ keeps its stored height and repeated calls do not
// convert twice. An empty font_ yields a default LogFont.
LogFont LyricImpl::PageFont() const {
  LogFont font = font_.IsEmpty() ? LogFont{} : font_.GetLogFont();
  font.height = FontUtils::GetFontHeightFunction()(font.height);
  return font;
}

// The left edge of a line relative to the lyric's x. With a width of 101 and an xAdjust of 4, left
// alignment gives 4, centred -50 + 4 = -46 and right -101 + 4 = -97.
int LyricImpl::AlignedLeft(int width) const {
  int offset = 0;
  if (alignment_ == alignment::kCentred) offset = -(width / 2);
  if (alignment_ == alignment::kRight) offset = -width;
  return offset + GetXAdjust();
}

std::vector<LyricImpl::PlacedLine> LyricImpl::PlaceLines(std::string_view text) const {
  const auto lines = TextLines(text);
  int step = 0;
  // A single line needs no step, so the extra measuring is skipped. With more lines the tallest
  // sets an even step: heights 20, 24 and 20 put the baselines at 0, 24 and 48.
  if (lines.size() > 1) {
    for (const auto line : lines)
      step = std::max(step, TextMetrics::Measure(PageFont(), line).height);
  }
  std::vector<PlacedLine> placed;
  placed.reserve(lines.size());
  for (const auto line : lines) {
    placed.push_back({line, placed.empty() ? 0 : placed.back().baseline + step});
  }
  return placed;
}

geom::Rect<int> LyricImpl::ExtentOf(std::string_view text) const {
  std::optional<geom::Rect<int>> extent;
  for (const auto& [line, baseline] : PlaceLines(text)) {
    const TextMeasure measure = TextMetrics::Measure(PageFont(), line);
    const int left = AlignedLeft(measure.width);
    const geom::Rect<int> rect{left, baseline + measure.descent - measure.height,
                               left + measure.width, baseline + measure.descent};
    extent =
        extent ? geom::Rect<int>{std::min(extent->left, rect.left), std::min(extent->top, rect.top),
                                 std::max(extent->right, rect.right),
                                 std::max(extent->bottom, rect.bottom)}
               : rect;
  }
  // Holds a value because TextLines returns at least one line, even for an empty text.
  return *extent;
}

geom::Rect<int> LyricImpl::GetTextExtent() const { return ExtentOf(text_); }

geom::Rect<int> LyricImpl::GetExtents() const {
  const auto extent = GetTextExtent();
  const int gap = GetContext()->GetLineGap();
  // One line gap of margin on each side; LyricDepth measures with GetTextExtent instead, so this
  // margin does not push words away from the notes.
  return {extent.left - gap, extent.top - gap, extent.right + gap, extent.bottom + gap};
}

void LyricImpl::DrawLine(gdi::DeviceContext& dc, geom::Point<int> at, std::string_view text) const {
  graphics::win::BaseDeviceContext saver(&dc);
  const auto font = graphics::win::MakeFont(PageFont());
  saver.SelectFont(font.handle);
  saver.SetBkMode(gdi::TRANSPARENT);
  // With TA_BASELINE the y passed to TextOut is the baseline that PlaceLines computed. The
  // horizontal flag aligns each line about x, so only xAdjust is added below; using AlignedLeft
  // there would align twice.
  saver.SetTextAlign(AlignmentToTextAlign(alignment_) | gdi::TA_BASELINE,
                     graphics::win::GetOutputDeviceType(dc));
  for (const auto& [line, baseline] : PlaceLines(text)) {
    graphics::win::TextOut(dc, {at.x + GetXAdjust(), at.y + baseline}, line);
  }
}

void LyricImpl::DrawLine(graphics::IRenderer& renderer, geom::Point<int> at,
                         const std::string& text) const {
  // Without a font the renderer draws nothing, although the text can still be measured.
  if (font_.IsEmpty()) return;
  for (const auto& [line, baseline] : PlaceLines(text)) {
    renderer.DrawText(std::string(line), {at.x + GetXAdjust(), at.y + baseline},
                      symboldrawing::TextFontSpec(PageFont()), symboldrawing::kOpaqueBlack,
                      AlignmentToRendererAlign(alignment_));
  }
}

void LyricImpl::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  // The source must be a LyricImpl: a reference cast throws std::bad_cast for another type, and by
  // then the base fields have been copied.
  const auto& other = dynamic_cast<const LyricImpl&>(source);
  text_ = other.text_;
  font_ = other.font_;
  alignment_ = other.alignment_;
}

}  // namespace qv
