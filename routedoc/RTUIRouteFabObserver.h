#pragma once
#include "routing/RTObserver.h"

class moFabricatedRoute_c;
class uiRouteFab_c;

// The route document's observer of its route model. The observer manager
// owns it once registered; it calls it back when the route model goes away.
class QMLAPI RTUIRouteFabObserver : public Quellmarin::Routing::Observers::RTObserver {
    DECLARE_DYNAMIC(RTUIRouteFabObserver)
public:
    RTUIRouteFabObserver(uiRouteFab_c* doc, moFabricatedRoute_c* route) : m_doc(doc), m_route(route) {}

    // The route model goes away: the document lets go of it, when it is
    // still the document's route.
    void detachRouteFromDocument() override;
    // 1 when the other is a route document observer of the same document.
    int isSameDocument(const Quellmarin::Routing::Observers::RTObserver* other) const override;

    uiRouteFab_c* document() const { return m_doc; }
    moFabricatedRoute_c* route() const { return m_route; }

private:
    uiRouteFab_c* m_doc;           // not owned
    moFabricatedRoute_c* m_route;  // the route it watches, not owned
};
