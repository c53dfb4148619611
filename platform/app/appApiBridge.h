#pragma once
#include "qmlexport.h"

#include <cstdint>

class CObject;
struct IDispatch;

// The host API's bridge from an object handle to the object's automation face.
class QMLAPI appApiBridge_c {
public:
    // The object's IDispatch with a reference added, or null for an unknown handle.
    static IDispatch* getBridge(int64_t handle);
    // The handle of a host object (a feature of a model): the object's
    // automation face is made on the first ask and kept by the session.
    // 0 for null.
    static int64_t handleOf(const CObject* object);
};
