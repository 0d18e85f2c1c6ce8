#pragma once
// The drag of the selection as an edit: the selected objects move by the grabbed object's
// change of tick, pitch (in display steps) or stave, as one undo step. Clefs move first so the
// notes keep their lines; a note stops at the pitches a score keeps. The page supplies the
// shown parts that move and where each stands; the edit works on the song.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/types.h"

namespace qv {

class IConfig;
class IDisplayable;
class IQVContext;
class ISong;
class MusicObjectImpl;
class Stave;
struct CursorPos;

class SelectionMove {
 public:
  // The shown main parts of the selected objects a move takes, in the page's order: by tick,
  // by pitch, or as page texts when the grabbed part is a text; never connectors.
  using ShownParts = std::function<std::vector<std::shared_ptr<IDisplayable>>(
      bool byTick, bool byPitch, bool textReference)>;

  SelectionMove(IQVContext* context, ShownParts shown);

  // Nothing moves, and no operation opens, without a grabbed object of a song, without a
  // selection, or when the user keeps the notes' attachments.
  void Move(const CursorPos& position, int deltaPitch,
            const std::shared_ptr<IDisplayable>& grabbed);

  // What the outline of a drag shares with the move.
  // Clefs, key and time signatures, events, bar lines and spacers never change pitch.
  [[nodiscard]] static bool KeepsPitch(const MusicObjectImpl& object);
  [[nodiscard]] static bool IsPitched(const MusicObjectImpl& object);
  // The kind of the clef in force on the stave at the tick; the look-up's error when none is.
  [[nodiscard]] static Expected<int> ClefKindAt(const ISong& song, Tick tick,
                                                const std::shared_ptr<Stave>& stave);
  [[nodiscard]] static Tick MovedTick(Tick tick, Tick offset);

  // The pitch offset (in display steps) of a drag within a stave, cut so that no note moving
  // with the grabbed object (it and the selected objects) leaves the pitches a score keeps.
  [[nodiscard]] static int PitchOffsetKeptInScore(const IConfig& config, int deltaPitch,
                                                  const MusicObjectImpl& grabbed);

 private:
  struct Plan;
  // False when no note must leave its attachments, true when the user agreed to detach them,
  // empty when the user declined.
  [[nodiscard]] std::optional<bool> DetachAnswer(const ISong& song, const MusicObjectImpl& grabbed,
                                                 Tick tickOffset, const CursorPos& position) const;
  void MoveInPasses(const Plan& plan);

  IQVContext* context_;
  ShownParts shown_;
};

}  // namespace qv
