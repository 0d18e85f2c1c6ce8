/*
 * Fixes the codes, names and display types by which the jump base handles a repeat start; it adds
 * no state of its own.
 */
#include "qvcore/events/repeatstart.h"

#include "qvcore/foundation/objectcodes.h"

namespace qv {

RepeatStart::RepeatStart(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                         IUndoManager* undoManager, Tick tick)
    : JumpImpl(context, std::move(song), notifier, undoManager, tick,
               static_cast<int>(ObjectType::RepeatStart)) {}

int RepeatStart::GetObjectClass() const { return static_cast<int>(ObjectClass::RepeatStart); }
std::string RepeatStart::GetClassName() const { return "RepeatStart"; }
std::string RepeatStart::GetTypeName() const { return "Repeat Start"; }
// Must stay true: the sign takes up room in the layout, so a page not laid out again would keep
// its old spacing.
bool RepeatStart::AffectsLayout() const { return true; }
DisplayObjectType RepeatStart::GetJumpDisplayType() const { return DisplayObjectType::RepeatStart; }
DisplayObjectType RepeatStart::GetJumpExtraDisplayType() const {
  return DisplayObjectType::RepeatStartExtra;
}
std::shared_ptr<IUndoable> RepeatStart::Clone() const {
  return std::make_shared<RepeatStart>(*this);
}

}  // namespace qv
