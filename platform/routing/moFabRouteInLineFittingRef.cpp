/*
 * Keeps what an in-line fitting knows of the route lines meeting at its point: which line belongs
 * to which connection point, and which lines drive the fitting or are driven by it. Lines are held
 * as sketch indices, not handles, so getStubLines checks them against the route sketch before
 * handing them out. Route properties for the connection points are made on demand by
 * getConnectionPoints and owned by the record. Copying and comparing build on the base record's
 * fields and add the in-line ones.
 */
#include "routing/moFabRouteInLineFittingRef.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(moFabRouteInLineFittingRef_c, moFabRouteFittingRef_c)

moFabRouteInLineFittingRef_c::~moFabRouteInLineFittingRef_c() {
    delete m_compPoint;
    // The properties made in getConnectionPoints belong to this record; the connection points used
    // as keys do not and are left alone.
    for (auto& [cp, p] : m_cpProps) delete p;
}

// Besides returning the part's points, this creates the missing property of each one, provided
// properties are wanted and the route has a default to copy. Calling it again keeps the properties
// already made.
std::vector<moConnectionPoint_c*> moFabRouteInLineFittingRef_c::getConnectionPoints() {
    moComponent_c* comp = getComponent();
    moModel_c* part = comp ? comp->getModel(0) : nullptr;
    if (!part) return {};
    moPropertySketchMap_c* map = getRoute() ? getRoute()->getPropertySketchMap() : nullptr;
    const moBaseRouteProperty_c* def = map ? map->getDefaultProperty() : nullptr;
    for (moConnectionPoint_c* cp : part->getConnectionPoints()) {
        if (!m_needsProps || !def || m_cpProps.count(cp)) continue;
        // Starts as a copy of the route's default but takes its route type from the connection
        // point, and is marked as pending and not a new default.
        auto* p = new moBaseRouteProperty_c(*def);
        p->setRouteType(cp->getRouteType());
        p->setPending(1);
        p->setNewDefault(0);
        m_cpProps[cp] = p;
    }
    return part->getConnectionPoints();
}

// Branches are the points from the third on, so the order in the part matters: four points give
// the last two, and two or fewer give none.
std::vector<moConnectionPoint_c*> moFabRouteInLineFittingRef_c::getBranchPoints() {
    std::vector<moConnectionPoint_c*> all = getConnectionPoints();
    return all.size() > 2 ? std::vector<moConnectionPoint_c*>(all.begin() + 2, all.end())
                          : std::vector<moConnectionPoint_c*>();
}

// Looks up without creating: the answer is null until getConnectionPoints has made the property.
// The record keeps ownership of what it returns.
moBaseRouteProperty_c* moFabRouteInLineFittingRef_c::getConnectionPointProperty(const moConnectionPoint_c* cp) const {
    auto it = m_cpProps.find(cp);
    return it == m_cpProps.end() ? nullptr : it->second;
}

// Takes ownership of the handle. Passing the one already held is ignored, as it would otherwise be
// deleted and then kept.
void moFabRouteInLineFittingRef_c::setCompPointHandle(sgPointHandle* h) {
    if (h == m_compPoint) return;
    delete m_compPoint;
    m_compPoint = h;
}

moFabRouteFittingRef_c* moFabRouteInLineFittingRef_c::clone() const {
    auto* c = new moFabRouteInLineFittingRef_c(getRoute(), getComponent(), m_cp);
    copyInLineInto(c);
    return c;
}

bool moFabRouteInLineFittingRef_c::isCloneNow(const moFabRouteFittingRef_c& copy) const {
    // Kinds built on this one hold more: they are copied anew.
    if (GetRuntimeClass() != RUNTIME_CLASS(moFabRouteInLineFittingRef_c) || !hasFittingFieldsOf(copy)) return false;
    // The cast holds because hasFittingFieldsOf has already required both records to be of the
    // same class.
    const auto& c = static_cast<const moFabRouteInLineFittingRef_c&>(copy);
    const sgPointHandle* p = c.m_compPoint;
    return (m_compPoint && p ? *m_compPoint == *p : !m_compPoint && !p) && m_cp == c.m_cp &&
           m_alignmentLine == c.m_alignmentLine && m_editTarget == c.m_editTarget && m_inContext == c.m_inContext &&
           m_driving == c.m_driving && m_constrainingCp == c.m_constrainingCp &&
           m_constrainingRp == c.m_constrainingRp && m_needsProps == c.m_needsProps && m_pointLine == c.m_pointLine &&
           m_wantsDriven == c.m_wantsDriven && m_stubs == c.m_stubs && m_drivingStubs == c.m_drivingStubs &&
           m_drivenStubs == c.m_drivenStubs;
}

// m_cpProps is left out: sharing its pointers would have both destructors delete the same
// properties. The copy takes over m_needsProps and so makes its own on a later
// getConnectionPoints. Any other field added here belongs in isCloneNow as well.
void moFabRouteInLineFittingRef_c::copyInLineInto(moFabRouteInLineFittingRef_c* c) const {
    copyFittingInto(c);
    c->m_cp = m_cp;
    c->m_alignmentLine = m_alignmentLine;
    c->m_compPoint = m_compPoint ? new sgPointHandle(*m_compPoint) : nullptr;
    c->m_editTarget = m_editTarget;
    c->m_inContext = m_inContext;
    c->m_driving = m_driving;
    c->m_constrainingCp = m_constrainingCp;
    c->m_constrainingRp = m_constrainingRp;
    c->m_needsProps = m_needsProps;
    c->m_pointLine = m_pointLine;
    c->m_wantsDriven = m_wantsDriven;
    c->m_stubs = m_stubs;
    c->m_drivingStubs = m_drivingStubs;
    c->m_drivenStubs = m_drivenStubs;
}

sgPointHandle* moFabRouteInLineFittingRef_c::getSketchPoint() const {
    const sgEntHandle* h = getHandle();
    if (!h || !h->isPoint()) return nullptr;
    return new sgPointHandle(*h);
}

void moFabRouteInLineFittingRef_c::setHandle(const sgPointHandle& point, moComponent_c* editTarget) {
    setHandle(new sgPointHandle(point));
    m_editTarget = editTarget;
}

// Stores its own copy of the point. A null connection point leaves the present one in force.
void moFabRouteInLineFittingRef_c::setPointAndConnectionPoint(const sgPointHandle& point, moConnectionPoint_c* cp) {
    setCompPointHandle(new sgPointHandle(point));
    if (cp) m_cp = cp;
}

// The line is also attached to m_cp as it stands now, so the connection point has to be set before
// the stubs; changing it later does not move lines already attached.
void moFabRouteInLineFittingRef_c::setDrivingStub(const sgLineHandle& line, int) {
    if (!line.isValid()) return;
    m_drivingStubs.push_back(line.getIndex());
    attachStubLine(line, m_cp);
}

// Makes the line coincident with the fitting's point. Answers 0 when the line is invalid or has no
// sketch, when the fitting does not stand on a point, or when the sketch does not add the
// constraint.
int moFabRouteInLineFittingRef_c::constrainStubLine(const sgLineHandle& line, moConnectionPoint_c*, int) {
    sgSketch* sk = line.getSketch();
    const sgEntHandle* h = getHandle();
    if (!sk || !h || !h->isPoint() || !line.isValid()) return 0;
    sgPointHandle pt(*h);
    return sk->addConstraint(sgConstraintCoincident, &line, &pt) ? 1 : 0;
}

// The pair of connection point and line is kept once, so attaching it again changes nothing. The
// same line under another connection point is a separate entry.
void moFabRouteInLineFittingRef_c::attachStubLine(const sgLineHandle& line, moConnectionPoint_c* cp) {
    if (!line.isValid()) return;
    std::pair<const moConnectionPoint_c*, int> s(cp, line.getIndex());
    if (std::find(m_stubs.begin(), m_stubs.end(), s) == m_stubs.end()) m_stubs.push_back(s);
}

// An invalid line clears the entry to -1, the mark for no line.
void moFabRouteInLineFittingRef_c::passSketchLine(const sgLineHandle& line) {
    m_pointLine = line.isValid() ? line.getIndex() : -1;
}

// Goes into the driven list only: unlike a driving stub it is not attached, so by itself it does
// not make usesLine answer 1.
void moFabRouteInLineFittingRef_c::setDrivenStub(const sgLineHandle& line) {
    if (line.isValid()) m_drivenStubs.push_back(line.getIndex());
}

// Lines no longer valid in the route sketch are skipped but stay in m_stubs. Without a route
// sketch nothing can be checked, and the result is empty.
std::vector<int> moFabRouteInLineFittingRef_c::getStubLines(const moConnectionPoint_c* cp) const {
    std::vector<int> out;
    sgSketch* sk = getRoute() ? getRoute()->getRouteSketch() : nullptr;
    if (!sk) return out;
    for (const auto& [p, index] : m_stubs)
        if (p == cp && sgLineHandle(sk, index).isValid()) out.push_back(index);
    return out;
}

int moFabRouteInLineFittingRef_c::isDrivingStub(int lineIndex) const {
    return std::find(m_drivingStubs.begin(), m_drivingStubs.end(), lineIndex) != m_drivingStubs.end() ? 1 : 0;
}

int moFabRouteInLineFittingRef_c::usesLine(int lineIndex) const {
    // Needed because m_pointLine is -1 when no line is set: without this test an index of -1 would
    // match it and count as used.
    if (lineIndex < 0) return 0;
    if (m_pointLine == lineIndex) return 1;
    for (const auto& s : m_stubs)
        if (s.second == lineIndex) return 1;
    return 0;
}

// The first axis named "Rotation Reference", in any letter case, gives the vector from its start
// to its end. It is neither normalised nor transformed by the component: an axis from (0,0,0) to
// (0,0,3) gives (0,0,3). A zero vector means there is no model or no such axis, so test for it
// before normalising.
mgVector_c moFabRouteInLineFittingRef_c::iFindRotationConstrainmentVector() const {
    moComponent_c* comp = getComponent();
    moModel_c* model = comp ? comp->getModel(0) : nullptr;
    if (!model) return mgVector_c(0, 0, 0);
    for (moRefAxis_c* axis : model->getRefAxes())
        if (axis && axis->getName().CompareNoCase(L"Rotation Reference") == 0) return axis->getEnd() - axis->getStart();
    return mgVector_c(0, 0, 0);
}
