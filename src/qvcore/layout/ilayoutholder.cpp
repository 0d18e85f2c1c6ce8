/*
 * Finds the layout by casting the context across to its ILayoutHolder side.
 */
#include "qvcore/layout/ilayoutholder.h"

#include "qvcore/services/iqvcontext.h"

namespace qv {

Layout& LayoutOf(IQVContext& context) { return dynamic_cast<ILayoutHolder&>(context).GetLayout(); }

}  // namespace qv
