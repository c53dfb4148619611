#pragma once
#include "afx/CObject.h"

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

private:
    friend class moFabricatedRoute_c;
    moFabricatedRoute_c* m_fab = nullptr;
};
