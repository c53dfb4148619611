#pragma once
#include "afx/CString.h"
#include "model/moConfigurationMgr.h"
#include "model/moPartConfigObject.h"
#include "qmlexport.h"

#include <map>
#include <string>

class moModel_c;
class moMaterialMgr_c;

// One configuration of a model, as the host hands it out: a handle on the
// model's configuration manager and the configuration's place there. A
// caller reads its name, flags, alternate name and parent, the model it
// shows (the active configuration's is there; another one is opened on
// request), its custom properties over the part's own, and the configurable
// parameters of the part's features.
class QMLAPI moBaseConfiguration_c {
public:
    moBaseConfiguration_c(moModel_c* model, int index);
    // A handle without its model: the model's own properties and the
    // configuration's model are not reached through it.
    moBaseConfiguration_c(moConfigurationMgr_c* mgr, int index) : m_mgr(mgr), m_index(index) {}
    // The active configuration of the manager, or an invalid handle.
    static moBaseConfiguration_c active(moConfigurationMgr_c* mgr) {
        return moBaseConfiguration_c(mgr, mgr ? mgr->getActiveIndex() : -1);
    }

    int isValid() const { return m_mgr && m_mgr->getConfiguration(m_index) ? 1 : 0; }
    CString getName() const { return isValid() ? record()->name : CString(); }
    // Bit of the flag word: the configuration shows its alternate name.
    static constexpr int kFlagShowsAlternateName = 0x1;
    // Bit of the flag byte: a configuration the part's family table does
    // not yet hold as one of its members.
    static constexpr int kFlagNotFamilyMember = 0x20;
    // Makes the configuration a member of the part's family (its
    // kFlagNotFamilyMember bit cleared); logged as "configuration NAME
    // made a family member". 0 for an invalid handle.
    int convertToFamilyMember();
    int getFlags() const { return isValid() ? record()->flags : 0; }
    void setFlags(int flags) {
        if (isValid()) m_mgr->setConfigFlags(record()->name, flags);
    }
    // The configuration applies the selected references of the model's
    // material manager (its bodies take the manager's materials).
    void applySelectedReferences(moMaterialMgr_c* materials) const;
    CString getAlternateName() const { return isValid() ? record()->alternateName : CString(); }
    void setAlternateName(const CString& name) {
        if (isValid()) m_mgr->setAlternateName(record()->name, name);
    }
    // A derived configuration's parent (invalid for one that is not derived
    // or whose parent is gone).
    int isDerived() const { return isValid() && !record()->parent.IsEmpty() ? 1 : 0; }
    moBaseConfiguration_c getParent() const {
        return moBaseConfiguration_c(m_mgr, isDerived() ? m_mgr->getConfigFromList(record()->parent) : -1);
    }

    // The configuration's model; null for a configuration not opened yet.
    moModel_c* getModel() const;
    // Opens the configuration's model; 0 when it cannot be.
    int openModel();
    // The configuration's model is loaded (it was shown or opened).
    int hasOpenedModel() const;
    // Lets go of the configuration's loaded model, as before the
    // configuration is removed; logged as "configuration NAME model
    // released". 0 when none was loaded.
    int releaseModel();
    // A custom property of the configuration, else the part's own; 0 when
    // neither has it.
    int getProperty(const CString& name, CString* value) const;
    // The configuration's own custom property (not the part's). A value
    // that reads `unevaluated` (trimmed, ignoring case) is the text the
    // configuration shows for a value it cannot evaluate: it answers empty.
    // 0 when the configuration does not have the property.
    int getCustomProperty(const CString& name, CString* value, const CString& unevaluated) const;
    // A configuration property's value reads `unevaluated` (both trimmed,
    // ignoring case; an empty `unevaluated` matches nothing).
    static bool readsUnevaluated(const std::wstring& value, const CString& unevaluated);
    // The configuration's custom properties and the part's (for readers
    // that take a property list).
    const std::map<std::wstring, std::wstring>* configProperties() const;
    const std::map<std::wstring, std::wstring>* modelProperties() const;
    // The value of a configurable parameter ("Schedule@CPoint1"); 0 when
    // the configuration does not give it.
    int getValueOfConfigurableParam(const CString& name, CString* value) const;
    // A feature of the part (a connection point by name) as this
    // configuration shows it.
    moPartConfigObject_c getObject(const CString& featureName) const;
    // The value of a dimension by its full name ("Diameter@CPoint1") in this
    // configuration; 0 when the configuration does not give it as a number.
    int getValueOfDimension(const CString& fullName, double* value) const;

private:
    const moConfigurationMgr_c::configuration_s* record() const { return m_mgr->getConfiguration(m_index); }
    moModel_c* m_model = nullptr;
    moConfigurationMgr_c* m_mgr;
    int m_index;
    bool m_opened = false;
};
