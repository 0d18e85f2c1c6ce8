#pragma once
// Making a new stave together with its opening clef and key signature (C major), all at
// tick 0. Nothing is added to the song: the caller adds the three, with undo.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

namespace qv {

class Clef;
class INotifier;
class IQVContext;
class ISong;
class IUndoManager;
class KeySig;
class Stave;

[[nodiscard]] std::tuple<std::shared_ptr<Stave>, std::shared_ptr<Clef>, std::shared_ptr<KeySig>>
MakeStave(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
          IUndoManager* undoManager, std::int32_t clefType, std::int32_t spaceAbove,
          std::int32_t spaceBelow, const std::string& name, bool joinToLast, bool braceToLast,
          std::int32_t braceType, std::int32_t staveNumber, bool visible, bool printable,
          bool clefHidden, bool linesHidden);

}  // namespace qv
