#pragma once
#include "ui/suRulesLayoutArray.h"
#include "ui/uiBaseCommand.h"

#include <string>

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

    // The routing rules of a part as the rows of the rules display: a
    // "routingRules" document of "rule" elements in row order, each with
    // its "text" (the dimension or custom-property name the rule shows)
    // and its "choice" elements. 1 with the rows and the first rule's text;
    // 0 with the reason for bytes that are no such document (rows cleared).
    static int readRules(const std::string& bytes, suRulesLayoutArray_c* rows, CString* firstText, std::string* why);
    // The rules of the dropped component: the file its part names in the
    // custom property "RoutingRules", in the folder of the part's file.
    int readDroppedRules(suRulesLayoutArray_c* rows, CString* firstText, std::string* why) const;

private:
    moComponent_c* m_dropped = nullptr;  // not owned
    CString m_configName;
};
