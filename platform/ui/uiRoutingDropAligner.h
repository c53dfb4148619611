#pragma once
#include "geom/mgXform.h"
#include "qmlexport.h"

#include <vector>

class moComponent_c;
class moModel_c;
class uiBaseView_c;
class sgPointHandle;

// The host's aligner of a part dropped on a route: the ways the part can lie
// at a route sketch point.
class QMLAPI uiRoutingDropAligner_c {
public:
    // The orientations of the part at the point: each way of laying one of
    // its connection points along one of the route lines at the point,
    // pointing away from the point, with its route point (else that
    // connection point) at the point; the same placement is offered once.
    uiRoutingDropAligner_c(const moModel_c* part, const sgPointHandle& point);

    int getOrientationCount() const { return static_cast<int>(m_orientations.size()); }
    // Orientation i (0 based); the identity for an index out of range.
    mgXform_c getOrientation(int i) const;

    // 1 when the part is an olet (a branch outlet set on a pipe): its custom
    // property "RouteComponentType" is "Olet" (any case).
    static int checkDocIsOLet(const moModel_c* model);

    // The form the realign and fitting-adder commands use: the component
    // (may be null) and view are the host's and not read; the two ints are
    // not used.
    uiRoutingDropAligner_c(moComponent_c* comp, uiBaseView_c* view, const moModel_c* part, const sgPointHandle& point,
                           int, int);
    int getNumberOfXforms() const { return getOrientationCount(); }
    // The snap transform at index: 1 and the transform in out, 0 (out
    // untouched) when there is none at that index.
    int getSnapXform(int index, int, mgXform_c& out) const;
    // Junctions drawn see-through while the aligner works; logged as
    // "drop aligner junction transparency <n>".
    void setJunctionTransparency(int on);
    // The aligner's work is over: the junctions are drawn as before.
    void iDone();

private:
    std::vector<mgXform_c> m_orientations;
    int m_transparent = 0;
};
