/*
 * Swaps a route's real components for tubes drawn along its sketch, and back again. Both switches
 * are gated by m_showingComponents, so they must alternate, and they also need the copied
 * component to have a model. Subclasses decide what is hidden and shown, through
 * hideRouteComponents and showHiddenComponents. Two lists carry the state: m_before holds raw
 * pointers for rollback during one switch, while m_hidden holds assembly and name for the whole
 * edit and is resolved to live components when needed.
 */
#include "routedoc/rtuiDisplaySwitcher.h"
#include "gfx/moRouteDispatcherUtility.h"
#include "gfx/moSolidSegmentInfo.h"
#include "model/mo3DProfileFeature.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"

#include <algorithm>

rtuiDisplaySwitcher_c::rtuiDisplaySwitcher_c(uiBaseView_c* view, CObject* feature, bool routeGiven,
                                             moFabricatedRoute_c* segmentRoute, moComponent_c* comp,
                                             moSolidSegmentInfo_c* info, unsigned long tubeColour)
    : m_feature(feature), m_segmentRoute(segmentRoute), m_tubeColour(tubeColour),
      m_comp(moChainComponent_c::chainOf(comp)) {
    // Without a feature, route or view, m_view and m_info stay null, and the switches then leave
    // the view's quality alone.
    if (!feature || !routeGiven || !view) return;
    m_view = view;
    if (info) {
        // The destructor releases once, so shared information needs a use of its own here.
        info->addRef();
        m_info = info;
    } else {
        m_info = moRouteDispatcherUtility_c::createSegmentInfo(feature, segmentRoute, tubeRadius(), tubeColour);
    }
}

rtuiDisplaySwitcher_c::~rtuiDisplaySwitcher_c() {
    delete m_comp;
    if (m_info) m_info->release();
}

double rtuiDisplaySwitcher_c::tubeRadius() const {
    // A diameter of 20 gives a radius of 10.
    return m_segmentRoute ? m_segmentRoute->getPipeDiameter(0) / 2.0 : 0.0;
}

int rtuiDisplaySwitcher_c::switchToTempGraphics() {
    if (!m_showingComponents || !m_comp || !m_comp->getModel(0)) return 0;
    m_hidden.clear();
    m_before.clear();
    // Read before anything changes, so that the catch block can restore it whichever step threw.
    const int quality = m_view ? m_view->getHlrDisplayQuality() : 0;
    try {
        hideRouteComponents();
        if (m_view) {
            m_savedQuality = quality;
            m_view->setHlrDisplayQuality(1);
        }
        if (mo3DProfileFeature_c* f = mo3DProfileFeature_c::cast(m_feature))
            f->displayTempSegments(1, tubeRadius(), m_info);
    } catch (...) {
        // A host step that failed midway leaves the display as it was.
        for (auto it = m_before.rbegin(); it != m_before.rend(); ++it) {
            // Going backwards, a component remembered twice ends with its earliest state: recorded
            // at 0x10 and then 0x11, it finishes at 0x10.
            it->comp->setVizProp(it->vizProp);
            it->comp->setTemporarilyHidden(it->hidden);
        }
        m_before.clear();
        m_hidden.clear();
        if (m_view) m_view->setHlrDisplayQuality(quality);
        throw;
    }
    // The raw pointers are needed only for the rollback; dropping them here keeps none through the
    // edit.
    m_before.clear();
    m_showingComponents = 0;
    return 1;
}

void rtuiDisplaySwitcher_c::forgetComponent(const moComponent_c* comp) {
    if (!comp) return;
    moModel_c* assembly = comp->parent();
    const CString& name = comp->name();
    // Names are compared without case, as in isListedHidden and hiddenComponents, so the three
    // agree on what one entry means.
    std::erase_if(m_hidden, [assembly, &name](const hiddenComponent_s& h) {
        return h.assembly == assembly && h.name.CompareNoCase(name) == 0;
    });
    std::erase_if(m_before, [comp](const componentDisplay_s& d) { return d.comp == comp; });
}

void rtuiDisplaySwitcher_c::listHidden(moComponent_c* comp) {
    if (comp && comp->parent() && !isListedHidden(comp)) m_hidden.push_back({comp->parent(), comp->name()});
}

int rtuiDisplaySwitcher_c::isListedHidden(const moComponent_c* comp) const {
    if (!comp) return 0;
    return std::any_of(m_hidden.begin(), m_hidden.end(),
                       [comp](const hiddenComponent_s& h) {
                           return h.assembly == comp->parent() && h.name.CompareNoCase(comp->name()) == 0;
                       })
               ? 1
               : 0;
}

// Each entry yields the first component of that name in its assembly, or nothing when the name is
// gone. The assembly pointers themselves are held, so they must outlive the list.
std::vector<moComponent_c*> rtuiDisplaySwitcher_c::hiddenComponents() const {
    std::vector<moComponent_c*> out;
    for (const hiddenComponent_s& h : m_hidden)
        for (moComponent_c* c : h.assembly->getComponents())
            if (c && c->name().CompareNoCase(h.name) == 0) {
                if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
                break;
            }
    return out;
}

void rtuiDisplaySwitcher_c::rememberComponent(moComponent_c* comp) {
    if (comp) m_before.push_back({comp, comp->getVizProp(), comp->isTemporarilyHidden()});
}

int rtuiDisplaySwitcher_c::switchToComponentGraphics() {
    if (m_showingComponents || !m_comp || !m_comp->getModel(0)) return 0;
    // Must come before the list is cleared, since the subclasses find their components through it.
    showHiddenComponents();
    m_hidden.clear();
    if (!m_feature) return 0;
    if (m_view) m_view->setHlrDisplayQuality(m_savedQuality);
    mo3DProfileFeature_c* f = mo3DProfileFeature_c::cast(m_feature);
    redrawSegmentsAfterEdit(f);
    // The components are shown again whatever follows, so a later switch to
    // temporary graphics must not be refused.
    m_showingComponents = 1;
    // A feature that lost its owner cannot be redrawn with its assembly.
    if (m_view && f && !f->getOwner()) return 0;
    // The shown parts were left as they were before the edit: the model is
    // regenerated to show them as the edit left the route.
    if (moModel_c* model = m_view && m_view->GetDocument() ? m_view->GetDocument()->getModel() : nullptr)
        model->regenerate(0, 0, 0, -1);
    return 1;
}

void rtuiDisplaySwitcher_c::redrawSegmentsAfterEdit(mo3DProfileFeature_c* feature) {
    if (feature) feature->displayTempSegments(0, 0.0, nullptr);
}
