/*
 * Finds the route-part folder of a model, or makes it on first use. The search goes by class and
 * by name without case, so repeated calls give the same folder.
 */
#include "model/moRoutePartFtrFolder.h"
#include "model/moModel.h"

IMPLEMENT_DYNAMIC(moRoutePartFtrFolder_c, moFtrFolder_c)

int moRoutePartFtrFolder_c::getFolderInfo(moRoutePartFtrFolderInfo_s* out) const {
    if (!out) return 0;
    *out = m_info;
    return 1;
}

moRoutePartFtrFolder_c* moRoutePartFtrFolder_c::ofModel(moModel_c* model) {
    if (!model) return nullptr;
    const CString name(L"Route Parts");
    for (moFtrFolder_c* f : model->getFeatureFolders())
        if (f->IsKindOf(RUNTIME_CLASS(moRoutePartFtrFolder_c)) && f->getName().CompareNoCase(name) == 0)
            return static_cast<moRoutePartFtrFolder_c*>(f);
    auto* folder = new moRoutePartFtrFolder_c(name, model->nextFeatureId());
    moRoutePartFtrFolderInfo_s info;
    info.name = name;
    // Only a new folder takes the model's path as its part name; one found above keeps its record.
    info.partName = model->pathName();
    folder->setFolderInfo(info);
    model->addFeatureFolder(folder);
    return folder;
}
