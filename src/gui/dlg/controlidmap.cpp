#include "gui/dlg/controlidmap.h"

#include <wx/defs.h>

namespace qv::gui {
namespace {

constexpr int kProgramOk = 1;
constexpr int kProgramCancel = 2;
constexpr int kReservedFirst = 4999;
constexpr int kReservedLast = 5999;
constexpr int kMovedBy = 40000;  // above the highest control id, 32820

}  // namespace

int ToWxControlId(int controlId) {
  if (controlId == kProgramOk) return wxID_OK;
  if (controlId == kProgramCancel) return wxID_CANCEL;
  if (controlId >= kReservedFirst && controlId <= kReservedLast) return controlId + kMovedBy;
  return controlId;
}

int FromWxControlId(int wxId) {
  if (wxId == wxID_OK) return kProgramOk;
  if (wxId == wxID_CANCEL) return kProgramCancel;
  if (wxId >= kReservedFirst + kMovedBy && wxId <= kReservedLast + kMovedBy) return wxId - kMovedBy;
  return wxId;
}

}  // namespace qv::gui
