#pragma once
#include "afx/CObject.h"

#include <vector>

class moComponent_c;
class moFabricatedRoute_c;
class sgEntHandle;

// The flattened copy of an electrical route; it refers to the fabricated
// route it was made from (not owned).
class QMLAPI moFlattenedRoute_c : public CObject {
    DECLARE_DYNAMIC(moFlattenedRoute_c)
public:
    explicit moFlattenedRoute_c(moFabricatedRoute_c* fab = nullptr);
    ~moFlattenedRoute_c() override;
    moFlattenedRoute_c(const moFlattenedRoute_c&) = delete;
    moFlattenedRoute_c& operator=(const moFlattenedRoute_c&) = delete;

    moFabricatedRoute_c* getFabricatedRoute() const { return m_fab; }
    void setFabricatedRoute(moFabricatedRoute_c* fab);
    // Route type of an entity of the flattened route: the fabricated route's
    // answer, electrical (6) without one.
    int getRouteTypeForSketchEntity(const sgEntHandle* ent) const;
    // The components generated along the flattened route (tubes and
    // coverings), not owned.
    const std::vector<moComponent_c*>& getSmartTubeList() const { return m_tubes; }
    const std::vector<moComponent_c*>& getSmartCoveringList() const { return m_coverings; }
    void addSmartTube(moComponent_c* c) { m_tubes.push_back(c); }
    void addSmartCovering(moComponent_c* c) { m_coverings.push_back(c); }

private:
    friend class moFabricatedRoute_c;
    moFabricatedRoute_c* m_fab = nullptr;
    std::vector<moComponent_c*> m_tubes;
    std::vector<moComponent_c*> m_coverings;
};
