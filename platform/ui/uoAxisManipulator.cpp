/*
 * Keeps a map from each document to its current move manipulator and logs most changes of a
 * manipulator's state. Construction enters the manipulator in the map and destruction takes it
 * out; setMoveManipulator changes the entry alone and frees nothing. The position and axes are set
 * through place, which updateAndReset also uses to move to a picked point.
 */
#include "ui/uoAxisManipulator.h"
#include "log/hostLog.h"
#include "ui/uoSelSketchPoint.h"

#include <cstdio>
#include <map>

IMPLEMENT_DYNAMIC(uoAxisManipulator_c, CObject)

namespace {
std::map<const uiModelDoc_c*, uoAxisManipulator_c*>& shown() {
    // Allocated once and not freed, so a manipulator destroyed late in the program's exit still
    // finds a live map.
    static auto* m = new std::map<const uiModelDoc_c*, uoAxisManipulator_c*>;
    return *m;
}
}  // namespace

uoAxisManipulator_c::uoAxisManipulator_c(uiModelDoc_c* doc) : m_doc(doc) {
    // Replaces the document's earlier entry without freeing that manipulator. A null document is a
    // key of its own and leaves the entries of real documents alone.
    shown()[doc] = this;
}

uoAxisManipulator_c::~uoAxisManipulator_c() {
    auto it = shown().find(m_doc);
    // Erases the entry only while it still names this one: if A and then B were made for a
    // document, deleting A must leave B registered.
    if (it != shown().end() && it->second == this) shown().erase(it);
}

uoAxisManipulator_c* uoAxisManipulator_c::getMoveManipulator(const uiModelDoc_c* doc) {
    auto it = shown().find(doc);
    return it == shown().end() ? nullptr : it->second;
}

void uoAxisManipulator_c::setMoveManipulator(const uiModelDoc_c* doc, uoAxisManipulator_c* m) {
    if (m) shown()[doc] = m;
    else shown().erase(doc);
}

void uoAxisManipulator_c::getAxes(mgVector_c* x, mgVector_c* y, mgVector_c* z) const {
    if (x) *x = m_axes[0];
    if (y) *y = m_axes[1];
    if (z) *z = m_axes[2];
}

void uoAxisManipulator_c::place(const mgPoint_c& at, const mgVector_c& x, const mgVector_c& y, const mgVector_c& z,
                                int) {
    m_at = at;
    m_axes[0] = x;
    m_axes[1] = y;
    m_axes[2] = z;
    char buf[128];
    std::snprintf(buf, sizeof buf, "move manipulator at %.10g %.10g %.10g", at.x(), at.y(), at.z());
    hostLogLine(buf);
}

void uoAxisManipulator_c::setRoutingManipulator(int on) {
    m_routing = on ? 1 : 0;
    hostLogLine("move manipulator routing " + std::to_string(m_routing));
}

void uoAxisManipulator_c::updateAndReset(uoSelSketchPoint_c* sel, int, uiModelDoc_c*) {
    if (!sel) return;
    // The present axes are passed back in, so only the position changes.
    place(sel->getPointHandle().getPoint(), m_axes[0], m_axes[1], m_axes[2], 0);
    // The item is freed only after its point was used; the caller's pointer is dead from here. The
    // manipulator takes nothing over when it is null.
    delete sel;
}

void uoAxisManipulator_c::flipManipulatorAlignment(int flip) {
    hostLogLine("move manipulator alignment flipped " + std::to_string(flip ? 1 : 0));
}

void uoAxisManipulator_c::setRingsVisibility(int visible) {
    m_rings = visible ? 1 : 0;
    hostLogLine(std::string("move manipulator rings ") + (m_rings ? "shown" : "hidden"));
}

void uoAxisManipulator_c::onlyShowZArrow() {
    m_zOnly = 1;
    hostLogLine("move manipulator Z arrow only");
}

void uoAxisManipulator_c::animateTriadOn() {
    m_triad = 1;
    hostLogLine("move manipulator triad on");
}

void uoAxisManipulator_c::onEndDrag(int) {
    // Both angles are cleared, so that a next setCurrentAngle(0.2) gives previous 0 and current
    // 0.2 instead of a jump from the old drag.
    m_angle = m_prevAngle = 0.0;
    m_handleActive = m_translating = 0;
    hostLogLine("move manipulator drag ended");
}
