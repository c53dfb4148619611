#include "ui/uoSelFeature.h"
#include "log/hostLog.h"

#include <string>

IMPLEMENT_DYNAMIC(uoSelFeature_c, CObject)

namespace {
std::vector<std::pair<CRuntimeClass*, CRuntimeClass*>>& regs() {
    static std::vector<std::pair<CRuntimeClass*, CRuntimeClass*>> r;
    return r;
}
}  // namespace

void uoSelFeature_c::registerClass(CRuntimeClass* selClass, CRuntimeClass* modelClass) {
    if (!selClass || !modelClass) return;
    for (auto& r : regs())
        if (r.second == modelClass) {
            r.first = selClass;
            return;
        }
    regs().emplace_back(selClass, modelClass);
    hostLogLine(std::string("selection class registered ") + selClass->m_lpszClassName + " for " +
                modelClass->m_lpszClassName);
}

CRuntimeClass* uoSelFeature_c::selectionClassFor(const CObject* modelObject) {
    if (!modelObject) return nullptr;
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
