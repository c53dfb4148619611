#pragma once
#include "qmlexport.h"

#include <cstdint>

// The GUIDs the host makes from now on follow the seed, so a run that must
// write the same files again makes the same GUIDs.
QMLAPI void seedGuids(uint64_t seed);
