#include "routeservices/ADisplayError.h"
#include "resources/stringTable.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moPropertySketchMap.h"
#include "ui/uoErrorBoxCalloutManipulator.h"

#include <cmath>
#include <cstdio>
#include <typeinfo>

namespace Quellmarin::Routing::Errors {

IMPLEMENT_DYNAMIC(ADisplayError, ABaseError)
IMPLEMENT_DYNAMIC(DeleteElbowError, ADisplayError)
IMPLEMENT_DYNAMIC(fixedLengthRouteError, ADisplayError)
IMPLEMENT_DYNAMIC(RotateAReducerError, ADisplayError)

ADisplayError::ADisplayError(int mainId, int fixId, moPropertySketchMap_c* map, const mgPoint_c& at, unsigned id)
    : ABaseError(mainId, ut_LoadString(mainId)), m_fixId(fixId), m_map(map), m_point(at), m_id(id) {}

ADisplayError::~ADisplayError() {
    removeCallout();
}

CString ADisplayError::getMainErrorText() const {
    return text();
}

bool ADisplayError::operator==(const ADisplayError& e) const {
    return GetRuntimeClass() == e.GetRuntimeClass() && m_id == e.m_id && (m_point - e.m_point).length() <= 1e-9;
}

void ADisplayError::showCallout(uiModelDoc_c* doc) {
    setCalloutHidden(0);
    if (m_callout) {
        m_callout->setHidden(0);
        return;
    }
    if (!doc) return;
    m_callout = new uoErrorBoxCalloutManipulator_c(doc, this, 0, mgPoint_c(), m_point, 5, 1, 1, 10, getMainErrorText(),
                                                   ut_LoadString(24932), ut_LoadString(m_fixId), 0xFFFFFFFF, 0, 0,
                                                   CString(), 1, 0, 56, 1);
    m_callout->setForced(m_forced);
    m_callout->setDisplayState(4);
}

void ADisplayError::removeCallout() {
    delete m_callout;
    m_callout = nullptr;
}

void ADisplayError::setForced(int f) {
    m_forced = f;
    if (m_callout) m_callout->setForced(f);
}

fixedLengthRouteError::fixedLengthRouteError(moPropertySketchMap_c* map, const mgPoint_c& at, unsigned segmentId)
    : ADisplayError(21864, 21865, map, at, segmentId) {
    if (moBaseRouteProperty_c* p = map ? map->getPropertyFromSegID(segmentId) : nullptr) {
        m_fixed = p->fixedLength();
        m_actual = map->getRouteSegmentLength(segmentId, 0.0);
    }
}

CString fixedLengthRouteError::getMainErrorText() const {
    auto asText = [](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.6fm", v);
        return CString(fromUtf8(buf));
    };
    CString fixed = asText(m_fixed);
    CString s;
    s.Format(ut_LoadString(21864).GetString(), fixed.GetString());
    return s + asText(m_actual);
}

}  // namespace Quellmarin::Routing::Errors
