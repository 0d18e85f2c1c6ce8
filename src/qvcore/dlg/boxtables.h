#pragma once
// The control tables of the two modeless boxes that hold no record: "Processing..." with its
// progress line, and the box shown while a page is copied to the clipboard.

#include "qvcore/dlg/controltable.h"

namespace qv::dlg {

inline constexpr int kProcessText = 3000;
inline constexpr int kPrintAbortText = 3071;

[[nodiscard]] const DialogTable& ProcessBoxTable();
[[nodiscard]] const DialogTable& PrintAbortBoxTable();

}  // namespace qv::dlg
