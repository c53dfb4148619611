#pragma once
#include "routing/fromToData.h"
#include "support/routeFixture.h"

#include <string>

class moFabricatedRoute_c;
class uiModelDoc_c;
class uiRouteFab_c;

// An electrical route in the fixture's top assembly: connectors J1, J2 and
// J3 joined at one junction point. Route sketch (metres):
//   J1 (0,0,0) -- P (0.2,0,0) -- J2 (0.5,0,0)          segments 1 and 2
//                 P -- K (0.2,0.1,0) -- J3 (0.35,0.1,0)  segment 3 (0.25)
// Wires: W1 J1:1-J2:1, W2 J1:2-J3:1, W3 J2:2-J3:2.
class harnessFixture : public routeFixture {
protected:
    void openHarness(int withWires = 1);
    // The same harness drawn into another route.
    void buildHarness(moFabricatedRoute_c* r, int withWires = 1);
    // The route sub-assembly opened as a document of its own (active), with
    // the harness in its route; its route.
    moFabricatedRoute_c* openHarnessDocument(uiModelDoc_c** doc = nullptr);
    // Route sub-assemblies Route1 and Route2 (route1.qmlasm, route2.qmlasm,
    // each the document `routeJson`) in plant C:\plant\top.qmlasm, opened
    // and made the top; the plant, or null when it does not open.
    uiModelDoc_c* openTwoRoutePlant(const std::string& routeJson);
    static fromToData_c* wire(const wchar_t* name, const wchar_t* from, const wchar_t* fromPin, const wchar_t* to,
                              const wchar_t* toPin);
    // The host path of a Windows path's file, and its bytes ("" when none).
    std::string bytesOf(const std::wstring& winPath);
    // xmllint's verdict of a file against the electrical lists' schema:
    // 0 when it validates.
    int xmllint(const std::wstring& winPath);

    int m_j1 = -1, m_p = -1, m_j2 = -1, m_k = -1, m_j3 = -1;
};
