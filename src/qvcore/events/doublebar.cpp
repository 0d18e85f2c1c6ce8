/*
 * Fills in the codes, names and display kinds by which JumpImpl places and draws a double bar; the
 * class adds no state, so Clone needs nothing beyond the copy constructor.
 */
#include "qvcore/events/doublebar.h"

#include "qvcore/foundation/objectcodes.h"

namespace qv {

DoubleBar::DoubleBar(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                     IUndoManager* undoManager, Tick tick)
    : JumpImpl(context, std::move(song), notifier, undoManager, tick,
               static_cast<int>(ObjectType::DoubleBar)) {}

int DoubleBar::GetObjectClass() const { return static_cast<int>(ObjectClass::DoubleBar); }
std::string DoubleBar::GetClassName() const { return "DoubleBar"; }
std::string DoubleBar::GetTypeName() const { return "Double Bar"; }
bool DoubleBar::AffectsLayout() const { return true; }
// JumpImpl gives this kind to the mark on the first stave and the extra kind to those on later
// staves.
DisplayObjectType DoubleBar::GetJumpDisplayType() const { return DisplayObjectType::DoubleBar; }
DisplayObjectType DoubleBar::GetJumpExtraDisplayType() const {
  return DisplayObjectType::DoubleBarExtra;
}
std::shared_ptr<IUndoable> DoubleBar::Clone() const { return std::make_shared<DoubleBar>(*this); }

}  // namespace qv
