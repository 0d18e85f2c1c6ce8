/*
 * One plain bool, not a counter: the first guard to end lowers the flag.
 */
#include "qvcore/model/largedeleteflag.h"

namespace qv {
namespace {
bool deletingLargeSelection = false;
}  // namespace

void LargeDeleteFlag::Set(bool deleting) { deletingLargeSelection = deleting; }
bool LargeDeleteFlag::IsSet() { return deletingLargeSelection; }

}  // namespace qv
