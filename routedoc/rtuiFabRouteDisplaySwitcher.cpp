/*
 * Supplies the fabricated route's part of the display switch. Hiding gathers the components of
 * fittings, pipes and tubes, remembers each one's display, then changes and lists it; showing
 * works from that list rather than from the route, whose components may differ after the edit.
 * Afterwards the segments are either drawn afresh or turned off, depending on the route's display
 * state.
 */
#include "routedoc/rtuiFabRouteDisplaySwitcher.h"
#include "gfx/moRouteDispatcherUtility.h"
#include "gfx/moSolidSegmentInfo.h"
#include "model/mo3DProfileFeature.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"

#include <vector>

namespace {
constexpr unsigned long kTubeColour = 0xc000c0;

// The route's generated components: its fittings, pipes and tubes.
std::vector<moComponent_c*> routeComponents(moFabricatedRoute_c* route) {
    std::vector<moComponent_c*> out;
    suObArray& fittings = route->getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        CObject* o = fittings.GetAt(i);
        // The array holds plain CObject pointers, so the class is checked before the cast; null
        // entries and other kinds are passed over.
        if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c)))
            if (moComponent_c* c = static_cast<moFabRouteCompFactory_c*>(o)->getComponent()) out.push_back(c);
    }
    for (moFabRoutePipeRef_c* p : route->getPipes())
        if (p->getComponent()) out.push_back(p->getComponent());
    for (moFabRouteTubeRef_c* t : route->getTubes())
        if (t->getComponent()) out.push_back(t->getComponent());
    return out;
}
}  // namespace

rtuiFabRouteDisplaySwitcher_c::rtuiFabRouteDisplaySwitcher_c(uiBaseView_c* view, CObject* feature,
                                                             moFabricatedRoute_c* route, moComponent_c* comp,
                                                             moSolidSegmentInfo_c* info)
    : rtuiDisplaySwitcher_c(view, feature, route != nullptr, route, comp, info, kTubeColour) {}

void rtuiFabRouteDisplaySwitcher_c::hideRouteComponents() {
    if (!m_segmentRoute) return;
    for (moComponent_c* c : routeComponents(m_segmentRoute)) {
        if (!c->getModel(0)) continue;
        // Must precede the two setters, or a failed switch would put back the hidden state instead
        // of the original one.
        rememberComponent(c);
        // The OR keeps bits already set: 0x100 becomes 0x111.
        c->setVizProp(c->getVizProp() | 0x11);
        c->setTemporarilyHidden(1);
        listHidden(c);
    }
}

void rtuiFabRouteDisplaySwitcher_c::showHiddenComponents() {
    for (moComponent_c* c : hiddenComponents()) {
        if (!c->getModel(0)) continue;
        // Sets the whole value, so a component hidden at 0x11 goes to 0x10.
        c->setVizProp(0x10);
        c->setTemporarilyHidden(0);
        c->setVisibility(1, 0, 0, nullptr);
    }
}

void rtuiFabRouteDisplaySwitcher_c::redrawSegmentsAfterEdit(mo3DProfileFeature_c* f) {
    if (m_segmentRoute && m_segmentRoute->getDisplayState() == 1) {
        // The route keeps its tubes on: fresh graphics for the current sketch.
        if (moSolidSegmentInfo_c* fresh =
                moRouteDispatcherUtility_c::createSegmentInfo(m_feature, m_segmentRoute, tubeRadius(), m_tubeColour)) {
            // The radius is worked out again here, so a pipe diameter changed during the edit
            // shows in the new tubes.
            if (f) f->displayTempSegments(1, tubeRadius(), fresh);
            fresh->release();
        }
    } else {
        rtuiDisplaySwitcher_c::redrawSegmentsAfterEdit(f);
    }
}

// Sets only the temporary flag, not the display property. A component hidden here joins the list,
// so the switch back shows it along with the route's own.
void rtuiFabRouteDisplaySwitcher_c::hideComponent(int hide, moComponent_c* comp) {
    if (!comp || !comp->getModel(0)) return;
    comp->setTemporarilyHidden(hide);
    if (hide) listHidden(comp);
}

// Compares models, not component instances: a second instance of a hidden part also answers 1.
// Different model objects match when their paths agree without case, as "elbow.prt" and
// "ELBOW.PRT" do; an empty path never matches this way.
int rtuiFabRouteDisplaySwitcher_c::isComponentHidden(moComponent_c* comp) {
    const moModel_c* m = comp ? comp->getModel(0) : nullptr;
    if (!m) return 0;
    for (moComponent_c* c : hiddenComponents()) {
        const moModel_c* hm = c->getModel(0);
        if (hm == m || (hm && !m->pathName().IsEmpty() && hm->pathName().CompareNoCase(m->pathName()) == 0)) return 1;
    }
    return 0;
}
