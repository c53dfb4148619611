#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

#include <vector>

class moModel_c;
class moBaseConfiguration_c;

// The host's material manager of a part model: the materials the part
// carries, whether the part's bodies were handed to it, and the
// configurations that applied its selected references. A part names its
// material in its "Material" custom property (a configuration in its own).
// The bit of a configuration's flag word that says its materials were
// brought up to date after a route made or changed its part.
constexpr int configFlagMaterialsSet = 0x40000;

class QMLAPI moMaterialMgr_c {
public:
    // The model's manager, made on first use; it goes with the model.
    static moMaterialMgr_c* of(const moModel_c* model);
    static void forget(const moModel_c* model);

    // The model's visual properties become materials: its "Material"
    // property when the manager does not hold that material yet. 1 when a
    // material was added, else 0.
    int convertVisualPropertiesToMaterials(const moModel_c* model);
    // The same for the configuration's own "Material" property.
    int applyMaterialVisualProperties(const moBaseConfiguration_c& config);
    const std::vector<CString>& materials() const { return m_materials; }
    // The model's bodies given to the manager for its materials (a part is
    // one body); logged as "material entities set NAME".
    void setEntities(const moModel_c* model);
    int entities() const { return m_entities; }
    // A configuration applied the manager's selected references.
    void referencesApplied(const CString& config);
    const std::vector<CString>& configurationsApplied() const { return m_applied; }

private:
    int addMaterial(const CString& name);

    std::vector<CString> m_materials;
    std::vector<CString> m_applied;
    int m_entities = 0;
};
