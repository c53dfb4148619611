#pragma once
#include "geom/mgPoint.h"
#include "routing/moRouteType.h"
#include "support/hostFixture.h"

#include <string>

class moComponent_c;
class moFabRouteInLineFittingRef_c;
class moFabricatedRoute_c;
class moBaseRouteProperty_c;
class moRouteAssembly_c;
class sgSketch;
class uiAssemblyDoc_c;

// A host with an open top assembly "C:\plant\top.qmlasm" that holds the
// route sub-assembly "Route1" (its route model and an empty route sketch),
// the top document set. Sketch helpers draw route geometry in a few lines.
class routeFixture : public hostFixture {
protected:
    // Writes and opens the assembly; the route of the given kind.
    void openRouteAssembly(int routeType = moRoutePiping, int subType = moRouteSubTypePlain);

    uiAssemblyDoc_c* top() const { return m_top; }
    moRouteAssembly_c* routeAssembly() const { return m_routeAsm; }
    moFabricatedRoute_c* route() const;
    sgSketch* sketch() const;

    // A permanent sketch point; its index.
    int point(double x, double y, double z, int construction = 0);
    int line(int a, int b, int construction = 0);
    int arc(int a, int b, const mgPoint_c& centre, int construction = 0);
    int spline(int a, int mid, int b, int construction = 0);
    // A route property for a route line (owned by the property map).
    moBaseRouteProperty_c* lineProperty(int lineIndex, unsigned segmentId, double diameter, double bendRadius);
    // An in-line fitting of a new part component at a sketch point.
    moFabRouteInLineFittingRef_c* inLineFitting(int pointIndex, const std::wstring& partFile);
    // Another plant, "C:\plant\other.qmlasm" with no components, opened;
    // with inFront also made the top document in this plant's place, as when
    // the user brought it to the front. Null, with a failure added, when it
    // did not open as an assembly.
    uiAssemblyDoc_c* openAnotherPlant(bool inFront = true);

private:
    uiAssemblyDoc_c* m_top = nullptr;
    moRouteAssembly_c* m_routeAsm = nullptr;
};
