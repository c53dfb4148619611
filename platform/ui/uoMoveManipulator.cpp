/*
 * Runs a triad that stands at a point of its own, and keeps the live triads in a linked list so
 * that those of a document can be found. A drag starts with beginDrag, which records the handle
 * and the cursor; updateDrag then only follows the cursor. The triad itself moves through
 * updatePosition, and updateDragPoints or updateDragOrigin sets a new base for the steps that
 * follow. onEndDrag clears the handle.
 */
#include "ui/uoMoveManipulator.h"
#include "log/hostLog.h"

#include <string>

IMPLEMENT_DYNAMIC(uoMoveManipulator_c, uoAxisManipulator_c)

namespace {
// Live triads in creation order, threaded through the triads themselves:
// making or deleting one allocates nothing and touches only its
// neighbours.
uoMoveManipulator_c* g_firstLive = nullptr;
uoMoveManipulator_c* g_lastLive = nullptr;
}  // namespace

// Walks all live triads and returns those of the document in creation order; the pointers are not
// owned and go stale when a triad is deleted.
std::vector<uoMoveManipulator_c*> uoMoveManipulator_c::ofDocument(const uiModelDoc_c* doc) {
    std::vector<uoMoveManipulator_c*> out;
    for (uoMoveManipulator_c* m = g_firstLive; m; m = m->m_nextLive)
        if (m->getDocument() == doc) out.push_back(m);
    return out;
}

// The base is given no document: a triad on a point of its own is not the
// document's move manipulator.
uoMoveManipulator_c::uoMoveManipulator_c(uiModelDoc_c* doc, const mgPoint_c& origin, double size,
                                         const mgUnitVector_c* first, const mgUnitVector_c* second,
                                         const mgUnitVector_c* third)
    : uoAxisManipulator_c(nullptr), m_document(doc), m_origin(origin), m_position(origin), m_size(size) {
    // Each missing direction falls back to its model axis on its own, so a caller who gives only
    // some must choose ones that fit the others.
    m_triad[0] = first ? *first : mgUnitVector_c::xAxis();
    m_triad[1] = second ? *second : mgUnitVector_c::yAxis();
    m_triad[2] = third ? *third : mgUnitVector_c::zAxis();
    // Appends at the tail: with A and B live, C gets B as its previous, B gets C as its next, and
    // C becomes the last.
    m_prevLive = g_lastLive;
    (g_lastLive ? g_lastLive->m_nextLive : g_firstLive) = this;
    g_lastLive = this;
}

// Joins the two neighbours, with the list's head or tail standing in for a missing one. Deleting B
// from A, B, C links A to C; deleting the only triad leaves both ends null.
uoMoveManipulator_c::~uoMoveManipulator_c() {
    (m_prevLive ? m_prevLive->m_nextLive : g_firstLive) = m_nextLive;
    (m_nextLive ? m_nextLive->m_prevLive : g_lastLive) = m_prevLive;
    // The triad owns this proxy, so nobody else may free it. The base's member of the same name is
    // private there and is not touched.
    delete m_proxy;
}

void uoMoveManipulator_c::getTriad(mgUnitVector_c* first, mgUnitVector_c* second, mgUnitVector_c* third) const {
    if (first) *first = m_triad[0];
    if (second) *second = m_triad[1];
    if (third) *third = m_triad[2];
}

void uoMoveManipulator_c::setTriad(const mgUnitVector_c& first, const mgUnitVector_c& second,
                                   const mgUnitVector_c& third, int) {
    m_triad[0] = first;
    m_triad[1] = second;
    m_triad[2] = third;
}

void uoMoveManipulator_c::updatePosition(const mgPoint_c& at, const mgUnitVector_c& first, const mgUnitVector_c& second,
                                         const mgUnitVector_c& third, int flag) {
    // The drag origin is left alone, so a caller who wants later steps measured from the new place
    // must also call updateDragPoints.
    setTriad(first, second, third, flag);
    m_position = at;
}

void uoMoveManipulator_c::setVisibility(int visible) {
    m_visible = visible ? 1 : 0;
    hostLogLine(std::string("triad manipulator ") + (m_visible ? "shown" : "hidden"));
}

void uoMoveManipulator_c::beginDrag(int handle, const mgPoint_c& cursor) {
    m_activeAxis = handle;
    // Handles 7 to 9 rotate: 8 gives mode 1, while 5 gives 0.
    m_rotationMode = handle >= 7 && handle <= 9 ? 1 : 0;
    m_dragOrigin = getPosition();
    // All three points start together, so the first step does not measure from an earlier drag.
    m_cursor = m_lastDrag = m_prevDrag = cursor;
    m_prevAngle = m_curAngle = 0.0;
}

// Handles 1, 5 and 8 answer the first axis, 2, 6 and 9 the second. Everything else gets the third,
// including 3, 4, 7 and the 0 that onEndDrag leaves, so the result is a unit vector even when no
// handle is dragged.
mgUnitVector_c uoMoveManipulator_c::getMoveDirection() const {
    switch (m_activeAxis) {
    case 1:
    case 5:
    case 8: return m_triad[0];
    case 2:
    case 6:
    case 9: return m_triad[1];
    default: return m_triad[2];
    }
}

int uoMoveManipulator_c::updateDrag(int handle, void*, const mgPoint_c& cursor) {
    // Only the cursor is stored; the triad stays where it is until updatePosition.
    m_cursor = cursor;
    hostLogLine("triad manipulator handle " + std::to_string(handle) + " step");
    return 1;
}

// Unlike the base's version this logs nothing and leaves the angles, which beginDrag clears.
void uoMoveManipulator_c::onEndDrag(int) {
    m_activeAxis = 0;
    m_rotationMode = 0;
    m_handleActive = 0;
}

void uoMoveManipulator_c::updateDragPoints() {
    m_dragOrigin = m_position;
    m_lastDrag = m_prevDrag = m_cursor;
}

void uoMoveManipulator_c::updateDragOrigin(int) {
    const mgVector_c normal = getMoveDirection();
    // Drops the cursor onto the plane through the position, square to the move direction. With the
    // position at 0 0 0, direction Z and the cursor at 3 4 5, the dot product is 5 and the origin
    // becomes 3 4 0. This needs a direction of unit length.
    m_dragOrigin = m_cursor - normal * normal.dot(m_cursor - m_position);
    m_lastDrag = m_prevDrag = m_cursor;
}

void uiMoveManipulatorProxy_c::onUpdateDrag(int, const mgPoint_c&) {}

void uiMoveManipulatorProxy_c::onEndNoDrag() {
    // The handle pressed was let go where it was: no handle is dragged.
    if (m_manipulator) m_manipulator->setHandleActive(0, 0);
}
