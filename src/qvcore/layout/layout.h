#pragma once
// The page geometry that drawing and editing ask: the rulers (systems) of the page shown or
// printed, which ruler holds a tick, the x of a tick, the y of a pitch on a stave, the stave
// and pitch under a y, and the snapped mouse position of the editing tools. The context owns
// one; the ruler constructor fills it page by page. One ruler is current: the tools work in
// it, and each change of it is announced on the topic "Current.Ruler" with an empty value.
// Window thread only.
//
// Errors are code 14, level 1; a ruler's errors are passed on unchanged. Plain int results use
// -1 or 0 as each operation says, and such a sentinel is never used as a position.

#include <functional>
#include <gsl/pointers>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/types.h"
#include "qvcore/layout/adjustedposition.h"
#include "qvcore/layout/rulemark.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/stavepitch.h"
#include "qvcore/records/outputdevicetype.h"

namespace qv {

class IDisplayable;
class INotifier;
class IPageSize;
class IQVContext;
class Stave;

class Layout final : public IPageMeasure {
 public:
  // The size of a stave title in page units.
  using TitleMeasureFn = std::function<geom::Size<int>(const std::string& text)>;
  using DisplayObjects = std::vector<std::shared_ptr<IDisplayable>>;

  struct StaveAndRuler {
    std::shared_ptr<Stave> stave;
    std::shared_ptr<Ruler> ruler;
  };

  Layout(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier);
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  // --- The ruler list
  // Inserts after every ruler whose start tick is not greater, and makes it current.
  void AddRuler(std::shared_ptr<Ruler> ruler);
  // Announces "Current.Ruler" when the ruler differs from the current one.
  void SetCurrentRuler(std::shared_ptr<Ruler> ruler);
  // The same, for the page window and the tools.
  void SelectRuler(std::shared_ptr<Ruler> ruler) { SetCurrentRuler(std::move(ruler)); }
  // When the current ruler does not hold the tick, the first ruler that does becomes current.
  void SetCurrentRulerFromTick(Tick tick);
  // No current ruler (announced when one was set), no rulers.
  void Clear();
  [[nodiscard]] bool HasRulers() const { return count_ != 0; }
  [[nodiscard]] const std::vector<std::shared_ptr<Ruler>>& GetRulers() const { return rulers_; }
  [[nodiscard]] std::shared_ptr<Ruler> GetCurrentRuler() const override { return current_; }
  [[nodiscard]] const IRulerMeasure& MeasureOf(const Ruler& ruler) const override { return ruler; }
  // The first ruler with start <= tick < end; empty when none.
  [[nodiscard]] std::shared_ptr<Ruler> GetRulerFromTick(Tick tick) const override;
  // -1 when no ruler holds the tick.
  [[nodiscard]] int GetRulerTopFromTick(Tick tick) const override;
  // -1 without rulers (or without a current ruler).
  [[nodiscard]] int GetCurrentRulerTop() const;
  [[nodiscard]] Tick GetCurrentRulerEndTick() const;
  // The rulers' text forms joined with ", ".
  [[nodiscard]] std::string ToString() const;

  // --- Stave placement
  // Places the staves of every ruler (the first is the page's first) and collects the frame
  // of each system, then the key signatures and clefs that fall inside each ruler.
  [[nodiscard]] DisplayObjects ComputeStaves(graphics::OutputDeviceType device,
                                             const TitleMeasureFn& measure);
  // The title column left of a system's staves for titles `widest` wide: at most half the width
  // from the staves' left edge to the right margin, so the music always keeps room on the page.
  [[nodiscard]] static int TitleColumn(const IPageSize& page, int lineGap, int widest);
  // The width of the widest title of the staves, each cut to `length` characters when a
  // length (not below 0) is given; 0 without staves.
  [[nodiscard]] static int WidestTitle(const std::vector<std::shared_ptr<Stave>>& staves,
                                       std::optional<int> length, const TitleMeasureFn& measure);
  // Sets the screen offsets of the ruler's shown staves and makes their lines, braces, bar
  // lines, bar numbers, titles and the clef and key signature repeated at the ruler's start.
  // Empty when a placed stave has no clef.
  [[nodiscard]] DisplayObjects ComputeStavesInRuler(graphics::OutputDeviceType device,
                                                    const std::shared_ptr<Ruler>& ruler,
                                                    bool firstOnPage,
                                                    const TitleMeasureFn& measure);

  // --- Horizontal
  // "expected ruler, but got nullptr" when no ruler holds the tick.
  [[nodiscard]] Expected<int> GetXOfTick(Tick tick, RuleMarkType type, Snap snap) const override;

  // --- Staves of the current ruler
  // The song's staves numbered within the ruler's first to last stave (a missing end counts
  // as number 0), found by number: the list is numbered in order.
  [[nodiscard]] std::span<const std::shared_ptr<Stave>> StavesInRange(const Ruler& ruler) const;
  // From the stave after the given one (the first when it is empty or not in the song), the
  // first in the current ruler's range that is shown on the device.
  [[nodiscard]] std::shared_ptr<Stave> GetNextStaveInRuler(
      graphics::OutputDeviceType device, const std::shared_ptr<const Stave>& stave) const override;
  // The nearest earlier such stave; empty when the given one is not in the song.
  [[nodiscard]] std::shared_ptr<Stave> GetPreviousStaveInRuler(
      graphics::OutputDeviceType device, const std::shared_ptr<const Stave>& stave) const;
  [[nodiscard]] bool HasPreviousStaveInRuler(
      graphics::OutputDeviceType device, const std::shared_ptr<const Stave>& stave) const override;
  // The distance between the top lines of the stave and the previous one; 0 without one.
  [[nodiscard]] int GetDistanceFromPreviousStave(
      graphics::OutputDeviceType device, const std::shared_ptr<const Stave>& stave) const override;

  // --- Positions
  // Where an object at the tick and pitch on the stave is drawn; pitch -1 gives the stave's
  // middle line. The mark type is not consulted: x is always AnyLast.
  [[nodiscard]] Expected<geom::Point<int>> CalcPosition(graphics::OutputDeviceType device,
                                                        Tick tick, int pitch,
                                                        const std::shared_ptr<const Stave>& stave,
                                                        RuleMarkType type,
                                                        bool useClefAtTick) const override;
  // The stave (and its ruler) under y, preferring the hint and the current ruler.
  [[nodiscard]] StaveAndRuler FindStaveAndRulerAtY(graphics::OutputDeviceType device,
                                                   const std::shared_ptr<Stave>& hint, int y) const;
  // The stave of the current ruler under y, judged for the screen.
  [[nodiscard]] std::shared_ptr<Stave> FindStaveForY(const std::shared_ptr<Stave>& hint,
                                                     int y) const;
  // Over all the song's staves, the one whose centre in the current ruler is nearest to y.
  [[nodiscard]] std::shared_ptr<Stave> NearestStaveToY(int y) const;
  // The stave under y and its stave position (35 on the middle line); {empty, 0} when none.
  [[nodiscard]] StavePitch GetStavePositionFromY(graphics::OutputDeviceType device,
                                                 const std::shared_ptr<Stave>& hint,
                                                 int y) const override;
  // The inverse in the given ruler; 0 when the stave no longer exists.
  [[nodiscard]] int GetYFromStavePosition(const Ruler& ruler,
                                          const StavePitch& position) const override;
  // The stave under y in the current ruler and the note pitch there under the clef kind at
  // the tick (or the default clef); {empty, 0} when none.
  [[nodiscard]] StavePitch GetPitchFromY(const std::shared_ptr<Stave>& hint, int clefKind, int y,
                                         Tick tick) const override;
  [[nodiscard]] StavePitch GetPitchFromYDefaultClef(const std::shared_ptr<Stave>& hint,
                                                    int y) const override;
  // The y of a note pitch on the stave in the current ruler; 0 without a current ruler or a
  // stave, or when the stave's song is gone.
  [[nodiscard]] int GetYFromPitch(const StavePitch& pitch, int clefKind, Tick tick) const override;
  [[nodiscard]] int GetYFromPitchDefaultClef(const StavePitch& pitch) const override;

  // Snaps a mouse point for the tools: to the nearest allowed mark (snap on) or clamped into
  // the ruler (snap off), and to the nearest stave line or space.
  [[nodiscard]] AdjustedPosition GetAdjustedPosition(graphics::OutputDeviceType device, int gap,
                                                     Snap snap,
                                                     std::span<const RuleMarkType> allowed,
                                                     const std::shared_ptr<Stave>& hint,
                                                     geom::Point<int> point) const;

 private:
  [[nodiscard]] int LineGap() const;
  // The song's stave list itself (empty without a song): no copy per question.
  [[nodiscard]] const std::vector<std::shared_ptr<Stave>>& SongStaves() const;
  [[nodiscard]] StavePitch PitchFromY(const std::shared_ptr<Stave>& stave, int y, int midC) const;

  gsl::not_null<IQVContext*> context_;
  gsl::not_null<INotifier*> notifier_;
  std::vector<std::shared_ptr<Ruler>> rulers_;
  int count_ = 0;
  std::shared_ptr<Ruler> current_;
};

}  // namespace qv
