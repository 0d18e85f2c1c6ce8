/*
 * Hands a text's drag to its model, and does nothing when there is none.
 */
#include "qvcore/display/displaytext.h"

namespace qv {

void DisplayText::Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
                       DisplayObjectType kind) {
  if (GetModel() != nullptr) GetModel()->Drag(dc, flag, position, kind);
}

}  // namespace qv
