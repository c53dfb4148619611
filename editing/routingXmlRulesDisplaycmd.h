#pragma once
#include "afx/CStringArray.h"
#include "sketch/sgPointHandle.h"
#include "ui/suRulesLayoutArray.h"
#include "ui/xmlRulesDisplayCmd.h"

#include <vector>

class moComponent_c;
class uiAssemblyDoc_c;

// The rules display of a component dropped on a route. Made for a drop
// point, it records for every route line at the point that passes through
// an active connection point of the component the line's size (twice its
// radius) and its two route values; ManipulateList then narrows the first
// row of the rules to the choices that match (within 1e-8) and preselects
// the configuration. Without line data, names given by the caller pick
// the choices instead. When it ends with a follow-up command id and a
// dropped component, it selects the component and posts the id to the main
// window.
class QMLAPI routingXmlRulesDisplaycmd : public xmlRulesDisplayCmd_c {
    DECLARE_DYNAMIC(routingXmlRulesDisplaycmd)
public:
    explicit routingXmlRulesDisplaycmd(uiModelDoc_c* doc) : xmlRulesDisplayCmd_c(doc) {}
    routingXmlRulesDisplaycmd(uiAssemblyDoc_c* document, moComponent_c* reference, CStringArray& names,
                              sgPointHandle& point, int);
    int getFollowUpCommand() const { return m_followUp; }
    void setFollowUpCommand(int id) { m_followUp = id; }

    // Narrows row 0 to the recorded sizes (or first values), or matches it
    // to the names; text is the rule shown (a dimension or property name).
    void ManipulateList(suRulesLayoutArray_c& rows, const CString& text);
    void setAbortable(int on) { m_abortable = on; }
    int isAbortable() const { return m_abortable; }
    const std::vector<double>& getSizes() const { return m_sizes; }
    const std::vector<double>& getFirstValues() const { return m_firstValues; }
    const std::vector<double>& getSecondValues() const { return m_secondValues; }
    const sgPointHandle& getDropPoint() const { return m_point; }

    int iRun() override;
    void iAbort() override;

protected:
    void iDone() override;

private:
    void MatchListToNames(suRulesLayoutArray_c& rows);
    int m_followUp = -1;
    std::vector<double> m_sizes;
    std::vector<double> m_firstValues;
    std::vector<double> m_secondValues;
    CStringArray m_names;
    sgPointHandle m_point;
    int m_abortable = 0;
};
