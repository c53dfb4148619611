/*
 * Ties an olet to the entity its branch belongs to and finds the stub that leaves its point. The
 * record holds its own clone of the entity handle, which is replaced by changeLineHandle, cloned
 * again for a copy and deleted with the record. When that entity is a line, the stub search uses
 * it to tell the line the olet sits on from the others at the point. The run-time class entry of
 * the mated in-line fitting is kept here as well.
 */
#include "routing/moFabRouteInLineOLetFittingRef.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "sketch/sgPointHandle.h"

// The in-line base asks for this class by IsKindOf in getCompAnchor, to anchor an olet at its
// connection point.
IMPLEMENT_DYNAMIC(moFabRouteInLineOLetFittingRef_c, moFabRouteInLineFittingRef_c)

moFabRouteInLineOLetFittingRef_c::moFabRouteInLineOLetFittingRef_c(moFabricatedRoute_c* route, moComponent_c* comp,
                                                                   const sgPointHandle& point, void*, void*)
    : moFabRouteInLineFittingRef_c(route, comp) {
    // An olet is put on its point without an edit target.
    setHandle(point, nullptr);
}

moFabRouteInLineOLetFittingRef_c::moFabRouteInLineOLetFittingRef_c(moFabricatedRoute_c* route, moComponent_c* comp,
                                                                   const sgPointHandle& point,
                                                                   const sgEntHandle* branch, void*, void*,
                                                                   const mgXform_c& view)
    : moFabRouteInLineFittingRef_c(route, comp), m_branch(branch ? branch->clone() : nullptr), m_view(view) {
    setHandle(point, nullptr);
}

moFabRouteInLineOLetFittingRef_c::~moFabRouteInLineOLetFittingRef_c() {
    delete m_branch;
}

const sgEntHandle* moFabRouteInLineOLetFittingRef_c::getLineHandle() const {
    // The branch entity may be of another type than a line; it is then still kept, but not offered
    // as the line the olet sits on.
    return m_branch && m_branch->getType() == sgEntHandle::typeLine ? m_branch : nullptr;
}

sgLineHandle moFabRouteInLineOLetFittingRef_c::getOLetStubLineH() const {
    const sgEntHandle* base = getHandle();
    if (!base || !base->isPoint() || !base->isValid()) return {};
    const sgEntHandle* on = getLineHandle();
    suDynamicArray<sgEntHandle> lines;
    sgPointHandle(*base).getEntitiesUsingPoint(sgEntHandle::typeLine, 1, nullptr, &lines);
    // With lines of ids 7 and 9 at the point and 7 kept as the olet's line, 9 is the stub. When no
    // line is kept, the first one found is returned.
    for (int i = 0; i < lines.count(); ++i)
        if (!on || lines[i].getId() != on->getId()) return sgLineHandle(lines[i]);
    return {};
}

void moFabRouteInLineOLetFittingRef_c::changeLineHandle(const sgEntHandle& line) {
    delete m_branch;
    // An invalid handle leaves the olet on no line.
    m_branch = line.isValid() ? line.clone() : nullptr;
}

moFabRouteFittingRef_c* moFabRouteInLineOLetFittingRef_c::clone() const {
    auto* c = new moFabRouteInLineOLetFittingRef_c(getRoute(), getComponent(), sgPointHandle(), nullptr, nullptr);
    copyInLineInto(c);
    // The copy needs a clone of its own, since both records delete their branch handle.
    c->m_branch = m_branch ? m_branch->clone() : nullptr;
    c->m_view = m_view;
    return c;
}

IMPLEMENT_DYNAMIC(moFabRouteMatedInlineFittingRef, moFabRouteInLineFittingRef_c)
