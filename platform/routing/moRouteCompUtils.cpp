/*
 * Keeps routing facts about a part as custom properties of its model. The readers fall back to an
 * empty string or 0 without a model, and both type tests read the same "ComponentType" text, so a
 * part can't be splice and backshell at once.
 */
#include "routing/moRouteCompUtils.h"
#include "model/moModel.h"

CString moRouteCompUtils_c::GetUniqIdFromCustomProperty(const moModel_c* model) {
    CString id;
    if (model) model->getCustomProperty(CString(uniqueIdPropertyName()), &id);
    return id;
}

int moRouteCompUtils_c::GetComponentType(const moModel_c* model) {
    CString type;
    if (!model || !model->getCustomProperty(CString(L"ComponentType"), &type)) return 0;
    return type.CompareNoCase(CString(L"Splice")) == 0 ? kSpliceType : 0;
}

void moRouteCompUtils_c::SetUniqIdToCustomProperty(moModel_c* model, const CString& value) {
    if (model) model->setCustomProperty(CString(uniqueIdPropertyName()), value);
}

int moRouteCompUtils_c::isBackshellComponent(const moModel_c* model) {
    CString type;
    if (!model || !model->getCustomProperty(CString(L"ComponentType"), &type)) return 0;
    return type.CompareNoCase(CString(L"Backshell")) == 0 ? 1 : 0;
}
