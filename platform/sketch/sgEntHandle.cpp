/*
 * Looks up what a handle names in the sketch's records each time it is asked, so nothing read from
 * a record is kept in the handle itself. Points and other entities have separate record types,
 * which is why several queries try the point look-up first and the entity look-up second. Changes
 * go through the sketch or its impl rather than being written to a record here, and a handle
 * without a sketch answers with a plain failure value.
 */
#include "sketch/sgEntHandle.h"
#include "sketch/sg3DPlaneHandle.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketchImpl.h"
#include "sketch/sgSplineHandle.h"

#include <string>

IMPLEMENT_DYNAMIC(sgEntHandle, CObject)

using impl = sgSketch::impl_s;

// The const of the sketch is dropped on purpose: a handle made from a const sketch can still call
// the setters below. Nothing is checked here.
sgEntHandle::sgEntHandle(const sgSketch* sketch, int index, int type)
    : m_sketch(const_cast<sgSketch*>(sketch)), m_index(index), m_type(type) {}

void sgEntHandle::assign(const sgEntHandle& h) {
    m_sketch = h.m_sketch;
    m_index = h.m_index;
    m_type = h.m_type;
}

// Chosen by the stored type, not by the C++ class of this object, so a plain handle of type 1
// yields a sgLineHandle.
sgEntHandle* sgEntHandle::clone() const {
    switch (m_type) {
    case typePoint: return new sgPointHandle(m_sketch, m_index);
    case typeLine: return new sgLineHandle(m_sketch, m_index);
    case typeArc: return new sgArcHandle(m_sketch, m_index);
    case typeSpline: return new sgSplineHandle(m_sketch, m_index);
    case typePlane: return new sg3DPlaneHandle(m_sketch, m_index);
    default: return new sgEntHandle(*this);
    }
}

bool sgEntHandle::operator==(const sgEntHandle& h) const {
    return m_sketch == h.m_sketch && m_type == h.m_type && m_index == h.m_index;
}

int sgEntHandle::isValid() const {
    return m_sketch && m_sketch->impl().handleAlive(*this) ? 1 : 0;
}

// With 5 slots, an emptied slot 4 answers 1, while index 5 was never used and answers 0.
int sgEntHandle::isDeleted() const {
    // A slot that existed and is empty now.
    return m_sketch && m_index >= 0 && m_index < m_sketch->slotCount(m_type) && !isValid() ? 1 : 0;
}

namespace {
int flag(const sgEntHandle& h, int f) {
    return h.getSketch() && (h.getSketch()->impl().flagsOf(h) & f) ? 1 : 0;
}
}  // namespace

int sgEntHandle::isConstructionGeom() const {
    return flag(*this, impl::fConstruction);
}
int sgEntHandle::isExternal(int) const {
    return flag(*this, impl::fExternal);
}

std::vector<sgRefWrapper_s> sgEntHandle::getRefWrappers() const {
    if (!m_sketch || !isValid()) return {};
    const impl& s = m_sketch->impl();
    if (const impl::pointRec_s* p = s.pointOf(*this)) return p->wrappers.toVector();
    if (const impl::entRec_s* e = s.entOf(*this)) return e->wrappers.toVector();
    return {};
}

// The validity test is needed because a clear flag alone can't be told from a missing entity,
// which would then count as not permanent.
int sgEntHandle::isNotPermanent() const {
    return isValid() && !flag(*this, impl::fPermanent) ? 1 : 0;
}
int sgEntHandle::isTempRatsEnt() const {
    return flag(*this, impl::fTempRats);
}
int sgEntHandle::isContour() const {
    return flag(*this, impl::fContour);
}

int sgEntHandle::getColor() const {
    if (!m_sketch) return -1;
    if (const auto* p = m_sketch->impl().pointOf(*this)) return p->color;
    if (const auto* e = m_sketch->impl().entOf(*this)) return e->color;
    return -1;
}

int sgEntHandle::makeConstructGeom(int on) {
    return m_sketch ? m_sketch->impl().setFlag(*this, impl::fConstruction, on != 0) : 0;
}
int sgEntHandle::makeSelfPermanent() {
    return m_sketch ? m_sketch->impl().setFlag(*this, impl::fPermanent, true) : 0;
}
int sgEntHandle::setTempRatsEnt(int on) {
    return m_sketch ? m_sketch->impl().setFlag(*this, impl::fTempRats, on != 0) : 0;
}
int sgEntHandle::setAsContour(int on) {
    return m_sketch ? m_sketch->impl().setFlag(*this, impl::fContour, on != 0) : 0;
}
int sgEntHandle::setColor(int color) {
    return m_sketch ? m_sketch->impl().setColor(*this, color) : 0;
}

int sgEntHandle::getConstraintStatus() const {
    if (!m_sketch) return 0;
    const impl& m = m_sketch->impl();
    // Stays negative while the record has no status of its own; a status of 0 or more wins over
    // both the fixed relation and the sketch.
    int s = -1;
    if (const auto* p = m.pointOf(*this)) {
        s = p->status;
        // A point held where it is cannot be solved anywhere else.
        if (s < 0)
            for (int ri : p->rels)
                if (!m.relations[ri].deleted && m.relations[ri].kind == sgConstraintFixed) return 2;
    } else if (const auto* e = m.entOf(*this)) {
        s = e->status;
    } else {
        return 0;
    }
    // A record status of 1 is answered as 1 even in a sketch whose status is 0; a negative one
    // gives the sketch's 0.
    return s >= 0 ? s : m.status();
}

int sgEntHandle::doDelete() {
    return m_sketch ? m_sketch->deleteEntity(*this) : 0;
}

CString sgEntHandle::getStringID() const {
    if (!isValid()) return CString();
    static const wchar_t* const kinds[] = {L"Point", L"Line", L"Arc", L"Spline"};
    // The type indexes the array directly, so its order must follow type_e; planes are type 8 and
    // need the separate branch.
    const wchar_t* kind = m_type >= typePoint && m_type <= typeSpline ? kinds[m_type] : L"Plane";
    return CString((std::wstring(kind) + std::to_wstring(m_index + 1)).c_str());
}

// A spline held by a fixed relation cannot be changed by a routing
// operation either.
int sgEntHandle::isModifiableSpline() const {
    if (!isValid() || m_type != typeSpline || isExternal(1) || isConstructionGeom()) return 0;
    return m_sketch && m_sketch->findConstraint(sgConstraintFixed, this) >= 0 ? 0 : 1;
}
