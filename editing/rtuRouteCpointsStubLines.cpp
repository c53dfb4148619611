// The stub line of a connection point: from where the component meets the
// route, along the connection point's direction, long enough for the route's
// bend to follow; its length dimension and its sketch constraints.
#include "app/uiEnvironment.h"
#include "editing/rtuRouteCpointsCmd.h"
#include "model/moChainComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moDisplayDim.h"
#include "model/moLengthUnit.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiSketchDimensionCreator.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"
#include "ui/uoEntHandle.h"

#include <algorithm>
#include <cmath>

int rtuRouteCpointsCmd_c::addLineEndPointAndLine(int pointIndex, moConnectionPoint_c* point, moChainComponent_c* chain,
                                                 moRoutePoint_c* routePoint) {
    sgSketch* sk = routeSketch();
    if (!sk || !m_route->getPropertySketchMap() || !point) return -1;
    sgPointHandle start(sk, pointIndex);
    if (!start.isValid()) return -1;

    const mgXform_c T = occurrenceTransform(chain);
    const double L = calcStubLength(nullptr, point, routePoint, 1);
    const mgVector_c U = mgVector_c(point->getDirection() * T).normalised();
    // The stub's length dimension measures from its start and holds L, so
    // the end lies L from the start: put from the connection point, a stub
    // starting at a route point behind it would be longer than its own
    // dimension. The start lies on the connection point's axis (the point
    // itself or a route point behind it), so the stub still runs through
    // the connection point.
    const mgPoint_c E = start.getPoint() + U * L;

    sgPointHandle end;
    if (sk->addNewPoint(E, 1, 0, &end) < 0) return -1;
    end.makeSelfPermanent();
    const int line = sk->addLine(start, end, 0);
    if (line < 0) {
        sk->deleteEntity(end);
        return -1;
    }
    sgLineHandle stub(sk, line);
    stub.makeSelfPermanent();

    if (uiEnvironment_c::get()->getBOOL(prefStubLengthDimensions)) {
        uoEntHandle first(start), second(end);
        uiSketchDimensionCreator_c maker(topDocument(), stub.findMidPoint(), &first, &second, nullptr);
        if (moDisplayDim_c* dim = maker.createDimension(1)) {
            // The dimension comes named: the creator hands the plain
            // dimension's parameter name to the one it puts in this sketch.
            dim->setFeatureOwner(sk, 0);
            if (dim->getSketch()) dim->getSketch()->setDimValue(dim->getIndex(), L);
        }
    }
    return line;
}

double rtuRouteCpointsCmd_c::calcStubLength(const sgEntHandle* entity, const moConnectionPoint_c* point,
                                            const moRoutePoint_c* routePoint, int useMinimum) const {
    double d = 0.005, dist = 0.0;
    if (point) {
        if (moIsRibbonSubType(point->getRouteSubType()) && m_route) {
            double first = 0, second = 0, third = 0;
            m_route->getRibbonRouteDetails(&first, &second, &third);
            const double s = 2.2 * second + first;
            if (s > 1e-8) return roundToDocumentUnits(s);
        }
        // A ribbon route without ribbon values sizes its stub as any other.
        if (point->getStubLength() > 0) return point->getStubLength();
        d = point->getDiameter() >= 1e-6 ? point->getDiameter() : 0.005;
    }
    double b = m_route ? m_route->getStubLength(0) : 0.0;
    double r = 0.0;
    if (m_route && !m_route->getLineValue(entity, moBaseRouteProperty_c::valBendRadius, &r))
        r = m_route->getBendRadius(0);
    const int type = m_route ? m_route->getRouteType(0) : 0;
    if (point && routePoint) dist = point->getPoint().distance(routePoint->getPoint());

    if (type == moRouteElectrical) return roundToDocumentUnits(std::max(std::max(r, d) + d, b) + dist);
    if (r == 0 || (r == -1 && b == -1)) r = 1.5 * d;
    double L = r + d;
    if (useMinimum) L = std::max(b, L) + dist;
    return roundToDocumentUnits(roundToDocumentUnits(L));
}

// A stub is as long as the designer could have typed it: rounded to the
// length unit and decimals of the model being edited.
double rtuRouteCpointsCmd_c::roundToDocumentUnits(double value) {
    if (!std::isfinite(value)) return value;
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moModel_c* target = top ? top->getEditTargetModel() : nullptr;
    if (!target) return value;
    const moLengthUnit_c& unit = target->getDefaultLengthUnit();
    double parsed = 0.0;
    if (!unit.parse(unit.format(value, 0, 0, -1, 0), &parsed)) return value;
    return parsed;
}

int rtuRouteCpointsCmd_c::constrainStubLine(const sgLineHandle& line, const sgPointHandle& start) {
    sgSketch* sk = line.getSketch();
    if (!sk || !line.isValid()) return 0;
    const mgVector_c U = (line.getEndPoint() - line.getStartPoint()).normalised();
    int added = 0;
    if (U.isAlmostParallelTo(mgVector_c(1, 0, 0))) added |= sk->addConstraint(sgConstraintAlongX, &line) ? 1 : 0;
    else if (U.isAlmostParallelTo(mgVector_c(0, 1, 0))) added |= sk->addConstraint(sgConstraintAlongY, &line) ? 1 : 0;
    else if (U.isAlmostParallelTo(mgVector_c(0, 0, 1))) added |= sk->addConstraint(sgConstraintAlongZ, &line) ? 1 : 0;

    suDynamicArray<sgEntHandle> ents;
    start.getEntitiesUsingPoint(-1, 1, uiRouteFab_c::s_isGeometry, &ents);
    for (const sgEntHandle& e : ents) {
        if (e == line) continue;
        sgSegmentHandle seg(e);
        const mgVector_c V = seg.getEndPoint() - seg.getStartPoint();
        if (U.isPerpendicularTo(V) && sk->okToAddConstraint(sgConstraintPerpendicular, &line, &e))
            added |= sk->addConstraint(sgConstraintPerpendicular, &line, &e) ? 1 : 0;
        else if (U.isParallelTo(V) && sk->okToAddConstraint(sgConstraintParallel, &line, &e))
            added |= sk->addConstraint(sgConstraintParallel, &line, &e) ? 1 : 0;
    }
    return added;
}
