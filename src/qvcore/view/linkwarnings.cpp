/*
 * Turns the numeric codes of a joining operation into messages for the user and a yes or no for
 * that operation. Two constant tables, one for ties and one for beams, pair each code with its
 * text and, where the user may go on, with a configuration key. The factory functions return
 * closures over one table each, and both go through Warn, which finds the row and calls the
 * supplied warning function. A false result refuses the join.
 */
#include "qvcore/view/linkwarnings.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "common/log.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

namespace {

using Choice = IQVBaseWindow::CanDisableWarning;

// A code has meaning only with its table: 1 is an already tied right note for ties, but objects on
// different tracks for beams.
struct WarningRow {
  int code;
  std::string_view text;
  std::string_view key;  // empty: the warning cannot be switched off and refuses
};

constexpr std::array<WarningRow, 8> kTieWarnings{{
    {0, "Left note already tied.", ""},
    {1, "Right note already tied.", ""},
    {2, "All objects must be on the same track.", ""},
    {3, "All objects must be on the same stave.", ""},
    {4,
     "Notes have different pitches. The second note will play as a tied note and its pitch "
     "ignored. Tie anyway?",
     "Warnings.TieDifferentPitchNotes"},
    {5,
     "Notes have same positon on scale, but different pitch. The second note will play as a tied "
     "note and its "
     "pitch ignored. Tie anyway?",
     "Warnings.TieDifferentSharpOrFlatNotes"},
    {6, "Notes are not consecutive. Tie anyway?", "Warnings.TieUnconsecutiveNotes"},
    {7, "A note cannot be tied to itself.", ""},
}};

constexpr std::array<WarningRow, 6> kBeamWarnings{{
    {0, "Notes are already beamed.", ""},
    {1, "All objects must be on the same track.", ""},
    {2, "All objects must be on the same stave.", ""},
    {3, "Cannot beam note to itself.", ""},
    {4, "Cannot beam notes without tails.", ""},
    {5, "Cannot beam a grace not to an ordinary note.", ""},
}};

template <std::size_t N>
bool Warn(const std::array<WarningRow, N>& rows, int code, IQVContext* context,
          const ShowWarningFunction& show) {
  const auto* row = std::ranges::find(rows, code, &WarningRow::code);
  // An unknown code or an empty warning function refuses without a message.
  if (row == rows.end() || !show) return false;
  const std::string text(row->text);
  if (row->key.empty()) {
    // The getter's fixed true reports the warning as switched on, the setter discards any change,
    // and the answer is ignored because the join is refused either way.
    show(
        text, Choice::No, [] { return true; }, [](bool) {});
    return false;
  }
  const std::string key(row->key);
  const auto config = context->GetConfig();
  // A key not yet in the configuration reads as true, so the question is asked until it is
  // switched off.
  const auto isOn = [config, key] { return config->GetBool(key, true); };
  const auto setOn = [config, key](bool on) { config->SetBool(key, on); };
  return show(text, Choice::Yes, isOn, setOn);
}

}  // namespace

LinkWarningFn MakeTieWarningHandler(IQVContext* context, const ShowWarningFunction& showWarning) {
  // The closure copies the warning function but holds the context as a plain pointer, so the
  // context must outlive the handler.
  return
      [context, showWarning](int code) { return Warn(kTieWarnings, code, context, showWarning); };
}

LinkWarningFn MakeBeamWarningHandler(IQVContext* context, const ShowWarningFunction& showWarning) {
  return
      [context, showWarning](int code) { return Warn(kBeamWarnings, code, context, showWarning); };
}

}  // namespace qv
