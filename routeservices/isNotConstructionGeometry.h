#pragma once
#include "qmlexport.h"

class sgEntHandle;

// Entity filter for sgPointHandle::getEntitiesUsingPoint: 1 for an entity
// that is not construction geometry, else 0.
QMLAPI int isNotConstructionGeometry(const sgEntHandle& entity, void* context = nullptr);
