/*
 * Files, updates and removes the tube bodies of a part, with the body's name as the key. Filing a
 * name the model already has replaces that body's record and makes no second body.
 */
#include "model/moTubeBodyFeature.h"
#include "model/moModel.h"
#include "model/moRoutePartFtrFolder.h"

IMPLEMENT_DYNAMIC(moTubeBodyFeature_c, moFeature_c)

int moTubeBodyFeature_c::getTubePropertiesInfo(moRoutePartFtrFolderInfo_s* out) const {
    if (!out) return 0;
    *out = m_info;
    return 1;
}

moTubeBodyFeature_c* moTubeBodyFeature_c::fileBody(moModel_c* model, const moRoutePartFtrFolderInfo_s& info) {
    if (!model || info.name.IsEmpty()) return nullptr;
    moTubeBodyFeature_c* body = model->findTubeBodyFeature(info.name);
    if (!body) {
        // This may make the folder, which then takes its feature id before the body takes the
        // next.
        moRoutePartFtrFolder_c* folder = moRoutePartFtrFolder_c::ofModel(model);
        body = new moTubeBodyFeature_c(info.name, model->nextFeatureId(), folder);
        model->addTubeBodyFeature(body);
    }
    body->setTubePropertiesInfo(info);
    return body;
}

int moTubeBodyFeature_c::unfileBody(moModel_c* model, const CString& name) {
    moTubeBodyFeature_c* body = model ? model->findTubeBodyFeature(name) : nullptr;
    if (!body) return 0;
    // The folder drops its entry by the body's name, so this must come before the body is deleted.
    if (moRoutePartFtrFolder_c* folder = body->getOwningFolder()) folder->removeFeature(body->getName());
    model->deleteTubeBodyFeature(body);
    return 1;
}
