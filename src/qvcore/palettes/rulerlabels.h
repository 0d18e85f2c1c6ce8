#pragma once
// The ruler strip's labels: a division mark on a beat shows the beat's number within its bar,
// a bar mark the bar's number, both counted from one. Which marks are labelled and where
// follows the strip's spacing rule: a beat label needs 10 pixels after the previous one; bar
// labels are always drawn and never push later labels.

#include <optional>
#include <string>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/layout/rulemark.h"

namespace qv {

class IQVContext;

// Ticks per crotchet and the default meter the labels count with.
struct RulerCounting {
  Tick crotchet = 240;
  int numerator = 4;
  int denominator = 4;
};

struct RulerLabel {
  int x = 0;  // device x of the mark, the label's centre
  std::string text;
  bool isBar = false;  // drawn in red
  bool operator==(const RulerLabel&) const = default;
};

// The mark's device x, and its tick and kind.
struct RulerMarkAt {
  int x = 0;
  Tick tick = 0;
  RuleMarkType type = RuleMarkType::Division;
  bool operator==(const RulerMarkAt&) const = default;
};

class RulerLabels {
 public:
  // textWidth: the drawn width of a label's text in pixels.

  RulerLabels(const IQVContext& context, RulerCounting counting);

  // The beat number of a division mark, or nothing when the tick is not on a beat.
  [[nodiscard]] std::optional<std::string> BeatLabel(Tick tick) const;
  [[nodiscard]] std::string BarLabel(Tick tick) const;
  // The labels of marks in x order.
  template <typename Width>
  [[nodiscard]] std::vector<RulerLabel> Labels(const std::vector<RulerMarkAt>& marks,
                                               Width textWidth) const {
    std::vector<RulerLabel> labels;
    int lastLabelEnd = 0;
    for (const auto& mark : marks) {
      if (mark.type == RuleMarkType::Bar) {
        labels.push_back({mark.x, BarLabel(mark.tick), true});
      } else if (mark.type == RuleMarkType::Division && lastLabelEnd < mark.x - 9) {
        if (auto text = BeatLabel(mark.tick)) {
          lastLabelEnd = mark.x + textWidth(*text);
          labels.push_back({mark.x, std::move(*text), false});
        }
      }
    }
    return labels;
  }

 private:
  const IQVContext& context_;
  RulerCounting counting_;
};

}  // namespace qv
