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
    // Drops the cut; logged as "penetration cuts cleaned <component>".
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
    // The cut: the length taken off the path at its end at the point given
    // (the penetration point's place), made now.
    void setCut(double take, const mgPoint_c& at) {
        m_cut = take;
        m_cutAt = at;
        setCutMade();
    }
    double getCut() const { return m_cut; }
    // The cut, while made and the penetration not removed.
    double getPenetrationCut(mgPoint_c* at) const override {
        if (m_removed || !m_cutMade || !(m_cut > 0.0)) return 0.0;
        *at = m_cutAt;
        return m_cut;
    }

private:
    int m_penetrating = 1;
    int m_valid = 1;
    std::unique_ptr<sgEntHandle> m_point;
    int m_removed = 0;
    int m_cutMade = 0;
    double m_cut = 0.0;
    mgPoint_c m_cutAt;
    std::vector<double> m_cutSignature;
};
