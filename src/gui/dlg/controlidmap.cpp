/*
 * Translates a program control id into one the toolkit accepts, testing the special cases in turn
 * and passing the rest through.
 */
#include "gui/dlg/controlidmap.h"

#include <wx/defs.h>

namespace qv::gui {
namespace {

constexpr int kProgramOk = 1;
constexpr int kProgramCancel = 2;
constexpr int kReservedFirst = 4999;
constexpr int kReservedLast = 5999;
constexpr int kReservedMovedBy = 20000;  // to 24999..25999, which no control uses
constexpr int kHighestWxId = 32766;
constexpr int kHighMovedTo = 26000;  // ids above the toolkit's limit, from 32767

}  // namespace

int ToWxControlId(int controlId) {
  if (controlId == kProgramOk) return wxID_OK;
  if (controlId == kProgramCancel) return wxID_CANCEL;
  if (controlId >= kReservedFirst && controlId <= kReservedLast)
    return controlId + kReservedMovedBy;
  // 32767 becomes 26000 and 32768 becomes 26001; results stay within the limit for ids up to
  // 39533.
  if (controlId > kHighestWxId) return controlId - (kHighestWxId + 1) + kHighMovedTo;
  return controlId;
}

}  // namespace qv::gui
