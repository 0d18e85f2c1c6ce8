/*
 * Builds the callbacks that turn a tie or beam code into a message and an answer on whether the
 * link may be made. A check looks its code up in a constant table: a row without a key is shown as
 * a plain message and refuses, a row with one becomes a question whose switch lives in the
 * configuration. The auto layout variant reads the beam table but uses its own key and refuses
 * whatever the user answers. ShowingEachTextOnce wraps a warning callback, so it is applied before
 * that callback is handed to a check.
 */
#include "qvcore/frame/linkchecks.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "qvcore/foundation/iconfig.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

// The code repeats the row's index, which lets RowIsItsCode verify the order at compile time.
struct WarningRow {
  int code;
  std::string_view text;
  std::string_view key;  // empty for a plain message
};

// Rows 4 to 6 carry a key, so these are the cases in which the user can still have the tie made.
constexpr std::array kTieRows{
    WarningRow{0, "Left note already tied.", ""},
    WarningRow{1, "Right note already tied.", ""},
    WarningRow{2, "All objects must be on the same track.", ""},
    WarningRow{3, "All objects must be on the same stave.", ""},
    WarningRow{4,
               "Notes have different pitches. The second note will play as a tied note and its "
               "pitch ignored. Tie anyway?",
               "Warnings.TieDifferentPitchNotes"},
    WarningRow{5,
               "Notes have same positon on scale, but different pitch. The second note will play "
               "as a tied note and its pitch ignored. Tie anyway?",
               "Warnings.TieDifferentSharpOrFlatNotes"},
    WarningRow{6, "Notes are not consecutive. Tie anyway?", "Warnings.TieUnconsecutiveNotes"},
    WarningRow{7, "A note cannot be tied to itself.", ""},
};

constexpr std::array kBeamRows{
    WarningRow{0, "Notes are already beamed.", ""},
    WarningRow{1, "All objects must be on the same track.", ""},
    WarningRow{2, "All objects must be on the same stave.", ""},
    WarningRow{3, "Cannot beam note to itself.", ""},
    WarningRow{4, "Cannot beam notes without tails.", ""},
    WarningRow{5, "Cannot beam a grace not to an ordinary note.", ""},
};

template <std::size_t N>
constexpr bool RowIsItsCode(const std::array<WarningRow, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].code != static_cast<int>(i)) return false;
  }
  return true;
}
// RowOf indexes by code without searching, so a row inserted or moved out of order has to fail the
// build here.
static_assert(RowIsItsCode(kTieRows) && RowIsItsCode(kBeamRows));

// The row of a code; null for a code without one.
template <std::size_t N>
const WarningRow* RowOf(const std::array<WarningRow, N>& rows, int code) {
  // With the eight tie rows, codes 0 to 7 pass, while -1 and 8 give null.
  if (code < 0 || code >= static_cast<int>(N)) return nullptr;
  return &rows[static_cast<std::size_t>(code)];
}

// A warning the user may switch off under the configuration key.
bool WarnUnlessSwitchedOff(gsl::not_null<IQVContext*> context, const WarningCallback& warn,
                           std::string_view text, std::string_view key) {
  // Both lambdas own a copy of the key and read the configuration when called. A missing key
  // counts as true, so the question is asked until it is switched off.
  return warn(
      std::string(text), IQVBaseWindow::CanDisableWarning::Yes,
      [context, key = std::string(key)] { return context->GetConfig()->GetBool(key, true); },
      [context, key = std::string(key)](bool on) { context->GetConfig()->SetBool(key, on); });
}

template <std::size_t N>
LinkCheck MakeCheck(gsl::not_null<IQVContext*> context, WarningCallback warn,
                    const std::array<WarningRow, N>& rows) {
  // The table is captured by reference, which holds because the callers pass namespace-scope
  // constants; a local array would dangle once this function returned.
  return [context, warn = std::move(warn), &rows](int code) {
    const WarningRow* row = RowOf(rows, code);
    if (row == nullptr || !warn) return false;
    // The answer is dropped because ShowWarning answers true for a plain message, and passing that
    // on would allow the link.
    if (row->key.empty()) {
      (void)warn(
          std::string(row->text), IQVBaseWindow::CanDisableWarning::No, [] { return true; },
          [](bool) {});
      return false;
    }
    return WarnUnlessSwitchedOff(context, warn, row->text, row->key);
  };
}

}  // namespace

LinkCheck MakeTieCheck(gsl::not_null<IQVContext*> context, WarningCallback warn) {
  return MakeCheck(context, std::move(warn), kTieRows);
}

LinkCheck MakeBeamCheck(gsl::not_null<IQVContext*> context, WarningCallback warn) {
  return MakeCheck(context, std::move(warn), kBeamRows);
}

LinkCheck MakeAutoLayoutBeamCheck(gsl::not_null<IQVContext*> context, WarningCallback warn) {
  return [context, warn = std::move(warn)](int code) {
    const WarningRow* row = RowOf(kBeamRows, code);
    // Code 0, for example, gets past this test and is shown with a switch, although its own row
    // has no key.
    if (code == static_cast<int>(BeamWarning::WithoutTails) || row == nullptr || !warn)
      return false;
    (void)WarnUnlessSwitchedOff(context, warn, row->text, kAutoLayoutBeamWarningKey);
    return false;
  };
}

WarningCallback ShowingEachTextOnce(WarningCallback warn) {
  // Copying a std::function copies its captures, so the map is held by shared_ptr to give the
  // copies one common memory. Each call of ShowingEachTextOnce starts with an empty one.
  auto answers = std::make_shared<std::map<std::string, bool>>();
  return [warn = std::move(warn), answers](
             const std::string& text, IQVBaseWindow::CanDisableWarning choice,
             const IQVBaseWindow::WarningGetter& isOn, const IQVBaseWindow::WarningSetter& setOn) {
    // The text alone is the key: on a repeat the choice, getter and setter are ignored, even if
    // the setting has changed since.
    if (const auto shown = answers->find(text); shown != answers->end()) return shown->second;
    const bool answer = warn && warn(text, choice, isOn, setOn);
    answers->emplace(text, answer);
    return answer;
  };
}

}  // namespace qv
