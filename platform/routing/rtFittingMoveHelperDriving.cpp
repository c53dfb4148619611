// The relations a driving fitting puts on a stub line laid again from it.
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/rtFittingMoveHelper.h"
#include "sketch/sgLineHandle.h"

namespace {
// Lets through only a driving in-line fitting with a valid line; for anything else both callers
// answer 0 and change nothing.
moFabRouteInLineFittingRef_c* drivingInLine(moFabRouteCompFactory_c* fitting, const sgEntHandle& line) {
    if (!fitting || !fitting->isDrivingFitting() || line.getType() != sgEntHandle::typeLine || !line.isValid())
        return nullptr;
    return fitting->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))
               ? static_cast<moFabRouteInLineFittingRef_c*>(fitting)
               : nullptr;
}
}  // namespace

int rtFittingMoveHelper_c::addDrivingFittingConstraints(moFabRouteCompFactory_c* fitting, const sgEntHandle& line) {
    moFabRouteInLineFittingRef_c* f = drivingInLine(fitting, line);
    if (!f) return 0;
    const sgLineHandle stub(line);
    // Set only when the line is not yet the driving stub, so a repeated call goes straight to the
    // constraint.
    if (!f->isDrivingStub(stub.getIndex())) f->setDrivingStub(stub, 1);
    return f->constrainStubLine(stub, f->getConnectionPoint(), 0);
}

// Chooses the connection point first, then the stub's role: the fitting's own point makes the line
// its driving stub, another point makes it a driven one.
int rtFittingMoveHelper_c::addDrivingFittingConstraintsForReuse(moFabRouteCompFactory_c* fitting,
                                                                const sgEntHandle& line) {
    moFabRouteInLineFittingRef_c* f = drivingInLine(fitting, line);
    if (!f) return 0;
    const sgLineHandle stub(line);
    moConnectionPoint_c* cp = f->getCPointOnEntity(&line, 0);
    // A line without a connection point falls back to the fitting's own, so cp is replaced before
    // it reaches constrainStubLine.
    if (!cp || cp == f->getConnectionPoint()) {
        if (!f->isDrivingStub(stub.getIndex())) f->setDrivingStub(stub, 1);
        cp = f->getConnectionPoint();
    } else {
        // Another connection point's stub: kept for it and driven from it.
        f->attachStubLine(stub, cp);
        f->setDrivenStub(stub);
    }
    return f->constrainStubLine(stub, cp, 0);
}
