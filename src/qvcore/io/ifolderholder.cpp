/*
 * Finds the folder manager by casting the context across to IFolderHolder.
 */
#include "qvcore/io/ifolderholder.h"

#include "qvcore/services/iqvcontext.h"

namespace qv::io {

FolderManager& FoldersOf(IQVContext& context) {
  return dynamic_cast<IFolderHolder&>(context).GetFolderManager();
}

}  // namespace qv::io
