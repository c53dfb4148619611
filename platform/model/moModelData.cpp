// What a model holds besides its components: connection and route points,
// custom properties, configurations, and its self component.
#include "afx/CString.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRoutePoint.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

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

int moModel_c::removeCustomProperty(const CString& name) {
    std::wstring key = lowerW(name.str());
    m_propertyNames.erase(key);
    return m_properties.erase(key) ? 1 : 0;
}

namespace {
// The names asked for every part whose mass is wanted, by their slots.
enum massSlot_e { kMass, kOutsideDiameter, kWall, kLength, kDensity, kMassSlots };
const std::wstring kMassNames[kMassSlots] = {L"mass", L"outside diameter", L"wall thickness", L"length", L"density"};

// Each name's text from the active configuration's properties, else the
// part's own: one pass over each list, as a file of many parts asks this
// of every one.
void massTexts(const moModel_c& m, const std::wstring* (&texts)[kMassSlots]) {
    auto pass = [&texts](const std::map<std::wstring, std::wstring>& properties) {
        for (const auto& [name, value] : properties)
            for (int k = 0; k < kMassSlots; ++k)
                if ((!texts[k] || texts[k]->empty()) && name == kMassNames[k]) {
                    texts[k] = &value;
                    break;
                }
    };
    if (const moConfigurationMgr_c* mgr = m.configurationMgr())
        if (const auto* c = mgr->getConfiguration(mgr->getActiveIndex())) pass(c->properties);
    pass(m.customProperties());
}

// A positive number, else 0.
double massValue(const std::wstring* text) {
    if (!text || text->empty()) return 0.0;
    wchar_t* end = nullptr;
    const double v = std::wcstod(text->c_str(), &end);
    // The whole text must be the number: "12,5" read as 12 would be a wrong
    // weight, not a missing one.
    while (end && std::iswspace(static_cast<wint_t>(*end))) ++end;
    return end != text->c_str() && *end == L'\0' && std::isfinite(v) && v > 0.0 ? v : 0.0;
}
}  // namespace

int moModel_c::getMassProperties(double* rawMass) const {
    if (rawMass) *rawMass = 0.0;
    if (m_kind != kindPart) return 0;
    const std::wstring* texts[kMassSlots] = {};
    massTexts(*this, texts);
    double mass = massValue(texts[kMass]);
    if (mass <= 0.0) {
        // A pipe or tube: its wall section times its cut length times the
        // material's density.
        const double od = massValue(texts[kOutsideDiameter]), wall = massValue(texts[kWall]);
        const double length = massValue(texts[kLength]), density = massValue(texts[kDensity]);
        if (od > 0.0 && wall > 0.0 && wall * 2.0 <= od && length > 0.0 && density > 0.0) {
            const double id = od - 2.0 * wall;
            mass = 3.14159265358979323846 / 4.0 * (od * od - id * id) * length * density;
        }
    }
    if (mass <= 0.0) return 0;
    if (rawMass) *rawMass = mass;
    return 1;
}

CString moModel_c::getCurrentConfiguration() const {
    return m_configurations->getActiveName();
}
