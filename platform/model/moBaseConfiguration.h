#pragma once
#include "afx/CString.h"
#include "model/moConfigurationMgr.h"

// One configuration of a model, as the host hands it out: a handle on the
// model's configuration manager and the configuration's place there.
class QMLAPI moBaseConfiguration_c {
public:
    moBaseConfiguration_c(moConfigurationMgr_c* mgr, int index) : m_mgr(mgr), m_index(index) {}
    // The active configuration of the manager, or an invalid handle.
    static moBaseConfiguration_c active(moConfigurationMgr_c* mgr) {
        return moBaseConfiguration_c(mgr, mgr ? mgr->getActiveIndex() : -1);
    }
    int isValid() const { return m_mgr && m_mgr->getConfiguration(m_index) ? 1 : 0; }
    CString getName() const { return isValid() ? record()->name : CString(); }
    int getFlags() const { return isValid() ? record()->flags : 0; }
    void setFlags(int flags) {
        if (isValid()) m_mgr->setConfigFlags(record()->name, flags);
    }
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

private:
    const moConfigurationMgr_c::configuration_s* record() const { return m_mgr->getConfiguration(m_index); }
    moConfigurationMgr_c* m_mgr;
    int m_index;
};
