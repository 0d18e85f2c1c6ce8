#pragma once
// The bounded byte reader lives in foundation, where the model's records use it too.
#include "qvcore/foundation/bytecursor.h"
