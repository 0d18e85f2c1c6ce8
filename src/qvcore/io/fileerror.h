#pragma once
// The report of a failed file read or write: string-table text 437 "Error %s %s %s" filled with
// the three given parts in order, always logged at error level and shown in a box (OK and
// Cancel, captioned "Quavermint Solo") when the setting Debug.ShowError is on.

#include <array>
#include <string>

namespace qv {

class IQVContext;

// The button pressed, or 1 when no box was shown.
int ReportFileError(IQVContext* context, const std::array<std::string, 3>& parts);

}  // namespace qv
