/*
 * Gives each model one material manager and fills its list of names from a "Material" property,
 * either the model's own or that of one configuration. Both ways in end in addMaterial, which
 * turns away empty and repeated names, so they can be run again without doubling an entry.
 */
#include "model/moMaterialMgr.h"
#include "log/hostLog.h"
#include "model/moBaseConfiguration.h"
#include "model/moModel.h"
#include "model/perOwner.h"

namespace {
const wchar_t kMaterialProperty[] = L"Material";

using managers = perOwner_c<moModel_c, moMaterialMgr_c>;
}  // namespace

moMaterialMgr_c* moMaterialMgr_c::of(const moModel_c* model) {
    return managers::of(model, [] { return new moMaterialMgr_c(); });
}

void moMaterialMgr_c::forget(const moModel_c* model) {
    managers::forget(model);
}

int moMaterialMgr_c::addMaterial(const CString& name) {
    if (name.IsEmpty()) return 0;
    // Names are compared without case: "STEEL" after "Steel" returns 0 and the first spelling
    // stays.
    for (const CString& m : m_materials)
        if (m.CompareNoCase(name.GetString()) == 0) return 0;
    m_materials.push_back(name);
    hostLog_c::get().addW(L"material added " + name.str());
    return 1;
}

int moMaterialMgr_c::convertVisualPropertiesToMaterials(const moModel_c* model) {
    CString name;
    return model && model->getCustomProperty(CString(kMaterialProperty), &name) ? addMaterial(name) : 0;
}

int moMaterialMgr_c::applyMaterialVisualProperties(const moBaseConfiguration_c& config) {
    const std::map<std::wstring, std::wstring>* own = config.configProperties();
    if (!own) return 0;
    // This find is exact, so only a key stored in lower case matches.
    auto it = own->find(L"material");
    return it == own->end() ? 0 : addMaterial(CString(it->second.c_str()));
}

void moMaterialMgr_c::setEntities(const moModel_c* model) {
    if (!model) return;
    m_entities = 1;
    hostLog_c::get().addW(L"material entities set " + model->pathName().str());
}

void moMaterialMgr_c::referencesApplied(const CString& config) {
    m_applied.push_back(config);
    hostLog_c::get().addW(L"material references applied in " + config.str());
}
