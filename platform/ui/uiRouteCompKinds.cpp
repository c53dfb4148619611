// Routing kinds of library parts, by their "RouteComponentType" property.
#include "afx/CString.h"
#include "model/moModel.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelDocRouteCompTypeGetter.h"
#include "ui/uiRoutingDropAligner.h"

namespace {
// Answers 0 for a null model or one without the property. The comparison ignores case but takes
// the whole text, so "ELBOW" counts as "Elbow" and "Elbow 90" does not.
int hasKind(const moModel_c* model, const wchar_t* kind) {
    CString v;
    return model && model->getCustomProperty(L"RouteComponentType", &v) && v.CompareNoCase(kind) == 0 ? 1 : 0;
}
}  // namespace

int uiRoutingDropAligner_c::checkDocIsOLet(const moModel_c* model) {
    return hasKind(model, L"Olet");
}

int uiModelDocRouteCompTypeGetter_c::isAnElbowModel(const moModel_c* model) {
    return hasKind(model, L"Elbow");
}

// A document whose model is null also answers 0, because hasKind tests the model.
int uiModelDocRouteCompTypeGetter_c::isAnElbowModel(const uiModelDoc_c* doc) {
    return doc ? isAnElbowModel(doc->getModel()) : 0;
}
