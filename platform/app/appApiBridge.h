#pragma once
#include "qmlexport.h"

#include <cstdint>

struct IDispatch;

// The host API's bridge from an object handle to the object's automation face.
class QMLAPI appApiBridge_c {
public:
    // The object's IDispatch with a reference added, or null for an unknown handle.
    static IDispatch* getBridge(int64_t handle);
};
