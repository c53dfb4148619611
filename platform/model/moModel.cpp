#include "model/moAssembly.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"

IMPLEMENT_DYNAMIC(moModel_c, CObject)
IMPLEMENT_DYNAMIC(moAssembly_c, moModel_c)
IMPLEMENT_DYNAMIC(moRouteAssembly_c, moAssembly_c)
IMPLEMENT_DYNAMIC(moComponent_c, CObject)
IMPLEMENT_DYNAMIC(moFabricatedRoute_c, CObject)
IMPLEMENT_DYNAMIC(moFlattenedRoute_c, CObject)

moModel_c::moModel_c(int kind) : m_kind(kind), m_configurations(std::make_unique<moConfigurationMgr_c>()) {}

moModel_c::~moModel_c() {
    for (auto* c : m_components) delete c;
    for (auto* cp : m_connectionPoints) delete cp;
    for (auto* rp : m_routePoints) delete rp;
    delete m_selfComponent;
}

void moModel_c::addComponent(moComponent_c* c) {
    if (!c) return;
    c->setParent(this);
    m_components.push_back(c);
}

moRouteAssembly_c::~moRouteAssembly_c() { delete m_route; }

void moRouteAssembly_c::setRoute(moFabricatedRoute_c* r) {
    if (r == m_route) return;
    delete m_route;
    m_route = r;
}

int isRouteAssembly(const moModel_c* m) { return m && m->IsKindOf(RUNTIME_CLASS(moRouteAssembly_c)) ? 1 : 0; }

moComponent_c::~moComponent_c() {
    if (m_ownsModel) delete m_model;
}

void moComponent_c::setModel(moModel_c* m) {
    if (m == m_model) return;
    if (m_ownsModel) delete m_model;
    m_model = m;
    if (m && m_ownsModel) m->setOwnerComponent(this);
}
