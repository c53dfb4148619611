#pragma once
#include "ui/xmlRulesDisplayCmd.h"

// The rules display of a component dropped on a route. When it ends with a
// follow-up command id and a dropped component, it selects the component
// and posts the id to the main window.
class QMLAPI routingXmlRulesDisplaycmd : public xmlRulesDisplayCmd_c {
    DECLARE_DYNAMIC(routingXmlRulesDisplaycmd)
public:
    explicit routingXmlRulesDisplaycmd(uiModelDoc_c* doc) : xmlRulesDisplayCmd_c(doc) {}
    int getFollowUpCommand() const { return m_followUp; }
    void setFollowUpCommand(int id) { m_followUp = id; }

protected:
    void iDone() override;

private:
    int m_followUp = -1;
};
