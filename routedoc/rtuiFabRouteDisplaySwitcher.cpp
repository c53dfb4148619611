#include "routedoc/rtuiFabRouteDisplaySwitcher.h"
#include "gfx/moRouteDispatcherUtility.h"
#include "gfx/moSolidSegmentInfo.h"
#include "model/mo3DProfileFeature.h"
#include "model/moChainComponent.h"
#include "model/moModel.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uiBaseView.h"
#include <vector>

namespace {
constexpr unsigned long kTubeColour = 0xc000c0;

mo3DProfileFeature_c* asProfileFeature(CObject* feature) {
    return feature && feature->IsKindOf(RUNTIME_CLASS(mo3DProfileFeature_c)) ? static_cast<mo3DProfileFeature_c*>(feature)
                                                                               : nullptr;
}

// The route's generated components: its fittings, pipes and tubes.
std::vector<moComponent_c*> routeComponents(moFabricatedRoute_c* route) {
    std::vector<moComponent_c*> out;
    suObArray& fittings = route->getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        CObject* o = fittings.GetAt(i);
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
    : m_route(route), m_feature(feature), m_comp(moChainComponent_c::chainOf(comp)) {
    if (!feature || !route || !view) return;
    m_view = view;
    if (info) {
        info->addRef();
        m_info = info;
    } else {
        m_info = moRouteDispatcherUtility_c::createSegmentInfo(feature, route, tubeRadius(), kTubeColour);
    }
}

rtuiFabRouteDisplaySwitcher_c::~rtuiFabRouteDisplaySwitcher_c() {
    delete m_comp;
    if (m_info) m_info->release();
    m_hidden.RemoveAll();
}

double rtuiFabRouteDisplaySwitcher_c::tubeRadius() const { return m_route ? m_route->getPipeDiameter(0) / 2.0 : 0.0; }

int rtuiFabRouteDisplaySwitcher_c::switchToTempGraphics() {
    if (!m_showingComponents || !m_comp || !m_comp->getModel(0)) return 0;
    m_hidden.RemoveAll();
    if (m_route)
        for (moComponent_c* c : routeComponents(m_route)) {
            if (!c->getModel(0)) continue;
            c->setVizProp(c->getVizProp() | 0x11);
            c->setTemporarilyHidden(1);
            m_hidden.AddTail(c);
        }
    if (m_view) {
        m_savedQuality = m_view->getHlrDisplayQuality();
        m_view->setHlrDisplayQuality(1);
    }
    if (mo3DProfileFeature_c* f = asProfileFeature(m_feature)) f->displayTempSegments(1, tubeRadius(), m_info);
    m_showingComponents = 0;
    return 1;
}

int rtuiFabRouteDisplaySwitcher_c::switchToComponentGraphics() {
    if (m_showingComponents || !m_comp || !m_comp->getModel(0)) return 0;
    for (POSITION pos = m_hidden.GetHeadPosition(); pos;) {
        auto* c = static_cast<moComponent_c*>(m_hidden.GetNext(pos));
        if (!c->getModel(0)) continue;
        c->setVizProp(0x10);
        c->setTemporarilyHidden(0);
        c->setVisibility(1, 0, 0, nullptr);
    }
    m_hidden.RemoveAll();
    if (!m_feature) return 0;
    if (m_view) m_view->setHlrDisplayQuality(m_savedQuality);
    mo3DProfileFeature_c* f = asProfileFeature(m_feature);
    if (m_route && m_route->getDisplayState() == 1) {
        // The route keeps its tubes on: fresh graphics for the current sketch.
        if (moSolidSegmentInfo_c* fresh =
                moRouteDispatcherUtility_c::createSegmentInfo(m_feature, m_route, tubeRadius(), kTubeColour)) {
            if (f) f->displayTempSegments(1, tubeRadius(), fresh);
            fresh->release();
        }
    } else if (f) {
        f->displayTempSegments(0, 0.0, nullptr);
    }
    // A feature that lost its owner cannot be redrawn with its assembly.
    if (m_view && f && !f->getOwner()) return 0;
    m_showingComponents = 1;
    return 1;
}

void rtuiFabRouteDisplaySwitcher_c::hideComponent(int hide, moComponent_c* comp) {
    if (!comp || !comp->getModel(0)) return;
    comp->setTemporarilyHidden(hide);
    if (hide && !m_hidden.Find(comp)) m_hidden.AddTail(comp);
}

int rtuiFabRouteDisplaySwitcher_c::isComponentHidden(moComponent_c* comp) {
    const moModel_c* m = comp ? comp->getModel(0) : nullptr;
    if (!m) return 0;
    for (POSITION pos = m_hidden.GetHeadPosition(); pos;) {
        auto* c = static_cast<moComponent_c*>(m_hidden.GetNext(pos));
        const moModel_c* hm = c->getModel(0);
        if (hm == m || (hm && !m->pathName().IsEmpty() && hm->pathName().CompareNoCase(m->pathName()) == 0)) return 1;
    }
    return 0;
}
