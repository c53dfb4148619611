/*
 * Routing errors that can show a callout at a point of the sketch. The base class takes its text
 * from the error number and tracks whether its callout is up; the fixed-length error reads both
 * lengths once, when it is constructed, and builds its own text from them on request.
 */
#include "rebuild/ADisplayError.h"
#include "app/hostLog.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moPropertySketchMap.h"
#include <cmath>
#include <cstdio>
#include <typeinfo>

namespace Quellmarin::Routing::Errors {

IMPLEMENT_DYNAMIC(ADisplayError, ABaseError)
IMPLEMENT_DYNAMIC(DeleteElbowError, ADisplayError)
IMPLEMENT_DYNAMIC(fixedLengthRouteError, ADisplayError)

namespace {
CString textOf(int id) {
    switch (id) {
    case 24933: return L"An elbow cannot be placed on this bend.";
    case 21864: return L"The segment's fixed length %s differs from its length ";
    default: {
        CString s;
        s.Format(L"Route error %d", id);
        return s;
    }
    }
}
}  // namespace

ADisplayError::ADisplayError(int mainId, int fixId, moPropertySketchMap_c* map, const mgPoint_c& at, unsigned id)
    : ABaseError(mainId, textOf(mainId)), m_fixId(fixId), m_map(map), m_point(at), m_id(id) {}

ADisplayError::~ADisplayError() { removeCallout(); }

CString ADisplayError::getMainErrorText() const { return text(); }

bool ADisplayError::operator==(const ADisplayError& e) const {
    // Same kind of error, same id and points within 1e-9 of each other; the error texts play no
    // part.
    return GetRuntimeClass() == e.GetRuntimeClass() && m_id == e.m_id && (m_point - e.m_point).length() <= 1e-9;
}

void ADisplayError::showCallout() {
    // A callout that is already up is only unhidden, so it is logged once until it is removed.
    if (m_callout) {
        setCalloutHidden(0);
        return;
    }
    m_callout = 1;
    setCalloutHidden(0);
    hostLogLine("callout shown " + std::to_string(m_id) + " " + toUtf8(getMainErrorText().str()));
}

void ADisplayError::removeCallout() {
    if (!m_callout) return;
    m_callout = 0;
    hostLogLine("callout removed " + std::to_string(m_id));
}

fixedLengthRouteError::fixedLengthRouteError(moPropertySketchMap_c* map, const mgPoint_c& at, unsigned segmentId)
    : ADisplayError(21864, 21865, map, at, segmentId) {
    // Without a map or a property for the segment, neither length is read.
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
    // The text for 21864 has one placeholder, for the fixed length; the actual length is appended.
    // Lengths of 1.5 and 1.25 end up as "fixed length 1.500000m differs from its length
    // 1.250000m".
    s.Format(textOf(21864).GetString(), fixed.GetString());
    return s + asText(m_actual);
}

}  // namespace Quellmarin::Routing::Errors
