/*
 * Fixes the codes, names and display types by which the jump base handles a repeat end; it adds no
 * state of its own.
 */
#include "qvcore/events/repeatend.h"

#include "qvcore/foundation/objectcodes.h"

namespace qv {

RepeatEnd::RepeatEnd(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                     IUndoManager* undoManager, Tick tick)
    : JumpImpl(context, std::move(song), notifier, undoManager, tick,
               static_cast<int>(ObjectType::RepeatEnd)) {}

int RepeatEnd::GetObjectClass() const { return static_cast<int>(ObjectClass::RepeatEnd); }
std::string RepeatEnd::GetClassName() const { return "RepeatEnd"; }
std::string RepeatEnd::GetTypeName() const { return "Repeat End"; }
// RepeatStart answers true here; the two differ because only the start has room left for it by the
// layout.
bool RepeatEnd::AffectsLayout() const { return false; }
DisplayObjectType RepeatEnd::GetJumpDisplayType() const { return DisplayObjectType::RepeatEnd; }
DisplayObjectType RepeatEnd::GetJumpExtraDisplayType() const {
  return DisplayObjectType::RepeatEndExtra;
}
std::shared_ptr<IUndoable> RepeatEnd::Clone() const { return std::make_shared<RepeatEnd>(*this); }

}  // namespace qv
