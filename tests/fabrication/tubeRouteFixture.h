#pragma once
#include "afx/CString.h"
#include "routedoc/uiRouteFab.h"
#include "support/routeFixture.h"

#include <memory>
#include <string>
#include <vector>

class moFabRouteTubeRef_c;
class uiRouteFab_c;

// A tube route in millimetres, configuration "Default": a tube "Tube1" from
// (0,0,0) along +X, a bend of radius 50 up to +Y, a bend of radius 50 back
// to +X, ending at (600,450,0); its part file carries its centre line.
class tubeRouteFixture : public routeFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The tube over segments given as (type, index) pairs; its part file
    // C:\plant\tubes\<name>.qmlprt.
    moFabRouteTubeRef_c* addTube(const std::wstring& name, const std::vector<std::pair<int, int>>& segments);
    // The route document of the tube route.
    uiRouteFab_c* doc() const { return m_doc.get(); }
    // Bytes of a written file ("" when missing).
    std::string fileText(const std::wstring& winPath);
    bool fileExists(const std::wstring& winPath);
    // Runs the automation front; answers the status.
    long writeTables(const std::wstring& path, int rowKind, int options = 0);

    int m_line0 = -1, m_arc0 = -1, m_line1 = -1, m_arc1 = -1, m_line2 = -1;
    moFabRouteTubeRef_c* m_tube = nullptr;

private:
    std::unique_ptr<uiRouteFab_c> m_doc;
};
