#pragma once
// The drawable view of one music object, as the display list holds it: its display kind, its
// place on the page and the system that holds it. Made by the display-object factory.

#include <cstdint>

#include "qvcore/foundation/geometry.h"

namespace qv {

class Ruler;

// The kind code of a display object.
enum class DisplayObjectType : std::int32_t {
  Stave = 0,
  Ornament = 11,
  TimeSig = 60,
  KeySig = 61,
  Event = 70,
  Tempo = 120,
  Clef = 131,
  ChannelPressure = 132,
  PitchWheel = 133,
  SysEx = 134,
  StaveTitle = 1050,
  StaveShortTitle = 1051,
  StaveBrace = 2021,
  StaveBar = 2023,
  BarNumber = 2024,
  TimeSigExtra = 2152,  // a time signature on a further stave; never hit-tested
};

class IDisplayable {
 public:
  virtual ~IDisplayable() = default;

  [[nodiscard]] virtual DisplayObjectType GetDisplayType() const = 0;
  // For bar-line and bar-number objects the bar line's tick; -1 for the events.
  [[nodiscard]] virtual int GetIndex() const = 0;
  // The anchor point in page units.
  [[nodiscard]] virtual geom::Point<int> GetPosition() const = 0;
  // The rectangle in page units.
  [[nodiscard]] virtual geom::Rect<int> GetRect() const = 0;
  // The system that holds the object; null when it has none.
  [[nodiscard]] virtual const Ruler* GetRuler() const = 0;
};

}  // namespace qv
