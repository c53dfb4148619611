// The command map's tube-properties handler: the properties page of a
// route-part folder or of one tube body of a multibody tube part.
#include "commandmap/qmlRoutingUIMap.h"
#include "commandmap/routeCommandChecks.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRoutePartFtrFolder.h"
#include "model/moTubeBodyFeature.h"
#include "pagedata/tubePropertiesClosure.h"
#include "ui/dlgLoader.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelRoutePartFtrFolder.h"
#include "ui/uoSelTubeBodyFeature.h"

#include <new>

namespace {
constexpr int kTubePropertiesPage = 44079;

// The newest selected route-part folder or tube body, or null.
uoSelectedObj_c* newestFolderOrBody(uiSelectionMan_c* sel) {
    const auto& items = sel->items();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->getSelType() == uoSelType_routePartFolder || (*it)->getSelType() == uoSelType_tubeBody) return *it;
    return nullptr;
}

// The folder's record, its total the sum of its bodies' lengths when they
// have any (bodies of folders elsewhere in the part do not count).
bool folderRecord(const uoSelRoutePartFtrFolder_c* picked, moRoutePartFtrFolderInfo_s* info) {
    const moRoutePartFtrFolder_c* folder = picked->getFolderFeature();
    if (!folder || !folder->getFolderInfo(info)) return false;
    moComponent_c* owner = picked->getLocaleComponent();
    const moModel_c* part = owner ? owner->getModel(1) : nullptr;
    if (!part) return true;
    double sum = 0.0;
    for (const moTubeBodyFeature_c* body : part->getTubeBodyFeatures()) {
        const moRoutePartFtrFolder_c* in = body->getOwningFolder();
        moRoutePartFtrFolderInfo_s own;
        if (in && in->getFeatureId() == folder->getFeatureId() && body->getTubePropertiesInfo(&own))
            sum += own.totalLength;
    }
    if (sum > 0.0) info->totalLength = sum;
    return true;
}
}  // namespace

void qmlRoutingUIMap_c::OnTubeProperties() {
    uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr;
    uoSelectedObj_c* picked = sel ? newestFolderOrBody(sel) : nullptr;
    if (!picked) return;
    moRoutePartFtrFolderInfo_s info;
    if (picked->IsKindOf(RUNTIME_CLASS(uoSelRoutePartFtrFolder_c))) {
        if (!folderRecord(static_cast<uoSelRoutePartFtrFolder_c*>(picked), &info)) return;
    } else if (picked->IsKindOf(RUNTIME_CLASS(uoSelTubeBodyFeature_c))) {
        const moTubeBodyFeature_c* body = static_cast<uoSelTubeBodyFeature_c*>(picked)->getTubeBodyFeature();
        if (!body || !body->getTubePropertiesInfo(&info)) return;
    } else {
        return;
    }
    auto* closure = new (std::nothrow) tubePropertiesClosure_c(info);
    if (!closure) return;
    // The page reads the record while the loader runs; the closure stays
    // this handler's.
    { dlgLoader_c loader(kTubePropertiesPage, L"qmlroutingdve", activeDocument(), closure); }
    delete closure;
}
