/*
 * Sums up the selected lyrics in a dialog record, runs the dialog and turns the answers into edit
 * data for the song. MakeArgs collects the distinct values of each property: a single one is
 * shown, otherwise the field gets "[multiple]" or the "leave alone" choice. GetEditData reads
 * those markers back as "no change", so the two must agree on them. Edit parses all answers before
 * it opens the operation, which keeps a bad number from touching the song.
 */
#include "qvcore/dlg/selectedlyricseditor.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <set>

#include "common/log.h"
#include "qvcore/dlg/pitchtexts.h"
#include "qvcore/edits/lyricedits.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/iselectable.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/records/editselectedargs.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/lyricimpl.h"

namespace qv::dlg {
namespace {

constexpr const char* kOperationName = "Edit Selected Lyrics";
constexpr const char* kNoLyrics = "no lyrics are selected";
// The pitch shown as position 0: MakeArgs subtracts this base, so pitch 40 appears as "5" and
// pitch 30 as "-5".
constexpr int kPitchPositionBase = 35;
// Index of the fourth alignment radio, one past Right; it is also the upper bound of the real
// alignments in GetEditData.
constexpr int kLeaveAlone = 3;
constexpr int kRight = 2;

// Face names are compared without regard to case, so "Arial" and "ARIAL" count as one font. A
// difference in a field not listed here does not make two fonts distinct.
bool SameFont(const LogFont& a, const LogFont& b) {
  const auto lower = [](std::string_view face) {
    std::string text(face);
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  };
  return lower(a.FaceName()) == lower(b.FaceName()) && a.height == b.height &&
         a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
         a.strikeOut == b.strikeOut;
}

// The names in song order; the common one shown, else "[multiple]" added and shown.
records::ComboData NamesShowing(const std::vector<std::string>& names,
                                const std::set<std::string>& used) {
  records::ComboData box;
  const bool common = used.size() == 1;
  for (const std::string& name : names) box.Add(name, common && name == *used.begin());
  // Reached with no used name, with several, and also when the one used name is not among the
  // song's names.
  if (box.selection < 0) box.Add(records::kMultipleValues, true);
  return box;
}

// An empty set also gives "[multiple]", since only a single distinct value can be shown.
template <typename Value, typename ToText>
std::string CommonText(const std::set<Value>& values, ToText toText) {
  return values.size() == 1 ? toText(*values.begin()) : std::string(records::kMultipleValues);
}

// std::from_chars takes a minus sign but no plus, so a leading plus is dropped first: "+1.5" gives
// 1.5. Parsing stops at the first character that does not fit; an empty text or an out-of-range
// number gives nothing.
std::optional<double> LeadingDouble(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) return std::nullopt;
  return value;
}

}  // namespace

SelectedLyricsEditor::SelectedLyricsEditor(DialogRunner runDialog,
                                           gsl::not_null<IQVContext*> context,
                                           std::shared_ptr<ISong> song,
                                           gsl::not_null<INotifier*> notifier,
                                           MessageCallback showMessage,
                                           std::function<void(bool)> showBusy)
    : runDialog_(std::move(runDialog)),
      context_(context),
      song_(std::move(song)),
      notifier_(notifier),
      showMessage_(std::move(showMessage)),
      showBusy_(std::move(showBusy)) {}

records::SelectedLyricsArgs SelectedLyricsEditor::MakeArgs(const ISelectList& selection) const {
  std::vector<std::string> staveNames;
  for (const auto& stave : song_->GetStaves()) staveNames.push_back(stave->GetName());
  std::vector<std::string> trackNames;
  for (const auto& track : song_->GetTracks()) trackNames.push_back(track->GetName());
  std::set<std::string> staves;
  std::set<std::string> tracks;
  std::set<int> alignments;
  std::set<std::string> texts;
  std::set<int> pitches;
  std::set<int> xAdjusts;
  std::vector<LogFont> fonts;
  for (const auto& object : selection.GetObjects()) {
    if (object->GetObjectType() != static_cast<int>(ObjectType::Lyric)) continue;
    const auto lyric = std::dynamic_pointer_cast<LyricImpl>(object);
    if (!lyric) continue;
    if (const auto stave = lyric->GetStave()) staves.insert(stave->GetName());
    if (const auto track = lyric->GetTrack()) tracks.insert(track->GetName());
    alignments.insert(lyric->GetAlignment());
    texts.insert(lyric->GetText());
    pitches.insert(lyric->GetPitch());
    xAdjusts.insert(lyric->GetXAdjust());
    const LogFont font = lyric->GetFont().GetLogFont();
    // A linear search stands in for the sets used above, because sameness here is decided by
    // SameFont and not by an ordering.
    if (std::ranges::none_of(fonts, [&](const LogFont& seen) { return SameFont(seen, font); }))
      fonts.push_back(font);
  }
  records::SelectedLyricsArgs args;
  args.staves = NamesShowing(staveNames, staves);
  args.tracks = NamesShowing(trackNames, tracks);
  args.alignment = kLeaveAlone;
  if (alignments.size() == 1) {
    const int common = *alignments.begin();
    // A shared value outside 0 to 2 is shown as Right; a mixed selection keeps 3, which
    // GetEditData reads as no change.
    args.alignment = common >= 0 && common <= kRight ? common : kRight;
  }
  args.text = CommonText(texts, [](const std::string& text) { return text; });
  args.yPosition =
      CommonText(pitches, [](int pitch) { return fmt::format("{}", pitch - kPitchPositionBase); });
  const double units = context_->GetActiveUnitsToQvUnits();
  args.xOffset = CommonText(xAdjusts, [&](int xAdjust) {
    // Stored offsets are divided by the active unit's factor: 10 with a factor of 4 shows "2.50".
    // A factor of zero gives "0.00" instead of a division by zero.
    return fmt::format("{:.2f}", units == 0.0 ? 0.0 : xAdjust / units);
  });
  args.multipleFonts = fonts.size() != 1;
  if (fonts.size() == 1) {
    args.font = fonts.front();
  } else {
    // It is multipleFonts, not this marker in the face name, that makes GetEditData skip the font.
    args.font.SetFaceName(records::kMultipleValues);
  }
  return args;
}

Expected<SelectedLyricsEditData> SelectedLyricsEditor::GetEditData(
    const records::SelectedLyricsArgs& args) {
  const auto given = [](const std::string& text) { return text != records::kMultipleValues; };
  SelectedLyricsEditData data;
  if (given(args.staves.selectionText)) data.staveName = args.staves.selectionText;
  if (given(args.tracks.selectionText)) data.trackName = args.tracks.selectionText;
  if (args.alignment >= 0 && args.alignment < kLeaveAlone) data.alignment = args.alignment;
  if (given(args.text)) data.text = args.text;
  if (given(args.yPosition) && !args.yPosition.empty()) {
    data.pitchPosition = LeadingNumber(args.yPosition);
    // LeadingNumber may yield nothing. The upper bound leaves room to add the base of 35 back:
    // with a 32-bit int the largest position accepted is 2147483612.
    const bool inRange =
        data.pitchPosition &&
        *data.pitchPosition <= std::numeric_limits<int>::max() - kPitchPositionBase;
    if (!inRange) {
      QV_LOG_ERROR("error {} casting {} to int", "not a number in range", args.yPosition);
      return std::unexpected(
          Error::Make(fmt::format("Invalid Y position: \"{}\"", args.yPosition)));
    }
  }
  if (given(args.xOffset) && !args.xOffset.empty()) {
    data.xOffset = LeadingDouble(args.xOffset);
    if (!data.xOffset) {
      QV_LOG_ERROR("error {} casting {} to double", "not a number in range", args.xOffset);
      return std::unexpected(Error::Make(fmt::format("Invalid x offset: \"{}\"", args.xOffset)));
    }
  }
  if (!args.multipleFonts) data.font = args.font;
  return data;
}

bool SelectedLyricsEditor::Edit(ISelectList& selection) {
  // Checked first, so the dialog is not opened when there is nothing to edit.
  const bool hasLyric = std::ranges::any_of(selection.GetObjects(), [](const auto& object) {
    return object->GetObjectType() == static_cast<int>(ObjectType::Lyric);
  });
  if (!hasLyric) {
    if (showMessage_) showMessage_(kNoLyrics);
    return false;
  }
  records::SelectedLyricsArgs args = MakeArgs(selection);
  // A missing runner counts as Cancel.
  if (!runDialog_ || !runDialog_(args)) return false;
  // Every value is read before the song changes, so a refusal leaves no undo step.
  const auto data = GetEditData(args);
  if (!data) {
    if (showMessage_) showMessage_(data.error().description);
    return false;
  }
  if (showBusy_) showBusy_(true);
  // The operation is opened before the edit so that the changes fall into its undo step. The edit
  // is given the song and not the selection, so callers should pass that song's own select list.
  song_->StartNewOperation(kOperationName, kUndoableOperation);
  LyricEdits::EditSelectedLyrics(*song_, *data);
  if (showBusy_) showBusy_(false);
  return true;
}

}  // namespace qv::dlg
