/*
 * Casts the context to IToolHolder by reference, so a null from ToolPropertiesOf means unset
 * properties, not a context of the wrong kind.
 */
#include "qvcore/view/itoolholder.h"

#include "qvcore/services/iqvcontext.h"

namespace qv {

std::shared_ptr<IMusicTool> CurrentToolOf(IQVContext& context) {
  return dynamic_cast<IToolHolder&>(context).GetCurrentTool();
}

CurrentToolProperties* ToolPropertiesOf(IQVContext& context) {
  return dynamic_cast<IToolHolder&>(context).GetCurrentToolProperties();
}

const CurrentToolProperties* ToolPropertiesOf(const IQVContext& context) {
  return dynamic_cast<const IToolHolder&>(context).GetCurrentToolProperties();
}

}  // namespace qv
