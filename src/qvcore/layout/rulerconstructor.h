#pragma once
// Cuts the music from a start tick into the systems of one page and places the rule marks of
// each system tick by tick: bar lines with space around them, clefs, key and time signatures,
// pads, custom spacing, division marks, the end of the song, and the stretching of a finished
// system to the page width. Window thread only.

#include <memory>

#include "qvcore/foundation/types.h"
#include "qvcore/model/irulerconstructor.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv {

class Ruler;
class Stave;

class RulerConstructor final : public IRulerConstructor {
 public:
  // Fills the context's layout with the systems of the page and records the page's tick range
  // in the page details. Every system holds at least one bar, or the part of a bar wider than
  // the line that fits (the rest starting the next system), so the page always advances unless
  // the start lies at or after the song's end.
  void ConstructRulers(IQVContext* context, INotifier* notifier, graphics::OutputDeviceType device,
                       int page, Tick startTick, const TextMeasureFn& measure) override;

  // Lays out one system from startTick, its staves starting at startX and its marks stretched
  // to rightLimit; returns its end tick, -1 when the start lies after the song's end.
  static Tick ConstructRuler(IQVContext& context, graphics::OutputDeviceType device,
                             const std::shared_ptr<Ruler>& ruler, Tick startTick, int startX,
                             int rightLimit, const std::shared_ptr<Stave>& singleShownStave);

  // The widest stave title in the context's font: full names on page index 0, else names cut
  // to the short title length when one is set; 0 without staves.
  static int MaxStaveTitleWidth(const IQVContext& context, int pageIndex,
                                const TextMeasureFn& measure);
};

}  // namespace qv
