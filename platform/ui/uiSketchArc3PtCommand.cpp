/*
 * Finds the circle through the three points by vector algebra, then adds an arc on it between the
 * sketch points of start and end. Everything that can refuse the input is tested before the sketch
 * is touched. The third point only shapes the circle and gets no sketch point of its own.
 */
#include "ui/uiSketchArc3PtCommand.h"
#include "log/hostLog.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uoSketch.h"

#include <string>

uiSketchArc3PtCommand_c::uiSketchArc3PtCommand_c(uoSketch* sketchInProgress) : m_sketch(sketchInProgress) {}

int uiSketchArc3PtCommand_c::makeArc(uiBaseView_c*, const mgPoint_c& start, const mgPoint_c& end,
                                     const mgPoint_c& through) {
    sgSketch* sk = m_sketch ? m_sketch->getSketch() : nullptr;
    if (!sk) return 0;
    // The circle through the three points: its centre lies in their plane.
    const mgVector_c a = start - through, b = end - through;
    const mgVector_c n = a.cross(b);
    const double nn = n.lengthSquared();
    // Written as a negated test so that NaN co-ordinates are refused along with coincident or
    // collinear points.
    if (!(nn > 1e-24)) return 0;
    // For start (1,0,0), end (-1,0,0) and through (0,1,0), n is (0,0,-2) and nn is 4, so toCentre
    // is (0,-8,0) / 8 = (0,-1,0) and the centre falls on the origin.
    const mgVector_c toCentre = (b * a.lengthSquared() - a * b.lengthSquared()).cross(n) / (2.0 * nn);
    const mgPoint_c centre = through + toCentre;
    // Right-handed from start to end about the normal, passing the third point.
    const mgVector_c normal = (start - centre).cross(through - centre).normalised();
    auto pointAt = [&](const mgPoint_c& p) {
        int i = -1;
        if (sk->pointExists(p, &i)) return i;
        sgPointHandle h = sk->addNewPointH(p, 1);
        h.makeSelfPermanent();
        return h.getIndex();
    };
    const int s = pointAt(start), e = pointAt(end);
    const int arc = sk->addArc(s, e, centre, normal);
    if (arc < 0) return 0;
    sgArcHandle(sk, arc).makeSelfPermanent();
    m_arcIndex = arc;
    hostLogLine("sketch arc drawn through three points " + std::to_string(arc));
    return 1;
}
