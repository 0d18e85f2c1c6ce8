/*
 * Lays out the first page of a song file without a window, then either finds the pixel of a tick
 * and stave position or draws the page into an image. Both paths load the fonts, set the page
 * size, read the file, choose page 1 and map page units to pixels before DoPage runs. Only after
 * that do they use the layout or the display list. A file that is refused, fonts that fail to load
 * or a surface that cannot be made end in std::runtime_error, while a place that cannot be found
 * gives nothing.
 */
#include "support/session/screenpage.h"

#include <cairo.h>

#include <stdexcept>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/stavepitch.h"
#include "qvcore/records/idisplayable.h"
#include "qvcore/view/pagemapping.h"
#include "support/printedscore.h"

namespace qv::test {

namespace {

// The page a started program lays songs out on, in 0.02 mm.
constexpr geom::Size<int> kProgramPaper{10500, 14850};
// In units of 0.02 mm this is 25 mm, and the paper above is 210 by 297 mm.
constexpr int kProgramMargin = 1250;

void AddProgramFonts() {
  // The static initialiser registers the fonts once per process, however many pages are drawn. If
  // it throws, the static stays uninitialised and the next call tries again.
  static const bool added = [] {
    const auto fonts = gdi::FontSystem::Instance().AddPrivateFontDir(qv::test::ShippedFonts());
    if (!fonts) throw std::runtime_error(fonts.error().description);
    return true;
  }();
  (void)added;
}

// The margin colour over the paper, the page colour inside the margins, as the window paints.
void PaintPaper(gdi::DeviceContext& dc, IQVContext& context) {
  IPageSize& pageSize = context.GetPageSize();
  const geom::Size<int> paper = pageSize.GetPaperSize();
  const auto margins = pageSize.GetMargins();
  const int saved = dc.SaveDC();
  // The null pen leaves the fills without an outline. The page colour is laid over the margin
  // colour, so the order of the two rectangles matters; with the program's page the inner one runs
  // from 1250, 1250 to 9250, 13600.
  dc.SelectObject(gdi::GdiHandle::MakePen({gdi::PS_NULL, 0, 0}));
  dc.SelectObject(gdi::GdiHandle::MakeBrush({gdi::BS_SOLID, context.GetMarginColour()}));
  dc.Rectangle({0, 0, paper.width, paper.height});
  dc.SelectObject(gdi::GdiHandle::MakeBrush({gdi::BS_SOLID, context.GetPageColour()}));
  dc.Rectangle(
      {margins.left, margins.top, paper.width - margins.right, paper.height - margins.bottom});
  dc.RestoreDC(saved);
}

// Copies the pixels, so the image outlives the surface. Rows are found by the stride, which can
// exceed the width, and the top byte is masked off to keep 0x00RRGGBB. Width and height must not
// exceed those of the surface.
Image FromSurface(cairo_surface_t* surface, int width, int height) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x)
      image.pixels[static_cast<std::size_t>(y) * width + x] = row[x] & 0xFFFFFF;
  }
  return image;
}

}  // namespace

void UseProgramPage(IQVContext& context) {
  context.GetPageSize().SetPaperSize(kProgramPaper);
  context.GetPageSize().SetMargins(
      {kProgramMargin, kProgramMargin, kProgramMargin, kProgramMargin});
}

std::optional<ScreenPoint> PlaceOnScreen(const std::filesystem::path& file, int width, int height,
                                         int dpi, Tick tick, int stavePosition,
                                         std::size_t staveIndex) {
  AddProgramFonts();
  PrintedScore score;
  QVContext& context = score.Context();
  UseProgramPage(context);
  if (const auto refused = score.Read(file)) throw std::runtime_error(*refused);
  context.SetCurrentPage(1);
  auto surface = gdi::Surface::MakeImage({width, height}, dpi);
  if (!surface) throw std::runtime_error(surface.error().description);
  gdi::DeviceContext dc(**surface);
  // A zoom of 1.0, a client area that fills the image and no scrolling.
  const ScreenView view{1.0, geom::Rect<int>{0, 0, width, height}, {0, 0}};
  SetPageWorld(dc, context.GetPageSize().GetPaperSize(), context.GetControlFlags(), view);
  context.GetPageWindow()->DoPage(dc);
  Layout& layout = context.GetLayout();
  const auto ruler = layout.GetRulerFromTick(tick);
  const auto staves = context.GetSong()->GetStaves();
  if (!ruler || staveIndex >= staves.size()) return std::nullopt;
  const auto& stave = staves[staveIndex];
  layout.SelectRuler(ruler);
  // A note's head stands where its own rule mark puts it: the first head drawn at the tick.
  const auto* list = dynamic_cast<const DisplayList*>(&context.GetDisplayList());
  if (list == nullptr) return std::nullopt;
  std::optional<int> x;
  // The first match in display list order wins, so in a chord the x is that of the head listed
  // first. Both tick and stave must agree, since other staves can have notes at the same tick.
  for (const auto& display : list->GetObjects()) {
    const auto object = display->GetObject();
    if (display->GetDisplayType() == DisplayObjectType::Note && object &&
        object->GetTick() == tick && object->GetStave() == stave) {
      x = display->GetPosition().x;
      break;
    }
  }
  // With no note head starting at the tick, as at a rest, the x comes from the tick's division
  // mark, with snapping off.
  if (!x) {
    const auto tickX = layout.GetXOfTick(tick, RuleMarkType::Division, Snap::Off);
    if (!tickX) return std::nullopt;
    x = *tickX;
  }
  const int y = layout.GetYFromStavePosition(*ruler, StavePitch(stave, stavePosition));
  // Both coordinates are still in page units here; the mapping made by SetPageWorld turns them
  // into pixels.
  const auto device = dc.LPtoDP({*x, y});
  return ScreenPoint{device.x, device.y};
}

Image RenderScreenPage(const std::filesystem::path& file, int width, int height, int dpi) {
  AddProgramFonts();
  PrintedScore score;
  QVContext& context = score.Context();
  UseProgramPage(context);
  if (const auto refused = score.Read(file)) throw std::runtime_error(*refused);
  context.LoadColours();
  context.SetCurrentPage(1);

  auto surface = gdi::Surface::MakeImage({width, height}, dpi);
  if (!surface) throw std::runtime_error(surface.error().description);
  (*surface)->PaintWhite();
  {
    // The inner scope ends the device context before the surface's pixels are read.
    gdi::DeviceContext dc(**surface);
    const ScreenView view{1.0, geom::Rect<int>{0, 0, width, height}, {0, 0}};
    SetPageWorld(dc, context.GetPageSize().GetPaperSize(), context.GetControlFlags(), view);
    context.GetPageWindow()->DoPage(dc);
    // The paper has to go down before the objects, as its solid fills would cover them.
    PaintPaper(dc, context);
    context.GetDisplayList().ShowObjects(dc);
  }
  return FromSurface(cairo_get_target((*surface)->Cairo()), width, height);
}

}  // namespace qv::test
