#include "qvcore/display/displayplaymarker.h"

#include "qvcore/context/iqvcontext.h"
#include "qvcore/display/irenderer.h"
#include "qvcore/symbols/playmarker.h"
#include "qvcore/symbols/symboldrawing.h"
#include "qvwindows/gdiwrappers.h"

namespace qv {

DisplayPlayMarker::DisplayPlayMarker(const geom::Point<int>& position, const geom::Rect<int>& rect,
                                     const std::shared_ptr<MusicObjectImpl>& object,
                                     DisplayObjectType kind, const std::shared_ptr<Ruler>& ruler,
                                     Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      model_(dynamic_cast<const PlayMarker*>(object.get())) {
  if (model_ != nullptr) charCode_ = model_->GetCharCode();
}

geom::Point<int> DisplayPlayMarker::SymbolPoint(geom::Point<int> at) const {
  const int gap = model_->GetContext()->GetLineGap();
  return {at.x - gap, at.y + gap};
}

void DisplayPlayMarker::DrawObject(gdi::DeviceContext& dc) {
  if (HasNoOrVisibleObject()) Draw(dc, GetPosition(), kNoTick);
}

void DisplayPlayMarker::DrawObject(graphics::IRenderer& renderer) {
  if (!HasNoOrVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayPlayMarker::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick) {
  if (model_ == nullptr ||
      graphics::win::GetOutputDeviceType(dc) != graphics::OutputDeviceType::Display) {
    return;
  }
  symboldrawing::DrawSymbols(dc, *model_->GetContext(),
                             {{static_cast<SymbolIndex>(charCode_), SymbolPoint(at)}});
}

void DisplayPlayMarker::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                             const Tick&) const {
  if (model_ == nullptr || renderer.GetOutputDeviceType() != graphics::OutputDeviceType::Display) {
    return;
  }
  IQVContext& context = *model_->GetContext();
  symboldrawing::DrawSymbols(renderer, {{static_cast<SymbolIndex>(charCode_), SymbolPoint(at)}},
                             symboldrawing::MusicFonts(context, context.GetLineGap()),
                             graphics::Pen(symboldrawing::kOpaqueBlack, 1.0F));
}

}  // namespace qv
