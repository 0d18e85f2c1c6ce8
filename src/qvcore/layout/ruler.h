#pragma once
// One system of a page: a band of staves (first to last stave number) showing the ticks
// [start, end). Its rule marks, sorted by x, map ticks to x and x back to ticks; its staves
// map pitches to y and back. The ruler constructor fills it; the page layout owns it. Staves
// and the song are linked weakly: a ruler that outlives them answers "no stave".
// Window thread only.

#include <fmt/format.h>

#include <gsl/pointers>
#include <memory>
#include <span>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/types.h"
#include "qvcore/layout/rulemark.h"
#include "qvcore/model/irulermeasure.h"
#include "qvcore/records/outputdevicetype.h"

namespace qv {

class INotifier;
class IQVContext;
class ISong;
class Stave;

class Ruler final : public std::enable_shared_from_this<Ruler>, public IRulerMeasure {
  struct Passkey {};

 public:
  // Start and end tick are 0 until the ruler constructor sets them. The song is the first
  // stave's (the context's when there is none).
  [[nodiscard]] static std::shared_ptr<Ruler> Make(gsl::not_null<IQVContext*> context,
                                                   INotifier* notifier, int top, int bottom,
                                                   const std::shared_ptr<Stave>& firstStave,
                                                   const std::shared_ptr<Stave>& lastStave);
  Ruler(Passkey, gsl::not_null<IQVContext*> context, INotifier* notifier, int top, int bottom,
        const std::shared_ptr<Stave>& firstStave, const std::shared_ptr<Stave>& lastStave);

  // --- Marks
  // Inserts after every mark whose x is less than or equal to the new one's.
  void AddRuleMark(const RuleMark& mark);
  void ClearMarks();
  // Takes the marks of another ruler as they stand, in their order.
  void SetMarks(std::vector<RuleMark> marks) { marks_ = std::move(marks); }
  // Keeps the marks up to the first bar mark at or after the first mark whose tick is not
  // less than `tick`; without such a bar mark keeps everything.
  void TruncateAfterNextBar(Tick tick);
  // Keeps the marks before the tick.
  void EraseFromTick(Tick tick);
  // Stretches the marks so the last lands on targetX while the first stays, with the opening
  // bar line, clef, key and time signature at the start tick; a target at or before the
  // first mark leaves them as they are.
  void Justify(int targetX);
  [[nodiscard]] const std::vector<RuleMark>& GetMarks() const { return marks_; }

  // --- Band and range
  [[nodiscard]] Tick GetStartTick() const override { return startTick_; }
  [[nodiscard]] Tick GetEndTick() const override { return endTick_; }  // first tick not shown
  void SetStartTick(Tick tick) { startTick_ = tick; }
  void SetEndTick(Tick tick) { endTick_ = tick; }
  [[nodiscard]] int GetTop() const override { return top_; }
  [[nodiscard]] int GetBottom() const { return bottom_; }
  // Empty when the stave no longer exists.
  [[nodiscard]] std::shared_ptr<Stave> GetFirstStave() const override { return firstStave_.lock(); }
  [[nodiscard]] std::shared_ptr<Stave> GetLastStave() const override { return lastStave_.lock(); }
  // The song's staves whose numbers lie between the first and last stave's (a missing end
  // stave counts as 0), in song order; empty when the song is gone.
  [[nodiscard]] std::vector<std::shared_ptr<Stave>> GetStaves() const override;
  [[nodiscard]] bool ContainsY(int y) const { return top_ <= y && y <= bottom_; }
  // False for an empty pointer or when either end stave no longer exists.
  [[nodiscard]] bool ContainsStave(const std::shared_ptr<const Stave>& stave) const override;

  // --- Horizontal
  // A real kind: the first mark (in x order) of that kind at the tick, else "could not find
  // ruleMark". AnyFirst / AnyLast: the leftmost / rightmost mark at the tick, or the x
  // interpolated between the marks around it; "lowRuleMark not valid" outside the marks.
  // The snap mode does not change the result.
  [[nodiscard]] Expected<int> GetXOfTick(Tick tick, RuleMarkType type, Snap snap) const override;
  // The x of the start / end tick (AnyFirst); 0, after logging, when it has no x.
  [[nodiscard]] int GetLeftXPos() const override;
  [[nodiscard]] int GetRightXPos() const override;
  // -1 without marks; never this ruler's end tick.
  [[nodiscard]] Tick GetTickOfX(int x, Snap snap) const;
  // The mark of an allowed kind nearest to x (the right one on a tie).
  [[nodiscard]] Expected<RuleMark> GetRuleMarkOfX(int x,
                                                  std::span<const RuleMarkType> allowed) const;

  // --- Vertical
  // The ruler's stave whose centre is nearest to y (the earlier on a tie); empty when none.
  [[nodiscard]] std::shared_ptr<Stave> GetStaveNearY(int y) const;
  // Whether y lies in the stave's band widened by the neighbouring shown staves' spaces.
  [[nodiscard]] bool IsYInStaveBand(graphics::OutputDeviceType device,
                                    const std::shared_ptr<const Stave>& stave, int y) const;
  // The y of the pitch under the clef in force at the tick, measured from the ruler's top.
  [[nodiscard]] Expected<int> GetYOffsetFromPitchOnStave(const std::shared_ptr<const Stave>& stave,
                                                         int pitch, Tick tick) const;
  // -1 when the ruler does not hold the stave; the stave's default clef.
  [[nodiscard]] int GetYOfPitchOnStave(const std::shared_ptr<const Stave>& stave,
                                       int pitch) const override;
  // -1 when the ruler does not hold the stave or the clef look-up fails.
  [[nodiscard]] int GetYOfPitchOnStaveAtTick(const std::shared_ptr<const Stave>& stave, int pitch,
                                             Tick tick) const;
  // The pitch a y shows under the stave's clef at tick 0; at least 5.
  [[nodiscard]] Expected<ConfusedPitch> GetPitchFromYPosOnStave(
      const std::shared_ptr<const Stave>& stave, int y) const override;
  // The pitch at the tick as it reads under the stave's initial clef.
  [[nodiscard]] Expected<ConfusedPitch> GetConfusedPitchAtTick(
      const std::shared_ptr<const Stave>& stave, Tick tick, int pitch) const override;

  [[nodiscard]] IQVContext* GetContext() const { return context_; }
  [[nodiscard]] INotifier* GetNotifier() const { return notifier_; }

 private:
  [[nodiscard]] int LineGap() const;
  [[nodiscard]] Expected<int> MiddleCOffsetAt(const Stave& stave, Tick tick) const;

  std::vector<RuleMark> marks_;
  gsl::not_null<IQVContext*> context_;
  INotifier* notifier_;
  std::weak_ptr<Stave> firstStave_;
  std::weak_ptr<Stave> lastStave_;
  std::weak_ptr<ISong> song_;
  Tick startTick_ = 0;
  Tick endTick_ = 0;
  int top_;
  int bottom_;
};

}  // namespace qv

// "(tick {start}, {end} y {top}, {bottom})".
template <>
struct fmt::formatter<qv::Ruler> : qv::detail::IgnoreSpecFormatter {
  auto format(const qv::Ruler& ruler, fmt::format_context& ctx) const {
    return fmt::format_to(ctx.out(), "(tick {}, {} y {}, {})", ruler.GetStartTick(),
                          ruler.GetEndTick(), ruler.GetTop(), ruler.GetBottom());
  }
};
