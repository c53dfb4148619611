/*
 * Carries out the callout's changes and logs them, along with the making and removal of proxies.
 * Each setter here compares first, so that repeating a value logs nothing. A click is handed to
 * the proxy, which several manipulators may share and which therefore receives the callout itself.
 */
#include "ui/uoCalloutManipulator.h"
#include "log/hostLog.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(uoManipulator_c, CObject)
IMPLEMENT_DYNAMIC(uoCalloutManipulator_c, uoManipulator_c)

uoManipulatorProxy_c::uoManipulatorProxy_c() {
    hostLogLine("manipulator proxy made");
}
uoManipulatorProxy_c::~uoManipulatorProxy_c() {
    hostLogLine("manipulator proxy removed");
}

// The target starts equal to the location; setTargetPoint moves only the target.
uoCalloutManipulator_c::uoCalloutManipulator_c(uiModelDoc_c* doc, const CString& label, const CString& value,
                                               const mgPoint_c& location)
    : m_doc(doc), m_label(label), m_value(value), m_location(location), m_target(location) {
    hostLogLine("callout made " + toUtf8(m_label.str()) + " = " + toUtf8(m_value.str()));
}

uoCalloutManipulator_c::~uoCalloutManipulator_c() {
    hostLogLine("callout removed " + toUtf8(m_label.str()));
}

void uoCalloutManipulator_c::logChange() const {
    char at[96];
    std::snprintf(at, sizeof at, " at %.6g %.6g %.6g", m_target.x(), m_target.y(), m_target.z());
    hostLogLine("callout changed " + toUtf8(m_label.str()) + " = " + toUtf8(m_value.str()) + at);
}

void uoCalloutManipulator_c::setLabel(const CString& label) {
    if (label == m_label) return;
    m_label = label;
    logChange();
}

void uoCalloutManipulator_c::setValue(const CString& value) {
    if (value == m_value) return;
    m_value = value;
    logChange();
}

void uoCalloutManipulator_c::setTargetPoint(const mgPoint_c& target) {
    // The distance is taken from the stored target, so steps too small to count add up until
    // together they pass 1e-12.
    if (target.distance(m_target) <= 1e-12) return;
    m_target = target;
    logChange();
}

void uoCalloutManipulator_c::setVisible(int visible) {
    // Reduced to 0 or 1 before comparing: setVisible(5) on a visible callout compares 1 with 1 and
    // logs nothing.
    visible = visible ? 1 : 0;
    if (visible == m_visible) return;
    m_visible = visible;
    hostLogLine(std::string("callout ") + (visible ? "visible " : "hidden ") + toUtf8(m_label.str()));
}

int uoCalloutManipulator_c::onLClick() {
    hostLogLine("callout clicked " + toUtf8(m_label.str()));
    // The base proxy answers 0 too, so 0 does not tell a missing proxy from an unused click.
    return getProxy() ? getProxy()->onLClick(this) : 0;
}
