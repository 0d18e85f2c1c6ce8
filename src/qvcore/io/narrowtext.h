#pragma once
// The narrow-text rule lives in foundation, where the model's records use it too.
#include "qvcore/foundation/narrowtext.h"
