#include "routedoc/rtuiFlatRouteDisplaySwitcher.h"
#include "gfx/moRouteDispatcherUtility.h"
#include "gfx/moSolidSegmentInfo.h"
#include "model/mo3DProfileFeature.h"
#include "model/moChainComponent.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "ui/uiBaseView.h"

namespace {
constexpr unsigned long kTubeColour = 0xc0c0c0;

mo3DProfileFeature_c* asProfileFeature(CObject* feature) {
    return feature && feature->IsKindOf(RUNTIME_CLASS(mo3DProfileFeature_c)) ? static_cast<mo3DProfileFeature_c*>(feature)
                                                                               : nullptr;
}
}  // namespace

rtuiFlatRouteDisplaySwitcher_c::rtuiFlatRouteDisplaySwitcher_c(uiBaseView_c* view, CObject* feature,
                                                               moFlattenedRoute_c* route, moComponent_c* comp,
                                                               moSolidSegmentInfo_c* info)
    : m_route(route), m_feature(feature), m_comp(moChainComponent_c::chainOf(comp)) {
    if (!feature || !route || !view) return;
    m_view = view;
    if (info) {
        info->addRef();
        m_info = info;
    } else {
        m_info = moRouteDispatcherUtility_c::createSegmentInfo(feature, route->getFabricatedRoute(), tubeRadius(),
                                                                kTubeColour);
    }
}

rtuiFlatRouteDisplaySwitcher_c::~rtuiFlatRouteDisplaySwitcher_c() {
    delete m_comp;
    if (m_info) m_info->release();
    m_hidden.RemoveAll();
}

double rtuiFlatRouteDisplaySwitcher_c::tubeRadius() const {
    moFabricatedRoute_c* fab = m_route ? m_route->getFabricatedRoute() : nullptr;
    return fab ? fab->getPipeDiameter(0) / 2.0 : 0.0;
}

int rtuiFlatRouteDisplaySwitcher_c::switchToTempGraphics() {
    if (!m_showingComponents || !m_comp || !m_comp->getModel(0)) return 0;
    m_hidden.RemoveAll();
    if (m_route) {
        auto hide = [&](moComponent_c* c) {
            if (!c || !c->getModel(0)) return;
            c->setTemporarilyHidden(1);
            m_hidden.AddTail(c);
        };
        for (moComponent_c* c : m_route->getSmartTubeList()) hide(c);
        for (moComponent_c* c : m_route->getSmartCoveringList()) hide(c);
    }
    if (m_view) {
        m_savedQuality = m_view->getHlrDisplayQuality();
        m_view->setHlrDisplayQuality(1);
    }
    if (mo3DProfileFeature_c* f = asProfileFeature(m_feature)) f->displayTempSegments(1, tubeRadius(), m_info);
    m_showingComponents = 0;
    return 1;
}

int rtuiFlatRouteDisplaySwitcher_c::switchToComponentGraphics() {
    if (m_showingComponents || !m_comp || !m_comp->getModel(0)) return 0;
    for (POSITION pos = m_hidden.GetHeadPosition(); pos;)
        static_cast<moComponent_c*>(m_hidden.GetNext(pos))->setTemporarilyHidden(0);
    m_hidden.RemoveAll();
    if (!m_feature) return 0;
    if (m_view) m_view->setHlrDisplayQuality(m_savedQuality);
    mo3DProfileFeature_c* f = asProfileFeature(m_feature);
    if (f) f->displayTempSegments(0, 0.0, nullptr);
    if (m_view && f && !f->getOwner()) return 0;
    m_showingComponents = 1;
    return 1;
}

void rtuiFlatRouteDisplaySwitcher_c::hideComponent(int, moComponent_c*) {}

int rtuiFlatRouteDisplaySwitcher_c::isComponentHidden(moComponent_c*) { return 0; }
