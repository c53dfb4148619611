// The connection points command: recording, the done and abort steps and the
// remove pass. The add passes and the stub lines have sources of their own.
#include "editing/rtuRouteCpointsCmd.h"
#include "afx/suObList.h"
#include "editing/rtuRoutePartsOffUndoObject.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/pageMessageLoop.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(rtuRouteCpointsCmd_c, uiCommand_c)

rtuRouteCpointsCmd_c::rtuRouteCpointsCmd_c(uiModelDoc_c* doc, moComponent_c* reference, moFabricatedRoute_c* route,
                                           int finishing)
    : uiCommand_c(doc, nullptr, 0), m_route(route), m_reference(reference), m_finishing(finishing) {}

rtuRouteCpointsCmd_c::~rtuRouteCpointsCmd_c() {
    for (auto& e : m_toAdd) delete e.second;
    for (auto& e : m_toRemove) delete e.second;
}

void rtuRouteCpointsCmd_c::record(cpMap_t& map, moConnectionPoint_c* point, moComponent_c* component) {
    if (!point) return;
    moChainComponent_c* chain = moChainComponent_c::chainOf(component);
    auto it = std::find_if(map.begin(), map.end(), [&](const auto& e) { return e.first == point; });
    if (it != map.end()) {
        delete it->second;
        it->second = chain;
    } else {
        map.emplace_back(point, chain);
    }
}

int rtuRouteCpointsCmd_c::addConnectionPtsTobeUsedInRoute(moConnectionPoint_c* point, moComponent_c* component) {
    record(m_toAdd, point, component);
    return 1;
}

int rtuRouteCpointsCmd_c::addConnectionPtsTobeRemovedFromRoute(moConnectionPoint_c* point, moComponent_c* component) {
    record(m_toRemove, point, component);
    return 1;
}

// A running command is freed by done or abort, so the flag is only put back
// on one that outlives the call.
void rtuRouteCpointsCmd_c::OnOkFromDve() {
    const bool freed = isRunning() != 0;
    const int old = m_calledFromPage;
    m_calledFromPage = 1;
    done();
    if (!freed) m_calledFromPage = old;
}

void rtuRouteCpointsCmd_c::OnCancelFromDve() {
    const bool freed = isRunning() != 0;
    const int old = m_calledFromPage;
    m_calledFromPage = 1;
    abort();
    if (!freed) m_calledFromPage = old;
}

void rtuRouteCpointsCmd_c::iAbort() {
    // An abort from outside while a page holds the command lets the page
    // know it may close; nothing in the route changes.
    if (m_page && !m_calledFromPage) {
        const int old = m_messageFromCmd;
        m_messageFromCmd = 1;
        m_abortable = 1;
        m_messageFromCmd = old;
    }
}

void rtuRouteCpointsCmd_c::iDone() {
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    if (map) {
        map->update();
        m_route->setSuppressPropertyDialog(1);
    }
    uiAssemblyDoc_c* top = topDocument();
    const docCloseWatch_c watch(top);
    auto* undo = new skUndoObject(top, routeSketch(), ut_LoadString(58331), 0, nullptr, 1);

    const bool addWork = !m_toAdd.empty(), removeWork = !m_toRemove.empty();
    // The route assembly holds its flag while the points are added.
    moComponent_c* holder = uiRouteFab_c::findRouteComponent(m_route, nullptr);
    moModel_c* held = holder ? holder->getModel(0) : nullptr;
    auto* routeAssembly = isRouteAssembly(held) ? static_cast<moRouteAssembly_c*>(held) : nullptr;
    struct adding_s {
        moRouteAssembly_c* held;
        const docCloseWatch_c& watch;
        adding_s(moRouteAssembly_c* a, const docCloseWatch_c& w) : held(a), watch(w) {
            if (held) held->setAddingConnectionPoints(1);
        }
        ~adding_s() {
            if (held && !watch.closedSince()) held->setAddingConnectionPoints(0);
        }
    };
    int added = 0;
    {
        const adding_s adding(routeAssembly, watch);
        added = addCpointsToRouteAlongDirection();
    }
    if (watch.closedSince()) {
        // A property page's wait closed the document, the route with it:
        // nothing more is read, removed or recorded.
        delete undo;
        setDoneResult(0);
        return;
    }
    int deleted = 0;
    const int removed = removeCpointsFromRoute(&deleted);
    // The parts built on the deleted stubs go with them, kept by the step.
    uiUndoObject_c* step = undo;
    if (deleted > 0)
        step = rtuRoutePartsOffUndoObject_c::takingPartsOff(undo, m_route, top ? top->getModel() : nullptr);

    // Only a pass that had work changed the route: an empty pass answering
    // 1 does not make an undo step, nor does a remove of points the route
    // never used (it deletes no stub).
    const bool changed = (addWork && added) || (removeWork && deleted > 0);
    if (changed && top) top->getUndoStack()->push(step);
    else delete step;

    if (map) {
        if (m_finishing) m_route->setSuppressPropertyDialog(0);
        map->update();
    }
    m_abortable = 1;
    // Done when every pass that had work did it; a pure add counts too:
    // the in-line fitting placed at a connection point stops on this 1
    // and would otherwise place the fitting a second time.
    setDoneResult((addWork || removeWork) && (!addWork || added) && (!removeWork || removed) ? 1 : 0);
}

sgSketch* rtuRouteCpointsCmd_c::routeSketch() const {
    return m_route ? m_route->getRouteSketch() : nullptr;
}

uiAssemblyDoc_c* rtuRouteCpointsCmd_c::topDocument() const {
    return uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
}

moModel_c* rtuRouteCpointsCmd_c::editTargetModel() const {
    uiAssemblyDoc_c* top = topDocument();
    return top ? top->getEditTargetModel() : nullptr;
}

int rtuRouteCpointsCmd_c::hasValidEditTarget() const {
    uiAssemblyDoc_c* top = topDocument();
    return top && top->hasValidEditTarget() ? 1 : 0;
}

// Deleting a stub takes its end points along when nothing else uses them,
// so a fitting whose point was the stub's start loses its point. A junction
// at such a point (a splice made on the stub) goes with it: the route would
// otherwise keep a junction at a point it no longer has, and could not be
// opened again once saved.
int rtuRouteCpointsCmd_c::deleteStub(const sgEntHandle& entity) {
    sgSketch* sk = routeSketch();
    if (!sk || !entity.isValid()) return 0;
    sgSegmentHandle seg(entity);
    sgPointHandle ends[2] = {seg.getStartPointHandle(), seg.getEndPointHandle()};
    int r = sk->deleteEntity(entity);
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    for (const sgPointHandle& p : ends)
        if (r && p.isValid() && p.useCount() == 0) {
            if (map) map->removeBrPtFromMap(&p);
            sk->deleteEntity(p);
        }
    return r;
}

int rtuRouteCpointsCmd_c::removeCpointsFromRoute(int* deleted) {
    *deleted = 0;
    int answer = m_toRemove.empty() ? 0 : 1;
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    if (!map || !m_reference || m_toRemove.empty()) return answer;
    std::vector<moFabRouteInLineFittingRef_c*> fittings;
    for (auto& [point, chain] : m_toRemove) {
        moComponent_c* comp = occurrenceOf(chain);
        std::vector<sgEntHandle*> ents;
        map->getEntitiesForAlreadyUtilisedConnectionPoint(point, comp, &ents);
        for (sgEntHandle* e : ents) {
            sgSegmentHandle seg(*e);
            for (const sgPointHandle& p : {seg.getStartPointHandle(), seg.getEndPointHandle()})
                if (moFabRouteInLineFittingRef_c* f = fittingAt(p);
                    f && std::find(fittings.begin(), fittings.end(), f) == fittings.end())
                    fittings.push_back(f);
            answer = deleteStub(*e);
            if (answer) ++*deleted;
            delete e;
        }
    }
    for (moFabRouteInLineFittingRef_c* f : fittings) {
        sgPointHandle* p = f->getSketchPoint();
        if (!p) {
            m_route->removeFitting(f);
            moFabRouteCompFactory_c::Release(f);
        }
        delete p;
    }
    return answer;
}

moFabRouteInLineFittingRef_c* rtuRouteCpointsCmd_c::fittingAt(const sgPointHandle& point) const {
    if (!m_route || !point.isValid()) return nullptr;
    CObject* f = m_route->findFitting(&point, 1);
    return f && f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) ? static_cast<moFabRouteInLineFittingRef_c*>(f)
                                                                         : nullptr;
}
