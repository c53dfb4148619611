#include "routedoc/RTUIRouteFabObserver.h"
#include "routedoc/uiRouteFab.h"

using Quellmarin::Routing::Observers::RTObserver;

IMPLEMENT_DYNAMIC(RTUIRouteFabObserver, RTObserver)

void RTUIRouteFabObserver::detachRouteFromDocument() {
    // The manager keeps this observer until the document removes it; a
    // document that moved on to another route keeps that route.
    moFabricatedRoute_c* departing = m_route;
    m_route = nullptr;
    if (m_doc && departing && m_doc->getMoFabricatedRoute() == departing) m_doc->setMoFabricatedRoute(nullptr);
}

int RTUIRouteFabObserver::isSameDocument(const Quellmarin::Routing::Observers::RTObserver* other) const {
    if (!other || !other->IsKindOf(RUNTIME_CLASS(RTUIRouteFabObserver))) return 0;
    return static_cast<const RTUIRouteFabObserver*>(other)->m_doc == m_doc ? 1 : 0;
}
