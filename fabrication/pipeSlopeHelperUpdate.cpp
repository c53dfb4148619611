// The slope's route update steps: permanent junctions at the run's joints,
// the fittings placed again and what the fixed end's fitting looks like.
#include "afx/suObList.h"
#include "fabrication/pipeSlopeHelper.h"
#include "fabrication/routingPipeSlopeUndoObject.h"
#include "fabrication/rtuiPipeSlopeCmd.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moVisualProperties.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/uiCommandManager.h"

#include <set>

namespace {
// Every end point of the lines, each once, in the order met; a point used
// by exactly two entities (a plain joint) and not one of the split points
// becomes a permanent junction.
void junctionsAt(moPropertySketchMap_c* map, const std::vector<sgLineHandle>& lines, const std::set<int>& except) {
    std::set<int> seen;
    for (const sgLineHandle& l : lines) {
        if (!l.isValid()) continue;
        for (const sgPointHandle& p : {l.getStartPointHandle(), l.getEndPointHandle()}) {
            if (except.count(p.getIndex()) || !seen.insert(p.getIndex()).second) continue;
            suDynamicArray<sgEntHandle> ents;
            p.getEntitiesUsingPoint(-1, 1, nullptr, &ents);
            if (ents.count() == 2) map->insertPermanentJunction(&p);
        }
    }
}

// Places every fitting the rebuild would place again against a fresh pipe
// map; stops at the first that cannot be placed.
int placeFittings(moFabricatedRoute_c* route) {
    std::vector<moFabRouteFittingRef_c*> fittings;
    route->getAllFittings(&fittings);
    moPipeSketchMap_c map(route);
    int changed = 1, result = 0;
    for (moFabRouteFittingRef_c* f : fittings) {
        if (f->isSuppressed()) continue;
        result = f->updateFitting(&map, &changed, 0, 0, 0, 0);
        if (!result) break;
    }
    return result;
}
}  // namespace

void pipeSlopeHelper_c::insertPermanentJunctions() {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr;
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    if (!map || !slopes || !running || !running->IsKindOf(RUNTIME_CLASS(rtuiPipeSlopeCmd_c))) return;
    std::vector<sgLineHandle> lines;
    slopes->getSlopedLineListHavingCommonFixedPoint(slopedLine, &lines);
    junctionsAt(map, lines, {pivotPoint.getIndex(), moveableSplitPoint.getIndex()});
}

int pipeSlopeHelper_c::updateFittings() {
    if (!route) return 0;
    rebuildSketch();
    return placeFittings(route);
}

void pipeSlopeHelper_c::keepFittingVisualProperties() {
    moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr;
    moPipeSlope_c* entry = slopes ? slopes->getPipeSlopeDetails(&slopedLine, 0) : nullptr;
    moFabRouteFittingRef_c* fitting = entry ? route->findFitting(&selectedFixedLine, 1) : nullptr;
    // The fitting may sit on the fixed point rather than on the line.
    if (entry && !fitting) fitting = route->findFitting(&fixedPoint, 1);
    moComponent_c* comp = fitting ? fitting->getComponent() : nullptr;
    if (comp && comp->getModel(0)) entry->visualProperties = std::make_shared<moVisualProperties_c>(comp->getVizProp());
}

void routingPipeSlopeUndoObject::insertPermanentJunctions() {
    insertPermanentJunctionsOf(slopedLines);
}

void routingPipeSlopeUndoObject::insertPermanentJunctionsOf(const std::vector<sgLineHandle>& lines) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr;
    if (!map || !slopes || lines.empty()) return;
    const moPipeSlope_c* e = slopes->getPipeSlopeDetails(&lines.front(), 0);
    if (!e) return;
    std::set<int> except;
    // Both split points must be known for either to be left out.
    if (e->pivotPoint.getIndex() >= 0 && e->moveableSplitPoint.getIndex() >= 0)
        except = {e->pivotPoint.getIndex(), e->moveableSplitPoint.getIndex()};
    junctionsAt(map, lines, except);
}

int routingPipeSlopeUndoObject::updateFittings() {
    if (!route) return 0;
    if (sgSketch* sk = route->getRouteSketch()) sk->update();
    return placeFittings(route);
}
