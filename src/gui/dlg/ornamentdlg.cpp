/*
 * Builds the ornament form on the caller's record, then gives that form the caption.
 */
#include "gui/dlg/ornamentdlg.h"

#include <memory>

#include "qvcore/dlg/ornamentform.h"

namespace qv::dlg {

OrnamentDlg::OrnamentDlg(wxWindow* parent, records::OrnamentArgs& args, const std::string& caption)
    : FormDialog(parent, std::make_unique<OrnamentForm>(args)) {
  GetForm().SetCaption(caption);
}

}  // namespace qv::dlg
