#pragma once
#include "afx/CObject.h"

#include <utility>
#include <vector>

// Selectable features: the host makes a model object selectable as the
// selection class registered for its model class.
class QMLAPI uoSelFeature_c : public CObject {
    DECLARE_DYNAMIC(uoSelFeature_c)
public:
    static void registerClass(CRuntimeClass* selClass, CRuntimeClass* modelClass);
    // Selection class for a model object's class, or null.
    static CRuntimeClass* selectionClassFor(const CObject* modelObject);
    static void clearRegistrations();
    static const std::vector<std::pair<CRuntimeClass*, CRuntimeClass*>>& registrations();
};
