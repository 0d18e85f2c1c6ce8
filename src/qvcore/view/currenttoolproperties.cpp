/*
 * Holds the note and tool settings in use, steps through the values of several of them, and turns
 * them into text and, for the time signature, back. A setter goes through StoreAndAnnounce, which
 * stores the value and then notifies a topic with its text. The constructor subscribes to two of
 * these topics, so a change of note type or dot comes back to UpdateTicksPerDivision, which sets
 * the context's divisions. It also listens for the chosen music tool, and RememberToolVariant
 * keeps the last variant of each family.
 */
#include "qvcore/view/currenttoolproperties.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "notifier/inotifier.h"
#include "qvcore/foundation/notevalues.h"
#include "qvcore/layout/notespacing.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/musictoolfactory.h"

namespace qv {

namespace {

constexpr int kInvalidNoteType = 8;

// Indexed by the note type value, so the order is fixed: 0 is the hemidemisemiquaver, 7 the breve
// and 8 the invalid one.
constexpr std::array<std::string_view, 9> kNoteTypeTexts{
    "HemiDemiSemiQuaver", "DemiSemiQuaver", "SemiQuaver", "Quaver", "Crotchet", "Minim",
    "Semibreve",          "Breve",          "Invalid"};
constexpr std::array<std::string_view, 3> kDotTexts{"None", "Single", "Double"};
constexpr std::array<std::string_view, 2> kOrientationTexts{"Down", "Up"};
constexpr std::array<std::string_view, 7> kAccentTexts{
    "Invalid", "None", "Staccato", "Staccatissimo", "Martelato", "Marcato", "Tenuto"};
// 0 and 1 both read as None; GetSharpOrFlatValues offers just the 1.
constexpr std::array<std::string_view, 7> kSharpOrFlatTexts{
    "None", "None", "Flat", "Sharp", "Natural", "DoubleFlat", "DoubleSharp"};
constexpr std::array<std::string_view, 3> kHeadTypeTexts{"Invalid", "Normal", "Drum"};

template <std::size_t N>
std::string TextOf(const std::array<std::string_view, N>& texts, int value) {
  // A value outside the table gives an empty string, which SharpOrFlatText turns into None.
  if (value < 0 || static_cast<std::size_t>(value) >= N) return {};
  return std::string(texts[static_cast<std::size_t>(value)]);
}

int NextIn(const std::vector<int>& values, int current) {
  const auto found = std::ranges::find(values, current);
  // Wraps round at the end, and a value that isn't in the list also goes to the first: with {0, 1,
  // 2}, 2 and 7 both give 0. The list must not be empty, as front() needs an element.
  if (found == values.end() || found + 1 == values.end()) return values.front();
  return *(found + 1);
}

Expected<int> ParseInt(std::string_view part, const std::string& whole) {
  int value = 0;
  // from_chars reads the number at the start and ignores what follows, so 4x gives 4; a leading
  // space or plus sign is refused.
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (error == std::errc::result_out_of_range) {
    return std::unexpected(
        Error::Make(fmt::format("time signature \"{}\": number out of range", whole)));
  }
  if (error != std::errc() || end == part.data()) {
    return std::unexpected(Error::Make(fmt::format("time signature \"{}\": not a number", whole)));
  }
  return value;
}

// Stores a choice and announces it as text; nothing when it is the stored one.
template <typename Value, typename Text>
void StoreAndAnnounce(INotifier& notifier, Value& stored, const Value& value, const char* topic,
                      Text text) {
  // This also ends the round when a listener answers by setting the same value again.
  if (value == stored) return;
  // Stored before the notice goes out, so a listener that reads the field, as
  // UpdateTicksPerDivision does, finds the new value.
  stored = value;
  notifier.Notify(topic, text(value));
}

}  // namespace

std::vector<int> GetAccentValues() { return {1, 2, 3, 4, 5, 6}; }
std::vector<int> GetDotValues() { return {0, 1, 2}; }
std::vector<int> GetHeadTypeValues() { return {1, 2}; }
std::vector<int> GetNoteTypeValues() { return {7, 6, 5, 4, 3, 2, 1, 0}; }
// The order to step through: none, sharp, double sharp, flat, double flat, natural.
std::vector<int> GetSharpOrFlatValues() { return {1, 3, 6, 2, 5, 4}; }

std::string NoteTypeText(int value) { return TextOf(kNoteTypeTexts, value); }
std::string DotText(int value) { return TextOf(kDotTexts, value); }
std::string OrientationText(int value) { return TextOf(kOrientationTexts, value); }
std::string AccentText(int value) { return TextOf(kAccentTexts, value); }
std::string SharpOrFlatText(int value) {
  const std::string text = TextOf(kSharpOrFlatTexts, value);
  return text.empty() ? std::string("None") : text;
}
std::string HeadTypeText(int value) { return TextOf(kHeadTypeTexts, value); }

std::string TimeSigText(const ToolTimeSig& timeSig) {
  // 6/8 without the alternate display gives 6/8;0, a form ParseTimeSigText reads back.
  return fmt::format("{}/{};{}", timeSig.numerator, timeSig.denominator,
                     timeSig.isAlternateDisplay ? 1 : 0);
}

Expected<ToolTimeSig> ParseTimeSigText(const std::string& text) {
  const std::string_view all(text);
  const std::size_t slash = all.find('/');
  // For 4/4;1 the parts are 4, 4 and 1. Without a slash the whole text is the numerator part and
  // the denominator part is empty, so the text is refused.
  const std::string_view numeratorText = all.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : all.substr(slash + 1);
  const std::string_view denominatorText = rest.substr(0, rest.find(';'));
  const std::size_t semicolon = all.find(';');
  // Without a semicolon the flag part is the whole text; 4/4 is neither true nor 1, so the flag is
  // off.
  const std::string_view flag =
      semicolon == std::string_view::npos ? all : all.substr(semicolon + 1);
  const auto numerator = ParseInt(numeratorText, text);
  if (!numerator) return std::unexpected(numerator.error());
  const auto denominator = ParseInt(denominatorText, text);
  if (!denominator) return std::unexpected(denominator.error());
  return ToolTimeSig{*numerator, *denominator, flag == "true" || flag == "1"};
}

CurrentToolProperties::CurrentToolProperties(gsl::not_null<IQVContext*> context,
                                             gsl::not_null<INotifier*> notifier)
    : context_(context), notifier_(notifier) {
  // The callbacks for the divisions ignore the text they are sent and read the fields and the
  // context instead.
  connections_.emplace_back(notifier_->Subscribe(
      "CurrentToolProperties.Dot", true, [this](std::string) { UpdateTicksPerDivision(); }));
  connections_.emplace_back(notifier_->Subscribe(
      "CurrentToolProperties.NoteType", true, [this](std::string) { UpdateTicksPerDivision(); }));
  // Divisions that follow the note again take the note chosen meanwhile.
  connections_.emplace_back(notifier_->Subscribe(
      "Context.DivisionsMatchNote", true, [this](std::string) { UpdateTicksPerDivision(); }));
  connections_.emplace_back(notifier_->Subscribe(
      "Context.MusicTool", true, [this](std::string name) { RememberToolVariant(name); }));
}

void CurrentToolProperties::SetNoteType(int value) {
  StoreAndAnnounce(*notifier_, noteType, value, "CurrentToolProperties.NoteType", NoteTypeText);
}

void CurrentToolProperties::SetDot(int value) {
  StoreAndAnnounce(*notifier_, dot, value, "CurrentToolProperties.Dot", DotText);
}

void CurrentToolProperties::SetHeadType(int value) {
  StoreAndAnnounce(*notifier_, headType, value, "CurrentToolProperties.HeadType", HeadTypeText);
}

void CurrentToolProperties::SetAccent(int value) {
  StoreAndAnnounce(*notifier_, accent, value, "CurrentToolProperties.Accent", AccentText);
}

void CurrentToolProperties::SetOrientation(int value) {
  StoreAndAnnounce(*notifier_, orientation, value, "CurrentToolProperties.Orientation",
                   OrientationText);
}

void CurrentToolProperties::SetSharpOrFlat(int value) {
  StoreAndAnnounce(*notifier_, accidental, value, "CurrentToolProperties.SharpOrFlat",
                   SharpOrFlatText);
}

void CurrentToolProperties::SetTimeSig(const ToolTimeSig& value) {
  StoreAndAnnounce(*notifier_, timeSig, value, "CurrentToolProperties.TimeSig.TimeSig",
                   TimeSigText);
}

void CurrentToolProperties::NextAccent() { SetAccent(NextIn(GetAccentValues(), accent)); }
void CurrentToolProperties::NextDot() { SetDot(NextIn(GetDotValues(), dot)); }
void CurrentToolProperties::NextHeadType() { SetHeadType(NextIn(GetHeadTypeValues(), headType)); }
void CurrentToolProperties::ToggleSharpOrFlat() {
  SetSharpOrFlat(NextIn(GetSharpOrFlatValues(), accidental));
}

void CurrentToolProperties::NextNoteType() {
  // A note type of Invalid isn't in the list, so the step from it goes to 7, the breve.
  const int next = NextIn(GetNoteTypeValues(), noteType);
  if (next != kInvalidNoteType) SetNoteType(next);
}

Tick CurrentToolProperties::GetDuration() const {
  // Multiplies before it divides, so that less is lost to integer division. With a crotchet of 240
  // ticks, a crotchet lasts 240, 360 with one dot and 420 with two.
  const Tick base = static_cast<Tick>(GetNoteTypeLength(static_cast<NoteType>(noteType))) *
                    context_->GetCrotchetDuration() / GetNoteTypeLength(NoteType::Crotchet);
  if (dot == 1) return base * 3 / 2;
  if (dot == 2) return base * 7 / 4;
  return base;
}

int CurrentToolProperties::GetValue(int toolId) const {
  switch (toolId) {
    case 6:
      return slurToolId;
    case 8:
      return tupletToolId;
    case 10:
      return beamToolId;
    default:
      return tieToolId;
  }
}

void CurrentToolProperties::UpdateTicksPerDivision() {
  if (!context_->GetDivisionsMatchNote()) return;
  // Built anew each time, so it takes the context's present crotchet, triplet and factor settings.
  const NoteSpacing spacing(context_->GetCrotchetDuration(), context_->GetUseTriplets(),
                            context_->GetDivisionFactor());
  // No note value (Invalid) gives no width: the divisions stay as they are.
  const Tick ticks = spacing.GetNoteTypeTicks(static_cast<NoteType>(noteType));
  if (ticks > 0) context_->SetTicksPerDivision(ticks);
}

void CurrentToolProperties::RememberToolVariant(const std::string& name) {
  const int id = MusicToolTypeFromName(name);
  // The first word found decides, and case counts; a name with none of the four leaves the
  // variants as they are.
  if (name.find("Slur") != std::string::npos) {
    slurToolId = id;
  } else if (name.find("Tuplet") != std::string::npos) {
    tupletToolId = id;
  } else if (name.find("Tie") != std::string::npos) {
    tieToolId = id;
  } else if (name.find("Beam") != std::string::npos) {
    beamToolId = id;
  }
}

ToolPropertyTexts DumpTexts(const CurrentToolProperties& properties) {
  // Filled by position, so the order must follow that of ToolPropertyTexts.
  return {NoteTypeText(properties.noteType),       DotText(properties.dot),
          OrientationText(properties.orientation), AccentText(properties.accent),
          SharpOrFlatText(properties.accidental),  HeadTypeText(properties.headType),
          TimeSigText(properties.timeSig)};
}

}  // namespace qv
