#pragma once
#include <cstddef>
#include "afx/CArray.h"

// The host's array of untyped pointers; it owns nothing.
class suPtrArray : public CArray<void*> {};
