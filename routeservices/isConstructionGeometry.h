#pragma once
#include "qmlexport.h"

class sgEntHandle;

// Entity filter for sgPointHandle::getEntitiesUsingPoint: 1 for an entity
// that is construction geometry, else 0.
QMLAPI int isConstructionGeometry(const sgEntHandle& entity, void* context = nullptr);
