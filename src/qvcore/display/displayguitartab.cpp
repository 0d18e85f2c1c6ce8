/*
 * Draws a guitar tab's grid of characters or its title, depending on the display type. Both Draw
 * overloads first ask DefinitionToDraw for the definition and stop if there is none. DrawGrid
 * alone decides where the cells go and passes each one to a writer supplied by the surface, so GDI
 * and renderer output share one layout. FontCode turns each character into the grid font's code
 * just before it is written.
 */
#include "qvcore/display/displayguitartab.h"

#include <array>
#include <utility>

#include "common/log.h"
#include "drawing/basedevicecontext.h"
#include "drawing/gdiobjectmakers.h"
#include "drawing/gdiwrappers.h"
#include "platform/gdi/gdiconstants.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/model/songlock.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/irenderer.h"
#include "qvcore/symbols/guitartab.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {

namespace {

// DrawGrid's left edge is three pitches from the anchor, half of this count, so the two must
// change together.
constexpr int kStrings = 6;
// The fret row and the finger row; the definition's own mark rows start below them, at row 2.
constexpr int kHeaderRows = 2;

// The tab file's ASCII marks and their codes in the grid font.
constexpr std::array<std::pair<char, std::uint8_t>, 18> kMarkCodes{{
    {'o', 0x80},
    {'O', 0x81},
    {'x', 0x82},
    {'X', 0x83},
    {'*', 0x84},
    {'.', 0x85},
    {'-', 0x86},
    {' ', 0x87},
    {'0', 0x90},
    {'1', 0x91},
    {'2', 0x92},
    {'3', 0x93},
    {'4', 0x94},
    {'5', 0x95},
    {'6', 0x96},
    {'7', 0x97},
    {'8', 0x98},
    {'9', 0x99},
}};

std::string CellText(std::uint8_t character) {
  return std::string(1, static_cast<char>(DisplayGuitarTab::FontCode(character)));
}

}  // namespace

DisplayGuitarTab::DisplayGuitarTab(const geom::Point<int>& position, const geom::Rect<int>& rect,
                                   const std::shared_ptr<MusicObjectImpl>& object,
                                   DisplayObjectType kind, const std::shared_ptr<Ruler>& ruler,
                                   Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      model_(dynamic_cast<const GuitarTab*>(object.get())) {}

// A linear search of the marks: the digit "3" gives 0x93, while 0x41 is not in the table and comes
// back as it is. No mark is itself 0x80 or above, so a code that has already been converted passes
// through unchanged.
std::uint8_t DisplayGuitarTab::FontCode(std::uint8_t character) {
  for (const auto& [mark, code] : kMarkCodes) {
    if (static_cast<std::uint8_t>(mark) == character) return code;
  }
  return character;
}

int DisplayGuitarTab::GridFontHeight(int lineGap) { return lineGap / 3 + 2; }

// With a line gap of 24 a cell is 8 high and the pitch is 4 * 8 / 3 = 10, so the strings start at
// -30, -20, -10, 0, 10 and 20 from the anchor. Cells are written from their left edge, which is
// why six of them span -30 to 30 evenly. The rows follow at 8, 16, 24 and so on below the anchor.
// A gap under 3 makes cell and pitch 0, and all cells fall on the anchor.
void DisplayGuitarTab::DrawGrid(const GuitarTabDefinition& definition, geom::Point<int> at,
                                int lineGap, const CellWriter& write) {
  const int cell = lineGap / 3;
  const int pitch = 4 * cell / 3;
  const int left = at.x - 3 * pitch;
  // One cell below the anchor: the title stands on the anchor's baseline and would cover the
  // open and muted strings of the upper row.
  const int top = at.y + cell;
  // Takes the row's source as a function of the string number, so header and mark rows share the
  // same placing.
  const auto writeRow = [&](int row, const auto& characterOf) {
    for (int string = 0; string < kStrings; ++string) {
      write({left + string * pitch, top + row * cell}, characterOf(string));
    }
  };
  writeRow(0, [&](int string) { return definition.GetFret(string); });
  writeRow(1, [&](int string) { return definition.GetFinger(string); });
  for (int row = 0; row < definition.GetRowCount(); ++row) {
    writeRow(kHeaderRows + row, [&](int string) { return definition.GetMarkChar(row, string); });
  }
}

// Returns null for each reason not to draw, and callers need no other test of the model: a
// definition in hand means the model exists. The song is checked before the context is used. Tabs
// switched off in the configuration are a normal case and end quietly, whereas an unknown tab name
// is logged. The setting counts as on when it is absent.
std::shared_ptr<GuitarTabDefinition> DisplayGuitarTab::DefinitionToDraw() const {
  if (model_ == nullptr) return nullptr;
  if (!LockSongOrLog(model_->GetSongLink())) return nullptr;
  if (!model_->GetContext()->GetConfig()->GetBool("Tabs.ShowTabs", true)) return nullptr;
  auto definition = model_->FindDefinition();
  if (!definition) {
    QV_LOG_ERROR("unable to find guitar tab named {} trying to draw tab", model_->GetTabName());
  }
  return definition;
}

// Reads the model without a null test, so call it only after DefinitionToDraw has returned a
// definition. The tab's own flag and the display setting must both allow the grid; a setting
// without a value allows it.
bool DisplayGuitarTab::ShowsGrid() const {
  return model_->GetShowMatrix() &&
         model_->GetContext()->GetDisplaySettings().showTabBodies.value_or(true);
}

void DisplayGuitarTab::DrawObject(gdi::DeviceContext& dc) {
  if (!HasVisibleObject()) return;
  WithTrackColour(dc, [&] { Draw(dc, GetPosition(), kNoTick); });
}

void DisplayGuitarTab::DrawObject(graphics::IRenderer& renderer) {
  if (!HasVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayGuitarTab::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick) {
  const auto definition = DefinitionToDraw();
  if (!definition) return;
  IQVContext& context = *model_->GetContext();
  const auto device = graphics::win::GetOutputDeviceType(dc);
  // A grid that is switched off falls through to the title test, which fails for this display
  // type, so nothing is drawn.
  if (GetDisplayType() == DisplayObjectType::GuitarTab && ShowsGrid()) {
    LogFont font;
    // A negative height asks GDI for the character height, not the cell height that includes
    // internal leading; a line gap of 24 gives -10.
    font.height = -GridFontHeight(context.GetLineGap());
    font.weight = gdi::FW_NORMAL;
    // The grid codes are positions in a symbol font, not text, so the font is requested with the
    // symbol character set.
    font.charSet = gdi::SYMBOL_CHARSET;
    font.quality = gdi::PROOF_QUALITY;
    font.pitchAndFamily = gdi::VARIABLE_PITCH;
    font.SetFaceName(kGridFace);
    // The made font must outlive the device context wrapper that selects it, hence this order of
    // declaration.
    const auto made = graphics::win::MakeFont(font);
    graphics::win::BaseDeviceContext scoped(&dc);
    scoped.SelectFont(made.handle);
    scoped.SetBkMode(gdi::TRANSPARENT);
    // Baseline and left match the renderer path's BaselineLeft, so DrawGrid's points mean the same
    // on both surfaces.
    scoped.SetTextAlign(gdi::TA_BASELINE | gdi::TA_LEFT, device);
    DrawGrid(*definition, at, context.GetLineGap(), [&](geom::Point<int> point, std::uint8_t c) {
      graphics::win::TextOutChar(dc, point, static_cast<char>(FontCode(c)));
    });
  } else if (GetDisplayType() == DisplayObjectType::GuitarTabName && model_->GetShowName()) {
    const auto made = graphics::win::MakeFont(GuitarTab::TitleFont(context));
    graphics::win::BaseDeviceContext scoped(&dc);
    scoped.SelectFont(made.handle);
    scoped.SetBkMode(gdi::TRANSPARENT);
    scoped.SetTextAlign(gdi::TA_BASELINE | gdi::TA_CENTER, device);
    graphics::win::TextOut(dc, at, definition->GetTitle());
  }
}

void DisplayGuitarTab::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                            const Tick&) const {
  const auto definition = DefinitionToDraw();
  if (!definition) return;
  IQVContext& context = *model_->GetContext();
  // The colour is passed with each text call here, while the GDI path relies on the one DrawObject
  // sets around Draw.
  const auto colour =
      symboldrawing::SymbolPen(model_->GetTrack(), renderer.GetOutputDeviceType()).colour;
  if (GetDisplayType() == DisplayObjectType::GuitarTab && ShowsGrid()) {
    const graphics::FontSpec font{
        kGridFace, static_cast<float>(GridFontHeight(context.GetLineGap())), false, false, true};
    DrawGrid(*definition, at, context.GetLineGap(), [&](geom::Point<int> point, std::uint8_t c) {
      renderer.DrawText(CellText(c), point, font, colour, graphics::TextAlign::BaselineLeft);
    });
  } else if (GetDisplayType() == DisplayObjectType::GuitarTabName && model_->GetShowName()) {
    renderer.DrawText(definition->GetTitle(), at,
                      symboldrawing::TextFontSpec(GuitarTab::TitleFont(context)), colour,
                      graphics::TextAlign::BaselineCentre);
  }
}

// The display type is ignored: dragging the title shows the same box, the model's extents moved to
// the pointer.
void DisplayGuitarTab::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position,
                            DisplayObjectType) {
  if (model_ == nullptr || !position.location.isValid) return;
  if (!LockSongOrLog(model_->GetSongLink())) return;
  symboldrawing::DrawDragOutline(dc, *model_->GetContext(),
                                 symboldrawing::Offset(model_->GetExtents(), position.pt));
}

}  // namespace qv
