#pragma once
#include "afx/CArray.h"

#include <cstddef>

// The host's array of untyped pointers; it owns nothing.
class suPtrArray : public CArray<void*> {};
