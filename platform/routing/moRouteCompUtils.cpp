#include "routing/moRouteCompUtils.h"
#include "model/moModel.h"

CString moRouteCompUtils_c::GetUniqIdFromCustomProperty(const moModel_c* model) {
    CString id;
    if (model) model->getCustomProperty(CString(uniqueIdPropertyName()), &id);
    return id;
}
