#pragma once
#include "afx/CString.h"
#include "ui/uiBaseCommand.h"

#include <vector>

class moBaseRouteProperty_c;
class moComponent_c;
class moFabricatedRoute_c;
class moModel_c;
class moRoutingSpoolFolder_c;

// Makes or edits a pipe spool of the edited route: the route segments it
// spans, its components and the components that adjoin it, its name and
// colour. The spool is a folder of the document's feature tree; done
// writes the lists into it.
class QMLAPI uiCreateOrEditSpoolCmd_c : public uiBaseCommand_c {
    DECLARE_DYNAMIC(uiCreateOrEditSpoolCmd_c)
public:
    explicit uiCreateOrEditSpoolCmd_c(uiModelDoc_c* doc);

    // Each answers 1 when the item was added, 0 for null or one refused.
    int addRouteSegment(moBaseRouteProperty_c* segment);
    // Refused when the component already adjoins the spool.
    int addSpoolComponents(moComponent_c* comp);
    // Refused when the component is already one of the spool's.
    int addAdjoiningComponents(moComponent_c* comp);
    void setSpoolName(CString name) { m_name = name; }
    void setSpoolColor(unsigned long color) { m_color = color; }
    void setSecondValue(unsigned long v) { m_second = v; }
    // Files the component in the spool's folder, made when needed.
    void addComponentToFolder(moComponent_c* comp);

    const CString& getSpoolName() const { return m_name; }
    unsigned long getSpoolColor() const { return m_color; }
    const std::vector<moBaseRouteProperty_c*>& getSegments() const { return m_segments; }
    const std::vector<moComponent_c*>& getSpoolComponents() const { return m_spool; }
    const std::vector<moComponent_c*>& getAdjoiningComponents() const { return m_adjoining; }
    moFabricatedRoute_c* getRoute() const { return m_route; }

protected:
    void iDone() override;

private:
    moRoutingSpoolFolder_c* folder(int make);

    CString m_name;
    unsigned long m_color = 0xffffff;
    unsigned long m_highlight = 0xffffff;
    unsigned long m_second = 0;
    moModel_c* m_target = nullptr;
    moFabricatedRoute_c* m_route = nullptr;
    std::vector<moBaseRouteProperty_c*> m_segments;
    std::vector<moComponent_c*> m_spool;
    std::vector<moComponent_c*> m_adjoining;
};
