// What the route model answers the elbow step about one arc.
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "routing/moDuctingRouteProperty.h"
#include "routing/moFabRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteUpdateHold.h"

namespace {
// Prefers the arc's own property and falls back to the map's default when arc is null or has no
// entry. The result can still be null, so callers test it before use.
moBaseRouteProperty_c* arcProperty(const moPropertySketchMap_c* map, const sgEntHandle* arc) {
    if (!map) return nullptr;
    if (arc)
        if (auto* p = map->getPropertyEx(arc)) return p;
    return map->getDefaultProperty();
}
}  // namespace

// Returns 0 and leaves size untouched when no property is found. A null size just asks whether
// there is one.
int moFabricatedRoute_c::getArcSize(const sgEntHandle* arc, double* size) const {
    moBaseRouteProperty_c* p = arcProperty(getPropertySketchMap(), arc);
    if (!p) return 0;
    double s = p->diameter();
    // For a duct, section value 0 replaces the diameter. The kind check has to precede the static
    // cast.
    if (p->IsKindOf(RUNTIME_CLASS(moDuctingRouteProperty_c)))
        s = static_cast<moDuctingRouteProperty_c*>(p)->getSectionValue(0);
    if (size) *size = s;
    return 1;
}

// An empty identifier counts as none, giving 0 with id unchanged.
int moFabricatedRoute_c::getArcComponentIdentifier(const sgEntHandle* arc, CString* id) const {
    moBaseRouteProperty_c* p = arcProperty(getPropertySketchMap(), arc);
    if (!p || p->componentId().IsEmpty()) return 0;
    if (id) *id = p->componentId();
    return 1;
}

// A result of 0.0 also covers a missing property or one of another kind, so it does not prove that
// a bend setting exists.
double moFabricatedRoute_c::getArcBendSetting(const sgEntHandle* arc) const {
    moBaseRouteProperty_c* p = arcProperty(getPropertySketchMap(), arc);
    return p && p->IsKindOf(RUNTIME_CLASS(moFabRouteProperty_c))
               ? static_cast<moFabRouteProperty_c*>(p)->getBendSetting()
               : 0.0;
}

int moFabricatedRoute_c::getArcDuctSections(const sgEntHandle* arc, double* first, double* second) const {
    moBaseRouteProperty_c* p = arcProperty(getPropertySketchMap(), arc);
    if (!p || !p->IsKindOf(RUNTIME_CLASS(moDuctingRouteProperty_c))) return 0;
    auto* d = static_cast<moDuctingRouteProperty_c*>(p);
    if (first) *first = d->getSectionValue(0);
    if (second) *second = d->getSectionValue(1);
    return 1;
}

void moFabricatedRoute_c::refresh(int, int, int) {
    moRouteUpdateHold_c& hold = moRouteUpdateHold_c::of(this);
    // Any nonzero suspend kind diverts the call: it is counted as held and logged, and its
    // arguments are not kept.
    if (updateSuspendKind()) {
        ++hold.heldRefreshes;
        hostLogLine("route refresh held back");
        return;
    }
    ++hold.refreshesRun;
    hostLogLine("route refreshed");
}
