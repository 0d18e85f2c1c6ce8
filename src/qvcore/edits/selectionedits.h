#pragma once
// The whole-song edits that hand every selected object its own operation: quantise, edit
// selected, shift, automatic beaming and the two auto-layout quantise passes. Each walks a
// copy of the selection, so objects that join or leave the selection meanwhile do not
// disturb the walk.

#include <functional>
#include <optional>
#include <string_view>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/iselectlist.h"

namespace qv::records {
struct EditSelectedArgs;
}  // namespace qv::records

namespace qv {

class ISong;
class MusicObjectImpl;
struct QuantiseSettings;
struct SmartQuantiseSettings;

class SelectionEdits {
 public:
  // Quantises the selected notes as one operation "Quantise". Nothing, and no operation, when
  // the duration mode is not 1 and the grid is 0 or neither positions nor durations change.
  static void Quantise(ISong& song, const QuantiseSettings& settings, int passOn);
  // Applies the Edit Selected dialog as one operation "Edit Selected". Every selected object
  // checks the texts first: the first refusal is the answer, and nothing changes and no
  // operation opens. Changing the stave of notes that have attachments needs the user's Yes.
  [[nodiscard]] static Expected<void> EditSelected(ISong& song,
                                                   const records::EditSelectedArgs& args,
                                                   int passOn);
  // Whether every object would take the texts, and no note would be moved outside the
  // pitches a score keeps (refused with the count of such notes).
  [[nodiscard]] static Expected<void> CheckEditSelected(const SelectedObjects& objects,
                                                        const records::EditSelectedArgs& args);
  // Moves the placed selected objects as one operation "Shift"; nothing when both are 0.
  static void Shift(ISong& song, int bars, Tick ticks);
  // Mends the stave and track of the connectors of the selected notes: connectors that no
  // longer fit are detached, beams that stay are recomputed. Opens no operation.
  static void AutoBeam(ISong& song);
  static void AudioQuantise(ISong& song, const SmartQuantiseSettings& settings, int crotchet);
  // Announces progress once per object.
  static void VisualQuantise(ISong& song, const SmartQuantiseSettings& settings, int crotchet);

  // Asks the question with Yes and No when one of the objects is a note whose attachments are
  // not all among the selected: false when none is and nothing was asked, true on Yes, empty
  // on No.
  [[nodiscard]] static std::optional<bool> AskToDetachNotes(const ISong& song,
                                                            const SelectedObjects& objects,
                                                            std::string_view question);
  // Takes the notes among the objects out of their beams, ties, slurs and tuplets; opens no
  // operation.
  static void DetachSelectedNotes(ISong& song, const SelectedObjects& objects);

  // The selection copied, so the edits walk a fixed set.
  [[nodiscard]] static SelectedObjects Snapshot(const ISong& song);
  // Runs move on each placed music object (tick 0 or more) as one group of the song's
  // MoveTogether: time and key signatures, clefs and tempos after the rest, each kind latest
  // first when the objects move forward and earliest first otherwise, so every object is placed
  // by the time map its successors in the walk have not yet changed.
  static void MovePlaced(ISong& song, const SelectedObjects& objects, bool forward,
                         const std::function<void(MusicObjectImpl&)>& move);
};

}  // namespace qv
