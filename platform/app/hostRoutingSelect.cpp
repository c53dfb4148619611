// Selecting route sketch items at a position, as a click in the view does.
#include "app/hostRouting.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSketch.h"

#include <vector>

namespace {
constexpr double kPointTolerance = 1e-6;
// A segment must come nearer than this. The search starts with it as the best distance and asks
// for less, so a segment exactly 0.02 m away is not picked.
constexpr double kSegmentTolerance = 0.02;
// The parameter range 0 to 1 is tried at 513 evenly spaced values, both ends included. Distances
// are to these samples, not to the true curve: on an evenly parametrised 5 m line they lie about
// 0.01 m apart.
constexpr int kSamples = 512;
}  // namespace

int hostRouting_c::selectAt(uiAssemblyDoc_c* top, const mgPoint_c& at, std::string* why) {
    // With no document or no sketch in edit a null sketch is passed on, and the overload below
    // answers 0 with the reason.
    uoSketch* edit = top ? top->getSketchInProgress() : nullptr;
    return selectAt(top, edit ? edit->getSketch() : nullptr, at, why);
}

int hostRouting_c::selectAt(uiAssemblyDoc_c* top, sgSketch* sk, const mgPoint_c& at, std::string* why) {
    uiSelectionMan_c* sel = top ? top->getSelectionMan() : nullptr;
    if (!sk || !sel) {
        *why = "no route sketch in edit";
        return 0;
    }
    // Where route geometry lies on referenced geometry (a clip line on a
    // clip's axis), the click picks the route's.
    int index = -1;
    std::vector<int> near;
    sk->pointsNear(at, kPointTolerance, &near);
    for (int i : near)
        if (index < 0 || (sgEntHandle(sk, index, sgEntHandle::typePoint).isExternal(1) &&
                          !sgEntHandle(sk, i, sgEntHandle::typePoint).isExternal(1)))
            index = i;
    // A point wins over segments: at a line's end the point is picked and the segments are not
    // tried.
    if (index >= 0) {
        // A click picks in the document's view.
        sel->submit(new uoSelSketchPoint_c(sgPointHandle(sk, index), top->activeBrepView()), 1, 1);
        hostLogLine("selected point " + std::to_string(index));
        return 1;
    }
    sgEntHandle best;
    double bestD = kSegmentTolerance;
    for (int type : {sgEntHandle::typeLine, sgEntHandle::typeArc, sgEntHandle::typeSpline})
        for (int i = 0; i < sk->slotCount(type); ++i) {
            sgSegmentHandle s(sgEntHandle(sk, i, type));
            if (!s.isValid()) continue;
            for (int k = 0; k <= kSamples; ++k) {
                const double d = s.evaluate(static_cast<double>(k) / kSamples).distance(at);
                // On equal distance the segment already held gives way just when it is external
                // and the new one is not.
                if (d < bestD || (d == bestD && best.isValid() && best.isExternal(1) && !s.isExternal(1)))
                    bestD = d, best = s;
            }
        }
    if (!best.isValid()) {
        *why = "nothing of the route sketch at the position";
        return 0;
    }
    auto* picked = new uoSelSketchSegment_c(best);
    picked->setPickPoint(at);
    sel->submit(picked, 1, 1);
    // Indexed by the entity type, so the order must follow the numbers of sgEntHandle's types.
    static const char* const kinds[] = {"point", "line", "arc", "spline"};
    hostLogLine(std::string("selected ") + kinds[best.getType()] + " " + std::to_string(best.getIndex()));
    return 1;
}

int hostRouting_c::editRouteSketch(uiAssemblyDoc_c* top, const CString& routeName, std::string* why) {
    moComponent_c* comp = top ? top->findComponentByName(routeName) : nullptr;
    moModel_c* m = comp ? comp->getModel(0) : nullptr;
    // The cast is reached just for a moRouteAssembly_c; a failed lookup leaves null and ends in
    // the one refusal below.
    moFabricatedRoute_c* route =
        m && m->IsKindOf(RUNTIME_CLASS(moRouteAssembly_c)) ? static_cast<moRouteAssembly_c*>(m)->getRoute() : nullptr;
    if (!route || !route->getRouteSketch()) {
        *why = "no route sketch in " + toUtf8(routeName.str());
        return 0;
    }
    // The edit under way ends only after the route is found, so a wrong name leaves it open.
    if (top->getSketchInProgress()) top->endSketchEdit(0);
    // A page the route waited on may have closed the document.
    if (!top->iDoEditSketch(comp, route->getRouteSketch(), 0, 0)) {
        *why = "no sketch edit started in " + toUtf8(routeName.str());
        return 0;
    }
    return 1;
}
