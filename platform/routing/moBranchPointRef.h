#pragma once
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"

// A member of a junction's component list, or the point a junction's point
// feature stands on: a branch point (a route sketch point), or the start or
// end of a route sketch entity (the host's reference through a component
// sketch entity handle), which follows the entity as long as it lives.
class QMLAPI moBranchPointRef_w {
public:
    explicit moBranchPointRef_w(const sgPointHandle& pt) : m_point(pt) {}
    // The end (atEnd 1) or start (0) of the entity; the entity that joins
    // the junction when a point is given too.
    moBranchPointRef_w(const sgEntHandle& entity, int atEnd) : m_entity(entity), m_atEnd(atEnd ? 1 : 0) {
        const sgSegmentHandle seg(entity);
        if (seg.isValid()) m_point = m_atEnd ? seg.getEndPointHandle() : seg.getStartPointHandle();
    }
    moBranchPointRef_w(const sgPointHandle& pt, const sgEntHandle& entity) : m_point(pt), m_entity(entity) {}
    const sgPointHandle* getBranchPointHandle() const { return &m_point; }
    // The entity the reference was made on (an invalid handle when none).
    const sgEntHandle& getEntity() const { return m_entity; }
    int isAtEnd() const { return m_atEnd; }
    // The host's validity test: a reference made on an entity holds while
    // the entity lives; a point reference while its point does.
    int isValid() const { return m_entity.getType() >= sgEntHandle::typeLine ? m_entity.isValid() : m_point.isValid(); }
    bool operator==(const moBranchPointRef_w& o) const {
        return m_point == o.m_point && m_entity == o.m_entity && m_atEnd == o.m_atEnd;
    }

private:
    sgPointHandle m_point;
    sgEntHandle m_entity;
    int m_atEnd = 0;
};
