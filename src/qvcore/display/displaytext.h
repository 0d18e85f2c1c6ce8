#pragma once
// A free text on the page: the text draws itself. Its drag outline follows the pointer over
// the whole page, also where no stave is under it.

#include "qvcore/display/displaybymodel.h"
#include "qvcore/symbols/text.h"

namespace qv {

class DisplayText final : public DisplayByModel<Text> {
 public:
  using DisplayByModel<Text>::DisplayByModel;

  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) override;
};

}  // namespace qv
