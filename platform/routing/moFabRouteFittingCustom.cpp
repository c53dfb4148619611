// What a fitting record does for custom and alternate elbows.
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moProfileFeature.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moRoutingResourceTranslator.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgEntHandle.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {
constexpr int kStrArcFeature = 8, kStrAngle = 9;
std::wstring number(double v) {
    wchar_t b[64];
    std::swprintf(b, 64, L"%.10g", v);
    return b;
}
}  // namespace

CString moFabRouteFittingRef_c::getPathName() const {
    return getComponent() ? getComponent()->file() : CString();
}

int moFabRouteFittingRef_c::isValid() const {
    return getComponent() && getComponent()->getModel(0) && m_handle && m_handle->isValid() ? 1 : 0;
}

int moFabRouteFittingRef_c::repairInvalidPointCompRef() {
    if (isElbow() && (!getComponent() || !getComponent()->getModel(0))) return 0;
    return moFabRouteCompFactory_c::repairInvalidPointCompRef();
}

int moFabRouteFittingRef_c::checkBendRadius(const sgEntHandle* arc, double bendRadius) const {
    if (!arc || arc->getType() != sgEntHandle::typeArc || !arc->isValid()) return 0;
    return std::fabs(sgArcHandle(*arc).getRadius() - bendRadius) <= 1e-6 ? 1 : 0;
}

// Writes the arc's sweep into the part first and fits the component afterwards. Without an arc or
// a model, or with a sweep of half a turn or more, it answers 0 before the part is touched.
int moFabRouteFittingRef_c::customUpdate(moPipeSketchMap_c* map, int* changed, int, int, int) {
    std::unique_ptr<sgArcHandle> arc(getArc());
    moModel_c* m = getComponent() ? getComponent()->getModel(0) : nullptr;
    if (!arc || !m) return 0;
    const CString config = m->getCurrentConfiguration();
    const double sweep = arc->getAngle(), pi = std::acos(-1.0);
    // At half a turn the end tangents are parallel and never meet, and tan(sweep / 2) below would
    // grow without limit.
    if (sweep >= pi - 1e-9) return 0;
    bool hasFeature = false;
    for (moProfileFeature_c* f : m->getProfileFeatures())
        if (moRoutingResourceTranslator_c::matchString(f->getName(), kStrArcFeature)) {
            // The dimension takes the sweep in radians and for the current configuration only; the
            // fallback property below is written in degrees.
            f->setDimension(moRoutingResourceTranslator_c::getString(kStrAngle), sweep, config);
            hasFeature = true;
        }
    if (!hasFeature) m->setCustomProperty(L"Elbow Angle", CString(number(sweep * 180.0 / pi)));
    double radius = arc->getRadius();
    // The legs meet at the part's origin: the first runs along +X, the
    // second leaves at the arc's angle in the XY plane.
    const double toEnd = radius * std::tan(sweep / 2.0);
    const auto& cps = m->getConnectionPoints();
    if (cps.size() >= 2) {
        cps[0]->setPoint(mgPoint_c(toEnd, 0, 0));
        cps[0]->setDirection(mgUnitVector_c(1, 0, 0));
        // The cosine is negated because the legs enclose 180 degrees less the sweep: a 45 degree
        // elbow has its second leg at 135 degrees from +X, about (-0.707, 0.707, 0).
        mgVector_c second(-std::cos(sweep), std::sin(sweep), 0);
        cps[1]->setPoint(mgPoint_c(0, 0, 0) + second * toEnd);
        cps[1]->setDirection(mgUnitVector_c(second.x(), second.y(), second.z()));
    }
    // Stored on the configuration when there is one, so that others of the same part keep their
    // own length.
    if (!config.IsEmpty()) m->configurationMgr()->setConfigProperty(config, L"Centre To End", CString(number(toEnd)));
    else m->setCustomProperty(L"Centre To End", CString(number(toEnd)));
    // Must come last: update() fits the arc against the values of the part, which the lines above
    // have just set.
    return update(map, changed, 0, 0);
}

void moFabRouteFittingRef_c::setFilletDiameter(const CString& config, moFabricatedRoute_c*) {
    hostLogLine("fillet diameter of " + (getComponent() ? toUtf8(getComponent()->name().str()) : std::string("?")) +
                " from " + toUtf8(config.str()));
}
