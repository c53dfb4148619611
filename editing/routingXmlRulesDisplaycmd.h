#pragma once
#include "afx/CStringArray.h"
#include "sketch/sgPointHandle.h"
#include "ui/suRulesLayoutArray.h"
#include "ui/xmlRulesDisplayCmd.h"

#include <vector>

class moComponent_c;
class moModel_c;
class uiAssemblyDoc_c;

// The rules display of a component dropped on a route. Made for a drop
// point, it records for every route line at the point that passes through
// an active connection point of the component the line's size (in inches,
// as the route's display data keeps it) and its two route values
// (diameter and bend radius); ManipulateList then narrows the first row of
// the rules to the choices that match (within 1e-8) and preselects the
// configuration. A rule about another value of the part is narrowed to
// that value of the configuration whose size fits the route. Without line
// data, names given by the caller pick the choices instead. When it ends with a follow-up command id and a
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

    // The name of the dimension the route's values are of: the diameter
    // of the part's first connection point (its older name when the rule
    // text begins with that), or with sizes the size at its route point;
    // empty without a connection point.
    CString GetRuleDimensionName(const CString& text, bool firstValues) const;
    // Keeps in values the rule's value (text: a dimension, else the custom
    // property after its first "@") of the first configuration of the part
    // whose dimension equals one of the values exactly (sizes are compared
    // in inches); nothing when none does.
    void ReduceValuesByConfigurations(std::vector<double>& values, const CString& dimension, const CString& text,
                                      bool firstValues) const;

    int iRun() override;
    void iAbort() override;

protected:
    void iDone() override;

private:
    moModel_c* droppedModel() const;
    void MatchListToNames(suRulesLayoutArray_c& rows);
    int m_followUp = -1;
    std::vector<double> m_sizes;
    std::vector<double> m_firstValues;
    std::vector<double> m_secondValues;
    CStringArray m_names;
    sgPointHandle m_point;
    int m_abortable = 0;
};
