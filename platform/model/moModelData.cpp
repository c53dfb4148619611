// What a model holds besides its components: connection and route points,
// custom properties, configurations, and its self component.
#include "afx/CString.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRoutePoint.h"

moComponent_c* moModel_c::getSelfComponent() {
    if (!m_selfComponent) {
        m_selfComponent = new moComponent_c(CString(), m_pathName);
        m_selfComponent->setOwnsModel(false);
        m_selfComponent->setModel(this);
    }
    return m_selfComponent;
}

void moModel_c::addConnectionPoint(moConnectionPoint_c* cp) {
    if (!cp) return;
    cp->setModel(this);
    m_connectionPoints.push_back(cp);
}

void moModel_c::addRoutePoint(moRoutePoint_c* rp) {
    if (!rp) return;
    rp->setModel(this);
    m_routePoints.push_back(rp);
}

IMPLEMENT_DYNAMIC(moRefAxis_c, CObject)

void moModel_c::addRefAxis(moRefAxis_c* axis) {
    if (!axis) return;
    axis->setModel(this);
    m_refAxes.push_back(axis);
}

moConnectionPoint_c* moModel_c::findConnectionPoint(const CString& name) const {
    std::wstring n = lowerW(name.str());
    for (auto* cp : m_connectionPoints)
        if (lowerW(cp->getName().str()) == n) return cp;
    return nullptr;
}

int moModel_c::getCustomProperty(const CString& name, CString* value) const {
    auto it = m_properties.find(lowerW(name.str()));
    if (it == m_properties.end()) return 0;
    if (value) *value = CString(it->second);
    return 1;
}

void moModel_c::setCustomProperty(const CString& name, const CString& value) {
    std::wstring key = lowerW(name.str());
    m_properties[key] = value.str();
    m_propertyNames[key] = name.str();
}

CString moModel_c::getCurrentConfiguration() const {
    return m_configurations->getActiveName();
}
