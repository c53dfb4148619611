#pragma once
#include "afx/CString.h"

class moModel_c;

// Utilities of the host's routing model for route components.
class QMLAPI moRouteCompUtils_c {
public:
    // Name of the custom property that carries a re-used route's unique id.
    static const wchar_t* uniqueIdPropertyName() { return L"Uniq ID"; }
    // The model's unique id (its custom property); empty when it has none.
    static CString GetUniqIdFromCustomProperty(const moModel_c* model);
    // Writes the model's unique id (nothing without a model).
    static void SetUniqIdToCustomProperty(moModel_c* model, const CString& value);
    // The routing kind of a part by its "ComponentType" property: a splice
    // (kSpliceType), 0 anything else (or no model).
    static constexpr int kSpliceType = 27;
    static int GetComponentType(const moModel_c* model);
    // A connector backshell: its part's "ComponentType" property is
    // "Backshell" (any case).
    static int isBackshellComponent(const moModel_c* model);
};
