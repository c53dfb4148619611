#pragma once
#include "qmlexport.h"
#include "sketch/sgEntHandle.h"

class sgSketch;

// Holds a sketch entity in place for its own lifetime: the sketch's fixed
// constraint is added when it is made and taken away again when it goes.
// A fixed constraint the entity had before is left alone.
class QMLAPI rtFixedConstraintGuard_c {
public:
    rtFixedConstraintGuard_c(const sgEntHandle& entity, sgSketch* sketch);
    ~rtFixedConstraintGuard_c();
    rtFixedConstraintGuard_c(const rtFixedConstraintGuard_c&) = delete;
    rtFixedConstraintGuard_c& operator=(const rtFixedConstraintGuard_c&) = delete;

    // 1 when the guard added the constraint.
    int isHolding() const { return m_added; }

private:
    sgEntHandle m_entity;
    sgSketch* m_sketch;
    int m_added = 0;
};
