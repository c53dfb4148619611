#pragma once
#include "routing/moFabRouteTubeRef.h"

// A tube that ends inside another part of the route, which it cuts.
class QMLAPI rtmoFabRoutePenetratingTube_c : public moFabRouteTubeRef_c {
    DECLARE_DYNAMIC(rtmoFabRoutePenetratingTube_c)
public:
    using moFabRouteTubeRef_c::moFabRouteTubeRef_c;
    int isPenetrating() const override { return m_penetrating; }
    void setPenetrating(int v) { m_penetrating = v; }
    // Whether the part it penetrates is still where the cut was made.
    int isValidPenetration() const { return m_valid; }
    void setValidPenetration(int v) { m_valid = v; }
    // Once set, stays set.
    int m_invalidPenetration = 0;
    // A failed or changed penetrator hands its role to another tube.
    int m_swap = 0;
    // Removes the cuts; logged as "penetration cuts cleaned <component>".
    void cleanPenetrationCuts();
    // The tube that takes over the role (not owned), or null.
    moFabRouteTubeRef_c* getSwapPartner() const { return m_partner; }
    void setSwapPartner(moFabRouteTubeRef_c* t) { m_partner = t; }

private:
    int m_penetrating = 1;
    int m_valid = 1;
    moFabRouteTubeRef_c* m_partner = nullptr;
};
