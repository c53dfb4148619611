#pragma once
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"

// A handle on one relation of a sketch, by its index. Deleting it takes the
// relation out of the sketch; 0 when it is gone already.
class moSkDimHandle_c {
public:
    moSkDimHandle_c(sgSketch* sketch, int relation) : m_sketch(sketch), m_relation(relation) {}
    virtual ~moSkDimHandle_c() = default;
    int doDelete() {
        const sgRelation_s* r = m_sketch ? m_sketch->getRelation(m_relation) : nullptr;
        if (!r || r->deleted) return 0;
        const sgRelation_s copy = *r;
        return m_sketch->removeConstraint(copy.kind, &copy.ents[0], copy.entCount > 1 ? &copy.ents[1] : nullptr,
                                          copy.entCount > 2 ? &copy.ents[2] : nullptr);
    }

private:
    sgSketch* m_sketch;
    int m_relation;
};

// The handle of a logical relation (one the routing recorded for a fitting).
class moSkDimHandleLogG2_c : public moSkDimHandle_c {
public:
    using moSkDimHandle_c::moSkDimHandle_c;
};
