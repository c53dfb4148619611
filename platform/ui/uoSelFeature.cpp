/*
 * Keeps one program-wide table that pairs model classes with selection classes, and builds
 * selection items for model features. registerClass fills the table and selectionClassFor searches
 * it in order of registration. createModelSelFeature does not consult the table: it derives the
 * selection type from the feature's class, and createRefWrapper later chooses its cast by that
 * type.
 */
#include "ui/uoSelFeature.h"
#include "log/hostLog.h"

#include <string>

IMPLEMENT_DYNAMIC(uoSelFeature_c, CObject)

namespace {
std::vector<std::pair<CRuntimeClass*, CRuntimeClass*>>& regs() {
    // Built on the first call, so a registration made during static initialization finds the table
    // ready.
    static std::vector<std::pair<CRuntimeClass*, CRuntimeClass*>> r;
    return r;
}
}  // namespace

void uoSelFeature_c::registerClass(CRuntimeClass* selClass, CRuntimeClass* modelClass) {
    if (!selClass || !modelClass) return;
    for (auto& r : regs())
        if (r.second == modelClass) {
            // A model class registered again keeps its place in the table, and the replacement is
            // not logged.
            r.first = selClass;
            return;
        }
    regs().emplace_back(selClass, modelClass);
    hostLogLine(std::string("selection class registered ") + selClass->m_lpszClassName + " for " +
                modelClass->m_lpszClassName);
}

CRuntimeClass* uoSelFeature_c::selectionClassFor(const CObject* modelObject) {
    if (!modelObject) return nullptr;
    // The first match wins and IsKindOf also accepts derived classes, so a derived model class
    // must be registered before its base to get its own selection class.
    for (auto& r : regs())
        if (modelObject->IsKindOf(r.second)) return r.first;
    return nullptr;
}

void uoSelFeature_c::clearRegistrations() {
    regs().clear();
}

const std::vector<std::pair<CRuntimeClass*, CRuntimeClass*>>& uoSelFeature_c::registrations() {
    return regs();
}

#include "ui/uoSelRoute.h"
IMPLEMENT_DYNAMIC(uoSelFabRoute_c, uoSelFeature_c)
IMPLEMENT_DYNAMIC(uoSelFlatRoute_c, uoSelFeature_c)

#include "model/moCompRefAxis.h"
#include "model/moRefPlane.h"
#include "model/moRefWrapper.h"
#include "ui/uiModelDoc.h"

IMPLEMENT_DYNAMIC(uoSelModelFeature_c, uoSelectedObj_c)

uoSelModelFeature_c* uoSelFeature_c::createModelSelFeature(uiModelDoc_c* doc, moComponent_c* comp, CObject* feature,
                                                           int, const mgPoint_c*, int, sgSketch*, int) {
    if (!doc || !feature) return nullptr;
    // A feature that is neither plane nor axis still gets an item.
    const int type = feature->IsKindOf(RUNTIME_CLASS(moRefPlane_c))      ? uoSelType_datumPlane
                     : feature->IsKindOf(RUNTIME_CLASS(moCompRefAxis_c)) ? uoSelType_datumAxis
                                                                         : uoSelType_none;
    auto* item = new uoSelModelFeature_c(type, feature, doc->hasActiveBrepView() ? doc->activeBrepView() : nullptr);
    item->setComponents(comp);
    return item;
}

moRefWrapper_c* uoSelModelFeature_c::createRefWrapper() const {
    CObject* f = getObject();
    // The casts below rest on the selection type alone, so whoever constructs the item must pass a
    // type that matches the feature.
    if (getSelType() == uoSelType_datumPlane)
        return new moRefWrapper_c(nullptr, moRefWrapper_c::kindPlane, static_cast<moRefPlane_c*>(f)->getName());
    if (getSelType() == uoSelType_datumAxis)
        return new moRefWrapper_c(nullptr, moRefWrapper_c::kindAxis, static_cast<moCompRefAxis_c*>(f)->getName());
    return nullptr;
}
