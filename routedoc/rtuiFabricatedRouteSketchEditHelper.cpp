/*
 * Brackets an edit of a fabricated route's sketch. Beginning switches the display, suspends the
 * route's updates, records the route as text and puts the feature in its route-edit state; ending
 * undoes these and compares a new record with the first to decide whether the route changed.
 * Cancelling is an end without switching back or saving, after which the helper refuses further
 * edits.
 */
#include "routedoc/rtuiFabricatedRouteSketchEditHelper.h"
#include "app/hostRouting.h"
#include "model/mo3DProfileFeature.h"
#include "routedoc/rtuiFabRouteDisplaySwitcher.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"

namespace {
// What an edit may change that the route's document records: its sketch
// and its properties (an edit that sets only a size changes no geometry).
std::string recordText(moFabricatedRoute_c* route) {
    // A route without a sketch is recorded by its properties alone.
    sgSketch* sk = route->getRouteSketch();
    return (sk ? hostRouting_c::describeSketch(*sk) : std::string()) + hostRouting_c::describeRouteProperties(*route);
}
}  // namespace

rtuiFabricatedRouteSketchEditHelper_c::rtuiFabricatedRouteSketchEditHelper_c(uiModelDoc_c* top, uiRouteFab_c* doc,
                                                                             CObject* feature, moComponent_c* comp)
    : rtuiSketchEditHelper_c(top, doc, feature, comp) {}

rtuiFabricatedRouteSketchEditHelper_c::~rtuiFabricatedRouteSketchEditHelper_c() {
    delete m_switcher;
}

int rtuiFabricatedRouteSketchEditHelper_c::beginEdit() {
    moFabricatedRoute_c* route = m_doc ? m_doc->getMoFabricatedRoute() : nullptr;
    // m_comp is null when the constructor lacked a document or feature, so such a helper never
    // begins.
    if (m_editing || m_cancelled || !route || !m_comp) return 0;
    // The last edit's switcher is kept after its end, so getDisplaySwitcher still answers it until
    // this point.
    delete m_switcher;
    m_switcher =
        new rtuiFabRouteDisplaySwitcher_c(m_top ? m_top->activeBrepView() : nullptr, m_feature, route, m_comp, nullptr);
    m_switcher->switchToTempGraphics();
    route->suspendUpdate(2, 1);
    m_sketchAtBegin = recordText(route);
    if (mo3DProfileFeature_c* f = mo3DProfileFeature_c::cast(m_feature)) {
        f->setEditRoute(1, route);
        f->setRouteEditMode(1);
        f->setEditRouteSize(route->getPipeDiameter(0), route);
    }
    m_editing = 1;
    return 1;
}

int rtuiFabricatedRouteSketchEditHelper_c::endEdit(int switchBack, int save) {
    if (!m_editing || m_cancelled || !m_comp) return 0;
    if (switchBack && m_switcher) m_switcher->switchToComponentGraphics();
    if (mo3DProfileFeature_c* f = mo3DProfileFeature_c::cast(m_feature)) {
        f->setEditRoute(0, nullptr);
        f->setRouteEditMode(0);
        f->setEditRouteSize(0.0, nullptr);
    }
    moFabricatedRoute_c* route = m_doc ? m_doc->getMoFabricatedRoute() : nullptr;
    if (!route) return 0;
    route->suspendUpdate(0, 0);
    m_editing = 0;
    // Comes before the save test so that a change just found is also written. A sketch altered and
    // then put back to the same text does not set the flag.
    if (recordText(route) != m_sketchAtBegin) route->setModified(1);
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    // An earlier modification or a property map awaiting update is enough to write, even when this
    // edit changed nothing.
    if (save && (route->isModified() || (map && map->needsUpdate()))) route->readWriteRoutingOLEStream(1, 317);
    return 1;
}

int rtuiFabricatedRouteSketchEditHelper_c::cancelEdit() {
    int ended = endEdit(0, 0);
    // endEdit can return early with m_editing still set, so it is cleared here. m_cancelled is set
    // only after that call, because endEdit refuses a cancelled helper.
    m_editing = 0;
    m_cancelled = 1;
    return ended;
}

rtuiDisplaySwitcher_c* rtuiFabricatedRouteSketchEditHelper_c::getDisplaySwitcher() {
    return m_switcher;
}
