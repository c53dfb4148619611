#pragma once
#include "geom/mgPoint.h"
#include "support/routeFixture.h"

#include <memory>
#include <string>
#include <vector>

class moComponent_c;
class moFittingCovering_c;
class uiRouteFab_c;

// A piping route (NPS 2, long-radius bends) in "C:\plant\route1.qmlasm"
// whose pipes, elbows and couplings come from the repository's routing
// library, copied to "C:\library". Lines are drawn with their fillets.
class rebuildFixture : public routeFixture {
protected:
    static constexpr double kOD = 0.0603;
    static constexpr double kBend = 0.0762;

    void SetUp() override;
    void TearDown() override;
    uiRouteFab_c* doc() const { return m_doc.get(); }
    int rebuild();

    // A filleted polyline through the corners (bend radius kBend): its
    // points, lines and arcs are made; answers the first point index.
    int polyline(const std::vector<mgPoint_c>& corners, double bend = kBend);
    // The library's NPS 2 weld-neck flange (face to weld end 62 mm) as an
    // in-line fitting at the sketch point, its face on the point and its
    // weld end towards +X (facing 1) or -X (facing -1).
    void flangeAt(int pointIndex, const mgPoint_c& at, double facing);
    // The same flange, given a fitting covering of that name.
    moFittingCovering_c* coveredFlangeAt(int pointIndex, const mgPoint_c& at, const wchar_t* covering);
    // Components of the route assembly whose name starts with the prefix.
    std::vector<moComponent_c*> components(const std::wstring& prefix) const;
    std::vector<std::wstring> partFiles(const std::wstring& folder = L"C:\\plant") const;
    std::string fileBytes(const std::wstring& winPath);

private:
    std::unique_ptr<uiRouteFab_c> m_doc;
};
