#pragma once
// A tuplet on the page: a curved or square bracket between its ends, open around the number
// in its middle; on two systems each half draws its part of the bracket and the number.

#include "qvcore/display/displaytie.h"
#include "qvcore/foundation/fontutils.h"

namespace qv {

class DisplayTriplet final : public DisplayTie {
 public:
  static constexpr double kTupletSpan = 1.98;
  static constexpr SymbolIndex kFirstDigit = 210;

  DisplayTriplet(const geom::Point<int>& position, const geom::Rect<int>& rect,
                 const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                 const std::shared_ptr<Ruler>& ruler, Tick tick);

  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;

  // The digit shown for a number: 0 and below show 1, above 9 show 9.
  [[nodiscard]] static int ShownDigit(int number);

 private:
  // The chord, when this part draws; null for handles, hidden tuplets and missing points.
  [[nodiscard]] std::optional<geom::Rect<int>> DrawnChord(graphics::OutputDeviceType device) const;
  [[nodiscard]] SymbolIndex Digit() const;
};

}  // namespace qv
