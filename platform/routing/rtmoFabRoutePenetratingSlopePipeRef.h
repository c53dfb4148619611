#pragma once
#include "routing/moFabRouteTubeRef.h"

#include <memory>

// A pipe on a sloped line that penetrates another part of the route at a
// sketch point.
class QMLAPI rtmoFabRoutePenetratingSlopePipeRef_c : public moFabRouteTubeRef_c {
    DECLARE_DYNAMIC(rtmoFabRoutePenetratingSlopePipeRef_c)
public:
    using moFabRouteTubeRef_c::moFabRouteTubeRef_c;
    int isPenetrating() const override { return m_penetrating; }
    void setPenetrating(int v) { m_penetrating = v; }
    int isValidPenetration() const { return m_valid; }
    void setValidPenetration(int v) { m_valid = v; }
    int m_invalidPenetration = 0;
    // Logged as "penetration cuts cleaned <component>".
    void cleanPenetrationCuts();
    // The penetration point (a copy), or null.
    const sgEntHandle* getPenetrationPoint() const { return m_point.get(); }
    void setCompPenetrationPoint(const sgEntHandle& pt) { m_point.reset(pt.clone()); }
    void deletePenetrationPoint() { m_point.reset(); }
    // 0 while the penetration is active, 1 once removed.
    int isPenetrationRemoved() const { return m_removed; }
    void setPenetrationRemoved(int removed) { m_removed = removed ? 1 : 0; }
    int hasValidCuts(const void* = nullptr) const { return m_cutMade && m_cutSignature == segmentSignature(); }
    void setCutMade() {
        m_cutMade = 1;
        m_cutSignature = segmentSignature();
    }

private:
    int m_penetrating = 1;
    int m_valid = 1;
    std::unique_ptr<sgEntHandle> m_point;
    int m_removed = 0;
    int m_cutMade = 0;
    std::vector<double> m_cutSignature;
};
