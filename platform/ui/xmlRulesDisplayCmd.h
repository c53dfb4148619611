#pragma once
#include "ui/uiBaseCommand.h"

class moComponent_c;

// The host's command that shows the routing rules of a dropped component.
// It keeps the component that was dropped while it runs.
class QMLAPI xmlRulesDisplayCmd_c : public uiBaseCommand_c {
    DECLARE_DYNAMIC(xmlRulesDisplayCmd_c)
public:
    explicit xmlRulesDisplayCmd_c(uiModelDoc_c* doc) : uiBaseCommand_c(doc) {}
    moComponent_c* getDroppedReference() const { return m_dropped; }
    void setDroppedReference(moComponent_c* ref) { m_dropped = ref; }
    // The configuration name of the dropped component that the run stores.
    const CString& getConfigurationName() const { return m_configName; }
    void setConfigurationName(const CString& name) { m_configName = name; }

private:
    moComponent_c* m_dropped = nullptr;  // not owned
    CString m_configName;
};
