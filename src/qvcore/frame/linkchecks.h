#pragma once
// The checks through which the song asks the user before it ties, slurs or beams two notes:
// each turns a refusal or warning code into its message, a plain box or a question that the
// user may switch off under a "Warnings.Tie*" key. Window thread only.

#include <functional>
#include <gsl/pointers>
#include <string>
#include <string_view>

#include "qvcore/services/iqvbasewindow.h"

namespace qv {

class IQVContext;

// The reasons of a tie or slur check.
enum class TieWarning : int {
  LeftAlreadyTied = 0,
  RightAlreadyTied = 1,
  TracksDiffer = 2,
  StavesDiffer = 3,
  PitchesDiffer = 4,
  AccidentalsDiffer = 5,
  NotConsecutive = 6,
  TiedToItself = 7,
};

// The reasons of a beam check.
enum class BeamWarning : int {
  AlreadyBeamed = 0,
  TracksDiffer = 1,
  StavesDiffer = 2,
  BeamedToItself = 3,
  WithoutTails = 4,
  GraceWithOrdinary = 5,
};

// The frame's ShowWarning.
using WarningCallback = std::function<bool(
    const std::string& text, IQVBaseWindow::CanDisableWarning choice,
    const IQVBaseWindow::WarningGetter& isOn, const IQVBaseWindow::WarningSetter& setOn)>;
// Answers whether the link may be made; the model passes the code as an int.
using LinkCheck = std::function<bool(int code)>;

// A plain message answers false; a question answers what the user chose. Unknown codes
// answer false without a message.
[[nodiscard]] LinkCheck MakeTieCheck(gsl::not_null<IQVContext*> context, WarningCallback warn);
[[nodiscard]] LinkCheck MakeBeamCheck(gsl::not_null<IQVContext*> context, WarningCallback warn);
// Auto layout's beam check: notes without tails are left unbeamed without a word (a job over a
// whole song meets them at every beat that mixes lengths); every other refusal is a warning the
// user may switch off under kAutoLayoutBeamWarningKey. Answers false.
inline constexpr const char* kAutoLayoutBeamWarningKey = "Warnings.AutoLayoutBeams";
[[nodiscard]] LinkCheck MakeAutoLayoutBeamCheck(gsl::not_null<IQVContext*> context,
                                                WarningCallback warn);
// The warning shown once for each text: a text shown before answers as it did then, without
// a box (auto layout meets the same refusal at every group of notes).
[[nodiscard]] WarningCallback ShowingEachTextOnce(WarningCallback warn);

}  // namespace qv
