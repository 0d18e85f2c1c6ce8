/*
 * Builds a stave and the clef and key signature that open it, and hands the three back as a tuple
 * for the caller to add to the song.
 */
#include "qvcore/symbols/stavecreation.h"

#include "qvcore/model/stave.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"

namespace qv {

namespace {
constexpr std::int32_t kFullSize = 100;
constexpr KeySigDetails kNewStaveKey{8, 0};
}  // namespace

std::tuple<std::shared_ptr<Stave>, std::shared_ptr<Clef>, std::shared_ptr<KeySig>> MakeStave(
    IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier, IUndoManager* undoManager,
    std::int32_t clefType, std::int32_t spaceAbove, std::int32_t spaceBelow,
    const std::string& name, bool joinToLast, bool braceToLast, std::int32_t braceType,
    std::int32_t staveNumber, bool visible, bool printable, bool clefHidden, bool linesHidden) {
  // The stave comes first because the clef and key signature are both made on it.
  auto stave = std::make_shared<Stave>(context, song, notifier, undoManager, clefType, spaceAbove,
                                       spaceBelow, name, joinToLast, braceToLast, braceType,
                                       staveNumber, visible, printable, clefHidden, linesHidden);
  // Takes the same clefType as the stave above, so the stave's own clef type and its opening clef
  // agree. Passing different values would leave the two contradicting each other from the first
  // tick.
  auto clef = MakeClef(context, song, notifier, undoManager, stave, 0, clefType, kFullSize);
  auto keySig = MakeKeySig(context, song, notifier, undoManager, stave, 0, kNewStaveKey, 0);
  return {stave, clef, keySig};
}

}  // namespace qv
