/*
 * The result of adding the constraint is kept and decides whether destruction removes it.
 */
#include "autoroute/rtFixedConstraintGuard.h"
#include "sketch/sgSketch.h"

rtFixedConstraintGuard_c::rtFixedConstraintGuard_c(const sgEntHandle& entity, sgSketch* sketch)
    : m_entity(entity.getSketch(), entity.getIndex(), entity.getType()), m_sketch(sketch) {
    if (m_sketch) m_added = m_sketch->addConstraint(sgConstraintFixed, &m_entity);
}

rtFixedConstraintGuard_c::~rtFixedConstraintGuard_c() {
    // The sketch must outlive the guard, whose stored pointer is used here.
    if (m_sketch && m_added) m_sketch->removeConstraint(sgConstraintFixed, &m_entity);
}
