#pragma once
#include "routing/moFabRouteTubeRef.h"
#include "sketch/sgPointHandle.h"

// A tube that ends inside another part of the route, which it cuts.
class QMLAPI rtmoFabRoutePenetratingTube_c : public moFabRouteTubeRef_c {
    DECLARE_DYNAMIC(rtmoFabRoutePenetratingTube_c)
public:
    using moFabRouteTubeRef_c::moFabRouteTubeRef_c;
    // Takes over the old tube's component and segments (the old reference
    // stays the caller's); the penetration point is copied.
    rtmoFabRoutePenetratingTube_c(const moFabRouteTubeRef_c* old, const sgPointHandle& at);
    int isPenetrating() const override { return m_penetrating; }
    void setPenetrating(int v) { m_penetrating = v; }
    // Whether the part it penetrates is still where the cut was made.
    int isValidPenetration() const { return m_valid; }
    void setValidPenetration(int v) { m_valid = v; }
    // Once set, stays set.
    int m_invalidPenetration = 0;
    // A failed or changed penetrator hands its role to another tube.
    int m_swap = 0;
    // Drops the cut; logged as "penetration cuts cleaned <component>".
    void cleanPenetrationCuts();
    // The tube that takes over the role (not owned), or null.
    moFabRouteTubeRef_c* getSwapPartner() const { return m_partner; }
    void setSwapPartner(moFabRouteTubeRef_c* t) { m_partner = t; }
    // The penetration point (invalid for a tube made without one).
    const sgPointHandle& getPenetrationPoint() const { return m_point; }
    // 0 while the penetration is active, 1 once removed.
    int isPenetrationRemoved() const { return m_removed; }
    void setPenetrationRemoved(int removed) { m_removed = removed ? 1 : 0; }
    // The cut was made (updateCuts) and the tube's segments did not change since.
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
    moFabRouteTubeRef_c* m_partner = nullptr;
    sgPointHandle m_point;
    int m_removed = 0;
    int m_cutMade = 0;
    double m_cut = 0.0;
    mgPoint_c m_cutAt;
    std::vector<double> m_cutSignature;
};
