#include "autoroute/rtFixedConstraintGuard.h"
#include "sketch/sgSketch.h"

namespace {
// The host's fixed constraint.
constexpr int kFixed = 17;
}  // namespace

rtFixedConstraintGuard_c::rtFixedConstraintGuard_c(const sgEntHandle& entity, sgSketch* sketch)
    : m_entity(entity.getSketch(), entity.getIndex(), entity.getType()), m_sketch(sketch) {
    if (m_sketch) m_added = m_sketch->addConstraint(kFixed, &m_entity);
}

rtFixedConstraintGuard_c::~rtFixedConstraintGuard_c() {
    if (m_sketch && m_added) m_sketch->removeConstraint(kFixed, &m_entity);
}
