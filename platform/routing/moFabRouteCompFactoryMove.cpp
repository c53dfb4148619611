// What fitting drags ask of a route record: its route point, its move
// checks and the entities that turn with it.
#include "afx/suObList.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/rtmoCanMoveFitting.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"

#include <cstdlib>

namespace {
// Null and records of other kinds both give null, so callers can test the result alone without
// checking the kind first.
const moFabRouteInLineFittingRef_c* asInLine(const moFabRouteCompFactory_c* f) {
    return f && f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))
               ? static_cast<const moFabRouteInLineFittingRef_c*>(f)
               : nullptr;
}

std::string nameOf(const moFabRouteCompFactory_c* f) {
    return f->getComponent() ? toUtf8(f->getComponent()->name().str()) : std::string("-");
}
}  // namespace

// The result is a new handle that the caller must delete, or null when the record has no usable
// point. A fitting standing on an arc has none, because only a handle that is itself a point is
// turned into one. `position` is written only when a point is returned; otherwise it keeps the
// caller's value.
sgPointHandle* moFabRouteCompFactory_c::getRoutePoint(mgPoint_c* position) const {
    sgPointHandle* p = nullptr;
    if (const moFabRouteInLineFittingRef_c* f = asInLine(this)) p = f->getSketchPoint();
    else if (IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) {
        const sgEntHandle* h = static_cast<const moFabRouteFittingRef_c*>(this)->getHandle();
        if (h && h->isPoint()) p = new sgPointHandle(*h);
    }
    // A stale handle is dropped here, so callers need only a null test and never read coordinates
    // from an invalid point.
    if (p && !p->isValid()) {
        delete p;
        p = nullptr;
    }
    if (p && position) *position = p->getPoint();
    return p;
}

// Only the axis is tested; the answer for a valid one is the code stored on the record, whatever
// direction the axis has.
int moFabRouteCompFactory_c::canBeRotatedAbout(const sgEntHandle* axis, moFabricatedRoute_c*, sgSketch*) const {
    if (!axis || !axis->isValid()) return rtmoCannotMoveFitting;
    return m_rotateCode;
}

// `*axis` is cleared before anything can fail, so on a refusal the caller finds null there. On
// success it holds a new line handle that the caller owns; passing null for `axis` asks for the
// code alone.
int moFabRouteCompFactory_c::canBeRotated(sgLineHandle** axis, moFabricatedRoute_c*, sgSketch*) const {
    if (axis) *axis = nullptr;
    sgPointHandle* p = getRoutePoint();
    if (!p) return rtmoCannotMoveFitting;
    // The record's own axis: the first route line at its point.
    suDynamicArray<sgEntHandle> at;
    p->getEntitiesUsingPoint(-1, 0, nullptr, &at);
    delete p;
    for (const sgEntHandle& e : at)
        if (e.getType() == sgEntHandle::typeLine && !e.isConstructionGeom() && !e.isExternal(1)) {
            if (axis) *axis = new sgLineHandle(e.getSketch(), e.getIndex());
            return m_rotateCode;
        }
    return rtmoCannotMoveFitting;
}

int moFabRouteCompFactory_c::getEntitiesToRotate(const sgEntHandle*, suObList* out) const {
    // Appends new handles to `out` and answers 1, or answers 0 and leaves the list untouched when
    // there is no route point or no list. A fitting that is not in-line contributes its route
    // point alone.
    sgPointHandle* p = getRoutePoint();
    if (!p || !out) {
        delete p;
        return 0;
    }
    // The far ends of the record's lines first: a drag turns the list by
    // where its first point goes, and the route point lies on the axis.
    if (const moFabRouteInLineFittingRef_c* f = asInLine(this)) {
        suDynamicArray<sgEntHandle> at;
        p->getEntitiesUsingPoint(sgEntHandle::typeLine, 0, nullptr, &at);
        // Two passes keep every far end ahead of every line. With lines A and B in use the list
        // becomes end of A, end of B, A, B, route point; a single pass would put A before the end
        // of B.
        for (const sgEntHandle& e : at)
            if (f->usesLine(e.getIndex()))
                out->AddTail(new sgPointHandle(sgSegmentHandle(e).getOtherEndPointHandle(*p)));
        for (const sgEntHandle& e : at)
            if (f->usesLine(e.getIndex())) out->AddTail(e.clone());
    }
    out->AddTail(p->clone());
    delete p;
    return 1;
}

// Answers 1 even when the record has no route point, so the caller has to test `*out` for null. A
// handle returned there belongs to the caller.
int moFabRouteCompFactory_c::getPointToHold(const sgEntHandle*, sgPointHandle** out) const {
    if (out) *out = getRoutePoint();
    return 1;
}

// In-line fittings keep the driving state themselves, other records in m_connectionDriving.
// setDrivingState makes the same split, and the two must stay in step or a state set by one would
// not be read by the other.
int moFabRouteCompFactory_c::isDrivingFitting() const {
    const moFabRouteInLineFittingRef_c* f = asInLine(this);
    return f ? f->isDriving() : m_connectionDriving;
}

void moFabRouteCompFactory_c::setDrivingState(int driving, int) {
    if (IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)))
        static_cast<moFabRouteInLineFittingRef_c*>(this)->setNewDrivingState(driving);
    else m_connectionDriving = driving ? 1 : 0;
}

// The record's own flag wins without opening the part. Otherwise the PinCount property is read as
// a decimal number: "4" gives 1, while "1", or text with no leading number (read as 0), gives 0.
int moFabRouteCompFactory_c::isMultiPinComponent() const {
    if (m_multiPin) return 1;
    moModel_c* m = m_comp ? m_comp->getModel(0) : nullptr;
    CString pins;
    return m && m->getCustomProperty(CString(L"PinCount"), &pins) && std::wcstol(pins.str().c_str(), nullptr, 10) > 1
               ? 1
               : 0;
}

void moFabRouteCompFactory_c::updateInLineFitting(int flag) {
    hostLogLine("in-line fitting updated " + nameOf(this) + " " + std::to_string(flag));
}

void moFabRouteCompFactory_c::alignInLineFitting() {
    hostLogLine("in-line fitting aligned " + nameOf(this));
}

// Attached stubs are searched before the line passed to passSketchLine, so a line known in both
// ways answers with the connection point it was attached to. For a line attached more than once
// the earliest entry wins.
moConnectionPoint_c* moFabRouteInLineFittingRef_c::getCPointOnEntity(const sgEntHandle* entity, int) const {
    if (!entity || entity->getType() != sgEntHandle::typeLine) return nullptr;
    for (const auto& [cp, index] : m_stubs)
        if (index == entity->getIndex()) return const_cast<moConnectionPoint_c*>(cp);
    if (m_pointLine == entity->getIndex()) return m_cp;
    return nullptr;
}
