/*
 * Keeps two constant control tables and hands them out by reference. The rows are named constants
 * because a DialogTable holds only a span over them.
 */
#include "qvcore/dlg/boxtables.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kProcessRows[] = {
    {kProcessText, ControlKind::Static, "Please wait..."},
};
constexpr DialogTable kProcessTable{4052, "Processing...", kProcessRows};

// The caption is fixed, while the line below starts empty for its text.
constexpr ControlRow kPrintAbortRows[] = {
    {-1, ControlKind::Label, "Copying to Clipboard"},
    {kPrintAbortText, ControlKind::Static, ""},
};
constexpr DialogTable kPrintAbortTable{4004, "Quavermint Solo", kPrintAbortRows};

}  // namespace

const DialogTable& ProcessBoxTable() { return kProcessTable; }
const DialogTable& PrintAbortBoxTable() { return kPrintAbortTable; }

}  // namespace qv::dlg
