#pragma once
// The note-entry choices the note tool applies to the next note or rest: note value, dots,
// stem direction, accent, accidental, head type, the time signature of the time-signature
// palette, and the last variant chosen of the tie, slur, tuplet and beam tools. Every change
// is announced as a "CurrentToolProperties.*" topic with the new choice as text; nothing is
// stored in the configuration. Its subscriptions end with it. Window thread only.

#include <boost/signals2/connection.hpp>
#include <gsl/pointers>
#include <string>
#include <vector>

#include "qvcore/context/contextstatedump.h"
#include "qvcore/foundation/error.h"
#include "qvcore/foundation/types.h"

namespace qv {

class INotifier;
class IQVContext;

struct ToolTimeSig {
  int numerator = -1;
  int denominator = -1;
  bool isAlternateDisplay = false;
  bool operator==(const ToolTimeSig&) const = default;
};

// The value lists the cyclers step through, in cycling order.
[[nodiscard]] std::vector<int> GetAccentValues();
[[nodiscard]] std::vector<int> GetDotValues();
[[nodiscard]] std::vector<int> GetHeadTypeValues();
[[nodiscard]] std::vector<int> GetNoteTypeValues();
[[nodiscard]] std::vector<int> GetSharpOrFlatValues();

// The value texts of the topics; a number outside a table gives the empty text (the
// accidental gives "None").
[[nodiscard]] std::string NoteTypeText(int noteType);
[[nodiscard]] std::string DotText(int dot);
[[nodiscard]] std::string OrientationText(int orientation);
[[nodiscard]] std::string AccentText(int accent);
[[nodiscard]] std::string SharpOrFlatText(int accidental);
[[nodiscard]] std::string HeadTypeText(int headType);
// "3/4;0": numerator, denominator and 1 or 0 for the alternate display.
[[nodiscard]] std::string TimeSigText(const ToolTimeSig& timeSig);
// The reverse of TimeSigText; "true" also reads as the alternate display. A numerator or
// denominator that is not a decimal int is refused with an error naming the text.
[[nodiscard]] Expected<ToolTimeSig> ParseTimeSigText(const std::string& text);

class CurrentToolProperties {
 public:
  // Subscribes to the dot and note-value topics and to "Context.DivisionsMatchNote" (to keep
  // divisions matched to the note) and to "Context.MusicTool" (to remember tool variants),
  // each with the last value at once.
  CurrentToolProperties(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier);
  CurrentToolProperties(const CurrentToolProperties&) = delete;
  CurrentToolProperties& operator=(const CurrentToolProperties&) = delete;

  // Each stores and announces only a change.
  void SetNoteType(int noteType);
  void SetDot(int dot);
  void SetHeadType(int headType);
  void SetAccent(int accent);
  void SetOrientation(int orientation);
  void SetSharpOrFlat(int accidental);
  void SetTimeSig(const ToolTimeSig& timeSig);

  // Each steps to the next value of its list, or the first when the value is the last or
  // not in the list.
  void NextAccent();
  void NextDot();
  void NextHeadType();
  void NextNoteType();
  void ToggleSharpOrFlat();

  // The note value with its dots in ticks; 0 for Invalid.
  [[nodiscard]] Tick GetDuration() const;
  // The remembered variant of a tool family: 6 slur, 8 tuplet, 10 beam, any other tie.
  [[nodiscard]] int GetValue(int toolId) const;

  int noteType = 8;
  int dot = 0;
  int orientation = 1;
  int accent = 1;
  int accidental = 1;
  int headType = 1;
  ToolTimeSig timeSig;
  int slurToolId = 6;
  int tupletToolId = 8;
  int tieToolId = 4;
  int beamToolId = 10;

 private:
  void UpdateTicksPerDivision();
  void RememberToolVariant(const std::string& toolName);

  IQVContext* context_;
  INotifier* notifier_;
  std::vector<boost::signals2::scoped_connection> connections_;
};

// The state dump's texts of the properties: note value, dot, orientation, accent, accidental,
// head type and time signature, each as its topic announces it.
[[nodiscard]] ToolPropertyTexts DumpTexts(const CurrentToolProperties& properties);

}  // namespace qv
