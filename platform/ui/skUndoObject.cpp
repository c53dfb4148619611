#include "ui/skUndoObject.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteOfSketch.h"
#include "routing/moRoutePartsUndo.h"
#include "routing/rtmoRibbonCableMgrBase.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchSnapshot.h"
#include "ui/uiModelDoc.h"

IMPLEMENT_DYNAMIC(skUndoObject, uiUndoObject_c)

struct skUndoObject::ribbonCopy_s {
    rtmoRibbonCableMgrBase_c::frames_t frames;
    std::set<int> marked;
};

struct skUndoObject::routeParts_s {
    routePartNotes_t notes;
};

skUndoObject::skUndoObject(uiModelDoc_c* doc, sgSketch* sketch, const CString& name, int, void*, int)
    : uiUndoObject_c(name), m_doc(doc), m_snapshot(sketch ? sketch->takeSnapshot() : nullptr) {
    if (moFabricatedRoute_c* r = moRouteOfSketch(sketch)) {
        m_routeSketch = true;
        m_fittings = r->cloneFittings();
        if (const sgPointHandle* cur = r->getCurrentRoutingPoint(); cur && cur->getSketch() == sketch)
            m_routingPoint = cur->getIndex();
        if (moPropertySketchMap_c* map = r->getPropertySketchMap()) {
            m_junctions = new std::map<int, moJunction_c>(map->copyJunctions());
            m_properties = new std::map<std::pair<int, int>, moBaseRouteProperty_c>(map->copyProperties());
        }
        if (rtmoRibbonCableMgrBase_c* mgr =
                r->getPropertySketchMap() ? r->getPropertySketchMap()->getRibbonCableMgr() : nullptr)
            m_ribbon = new ribbonCopy_s{mgr->frames(), mgr->marked()};
        m_parts = new routeParts_s{noteRouteParts(*r)};
    }
}

skUndoObject::~skUndoObject() {
    delete m_snapshot;
    for (auto* f : m_fittings) delete f;
    delete m_junctions;
    delete m_properties;
    delete m_ribbon;
    delete m_parts;
}

void skUndoObject::holdCopyOfSketch() {
    sgSketch* sketch = getSketch();
    delete m_snapshot;
    m_snapshot = sketch ? sgSketchSnapshot_c::holdingCopy(sketch) : nullptr;
}

uiUndoObject_c* skUndoObject::makeCounterpart() {
    auto* c = new skUndoObject(m_doc, getSketch(), getName(), 0, nullptr, 1);
    c->holdCopyOfSketch();
    return c;
}

sgSketch* skUndoObject::getSketch() const {
    return m_snapshot ? m_snapshot->sketch() : nullptr;
}

int skUndoObject::undo() {
    if (!m_snapshot || !m_snapshot->restore()) return 0;
    if (m_routeSketch)
        if (moFabricatedRoute_c* r = moRouteOfSketch(m_snapshot->sketch())) {
            r->replaceFittings(m_fittings);
            if (m_parts) putRoutePartsBack(*r, m_parts->notes, m_doc ? m_doc->getModel() : nullptr);
            const sgPointHandle was(m_snapshot->sketch(), m_routingPoint);
            r->setCurrentRoutingPointEnt(m_routingPoint >= 0 ? &was : nullptr);
            if (m_junctions && r->getPropertySketchMap()) r->getPropertySketchMap()->restoreJunctions(*m_junctions);
            if (m_properties && r->getPropertySketchMap()) r->getPropertySketchMap()->restoreProperties(*m_properties);
            if (rtmoRibbonCableMgrBase_c* mgr =
                    m_ribbon && r->getPropertySketchMap() ? r->getPropertySketchMap()->getRibbonCableMgr() : nullptr)
                mgr->replaceFrames(m_ribbon->frames, m_ribbon->marked);
        }
    return 1;
}
