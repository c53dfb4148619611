/*
 * Keeps a covering body over the lines that meet at a route fitting and records by name the
 * components that cut it. An update first re-lays or gives up the bodies whose lines went, then
 * makes one if none is left, and tells the caller whether the cuts must be made again. A covering
 * with neither fitting nor route passes a cut on to the coverings that routes list, found through
 * one shared list that setRoute maintains. Bodies belong to the covering until they are handed
 * out.
 */
#include "routing/moFittingCovering.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moLocalPartFile.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(moFittingCovering_c, CObject)

namespace {
std::string nameOf(const moComponent_c* c) {
    return c ? toUtf8(c->name().str()) : std::string("(none)");
}

// The covering part's file holds the part as its bodies left it (their
// route-part folder), as a tube's does: the plant saved and opened again
// reads the part the session had.
void writeCoveringPart(moComponent_c* part) {
    moModel_c* model = part ? part->getModel(1) : nullptr;
    if (model && !part->file().IsEmpty()) moLocalPartFile_c::writeModel(part->file(), model);
}

// The fitting coverings some route lists: a temporary covering reaches
// them to cut a penetrating pipe out of them.
std::vector<moFittingCovering_c*>& onRoutes() {
    // Since the list outlives static objects, a covering whose destructor runs at program exit can
    // still take itself off it.
    static auto* list = new std::vector<moFittingCovering_c*>;  // never destroyed
    return *list;
}

// The live lines and arcs that end at the fitting's point.
std::vector<sgEntHandle> linesAtFitting(const moFabRouteCompFactory_c* fitting) {
    std::vector<sgEntHandle> out;
    auto* f = fitting && fitting->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))
                  ? static_cast<const moFabRouteFittingRef_c*>(fitting)
                  : nullptr;
    const sgEntHandle* at = f ? f->getHandle() : nullptr;
    if (!at || !at->isValid()) return out;
    // A fitting placed on a segment rather than at a point is covered along that one segment;
    // other kinds of entity give no lines.
    if (at->getType() != sgEntHandle::typePoint) {
        if (at->isSegment()) out.push_back(*at);
        return out;
    }
    suDynamicArray<sgEntHandle> users;
    sgPointHandle(*at).getEntitiesUsingPoint(-1, 0, nullptr, &users);
    for (int i = 0; i < users.count(); ++i)
        if (users[i].isSegment() && !users[i].isConstructionGeom()) out.push_back(users[i]);
    return out;
}
}  // namespace

moFittingCovering_c::~moFittingCovering_c() {
    // Taken off the shared list first, so that no temporary covering can reach an object being
    // destroyed. Bodies already handed out are no longer in m_bodies and are not freed here.
    setRoute(nullptr);
    for (moFabRouteTubeRef_c* b : m_bodies) delete b;
}

void moFittingCovering_c::setRoute(moFabricatedRoute_c* route) {
    auto& list = onRoutes();
    // Removing before adding keeps a covering listed at most once, even when the same route is set
    // again.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    m_route = route;
    if (route) list.push_back(this);
}

moFittingCovering_c* moFittingCovering_c::findFor(const moFabricatedRoute_c* route,
                                                  const moFabRouteCompFactory_c* fitting) {
    if (!route || !fitting) return nullptr;
    for (moFittingCovering_c* c : route->getFittingCoverings())
        if (c->getFitting() == fitting) return c;
    return nullptr;
}

std::vector<moFabRouteTubeRef_c*> moFittingCovering_c::removeCoveringAndCuts() {
    std::vector<moFabRouteTubeRef_c*> out;
    // The swap leaves m_bodies empty, so the destructor does not free what the caller now owns.
    out.swap(m_bodies);
    if (!m_cutters.empty())
        hostLogLine("fitting covering cuts removed " + nameOf(m_fitting ? m_fitting->getComponent() : nullptr));
    m_cutters.clear();
    // An update computes only 0.0 or 1.0, so -1.0 makes the next one report the cuts as changed.
    m_lastCut = -1.0;
    return out;
}

void moFittingCovering_c::updateFittingCovering(moFabricatedRoute_c* route, moComponent_c* coveringPart,
                                                std::vector<moFabRouteTubeRef_c*>* stale, double* cut,
                                                int* cutsChanged) {
    // A body whose lines went follows the lines now at the fitting; without
    // any it is not needed any more.
    const std::vector<sgEntHandle> lines = linesAtFitting(m_fitting);
    for (auto it = m_bodies.begin(); it != m_bodies.end();) {
        if ((*it)->isValidRef()) {
            ++it;
            continue;
        }
        if (!lines.empty()) {
            (*it)->setTubeSegments(lines);
            (*it)->build(nullptr);
            if (moComponent_c* part = (*it)->getComponent()) {
                (*it)->fileBody(part->name(), 0.0);
                writeCoveringPart(part);
            }
            ++it;
            continue;
        }
        // The body is not deleted here: it passes to the caller through *stale.
        if (stale) stale->push_back(*it);
        it = m_bodies.erase(it);
    }
    moComponent_c* c = m_fitting ? m_fitting->getComponent() : nullptr;
    bool made = false;
    // A new body is made only when none is left, so repeated updates do not pile up bodies.
    if (m_bodies.empty() && coveringPart && c) {
        if (!lines.empty()) {
            auto* body = new moFabRouteTubeRef_c(route ? route : m_route, coveringPart, lines);
            body->setCovering(1);
            body->setMultiBody(1);
            body->setBodyCount(1);
            body->setCoveringData(m_name);
            // A covering named "Foam" on component "Valve-1" names its body "Foam-Valve-1".
            body->setTubeName(CString(m_name.str() + L"-" + c->name().str()));
            body->build(nullptr);
            body->fileBody(coveringPart->name(), 0.0);
            writeCoveringPart(coveringPart);
            m_bodies.push_back(body);
            made = true;
        }
    }
    double value = c ? 1.0 : 0.0;
    if (cut) *cut = value;
    // With a body in place, the first update compares 1.0 with -1.0 and reports 1, the next finds
    // 1.0 unchanged and reports 0, and losing the component brings 0.0 and reports 1 again.
    if (cutsChanged) *cutsChanged = made || value != m_lastCut ? 1 : 0;
    m_lastCut = value;
}

int moFittingCovering_c::isValidFittingForCoveringCuts() const {
    return m_fitting && m_fitting->getComponent() && !m_bodies.empty() ? 1 : 0;
}

void moFittingCovering_c::removeCoveringCuts() {
    // m_lastCut stays as it is, so this alone does not make the next update report a change.
    m_cutters.clear();
}

void moFittingCovering_c::addCut(const moComponent_c* comp) {
    const CString name = comp ? comp->name() : CString();
    // One component makes one entry, however often its cut is asked for.
    if (std::find(m_cutters.begin(), m_cutters.end(), name) != m_cutters.end()) return;
    m_cutters.push_back(name);
    hostLogLine("fitting covering " + toUtf8(m_name.str()) + " cut by " + nameOf(comp));
}

void moFittingCovering_c::addCutsOnFittingCoverings(moComponent_c* comp, double) {
    if (!comp) return;
    if (m_fitting || m_route) {
        addCut(comp);
        return;
    }
    for (moFittingCovering_c* fc : onRoutes()) {
        // Not null: setRoute lists a covering only while it has a route.
        moFabricatedRoute_c* route = fc->getRoute();
        for (moFabRoutePipeRef_c* pipe : route->getPipes()) {
            // The component must belong to a penetrating pipe of the same route as the covering;
            // the type test also makes the cast below valid.
            if (pipe->getComponent() != comp || !pipe->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c))) continue;
            const mgPoint_c at = static_cast<rtmoFabRoutePenetratingPipe_c*>(pipe)->getPenetrationPoint().getPoint();
            for (moFabRouteTubeRef_c* body : fc->m_bodies)
                for (const sgEntHandle& h : body->getTubeSegments())
                    if (sgSegmentHandle(h).isPointOnEnt(at)) {
                        // The break leaves only the loop over this body's segments. Another body
                        // hit by the same pipe comes here again, and addCut drops the repeat.
                        fc->addCut(comp);
                        break;
                    }
        }
    }
}
