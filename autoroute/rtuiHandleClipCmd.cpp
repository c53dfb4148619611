/*
 * Places a route line on or beside the axis of a clip and keeps it inside the clip's opening and
 * off the wires already there. Picking an axis gathers the lines related to it and computes the
 * clip's frame in sketch space; the route line is then made or reused, related to the axis and
 * given candidate positions that Tab steps through. An offset value is checked against the clip's
 * reach before the line is placed and dimensioned with it. Packing and rows move the related lines
 * one after another, and many helpers work on m_routeLine, so callers set it first. When the
 * command is done, its undo step is either pushed or undone.
 */
#include "autoroute/rtuiHandleClipCmd.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "autoroute/rtuiARConversionCmdIds.h"
#include "autoroute/rtuiHandleClipCmdIds.h"
#include "geom/mgBBox.h"
#include "log/utf8.h"
#include "model/mo3DProfileFeature.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moDisplayDistanceDim.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRefWrapper.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "model/moUpdateEngine.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sg3DPlaneHandle.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "ui/modelDocInterface.h"
#include "ui/skUndoObject.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelRequest.h"
#include "ui/uoSelectedObj.h"
#include "win/messageQueue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <limits>
#include <map>

namespace {

// One coordinate that is infinite or not a number spoils the whole point.
bool finite(const mgPoint_c& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
}

// Answers null for a null pointer and for an object of another class, so loops over the lists can
// test a single result.
sgLineHandle* asLine(CObject* o) {
    return o && o->IsKindOf(RUNTIME_CLASS(sgLineHandle)) ? static_cast<sgLineHandle*>(o) : nullptr;
}

// A parallel relation is left out on purpose of both callers that remove by this test: it holds a
// line beside the axis, while these two kinds hold it on the axis.
bool isAxisRelation(int kind) {
    return kind == sgConstraintCoincident || kind == sgConstraintOnAxis;
}

}  // namespace

// ---- construction ---------------------------------------------------------------------

rtuiHandleClipCmd_c::rtuiHandleClipCmd_c(uiAssemblyDoc_c* assembly, uiAssemblyDoc_c* routeDoc, uiRouteExtendDlg_c* page,
                                         rtuiRouteCompRatsData_c* data)
    : rtuiARConversionCmd_c(assembly, routeDoc, page, data), m_currentCandidate(m_candidates.end()),
      m_offsetDirection(0, 0, 0) {
    setEnableBoxSelect(0);
    // The step is opened before the command changes the sketch, so that undoing it can take the
    // command's changes back. Without a route sketch none is made here, and iDone then has nothing
    // to undo or push.
    if (sgSketch* sk = routeSketch())
        m_undo = new skUndoObject(m_assemblyDoc, sk, uiUndoObject_c::nameOfString(kClipCommandName), 0, nullptr, 1);
}

rtuiHandleClipCmd_c::~rtuiHandleClipCmd_c() {
    // After iDone has dealt with the step this pointer is null; the delete covers a command that
    // goes away with its step still open.
    delete m_undo;
    deleteRelatedLines();
    delete m_routeLine;
}

void rtuiHandleClipCmd_c::iDone() {
    if (m_undo && m_assemblyDoc) {
        if (placementRefusedOnOk()) {
            // A wire left where it does not fit is no route through the
            // clip: nothing of the command is kept, and no step.
            m_undo->undo();
            delete m_undo;
        } else {
            m_assemblyDoc->getUndoStack()->push(m_undo);
        }
        // A pushed step is not deleted, for the undo stack holds it from then on. Clearing the
        // pointer keeps the destructor from deleting it a second time.
        m_undo = nullptr;
    }
    rtuiARConversionCmd_c::iDone();
}

// Answers 1, after telling the person why, when a known clip has a route line that does not fit.
// Without a clip or a valid line there is nothing to refuse, and the step is kept.
int rtuiHandleClipCmd_c::placementRefusedOnOk() {
    if (!isClipReachKnown() || !m_routeLine || !m_routeLine->isValid()) return 0;
    // Checked afresh: a change of form or a packing since the last check
    // moved the line without one.
    validatePlacement();
    if (m_placementValid) return 0;
    ui_MessageBoxId(m_invalidReason == kReasonOnAnotherWire ? kOnAnotherWireMsg : kOutsideOpeningMsg,
                    MB_ICONEXCLAMATION);
    return 1;
}

void rtuiHandleClipCmd_c::deleteRelatedLines() {
    // The handles were made with new when they were listed, so they go with the list. The sketch
    // lines they stand for stay in the sketch.
    m_relatedLines.deleteAll();
}

// ---- small helpers --------------------------------------------------------------------

sgSketch* rtuiHandleClipCmd_c::routeSketch() const {
    moFabricatedRoute_c* route = getRouteModel();
    return route ? route->getRouteSketch() : nullptr;
}

// Gives 0 when there is no route model. A null line is handed on to the model as it is, which
// checkCandidatePositions uses for its fallback diameter.
double rtuiHandleClipCmd_c::lineDiameter(const sgEntHandle* line) const {
    moFabricatedRoute_c* route = getRouteModel();
    return route ? route->getSegmentDiameter(line) : 0.0;
}

// Takes assembly space into the space of the component being edited, where the route sketch lives.
// When the edit target has no owner component, a default transform is used instead.
mgXform_c rtuiHandleClipCmd_c::assemblyToSketch() const {
    moModel_c* target = m_assemblyDoc ? m_assemblyDoc->getEditTargetModel() : nullptr;
    moComponent_c* edited = target ? target->getOwnerComponent() : nullptr;
    return edited ? edited->getTotalTransform().inverse() : mgXform_c();
}

// Gives the ends of the axis in sketch space. On a 0 answer start and end are left as they were,
// so callers must test the result before they use the points.
int rtuiHandleClipCmd_c::axisEnds(moCompRefAxis_c* axis, mgPoint_c* start, mgPoint_c* end) const {
    moRefAxis_c* data = axis ? axis->getRefGeom() : nullptr;
    moComponent_c* comp = axis ? axis->getComponent() : nullptr;
    if (!data || !comp) return 0;
    // The left factor applies first: part space to assembly space by the clip's own transform,
    // then assembly space to sketch space.
    const mgXform_c x = comp->getTotalTransform() * assemblyToSketch();
    *start = x.transform(data->getStart());
    *end = x.transform(data->getEnd());
    return 1;
}

void rtuiHandleClipCmd_c::updateRouteSketch() {
    // Solves without redrawing. Methods with several changes to make call this and redraw once at
    // their end.
    if (sgSketch* sk = routeSketch()) sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
}

void rtuiHandleClipCmd_c::solveRouteSketch() {
    updateRouteSketch();
    updateSketchGraphics();
}

// Moves both ends of the line; a move that is not finite is refused, so no
// line ever lands on a point that is not a number.
void rtuiHandleClipCmd_c::moveLineBy(const sgLineHandle& line, const mgVector_c& delta) {
    if (!line.isValid()) return;
    sgPointHandle s = line.getStartPointHandle(), e = line.getEndPointHandle();
    // Both new ends are worked out and tested before either is set, so a refused move leaves the
    // line whole instead of stretching it by one end.
    const mgPoint_c ns = s.getPoint() + delta, ne = e.getPoint() + delta;
    if (!finite(ns) || !finite(ne)) return;
    s.set(ns);
    e.set(ne);
}

void rtuiHandleClipCmd_c::moveRouteLineTo(const mgPoint_c& startAt) {
    // The start lands on the point and the end follows by the same step, so length and direction
    // stay. The candidate positions are therefore positions of the line's start.
    if (m_routeLine) moveLineBy(*m_routeLine, startAt - m_routeLine->getLineStartPoint());
}

void rtuiHandleClipCmd_c::refreshPage() {
    uiDvePage_c* page = m_assemblyDoc ? modelDocInterface_c::getDVEDialog(m_assemblyDoc) : nullptr;
    // The page is told only when it is the clip page; another page showing for this document is
    // left alone.
    if (page && page->getTemplateId() == kPageClip) page->componentMovedCallback();
}

// Compares the handles by value, since the list holds copies and a pointer comparison would miss
// the same line. The cast is there because the list's GetNext is not const.
int rtuiHandleClipCmd_c::isRelated(const sgLineHandle& line) const {
    for (POSITION p = m_relatedLines.GetHeadPosition(); p;) {
        sgLineHandle* l = asLine(const_cast<suObList&>(m_relatedLines).GetNext(p));
        if (l && *l == line) return 1;
    }
    return 0;
}

mgPoint_c rtuiHandleClipCmd_c::clipEndOf(const sgLineHandle& line) const {
    // Picks the end on the side of the axis start, whichever way the line was drawn. Two wires
    // drawn in opposite directions are so measured at the same mouth of the clip and not at
    // opposite ones.
    return runsWithClipAxis(&line) ? line.getLineStartPoint() : line.getLineEndPoint();
}

moDisplayDistanceDim_c* rtuiHandleClipCmd_c::keepDimension(sgSketch* sketch, int index) {
    if (!sketch || index < 0) return nullptr;
    const sgDimension_s* d = sketch->getDisplayDim(index);
    // A failed creation gives a negative index and ends above; a dimension marked deleted ends
    // here. Both give null, which callers must expect.
    if (!d || d->deleted) return nullptr;
    auto* dim = new moDisplayDistanceDim_c(sketch, index, CString(d->name.c_str()));
    // m_dims keeps the wrapper. m_dimension and m_otherDimension just point at what it keeps, so
    // they can be set to null without a delete.
    m_dims.emplace_back(dim);
    return dim;
}

// The indices are copied out, so the loop over them is not upset when its body changes the
// sketch's dimensions. A line without a sketch gives an empty list.
std::vector<int> rtuiHandleClipCmd_c::valueDimensionsOf(const sgEntHandle& line) const {
    std::vector<int> dims;
    if (sgSketch* sk = line.getSketch()) sk->getDisplayDims(line, &dims);
    return dims;
}

// Gives indices and not records. Callers that remove a relation copy its record first, because
// removeConstraint is handed pointers to the record's entities while the sketch's relations
// change.
std::vector<int> rtuiHandleClipCmd_c::relationsOf(const sgEntHandle& line) const {
    std::vector<int> rels;
    if (sgSketch* sk = line.getSketch()) sk->getConstraints(line, &rels);
    return rels;
}

const mgXform_c* rtuiHandleClipCmd_c::getCurrentCandidate() const {
    return m_currentCandidate == m_candidates.end() ? nullptr : &*m_currentCandidate;
}

// ---- the route line -------------------------------------------------------------------

void rtuiHandleClipCmd_c::setRouteLine(const sgLineHandle& line) {
    // The copy is made before the old handle is deleted, because the argument may be the very
    // handle m_routeLine points at.
    auto* copy = new sgLineHandle(line);
    delete m_routeLine;
    m_routeLine = copy;
}

sgLineHandle rtuiHandleClipCmd_c::getNewlyCreatedLine() {
    // With no valid route line the answer is a handle of no sketch, so callers have to ask isValid
    // before using it.
    return m_routeLine && m_routeLine->isValid() ? *m_routeLine : sgLineHandle(nullptr, -2);
}

void rtuiHandleClipCmd_c::getRelatedRoutes(suObList& out) {
    // Hands out the list's own pointers and no copies. The receiver must not delete them, and they
    // end when the related lines are deleted.
    for (POSITION p = m_relatedLines.GetHeadPosition(); p;) out.AddTail(m_relatedLines.GetNext(p));
}

sgLineHandle* rtuiHandleClipCmd_c::addRouteLineToRelated() {
    if (!m_routeLine) return nullptr;
    // The list gets one copy and the caller another, which the caller has to delete. A line
    // already listed is not listed twice, but the caller still gets a handle.
    if (!isRelated(*m_routeLine)) m_relatedLines.AddTail(new sgLineHandle(*m_routeLine));
    return new sgLineHandle(*m_routeLine);
}

int rtuiHandleClipCmd_c::isIdle() {
    // A placement waiting for acceptance keeps the command busy; without one the base class
    // decides.
    return m_pendingPlacement ? 0 : rtuiARConversionCmd_c::isIdle();
}

int rtuiHandleClipCmd_c::isEndSegmentAccepted(sgEntHandle* segment) {
    return segment && (segment->getType() == sgEntHandle::typeLine || segment->getType() == sgEntHandle::typeSpline)
               ? 1
               : 0;
}

// Here 0 means accepted and 1 means not. A missing or invalid line is 1 at once; otherwise the
// solver's status is looked at only in strict mode, where 2, 3 and 4 pass.
int rtuiHandleClipCmd_c::checkRouteLineStatus(int strict) {
    if (!m_routeLine || !m_routeLine->isValid()) return 1;
    if (!strict) return 0;
    const int status = m_routeLine->getConstraintStatus();
    return status == 2 || status == 3 || status == 4 ? 0 : 1;
}

// Answers whether sides of the clip's opening have been read, not whether an axis was picked: an
// axis on a part without the profile feature leaves the answer at 0.
int rtuiHandleClipCmd_c::isClipAxisKnown() {
    return m_clipProfile.empty() ? 0 : 1;
}

// The text is written only for a refused placement with one of the two known reasons, so the
// caller's text otherwise stays.
int rtuiHandleClipCmd_c::getPositionPrompt(CString& text) {
    if (!m_placementValid) {
        if (m_invalidReason == kReasonOutsideOpening) text = ut_LoadString(kOutsideOpeningMsg);
        if (m_invalidReason == kReasonOnAnotherWire) text = ut_LoadString(kOnAnotherWireMsg);
    }
    return m_placementValid;
}

void rtuiHandleClipCmd_c::clearCandidatePlacements() {
    m_candidates.clear();
    // Clearing the container leaves the old position pointing at nothing, so it is put back to the
    // end, which the other methods read as no candidate.
    m_currentCandidate = m_candidates.end();
}

// Returns to the state before a clip was picked. The route line's handle is dropped, but its
// sketch line and the offset value stay, so the next clip starts with the same offset.
void rtuiHandleClipCmd_c::resetClip() {
    clearCandidatePlacements();
    m_axisPoint = mgPoint_c();
    m_axisDirection = mgUnitVector_c();
    m_clipProfile.clear();
    m_clipSize = 0.0;
    m_placementValid = 1;
    m_useOffset = 1;
    delete m_routeLine;
    m_routeLine = nullptr;
    m_dimension = nullptr;
    m_otherDimension = nullptr;
    m_pendingPlacement = 0;
    setCommandState(0);
    // 1 stands for no relation to the axis seen so far. setClipAxisFromSelection turns it into 2
    // for a collinear or on-axis relation and into 3 for a parallel one.
    m_clipRelationState = 1;
    deleteRelatedLines();
    m_referenceClipAxis = nullptr;
}

// ---- the clip axis ----------------------------------------------------------------------

namespace {
// The relation belongs to the picked axis: its external geometry was
// brought in by exactly one wrapper, of an axis of that name on the same
// component.
bool isRelationOfAxis(const sgEntHandle& external, moCompRefAxis_c* axis) {
    const std::vector<sgRefWrapper_s> wrappers = external.getRefWrappers();
    // Geometry brought in by several references cannot be put down to one axis, so it does not
    // count.
    if (wrappers.size() != 1) return false;
    CObject* o = wrappers[0].object;
    if (!o || !o->IsKindOf(RUNTIME_CLASS(moCompRefAxis_c))) return false;
    auto* other = static_cast<moCompRefAxis_c*>(o);
    if (other->getName().CompareNoCase(axis->getName()) != 0) return false;
    // The same axis name occurs in different clips, so the component has to match too. Two axes
    // without a component match by name alone.
    moComponent_c *a = other->getComponent(), *b = axis->getComponent();
    if (a != b) return false;
    return !a || a->name().CompareNoCase(b->name()) == 0;
}
}  // namespace

// Adds new handles to the caller's list, which the caller owns. Lines already in the list are
// recognised, so repeated calls, or a line with several relations to the axis, do not list it
// twice.
void rtuiHandleClipCmd_c::collectLinesOnClipAxis(moCompRefAxis_c* axis, suObList& out) {
    sgSketch* sk = routeSketch();
    if (!axis || !sk) return;
    for (int i = 0; i < sk->relationCount(); ++i) {
        const sgRelation_s* r = sk->getRelation(i);
        if (!r || r->deleted || r->state == 1 || r->entCount < 2) continue;
        const bool ext0 = r->ents[0].isExternal() != 0, ext1 = r->ents[1].isExternal() != 0;
        // Exactly one side must be external. Two route lines related to each other, or two outside
        // entities, say nothing about a line on this axis.
        if (ext0 == ext1) continue;
        const sgEntHandle& external = ext0 ? r->ents[0] : r->ents[1];
        const sgEntHandle& other = ext0 ? r->ents[1] : r->ents[0];
        if (other.getType() != sgEntHandle::typeLine || !isRelationOfAxis(external, axis)) continue;
        sgLineHandle line(other);
        bool listed = false;
        for (POSITION p = out.GetHeadPosition(); p && !listed;) {
            sgLineHandle* l = asLine(out.GetNext(p));
            listed = l && *l == line;
        }
        if (!listed && !line.isExternal()) out.AddTail(new sgLineHandle(line));
    }
}

// Remembers the axis, adds the lines already related to it to m_relatedLines and then computes the
// clip's frame. Without a route sketch just the axis is remembered. The scan matches the one in
// collectLinesOnClipAxis, but it also leaves out the current route line.
void rtuiHandleClipCmd_c::setClipAxisFromSelection(moCompRefAxis_c* axis) {
    if (!axis) return;
    m_referenceClipAxis = axis;
    sgSketch* sk = routeSketch();
    if (!sk) return;
    for (int i = 0; i < sk->relationCount(); ++i) {
        const sgRelation_s* r = sk->getRelation(i);
        if (!r || r->deleted || r->state == 1 || r->entCount < 2) continue;
        const bool ext0 = r->ents[0].isExternal() != 0, ext1 = r->ents[1].isExternal() != 0;
        if (ext0 == ext1) continue;
        const sgEntHandle& external = ext0 ? r->ents[0] : r->ents[1];
        const sgEntHandle& other = ext0 ? r->ents[1] : r->ents[0];
        if (other.getType() != sgEntHandle::typeLine || !isRelationOfAxis(external, axis)) continue;
        // With several matching relations the last one in the sketch's order decides the state.
        if (r->kind == sgConstraintCollinear || r->kind == sgConstraintOnAxis) m_clipRelationState = 2;
        if (r->kind == sgConstraintParallel) m_clipRelationState = 3;
        sgLineHandle line(other);
        if (line.isExternal() || (m_routeLine && *m_routeLine == line) || isRelated(line)) continue;
        m_relatedLines.AddTail(new sgLineHandle(line));
    }
    computeClipFrame(axis);
}

// Brings the reference axis into the sketch as an external entity and adds the relation if the
// sketch permits it. The answer tells whether it was added; with solve set the sketch is solved
// even when nothing was.
int rtuiHandleClipCmd_c::relateRouteLineToAxis(int kind, int solve) {
    sgSketch* sk = routeSketch();
    int added = 0;
    if (sk && m_routeLine && m_routeLine->isValid() && m_referenceClipAxis) {
        sgEntHandle external;
        if (m_referenceClipAxis->addExternalEntity(sk, assemblyToSketch(), &external) &&
            sk->okToAddConstraint(kind, m_routeLine, &external))
            added = sk->addConstraint(kind, m_routeLine, &external);
        // A solver the sketch keeps takes the new relation in.
        if (added) sk->enableArrayChangeNotification();
    }
    if (solve) solveRouteSketch();
    return added;
}

// Makes the route line, or takes the one there is, relates it to the axis and offers its candidate
// positions. The answer is a new handle that the caller deletes, or null when the axis gives no
// ends.
sgEntHandle* rtuiHandleClipCmd_c::findLineOnClipAxis(moCompRefAxis_c* axis, double) {
    sgSketch* sk = routeSketch();
    if (!sk || !axis) return nullptr;
    if (m_clipRelationState != 2) m_clipRelationState = 3;
    if (!m_referenceClipAxis) m_referenceClipAxis = axis;
    sgEntHandle* answer = nullptr;
    mgPoint_c a, b;
    if (axisEnds(axis, &a, &b)) {
        // An existing line is reused unless a new one was asked for. A new line runs from one axis
        // end to the other, and the request is cleared so that the next call reuses it.
        if (!m_routeLine || m_newLineWanted) {
            sgPointHandle s = sk->addNewPointH(a, 1, 0), e = sk->addNewPointH(b, 1, 0);
            s.makeSelfPermanent();
            e.makeSelfPermanent();
            sgLineHandle made(sk, sk->addLine(s, e, 0));
            made.makeSelfPermanent();
            setRouteLine(made);
            m_newLineWanted = 0;
        }
        answer = new sgLineHandle(*m_routeLine);
        // With an offset the line runs beside the axis, so it may only be parallel; without one it
        // lies on the axis. The companion relation follows only when the first was accepted.
        const int kind = m_useOffset ? sgConstraintParallel : sgConstraintCoincident;
        if (relateRouteLineToAxis(kind, 0)) relateRouteLineToAxis(sgConstraintAxisCompanion, 0);
        solveRouteSketch();
    }
    placeRouteLineAtAxis();
    checkCandidatePositions();
    return answer;
}

void rtuiHandleClipCmd_c::addOffsetRelationToAxis() {
    relateRouteLineToAxis(sgConstraintParallel, 1);
}

// Works on the current route line, so callers choose the line with setRouteLine first. On-axis and
// parallel relations are left in place.
void rtuiHandleClipCmd_c::removeCoincidentRelation() {
    if (!m_routeLine || !m_routeLine->isValid()) return;
    sgSketch* sk = m_routeLine->getSketch();
    for (int i : relationsOf(*m_routeLine)) {
        const sgRelation_s r = *sk->getRelation(i);
        if (r.kind == sgConstraintCoincident) sk->removeConstraint(r.kind, &r.ents[0], &r.ents[1]);
    }
}

void rtuiHandleClipCmd_c::removeAxisRelations(sgLineHandle line, int driveFlag) {
    sgSketch* sk = line.getSketch();
    if (!line.isValid() || !sk) return;
    for (int i : relationsOf(line)) {
        const sgRelation_s r = *sk->getRelation(i);
        if (isAxisRelation(r.kind)) sk->removeConstraint(r.kind, &r.ents[0], &r.ents[1]);
    }
    // A driveFlag of 1 stops the dimensions from driving, so that the line can be moved; 0 makes
    // them drive again. Packing and rows call this in pairs around the move, and a missing second
    // call would leave the line free of its dimensions.
    for (int d : valueDimensionsOf(line)) sk->setDimDriving(d, driveFlag ? 0 : 1);
}

void rtuiHandleClipCmd_c::relateRelatedLinesToAxis() {
    if (!getRouteModel()) return;
    // The handles are copied out first, because the helpers below work on m_routeLine and each
    // line has to become the route line in turn. Afterwards the last of them remains the route
    // line.
    std::vector<sgLineHandle> lines;
    for (POSITION p = m_relatedLines.GetHeadPosition(); p;)
        if (sgLineHandle* l = asLine(m_relatedLines.GetNext(p)); l && l->isValid()) lines.push_back(*l);
    for (const sgLineHandle& l : lines) {
        setRouteLine(l);
        removeCoincidentRelation();
        addOffsetRelationToAxis();
    }
}

void rtuiHandleClipCmd_c::makeRelatedLinesCoincident() {
    if (!getRouteModel()) return;
    std::vector<sgLineHandle> lines;
    for (POSITION p = m_relatedLines.GetHeadPosition(); p;)
        if (sgLineHandle* l = asLine(m_relatedLines.GetNext(p))) lines.push_back(*l);
    for (const sgLineHandle& l : lines) {
        setRouteLine(l);
        convertToCoincidentConstraints();
        // placeRouteLineAtAxis returns at once while the offset is off, so it is switched on just
        // for that call. Once a line has been through here, the offset ends up off.
        m_useOffset = 1;
        placeRouteLineAtAxis();
        m_useOffset = 0;
    }
}

void rtuiHandleClipCmd_c::convertToCoincidentConstraints() {
    if (!m_routeLine) return;
    moFabricatedRoute_c* route = getRouteModel();
    if (route && route->getPropertySketchMap()) route->getPropertySketchMap()->update();
    sgSketch* sk = m_routeLine->getSketch();
    if (!sk || !m_routeLine->isValid()) return;
    // The offset dimensions stop driving and the parallel relations go before the coincident one
    // is added: a driving offset would contradict a line lying on the axis.
    for (int d : valueDimensionsOf(*m_routeLine)) sk->setDimDriving(d, 0);
    for (int i : relationsOf(*m_routeLine)) {
        const sgRelation_s r = *sk->getRelation(i);
        if (r.kind == sgConstraintParallel) sk->removeConstraint(r.kind, &r.ents[0], &r.ents[1]);
    }
    relateRouteLineToAxis(sgConstraintCoincident, 0);
    // The stand-in has no solver: the line is put on the axis where the
    // relation says it lies, its start on the axis end on its side.
    mgPoint_c a, b;
    if (axisEnds(m_referenceClipAxis, &a, &b)) {
        const mgPoint_c s = m_routeLine->getLineStartPoint();
        // The line moves as a whole by the step that takes its start onto the endless axis line.
        // Its direction is kept, so a line that was parallel to the axis comes to lie on it.
        const mgLine_c axisLine(a, b - a);
        moveLineBy(*m_routeLine, axisLine.project(s) - s);
    }
    updateRouteSketch();
    // With an axis relation on the line this deletes its dimensions, which the steps above had
    // merely stopped from driving.
    processCoincidentConstraintOnOk();
    updateSketchGraphics();
}

void rtuiHandleClipCmd_c::convertToOffsetConstraints() {
    if (!m_routeLine) return;
    moFabricatedRoute_c* route = getRouteModel();
    if (route && route->getPropertySketchMap()) route->getPropertySketchMap()->update();
    sgSketch* sk = m_routeLine->getSketch();
    if (!sk || !m_routeLine->isValid()) return;
    for (int i : relationsOf(*m_routeLine)) {
        const sgRelation_s r = *sk->getRelation(i);
        // The relations that hold the line on the axis go first, or the line could not take up an
        // offset.
        if (isAxisRelation(r.kind)) sk->removeConstraint(r.kind, &r.ents[0], &r.ents[1]);
    }
    const double value = m_offsetValue;
    // setDimensionValue places the line again only for a value other than the one in force, so the
    // stored one is made different first: for 0.05 it compares 0.05 with 0.005 and places the
    // line. An offset of 0 stays equal and does not.
    m_offsetValue = value / 10.0;
    // Both the placement and the new dimension give up while the offset is off, so it is switched
    // on before the value is set.
    m_useOffset = 1;
    setDimensionValue(value);
    relateRouteLineToAxis(sgConstraintParallel, 0);
    for (int d : valueDimensionsOf(*m_routeLine)) sk->setDimDriving(d, 1);
    updateRouteSketch();
    updateSketchGraphics();
}

int rtuiHandleClipCmd_c::flipRouteLine() {
    if (!m_routeLine || !m_routeLine->isValid()) return 1;
    const mgPoint_c s = m_routeLine->getLineStartPoint(), e = m_routeLine->getLineEndPoint();
    // Half a turn about a normal of the axis through the line's middle. A line along the axis
    // stays where it is and its ends change places: with ends at 0 and 10 along the axis, the
    // start goes to 10 and the end to 0.
    const mgXform_c x = mg_RotateAtPoint(s.midPoint(e), 3.1415926535898, m_axisDirection.anyUnitNormal());
    sgPointHandle sh = m_routeLine->getStartPointHandle(), eh = m_routeLine->getEndPointHandle();
    sh.set(x.transform(s));
    eh.set(x.transform(e));
    solveRouteSketch();
    return 1;
}

// ---- candidate positions ----------------------------------------------------------------

void rtuiHandleClipCmd_c::placeRouteLineAtAxis() {
    // Works out four places around the axis at the offset, adds places around the wires already
    // there, and moves the line to the first. Old candidates go even when the method then stops
    // for want of a valid line or an offset in use.
    clearCandidatePlacements();
    if (!m_routeLine || !m_routeLine->isValid() || !m_useOffset) return;
    moFabricatedRoute_c* route = getRouteModel();
    const double d = lineDiameter(m_routeLine);
    setCommandState(uiBaseCommand_c::kHostStateAlternatives);
    // Marks the position as still to be accepted: isIdle answers 0, Tab may step through the
    // candidates, and onOk makes the dimension before it clears the mark.
    m_pendingPlacement = 1;
    const mgPoint_c start = m_routeLine->getLineStartPoint();
    mgPoint_c p0 = start, p1 = m_routeLine->getLineEndPoint();
    mgPoint_c a, b;
    if (axisEnds(m_referenceClipAxis, &a, &b)) {
        // p0 is the axis end on the side of the line's start, since the start is what gets placed.
        // Without an axis the line's own ends serve.
        const bool startSide = runsWithClipAxis(m_routeLine) != 0;
        p0 = startSide ? a : b;
        p1 = startSide ? b : a;
    }
    const mgVector_c axis = p1 - p0;
    mgVector_c u;
    // A start on an axis end shows no side to prefer, so any normal of the axis is taken.
    // Otherwise the line stays on the side where it already is.
    if (start.isSame(p0) || start.isSame(p1)) {
        u = axis.anyUnitNormal();
    } else {
        // Only the part across the axis: a line whose start lies off the
        // plane of P0 would otherwise get candidates off that plane, nearer
        // the axis than the offset.
        const mgVector_c toStart = start - p0;
        const mgVector_c along = axis.normalised();
        u = (toStart - along * toStart.dot(along)).normalised();
    }
    // A start on the axis but away from its ends leaves nothing across the axis, and a direction
    // along the axis would place the line on it. Both get a normal instead.
    if (u.cross(axis).isZero()) u = axis.anyUnitNormal();
    if (!m_relatedLines.IsEmpty() && m_offsetValue != 0.0 && route) {
        // q is the place the line would take first. A related wire that starts or ends there makes
        // the direction turn about the axis, away from that wire.
        const mgPoint_c q = p0 + u * m_offsetValue;
        mgVector_c v;
        for (POSITION p = m_relatedLines.GetHeadPosition(); p;) {
            sgLineHandle* l = asLine(m_relatedLines.GetNext(p));
            if (!l || !l->isValid()) continue;
            const double dl = lineDiameter(l);
            if (l->getLineStartPoint().isSame(q)) v = l->getLineStartPoint() - p0;
            else if (l->getLineEndPoint().isSame(q)) v = l->getLineEndPoint() - p0;
            if (v.isZero()) continue;
            // Wires thicker than twice the offset have no angle to turn by:
            // u stays as it is rather than turning by a number that is none.
            const double s = (dl + d) * 0.5 / m_offsetValue;
            if (!(std::fabs(s) <= 1.0)) continue;
            u = mg_RotateAtPoint(p0, 2.0 * std::asin(s), axis).transform(u);
        }
    }
    // w is square to both u and the axis, so u, -u, w and -w lie a quarter turn apart, all of them
    // in the plane across the axis.
    const mgVector_c w = u.cross(axis).normalised();
    // dd is a full width and r its half. An offset of 5 gives dd 10 and r 5; with an offset of 0
    // the wire's diameter is used, so a wire of 4 gives r 2 and the line still stands beside the
    // axis.
    const double dd = m_offsetValue != 0.0 ? 2.0 * m_offsetValue : d;
    const double r = dd / 2.0;
    for (const mgVector_c& dir : {u, -u, w, -w})
        m_candidates.push_back(mgXform_c::translation((p0 + dir * r).asVector()));
    m_currentCandidate = m_candidates.begin();
    if (!m_relatedLines.IsEmpty() && addCandidatesAroundWires(dd)) {
        setCommandState(uiBaseCommand_c::kHostStateAlternatives);
        m_pendingPlacement = 1;
    }
    // A candidate is a shift from the origin, so transforming the origin gives the place for the
    // line's start.
    moveRouteLineTo(m_currentCandidate->transform(mgPoint_c()));
    // The route's update mode is 1 just for this solve and goes back to 0 right after it.
    if (route) route->setUpdateMode(1, 1);
    updateRouteSketch();
    if (route) route->setUpdateMode(0, 1);
    updateSketchGraphics();
}

// Adds four places around each valid related wire and answers 1 when there was one. The places
// around the axis stay in front, so the first choice does not change.
int rtuiHandleClipCmd_c::addCandidatesAroundWires(double dd) {
    if (!m_routeLine || !m_routeLine->isValid() || !m_useOffset) return 0;
    if (!getRouteModel()) return 0;
    int added = 0;
    const mgPoint_c rs = m_routeLine->getLineStartPoint(), re = m_routeLine->getLineEndPoint();
    for (POSITION p = m_relatedLines.GetHeadPosition(); p;) {
        sgLineHandle* l = asLine(m_relatedLines.GetNext(p));
        if (!l || !l->isValid()) continue;
        const double dl = lineDiameter(l);
        const mgPoint_c ls = l->getLineStartPoint(), le = l->getLineEndPoint();
        const mgVector_c e = le - ls;
        // When the route line runs alongside the wire, the places begin on the side where the line
        // already is. Otherwise there is no such side, and any normal of the wire is used.
        const bool alongside = (le - re).isParallelTo(ls - rs) && !(rs - ls).isParallelTo(e);
        const mgVector_c u1 = alongside ? (rs - ls).normalised() : e.anyUnitNormal();
        const mgVector_c u2 = u1.cross(e).normalised();
        // The wire's radius plus half of dd. With a wire of 2 and an offset of 3, dd is 6 and the
        // new centre lies 1 + 3 = 4 from the wire's.
        const double rho = dl * 0.5 + dd * 0.5;
        for (const mgVector_c& dir : {u1, -u1, u2, -u2})
            m_candidates.push_back(mgXform_c::translation((ls + dir * rho).asVector()));
        m_currentCandidate = m_candidates.begin();
        added = 1;
    }
    return added;
}

void rtuiHandleClipCmd_c::checkCandidatePositions() {
    double d = lineDiameter(m_routeLine);
    // A line without a diameter of its own is measured with what the route gives for no particular
    // segment.
    if (d == 0.0) d = lineDiameter(nullptr);
    for (const mgXform_c& c : m_candidates) fitsInClipProfile(projectOntoClipPlane(c.transform(mgPoint_c())), d);
}

// Return accepts the placement and Tab moves the line to a candidate. The answer is 0 for these
// and for other keys.
int rtuiHandleClipCmd_c::onKeyDown(unsigned key, unsigned, unsigned) {
    if (key == VK_RETURN) {
        onOk();
        return 0;
    }
    if (key != VK_TAB) return 0;
    if (m_routeLine && m_routeLine->isValid() && m_pendingPlacement && !m_candidates.empty()) {
        if (m_currentCandidate == m_candidates.end()) m_currentCandidate = m_candidates.begin();
        // The place is read before the position steps on, so m_currentCandidate names the one the
        // next Tab will use. After the last it goes back to the first.
        const mgPoint_c at = m_currentCandidate->transform(mgPoint_c());
        if (++m_currentCandidate == m_candidates.end()) m_currentCandidate = m_candidates.begin();
        moveRouteLineTo(at);
        updateRouteSketch();
        const mgPoint_c s = m_routeLine->getLineStartPoint(), e = m_routeLine->getLineEndPoint();
        // Places around other wires are not at the old offset, so the offset is measured again
        // from the line as it now lies. onOk passes this value on, and because it is unchanged the
        // chosen place is kept.
        m_offsetValue = std::fabs(mgLine_c(m_axisPoint, m_axisDirection).distToLine(mgLine_c(s, (e - s).normalised())));
        updateSketchGraphics();
        validatePlacement();
    }
    refreshPage();
    return 0;
}

// ---- validity ---------------------------------------------------------------------------

void rtuiHandleClipCmd_c::validatePlacement() {
    // Tests the line at the point where it meets the clip's plane. An end on the plane is that
    // point; otherwise the end nearer the axis point is carried along the axis onto the plane. No
    // valid line counts as a valid placement.
    m_placementValid = 1;
    if (!m_routeLine || !m_routeLine->isValid()) return;
    const double d = lineDiameter(m_routeLine);
    const mgPlane_c plane(m_axisPoint, m_axisDirection);
    const mgPoint_c s = m_routeLine->getLineStartPoint(), e = m_routeLine->getLineEndPoint();
    mgPoint_c p;
    if (plane.isPointOn(s)) p = s;
    else if (plane.isPointOn(e)) p = e;
    else p = projectOntoClipPlane(s.distance(m_axisPoint) <= e.distance(m_axisPoint) ? s : e);
    // The opening comes first, and the wires are looked at only when the line fits it, so the
    // reason shown for a line that fails both is the opening.
    m_placementValid = fitsInClipProfile(p, d);
    if (m_placementValid) m_placementValid = isClearOfRelatedLines(p, d);
}

namespace {
// The diagonal of the box the clip part's own geometry spans, in the part's
// space: its axes, its route points and its connection points, each with
// the opening its diameter gives it across its direction.
double sizeOfClip(const moModel_c& part) {
    mgBBox_c box;
    for (const moRefAxis_c* a : part.getRefAxes()) {
        box.add(a->getStart());
        box.add(a->getEnd());
    }
    for (const moRoutePoint_c* rp : part.getRoutePoints()) box.add(rp->getPoint());
    for (const moConnectionPoint_c* cp : part.getConnectionPoints()) {
        const mgPoint_c p = cp->getPoint();
        const mgVector_c n = cp->getDirection().anyUnitNormal();
        const mgVector_c m = cp->getDirection().cross(n);
        // A diameter that is not finite counts as 0, which leaves just the point itself in the
        // box, and a negative one counts by its size.
        const double r = std::isfinite(cp->getDiameter()) ? std::fabs(cp->getDiameter()) / 2 : 0.0;
        for (const mgVector_c& v : {n * r, n * -r, m * r, m * -r}) box.add(p + v);
    }
    return box.width();
}
}  // namespace

// Works in the part's own space and turns the results into sketch space by x at the end. Without
// an axis, its geometry or its component the earlier frame stays.
void rtuiHandleClipCmd_c::computeClipFrame(moCompRefAxis_c* axis) {
    moComponent_c* comp = axis ? axis->getComponent() : nullptr;
    moRefAxis_c* data = axis ? axis->getRefGeom() : nullptr;
    if (!comp || !data) return;
    const mgXform_c x = comp->getTotalTransform() * assemblyToSketch();
    const mgPoint_c s = data->getStart(), e = data->getEnd();
    moModel_c* part = comp->getModel(0);
    mo3DProfileFeature_c* feature = part ? part->findProfileFeature(ut_LoadString(kClipProfileFeatureName)) : nullptr;
    if (part) m_clipSize = sizeOfClip(*part);
    mgPoint_c o;
    mgVector_c dir(0, 0, 0);
    if (feature) {
        const mgPlane_c& plane = feature->getPlane();
        // The axis end lying on the profile's plane becomes the origin, and the direction points
        // to it from the other end. For an axis from z 0 to z 10 and a profile at z 10, the origin
        // is z 10 and the direction is up; with the profile at z 0 it is down.
        if (plane.isPointOn(s, -1.0)) {
            o = s;
            dir = (s - e).normalised();
        } else if (plane.isPointOn(e, -1.0)) {
            o = e;
            dir = (e - s).normalised();
        } else {
            // With neither end on the plane, the origin is where the axis meets it. When they do
            // not meet, the origin falls back to the axis start, the direction has no length, and
            // the default further down applies.
            const mgVector_c along = (e - s).normalised();
            if (!plane.projectToPlaneOnViewLine(s, along, &o)) o = s;
            dir = (o - s).normalised();
        }
        auto side = [&](const mgPoint_c& a, const mgPoint_c& b) {
            const mgVector_c d = (b - a).normalised();
            // The sign tells which way round the origin the side runs, and the side is turned if
            // needed so that its normal points outward. With the origin at 0 and the direction
            // along z, a side from (1,-1) to (1,1) gives the normal (1,0), and so does the same
            // side drawn backwards.
            const mgVector_c n = (a - o).normalised().cross(d).normalised();
            clipProfileSegment_s rec;
            if (n.dot(dir) > 0) {
                rec = {x.transform(a), x.transform(b), mgUnitVector_c(x.transform(d.cross(dir)))};
            } else {
                rec = {x.transform(b), x.transform(a), mgUnitVector_c(x.transform((-d).cross(dir)))};
            }
            m_clipProfile.push_back(rec);
        };
        for (sgLineHandle l = feature->lineBegin(); l != feature->lineEnd(); feature->nextHandle(l))
            side(l.getLineStartPoint(), l.getLineEndPoint());
        for (sgSplineHandle sp = feature->splineBegin(); sp != feature->splineEnd(); feature->nextHandle(sp)) {
            // A spline is cut into chords, and each chord becomes a side of its own, so the
            // crossing test deals with straight sides alone. The order of the sides does not
            // matter there.
            const std::vector<mgPoint_c> pts = sp.tesselateByParams(0.0, 1.0, kSplineChords);
            for (size_t i = 1; i < pts.size(); ++i) side(pts[i - 1], pts[i]);
        }
    }
    // Reached without a profile feature, or when the profile gave no direction: the axis is then
    // taken as it was drawn, from its start.
    if (dir.isZero()) {
        dir = (e - s).normalised();
        o = s;
    }
    m_axisPoint = x.transform(o);
    m_axisDirection = mgUnitVector_c(x.transform(dir));
    // An offset given before the clip was known is checked now that its
    // reach is: refused, the offset in force stays, and the line is placed
    // at that one.
    if (m_offsetBeforeClip && isClipReachKnown()) {
        const double value = *m_offsetBeforeClip;
        // Forgotten before the check, so a refused value brings up its message once and is not
        // tried again with the next clip.
        m_offsetBeforeClip.reset();
        if (!offsetRefused(value)) m_offsetValue = value;
    }
}

// Slides the point along the axis into the plane through m_axisPoint. With that plane at 10 and
// the point at 4 along the axis, it moves by 6. Without an opening there is no plane to test in,
// and the point comes back as it is.
mgPoint_c rtuiHandleClipCmd_c::projectOntoClipPlane(const mgPoint_c& p) const {
    if (m_clipProfile.empty()) return p;
    return p + m_axisDirection * (m_axisPoint - p).dot(m_axisDirection);
}

// Gives the crossing as a fraction of the way from p1 to p2, where the side counts as endless. For
// a side at x 1 with normal (1,0), going from x 2 to x -2 gives 1/4 = 0.25, an entry because the
// way runs against the normal. -1 stands for no crossing: no length, no normal, or a way along the
// side; exiting is then not set.
double clipSideCrossing(const clipProfileSegment_s& side, const mgPoint_c& p1, const mgPoint_c& p2, bool* exiting) {
    const mgVector_c v = side.normal;
    const mgVector_c run = p2 - p1;
    if (p1 == p2 || v.isZero() || v.dot(run) == 0.0) return -1.0;
    if (exiting) *exiting = v.dot(run) >= 0.0;
    const mgPoint_c m = side.first.midPoint(side.second);
    return v.dot(p1 - m) / (-v).dot(run);
}

// Tests two diameters of the wire, square to each other, instead of its whole outline. Each must
// lie between its last entry into the opening and its first exit from it. With no sides to test
// against, the wire fits.
int rtuiHandleClipCmd_c::fitsInClipProfile(const mgPoint_c& p, double width) {
    const mgVector_c n = m_axisDirection.anyUnitNormal();
    const mgVector_c m = m_axisDirection.cross(n);
    const mgPoint_c ends[2][2] = {{p + n * (width / 2), p - n * (width / 2)},
                                  {p + m * (width / 2), p - m * (width / 2)}};
    int fits = 1;
    for (const auto& diameter : ends) {
        double firstExit = 1.0, lastEntry = 0.0;
        for (const clipProfileSegment_s& side : m_clipProfile) {
            bool exiting = false;
            const double t = clipSideCrossing(side, diameter[0], diameter[1], &exiting);
            if (t == -1.0) continue;
            if (exiting && t < firstExit) firstExit = t;
            if (!exiting && t > lastEntry) lastEntry = t;
        }
        // A crossing strictly between the ends means the diameter sticks out. In an opening from
        // -3 to 3, a wire of 4 centred at 0 has its crossings at -0.25 and 1.25 and fits; centred
        // at 2 it reaches 4, crosses at 0.25 and does not. An entry after the exit is a diameter
        // wholly outside.
        const bool inside = (firstExit > 0.0 && firstExit < 1.0) || (lastEntry > 0.0 && lastEntry < 1.0);
        if (inside || lastEntry > firstExit) fits = 0;
    }
    if (!fits) m_invalidReason = kReasonOutsideOpening;
    return fits;
}

// Measures between endless lines: one through p along the axis, the other along the related wire.
// Touching counts as a clash, so for diameters of 2 and 4 a distance of 3 is refused. This is why
// packing and rows put a small gap between wires.
int rtuiHandleClipCmd_c::isClearOfRelatedLines(const mgPoint_c& p, double width) {
    if (!getRouteModel() || !m_routeLine) return 1;
    const CString own = m_routeLine->getStringID();
    for (POSITION pos = m_relatedLines.GetHeadPosition(); pos;) {
        sgLineHandle* l = asLine(m_relatedLines.GetNext(pos));
        // The route line may itself be in the list; it is recognised by its string id, or it would
        // clash with itself.
        if (!l || !l->isValid() || l->getStringID().CompareNoCase(own) == 0) continue;
        const double dl = lineDiameter(l);
        const mgPoint_c ls = l->getLineStartPoint(), le = l->getLineEndPoint();
        const double dist = std::fabs(mgLine_c(p, m_axisDirection).distToLine(mgLine_c(ls, (le - ls).normalised())));
        if (dist <= (dl + width) * 0.5) {
            m_invalidReason = kReasonOnAnotherWire;
            return 0;
        }
    }
    return 1;
}

// Answers 1 when the line's start is nearer the axis start than its end is, and 0 when it is not
// or both are equally far. Without a line or an axis it answers 1, so the line's own start is
// used.
int rtuiHandleClipCmd_c::runsWithClipAxis(const sgLineHandle* line) const {
    mgPoint_c a, b;
    if (!line || !line->isValid() || !axisEnds(m_referenceClipAxis, &a, &b)) return 1;
    return a.distance(line->getLineStartPoint()) < a.distance(line->getLineEndPoint()) ? 1 : 0;
}

// ---- packing and rows -------------------------------------------------------------------

int compareLineDiameters(const CObject* x, const CObject* y) {
    // A plain comparison function has no command to ask, so it finds the route through the active
    // document.
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    moModel_c* target = doc ? doc->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route = routeOfModel(target);
    auto* lx = asLine(const_cast<CObject*>(x));
    auto* ly = asLine(const_cast<CObject*>(y));
    if (!route || !lx || !ly) return 0;
    // Gives 1 when the first wire is thinner and 0 otherwise, never a negative number. Equal wires
    // and a missing route give 0 too.
    return route->getSegmentDiameter(lx) < route->getSegmentDiameter(ly) ? 1 : 0;
}

// Packs the related wires around the axis. The first goes onto the axis, the second against the
// first, and later ones into a gap where they touch two wires already placed. The route line is
// listed first if it was not, so that it is packed with the others.
void rtuiHandleClipCmd_c::doPackagingofAllWiresRunningThrough(int sort) {
    moFabricatedRoute_c* route = getRouteModel();
    if (m_routeLine && !isRelated(*m_routeLine)) m_relatedLines.AddTail(new sgLineHandle(*m_routeLine));
    if (sort) m_relatedLines.sort(compareLineDiameters);
    if (!m_relatedLines.IsEmpty()) {
        if (sgLineHandle* first = asLine(m_relatedLines.GetHead())) setRouteLine(*first);
        convertToCoincidentConstraints();
    }
    // The request to put the wires back on the axis holds for one packing and is cleared here.
    if (m_replaceOnPacking) {
        makeRelatedLinesCoincident();
        m_replaceOnPacking = 0;
    }
    std::vector<sgLineHandle> placed;
    // Pairs of wires that touch each other. Each such pair offers two hollows, one on either side,
    // where a further wire can lie against both.
    std::vector<std::pair<int, int>> contacts;  // by index into placed
    std::vector<sgLineHandle> lines;
    for (POSITION p = m_relatedLines.GetHeadPosition(); p;)
        if (sgLineHandle* l = asLine(m_relatedLines.GetNext(p)); l && l->isValid()) lines.push_back(*l);
    for (size_t li = 0; route && li < lines.size(); ++li) {
        const sgLineHandle line = lines[li];
        removeCoincidentRelation();
        removeAxisRelations(line, 1);
        setRouteLine(line);
        addOffsetRelationToAxis();
        const double dL = lineDiameter(&line);
        if (placed.empty()) {
            placed.push_back(line);
        } else if (placed.size() == 1) {
            const sgLineHandle& pl = placed[0];
            const double dP = lineDiameter(&pl);
            const mgPoint_c pP = clipEndOf(pl), pL = clipEndOf(line);
            // The second wire keeps the side where it lies now. If both share a point there is no
            // side, and a normal of the axis is used.
            const mgVector_c u = pL == pP ? m_axisDirection.anyUnitNormal() : (pL - pP).normalised();
            // The distance is the sum of the radii plus the gap: wires of 4 and 2 end up 3 and the
            // gap apart.
            const mgPoint_c target = pP + u * ((dP + dL) * 0.5 + kContactGap);
            moveLineBy(line, target - pL);
            placed.push_back(line);
            contacts.emplace_back(0, 1);
        } else {
            // The pairs are tried in the order of the lines' indices in the sketch and not in the
            // order they came to touch. The sorting is done on a copy, while contacts keeps its
            // own order.
            std::vector<std::pair<int, int>> order = contacts;
            std::sort(order.begin(), order.end(), [&](const auto& x, const auto& y) {
                const int xa = placed[static_cast<size_t>(x.first)].getIndex(),
                          ya = placed[static_cast<size_t>(y.first)].getIndex();
                if (xa != ya) return xa < ya;
                return placed[static_cast<size_t>(x.second)].getIndex() <
                       placed[static_cast<size_t>(y.second)].getIndex();
            });
            bool done = false;
            for (const auto& [ia, ib] : order) {
                const sgLineHandle &la = placed[static_cast<size_t>(ia)], &lb = placed[static_cast<size_t>(ib)];
                // Half of the gap is added to each radius, so that two wires set at the sum of
                // these radii have the full gap between them.
                const double ra = lineDiameter(&la) / 2 + kHalfGap, rb = lineDiameter(&lb) / 2 + kHalfGap,
                             rL = dL / 2 + kHalfGap;
                // The angle at wire a in the triangle of the three centres, by the law of cosines,
                // with sides ra + rb, ra + rL and rb + rL. Three radii of 1 give (3 * 1 - 1) / (2
                // * 2) = 0.5, which is 60 degrees.
                const double theta = std::acos(((ra + rL + rb) * ra - rb * rL) / ((rb + ra) * (ra + rL)));
                const mgPoint_c pa = clipEndOf(la), pb = clipEndOf(lb);
                const mgVector_c v = pb - pa;
                const mgVector_c u1 = mg_RotateAtPoint(pa, theta, m_axisDirection).transform(v).normalised();
                const mgVector_c u2 = mg_RotateAtPoint(pa, -theta, m_axisDirection).transform(v).normalised();
                // The same hollow on both sides of the line from a to b; the new wire touches both
                // of them in either place.
                const mgPoint_c c1 = pa + u1 * (ra + rL), c2 = pa + u2 * (ra + rL);
                bool b1 = false, b2 = false;
                for (const sgLineHandle& other : placed) {
                    const mgPoint_c px = clipEndOf(other);
                    // The other wire's radius comes without its half gap. Wires a and b lie at the
                    // full sum and so just beyond this reach, and rounding does not make them
                    // block a place that touches them.
                    const double reach = lineDiameter(&other) * 0.5 + rL;
                    b1 = b1 || px.distance(c1) < reach;
                    b2 = b2 || px.distance(c2) < reach;
                }
                if (b1 && b2) continue;
                // The first side is taken when it is free, and the second only when the first is
                // blocked.
                const mgPoint_c c = b1 ? c2 : c1;
                // An angle that has no value gives a place that is not a number; the pair is then
                // passed over and the next one tried.
                if (!finite(c)) continue;
                moveLineBy(line, c - clipEndOf(line));
                placed.push_back(line);
                const int il = static_cast<int>(placed.size()) - 1;
                // The new wire touches both wires of the pair, so two new pairs, and with them new
                // hollows, are open to the wires that follow.
                contacts.emplace_back(ia, il);
                contacts.emplace_back(ib, il);
                done = true;
                break;
            }
            (void)done;
        }
        removeAxisRelations(line, 0);
    }
    // Wires whose ends were remembered earlier go back there, even if the packing has just moved
    // them.
    restoreWirePositions();
    if (route) updateRouteSketch();
    updateSketchGraphics();
    setCommandState(0);
}

// Sets the wires side by side along the row direction, to alternate sides of the first one, which
// stays where it is. Unlike packing, this measures from each line's start point.
void rtuiHandleClipCmd_c::lineUpRelatedLines() {
    moFabricatedRoute_c* route = getRouteModel();
    if (m_routeLine && !isRelated(*m_routeLine)) m_relatedLines.AddTail(new sgLineHandle(*m_routeLine));
    int k = 1;
    std::vector<sgLineHandle> placed;
    std::vector<sgLineHandle> lines;
    for (POSITION p = m_relatedLines.GetHeadPosition(); p;)
        if (sgLineHandle* l = asLine(m_relatedLines.GetNext(p))) lines.push_back(*l);
    for (size_t li = 0; route && li < lines.size(); ++li) {
        const sgLineHandle line = lines[li];
        removeCoincidentRelation();
        removeAxisRelations(line, 1);
        if (placed.empty()) {
            placed.push_back(line);
        } else {
            // k equals the number of wires placed. The second and third wires go next to the
            // first; from the fourth on, a wire goes beyond the one two places earlier, which lies
            // on the same side. With k 3 that is placed[1], and with k 4 it is placed[2].
            const sgLineHandle& pl = placed.size() >= 3 ? placed[static_cast<size_t>(k - 2)] : placed[0];
            mgVector_c dir = getRowDirection();
            if (dir.isZero()) {
                // The line was released above: it drives again before the
                // row stops, as every placed line does.
                removeAxisRelations(line, 0);
                break;
            }
            // An odd k keeps the direction and an even k turns it round, so the wires go out to
            // the two sides in turn.
            if (k % 2 == 0) dir = -dir;
            const mgPoint_c target =
                pl.getLineStartPoint() + dir * ((lineDiameter(&pl) + lineDiameter(&line)) * 0.5 + kContactGap);
            moveLineBy(line, target - line.getLineStartPoint());
            placed.push_back(line);
            ++k;
        }
        // The sketch is solved after each wire, so the next one is measured from where this one
        // has settled.
        if (sgSketch* sk = line.getSketch()) sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
        removeAxisRelations(line, 0);
    }
    if (route) updateRouteSketch();
    updateSketchGraphics();
    setCommandState(0);
}

void rtuiHandleClipCmd_c::restoreWirePositions() {
    if (m_rememberedLineEnds.empty()) return;
    for (POSITION p = m_relatedLines.GetHeadPosition(); p;) {
        sgLineHandle* l = asLine(m_relatedLines.GetNext(p));
        if (!l || !l->isValid()) continue;
        // The map is keyed by the index of the point at the clip's near side, so that is the end
        // to look up. The whole line moves by what this end is off, and lines without an entry
        // stay.
        const sgPointHandle end = runsWithClipAxis(l) ? l->getStartPointHandle() : l->getEndPointHandle();
        auto it = m_rememberedLineEnds.find(end.getIndex());
        if (it != m_rememberedLineEnds.end()) moveLineBy(*l, it->second - end.getPoint());
    }
    // The remembered ends serve once, so a later packing is not undone by old positions.
    m_rememberedLineEnds.clear();
}

void rtuiHandleClipCmd_c::setOffsetDirectionFromSelection(uoSelectedObj_c* selected) {
    // Anything but an edge is passed over, and the direction chosen before stays in force.
    if (selected && selected->isSelEdge()) m_offsetDirection = selected->getNormalDirection();
}

// ---- offset values and dimensions -------------------------------------------------------

namespace {
// How far the second of two lines meeting at an end steps off the first so
// that a distance between them can be dimensioned.
constexpr double kMeetingLinesStep = 1.001e-05;

// Goes by position: two separate points in the same place count as meeting. linesShareAnEnd asks
// the narrower question whether it is one and the same point.
bool linesMeetAtAnEnd(const sgEntHandle& a, const sgEntHandle& b) {
    if (a.getType() != sgEntHandle::typeLine || b.getType() != sgEntHandle::typeLine) return false;
    const sgLineHandle la(a), lb(b);
    for (const mgPoint_c& p : {la.getLineStartPoint(), la.getLineEndPoint()})
        for (const mgPoint_c& q : {lb.getLineStartPoint(), lb.getLineEndPoint()})
            if (p.isSame(q, -1.0)) return true;
    return false;
}

// Whether the two lines hold one end point in common: stepping the second
// off would carry the first's end along, and they would meet again.
bool linesShareAnEnd(const sgEntHandle& a, const sgEntHandle& b) {
    // Takes both entities to be lines without checking. The caller asks linesMeetAtAnEnd first,
    // which tests the types.
    const sgLineHandle la(a), lb(b);
    for (const sgPointHandle& p : {la.getStartPointHandle(), la.getEndPointHandle()})
        for (const sgPointHandle& q : {lb.getStartPointHandle(), lb.getEndPointHandle()})
            if (p == q) return true;
    return false;
}
}  // namespace

// The pair is the line or point to measure and then its reference, and both stay the caller's. An
// existing dimension between them is used again, so a repeated call does not pile up dimensions.
// Null means that none could be had.
moDisplayDistanceDim_c* rtuiHandleClipCmd_c::createOffsetDimension(std::vector<sgEntHandle*>& pair) {
    sgSketch* sk = routeSketch();
    if (pair.size() != 2 || !m_useOffset || !getRouteModel() || !sk || !pair[0] || !pair[1]) return nullptr;
    sgEntHandle *e0 = pair[0], *e1 = pair[1];
    // An existing one: between the two in this order, whatever it is; else
    // the last distance between them, either way round, that the geometry
    // does not drive.
    std::vector<int> dims;
    sk->getDisplayDims(*e0, &dims);
    for (int d : dims) {
        const sgDimension_s* rec = sk->getDisplayDim(d);
        // A dimension in this order that is not a distance ends the search with null; no second
        // one is put beside it.
        if (rec->entCount == 2 && rec->ents[0] == *e0 && rec->ents[1] == *e1)
            return rec->kind == sgDimension_s::distance ? keepDimension(sk, d) : nullptr;
    }
    // Searched from the back, so the one listed last is found first.
    for (auto it = dims.rbegin(); it != dims.rend(); ++it) {
        const sgDimension_s* rec = sk->getDisplayDim(*it);
        const bool between = rec->entCount == 2 && ((rec->ents[0] == *e0 && rec->ents[1] == *e1) ||
                                                    (rec->ents[0] == *e1 && rec->ents[1] == *e0));
        if (between && rec->valueType == sgValueDimDistance && rec->driving && !rec->alwaysDriven)
            return rec->kind == sgDimension_s::distance ? keepDimension(sk, *it) : nullptr;
    }
    // A new one at the present distance from the axis, made while the
    // selection holds its dimension flag. Its text sits by the first entity
    // (a related wire's own line, not the route line).
    const mgPoint_c textAt = e0->getType() == sgEntHandle::typeLine    ? sgLineHandle(*e0).findMidPoint()
                             : e0->getType() == sgEntHandle::typePoint ? sgPointHandle(*e0).getPoint()
                             : m_routeLine                             ? m_routeLine->findMidPoint()
                                                                       : mgPoint_c();
    // Its value is the distance it measures now: from a plane, the line's
    // distance to that plane; else the distance between the line and the
    // clip's axis.
    const double now =
        e1->getType() == sgEntHandle::typePlane
            ? std::fabs(sg3DPlaneHandle(*e1).getPlane().signedDistance(sgLineHandle(*e0).getLineStartPoint()))
            : std::fabs(mgLine_c(m_axisPoint, m_axisDirection)
                            .distToLine(mgLine_c(sgLineHandle(*e0).getLineStartPoint(),
                                                 sgLineHandle(*e0).getLine().direction())));
    uiSelectionMan_c* sel = m_assemblyDoc ? m_assemblyDoc->getSelectionMan() : nullptr;
    // Nothing between this and the reset below leaves the method, so the flag is taken back after
    // a refusal as well.
    if (sel) sel->setDimensionFlag(1);
    int made = sk->addDisplayDim(sgDimension_s::distance, e0, e1, now, 1, textAt);
    // Two lines meeting at an end have no distance to dimension: the second
    // steps off the first, across the axis, by a hair, and it is tried once
    // more. Lines joined at one point cannot step apart; and a second
    // refusal steps the line back, so the sketch is left as it was.
    if (made < 0 && linesMeetAtAnEnd(*e0, *e1) && !linesShareAnEnd(*e0, *e1)) {
        const mgVector_c step = m_axisDirection.anyUnitNormal() * kMeetingLinesStep;
        sk->applyXform({*e1}, mgXform_c::translation(step));
        made = sk->addDisplayDim(sgDimension_s::distance, e0, e1, now, 1, textAt);
        if (made < 0) sk->applyXform({*e1}, mgXform_c::translation(-step));
    }
    if (sel) sel->setDimensionFlag(0);
    // A refused creation leaves a negative index, which gives null here and ends the method before
    // the sketch is solved.
    moDisplayDistanceDim_c* dim = keepDimension(sk, made);
    if (!dim) return nullptr;
    moFabricatedRoute_c* route = getRouteModel();
    dim->setFeatureOwner(route ? static_cast<CObject*>(route->getRouteSketch()) : nullptr, 1);
    // The name counts from one while the index counts from zero: index 0 becomes D1.
    dim->setName(CString((L"D" + std::to_wstring(made + 1)).c_str()), 1);
    // The dimension is made with the distance measured now; the offset asked for replaces it only
    // when it is to be applied.
    if (m_applyOffset) dim->setValue(m_offsetValue, 1, 0);
    dim->setIncludeCovering(m_includeCovering);
    dim->setRouteCenterlineDim(m_useCenterlineDim);
    if (dim->isValid()) dim->setDriveState(0);
    dim->updateDisplay(0);
    // Solved afresh on a solver kept for the solve only.
    sk->clearAllSolverObjects(1);
    sk->cleanupDrag(1, 1, 0.0);
    // Persistent solving is on for just this one solve. The solver objects are cleared and the
    // solver invalidated beforehand, so the solve takes in the new dimension.
    sk->setPersistentSolving(1);
    sk->invalidatePersistentSolver();
    sk->enableArrayChangeNotification();
    sk->updateSplineTangStatus(1);
    sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    sk->setPersistentSolving(0);
    // The feature is rebuilt after the sketch is solved, so it is built on the settled positions.
    moUpdateEngine_c engine;
    rebuildRouteSketchFeature(sk, engine);
    return dim;
}

// Without an entity the line is dimensioned to the given axis, or to the clip's axis when none is
// given. With an entity, the line's nearer end is dimensioned to that entity, and the result is
// the second offset.
int rtuiHandleClipCmd_c::dimensionRouteLineTo(moCompRefAxis_c* reference, sgEntHandle* entity) {
    sgSketch* sk = routeSketch();
    if (!m_routeLine || !m_routeLine->isValid() || !sk) return 0;
    moCompRefAxis_c* ref = reference ? reference : m_referenceClipAxis;
    if (!entity) {
        sgEntHandle external;
        if (!ref || !ref->addExternalEntity(sk, assemblyToSketch(), &external) || !external.isExternal()) return 0;
        std::vector<sgEntHandle*> pair{m_routeLine, &external};
        moDisplayDistanceDim_c* dim = createOffsetDimension(pair);
        uiSelectionMan_c* sel = m_assemblyDoc ? m_assemblyDoc->getSelectionMan() : nullptr;
        // Which offset it is: the mark of the sketch reference picked last.
        uoSelectedObj_c* last = sel ? sel->getLastSelectedObj(uoSelRequest_c(uoSelRequestSketchReference)) : nullptr;
        // Mark 1, or no such reference at all, makes it the first offset, and another mark the
        // second. The member is set even when no dimension came about, and is then null.
        if (!last || last->getMark() == 1) m_dimension = dim;
        else m_otherDimension = dim;
        return dim ? 1 : 0;
    }
    const mgPoint_c s = m_routeLine->getLineStartPoint(), e = m_routeLine->getLineEndPoint();
    sgPointHandle nearer = s.distance(m_axisPoint) <= e.distance(m_axisPoint) ? m_routeLine->getStartPointHandle()
                                                                              : m_routeLine->getEndPointHandle();
    sgEntHandle first = nearer, second = *entity;
    // If the entity already has a dimension to this line or to one of its ends, its two entities
    // are taken in their stored order. createOffsetDimension then finds that dimension again
    // instead of making another beside it.
    for (int d : valueDimensionsOf(*entity)) {
        const sgDimension_s* rec = sk->getDisplayDim(d);
        if (rec->entCount != 2) continue;
        const sgEntHandle& other = rec->ents[0] == *entity ? rec->ents[1] : rec->ents[0];
        if (other == *m_routeLine || other == m_routeLine->getStartPointHandle() ||
            other == m_routeLine->getEndPointHandle()) {
            first = rec->ents[0];
            second = rec->ents[1];
            break;
        }
    }
    std::vector<sgEntHandle*> pair{&first, &second};
    m_otherDimension = createOffsetDimension(pair);
    return m_otherDimension ? 1 : 0;
}

// Answers 1 when at least one wire got its dimension.
int rtuiHandleClipCmd_c::dimensionRelatedLinesToReference() {
    // Each wire through the clip is dimensioned to the sketch reference the
    // person picked last (a plane or an axis of some component); with none
    // picked there is nothing to measure from, and nothing changes.
    uiSelectionMan_c* sel = m_assemblyDoc ? m_assemblyDoc->getSelectionMan() : nullptr;
    uoSelectedObj_c* picked = sel ? sel->getLastSelectedObj(uoSelRequest_c(uoSelRequestSketchReference)) : nullptr;
    std::unique_ptr<moRefWrapper_c> ref(picked ? picked->makeSketchExtRef() : nullptr);
    if (!getRouteModel() || !ref || !ref->isSketchExtRef()) return 0;
    const auto* extRef = static_cast<const moSketchExtRef_w*>(ref.get());
    // Which offset the dimensions are: the first when the newest item of
    // the selection carries the page's mark 1, else the second.
    uoSelectedObj_c* newest = sel->getLastSelected();
    const bool first = newest && newest->getMark() == 1;
    int made = 0;
    std::vector<sgLineHandle> lines;
    for (POSITION p = m_relatedLines.GetHeadPosition(); p;)
        if (sgLineHandle* l = asLine(m_relatedLines.GetNext(p)); l && l->isValid()) lines.push_back(*l);
    for (sgLineHandle& l : lines) {
        sgSketch* sk = l.getSketch();
        sgEntHandle external;
        // A wire whose sketch does not take the reference in as external geometry is passed over,
        // and the others still get theirs.
        if (!sk || !extRef->addExternalEntity(sk, assemblyToSketch(), &external) || !external.isExternal(1)) continue;
        std::vector<sgEntHandle*> pair{&l, &external};
        moDisplayDistanceDim_c* dim = createOffsetDimension(pair);
        // The member holds the dimension of the last wire handled; those of the earlier wires stay
        // in the sketch and in m_dims.
        if (first) m_dimension = dim;
        else m_otherDimension = dim;
        if (dim) made = 1;
    }
    return made;
}

namespace {
// The offset is measured from the sketch reference picked last, when that
// is a component's axis; else (null) from the clip's axis. An axis picked
// earlier is not what the person picked for this offset.
moCompRefAxis_c* lastPickedAxis(uiAssemblyDoc_c* doc) {
    uiSelectionMan_c* sel = doc ? doc->getSelectionMan() : nullptr;
    uoSelectedObj_c* last = sel ? sel->getLastSelectedObj(uoSelRequest_c(uoSelRequestSketchReference)) : nullptr;
    std::unique_ptr<moRefWrapper_c> ref(last ? last->makeSketchExtRef() : nullptr);
    if (!ref || !ref->isSketchExtRef() || ref->getKind() != moRefWrapper_c::kindAxis || !ref->getComponent())
        return nullptr;
    // The axis comes from the component and not from the reference, which is deleted on return.
    return ref->getComponent()->getCompRefAxis(ref->getEntityName());
}
}  // namespace

namespace {
// How far from the clip's axis a wire of diameter d can still touch the
// clip: its opening's farthest point plus the wire; without an opening
// drawn, the clip's own size plus the wire.
double clipReach(const std::list<clipProfileSegment_s>& profile, const mgPoint_c& axisPoint, double size, double d) {
    // An opening whose farthest point is 6 from the axis gives a reach of 8 for a wire of 2. An
    // offset of 8 is still accepted, and 8.1 is refused.
    if (profile.empty()) return size + d;
    double far = 0.0;
    for (const clipProfileSegment_s& side : profile)
        far = std::max({far, side.first.distance(axisPoint), side.second.distance(axisPoint)});
    return far + d;
}
}  // namespace

// Answers 1, after showing the message, for a value that may not be used. Zero passes, a negative
// value does not, and callers have changed nothing yet when they ask.
int rtuiHandleClipCmd_c::offsetRefused(double value) {
    // Past the clip's reach the line would leave the clip altogether, and
    // a number that is none places it nowhere: either is refused before
    // anything moves. Before a clip is picked there is no reach to go by;
    // the first offset then waits for the clip (setDimensionValue).
    if (std::isfinite(value) && value >= 0.0 &&
        (!isClipReachKnown() || value <= clipReach(m_clipProfile, m_axisPoint, m_clipSize, lineDiameter(m_routeLine))))
        return 0;
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    ui_MessageBox(ut_FormatString1(kOffsetOutOfReachMsg, CString(fromUtf8(text))), MB_ICONEXCLAMATION);
    return 1;
}

// Checks the value, places the line if the value is new, and then makes or finds its dimension and
// sets it. The answer is 1 only when the first offset's dimension could be updated; a 0 can still
// mean that the line was moved.
int rtuiHandleClipCmd_c::setDimensionValue(double value) {
    if (offsetRefused(value)) return 0;
    if (!isClipReachKnown()) {
        // Without a clip there is no axis to place the line beside and no
        // reach to check the value by: the value waits, and nothing moves,
        // until the clip is picked (computeClipFrame).
        m_offsetBeforeClip = value;
        return 0;
    }
    m_offsetBeforeClip.reset();
    // The ends are noted before the line is placed, since the other wires of a bundle must later
    // make the same move.
    const mgPoint_c oldStart = m_routeLine ? m_routeLine->getLineStartPoint() : mgPoint_c();
    const mgPoint_c oldEnd = m_routeLine ? m_routeLine->getLineEndPoint() : mgPoint_c();
    const double previous = m_offsetValue;
    m_offsetValue = value;
    // An unchanged value must not place the line again: that would put it back on the first
    // candidate and lose the one chosen with Tab.
    if (value != previous) placeRouteLineAtAxis();
    int result = 0;
    if (m_useOffset && dimensionRouteLineTo(lastPickedAxis(m_assemblyDoc), nullptr) && m_dimension && m_useOffset) {
        if (m_offsetValueGiven) m_dimension->setValue(value, 1, 0);
        m_dimension->updateDisplay(0);
        moUpdateEngine_c engine;
        rebuildRouteSketchFeature(routeSketch(), engine);
        if (sgSketch* route = routeSketch()) route->validateAllConstraints();
        updateSketchGraphics();
        validatePlacement();
        result = 1;
    }
    // Runs without a dimension as well, because the line may have moved and its bundle has to
    // follow.
    updateDiscreteWireData(oldStart, oldEnd);
    return result;
}

// Changes the second offset's dimension but does not make one: without it, or with the offset off,
// the value is stored and the answer is 0.
int rtuiHandleClipCmd_c::setOtherDimensionValue(double value) {
    if (offsetRefused(value)) return 0;
    const mgPoint_c oldStart = m_routeLine ? m_routeLine->getLineStartPoint() : mgPoint_c();
    const mgPoint_c oldEnd = m_routeLine ? m_routeLine->getLineEndPoint() : mgPoint_c();
    setOtherOffsetValue(value);
    int result = 0;
    if (m_otherDimension && m_useOffset) {
        m_otherDimension->setValue(value, 1, 0);
        m_otherDimension->updateDisplay(0);
        // The drive state is set only when a first offset exists beside this one and the dimension
        // is valid in the sketch.
        if (m_dimension && m_otherDimension->getSketchDimPtr() && m_otherDimension->isValid())
            m_otherDimension->setDriveState(0);
        moUpdateEngine_c engine;
        rebuildRouteSketchFeature(routeSketch(), engine);
        rebuildRouteSketchFeature(routeSketch(), engine);
        if (sgSketch* route = routeSketch()) route->validateAllConstraints();
        updateSketchGraphics();
        validatePlacement();
        result = 1;
    }
    updateDiscreteWireData(oldStart, oldEnd);
    return result;
}

void rtuiHandleClipCmd_c::updateDiscreteWireData(mgPoint_c oldStart, mgPoint_c) {
    if (!m_routeLine || !m_routeLine->isValid() || !m_assemblyDoc) return;
    // The bundle is the one of the route being edited.
    uiAssemblyDoc_c* active = m_assemblyDoc->getActiveRoute();
    moFabricatedRoute_c* route = active && active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))
                                     ? static_cast<uiRouteFab_c*>(active)->getMoFabricatedRoute()
                                     : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    moDiscreteWire_c* wires = route ? route->getDiscreteWire() : nullptr;
    // A line outside the bundle has no companions to take along, so nothing is changed.
    if (!sk || !wires || !wires->isEntityInDiscreteBundle(m_routeLine)) return;
    // The shift of the line's start stands for the whole line, so the old end is not needed.
    const mgVector_c delta = m_routeLine->getLineStartPoint() - oldStart;
    suDynamicArray<sgEntHandle> lines, extra;
    wires->getAllTheLinesPassingThroughClipInBundle(m_routeLine, &lines);
    std::multimap<int, mgPoint_c> points;
    std::map<int, int> wireOfLine;
    const std::vector<int> wireIds =
        wires->createDiscreteWireDataForRouteThroughClip(lines, &extra, &points, &wireOfLine, true);
    for (const sgEntHandle& h : lines) {
        // The route line has already made the move; moving it again would double it.
        if (h.getIndex() == m_routeLine->getIndex()) continue;
        for (int i : relationsOf(h)) {
            const sgRelation_s r = *sk->getRelation(i);
            // Parallel and coincident relations, and the dimensions below, tie the wire to its old
            // place. They go before the move, or the solve that follows could pull it back.
            if (r.kind == sgConstraintParallel || r.kind == sgConstraintCoincident)
                sk->removeConstraint(r.kind, &r.ents[0], &r.ents[1]);
        }
        for (int d : valueDimensionsOf(h)) sk->deleteDispDim(d);
        moveLineBy(sgLineHandle(h), delta);
    }
    updateRouteSketch();
    // The finishing step gets the wires the preparation named, as the
    // flexible route hands them on.
    wires->postProcessDiscreteWireDataForRouteThroughClip(lines, points, wireOfLine, wireIds, false);
}

// Takes over a line that is already in the sketch. Its first two dimensions become the two
// offsets, and the axes its dimensions and relations refer to are picked as if by hand. A line
// without dimensions leaves the earlier offset pointers as they are.
void rtuiHandleClipCmd_c::setNewLine(sgLineHandle& line) {
    setRouteLine(line);
    sgSketch* sk = line.getSketch();
    if (!sk) return;
    std::vector<sgRefWrapper_s> wrappers;
    int n = 0;
    bool cleared = false;
    for (int d : valueDimensionsOf(line)) {
        ++n;
        // Cleared once, at the first dimension, so that a line with just one does not keep the
        // second offset of the line before it.
        if (!cleared) {
            m_dimension = nullptr;
            m_otherDimension = nullptr;
            cleared = true;
        }
        const sgDimension_s* rec = sk->getDisplayDim(d);
        for (int k = 0; k < rec->entCount; ++k)
            for (const sgRefWrapper_s& w : rec->ents[k].getRefWrappers()) wrappers.push_back(w);
        if (n == 1) m_dimension = keepDimension(sk, d);
        if (n == 2) m_otherDimension = keepDimension(sk, d);
    }
    for (int i : relationsOf(line)) {
        const sgRelation_s* r = sk->getRelation(i);
        if (r->kind != sgConstraintParallel && !isAxisRelation(r->kind)) continue;
        for (int k = 0; k < r->entCount; ++k)
            for (const sgRefWrapper_s& w : r->ents[k].getRefWrappers()) wrappers.push_back(w);
    }
    // The references are gathered beforehand and used only now, because picking an axis runs
    // through the sketch's relations itself. With several axes, the last becomes the reference.
    for (const sgRefWrapper_s& w : wrappers)
        if (w.object && w.object->IsKindOf(RUNTIME_CLASS(moCompRefAxis_c)))
            setClipAxisFromSelection(static_cast<moCompRefAxis_c*>(w.object));
}

int rtuiHandleClipCmd_c::processCoincidentConstraintOnOk() {
    if (!m_routeLine || !m_routeLine->isValid()) return 1;
    sgSketch* sk = m_routeLine->getSketch();
    bool onAxis = false;
    for (int i : relationsOf(*m_routeLine)) onAxis = onAxis || isAxisRelation(sk->getRelation(i)->kind);
    // A line held on the axis has no offset to show, so its dimensions are deleted. Without such a
    // relation they stay; the answer is 1 in either case.
    if (onAxis)
        for (int d : valueDimensionsOf(*m_routeLine)) sk->deleteDispDim(d);
    updateSketchGraphics();
    return 1;
}

void rtuiHandleClipCmd_c::deleteOtherDimension() {
    if (!m_routeLine || !m_routeLine->isValid()) return;
    const std::vector<int> dims = valueDimensionsOf(*m_routeLine);
    // The second offset is the second in the line's own list, the same order setNewLine reads them
    // in. With one dimension nothing is deleted, but the pointer is cleared all the same.
    if (dims.size() > 1) m_routeLine->getSketch()->deleteDispDim(dims[1]);
    m_otherDimension = nullptr;
    solveRouteSketch();
}

// Names the dimensions after their line, the mode and a running number. Mode 0 gives Auto, mode 2
// Manual, and other modes change no name.
void rtuiHandleClipCmd_c::renameOffsetDimensions(int mode) {
    int n = 1;
    for (POSITION p = m_relatedLines.GetHeadPosition(); p;) {
        sgLineHandle* l = asLine(m_relatedLines.GetNext(p));
        if (!l || !l->isValid()) continue;
        for (int d : valueDimensionsOf(*l)) {
            // The line's id is text, never a format: only the number is
            // formatted, then appended.
            wchar_t number[32];
            std::swprintf(number, 32, mode == 0 ? L"_Auto%d" : L"_Manual%d", n);
            if (mode == 0 || mode == 2) {
                moDisplayDim_c dim(l->getSketch(), d, CString());
                dim.getModelDimPtr()->setName(CString((l->getStringID().str() + number).c_str()), 1);
            }
            // The number runs on over the lines: a line A with two dimensions and a line B with
            // one give A_Auto1, A_Auto2 and B_Auto3.
            ++n;
        }
    }
}

// Reads the mode back from the names renameOffsetDimensions gives, and the first name that matches
// decides. -1 means there are no related lines, and 1 that no name carries either word.
int rtuiHandleClipCmd_c::getOffsetDimensionMode() {
    if (m_relatedLines.IsEmpty()) return -1;
    for (POSITION p = m_relatedLines.GetHeadPosition(); p;) {
        sgLineHandle* l = asLine(m_relatedLines.GetNext(p));
        if (!l || !l->isValid()) continue;
        for (int d : valueDimensionsOf(*l)) {
            const std::wstring& name = l->getSketch()->getDisplayDim(d)->name;
            if (name.find(L"Auto") != std::wstring::npos) return 0;
            if (name.find(L"Manual") != std::wstring::npos) return 2;
        }
    }
    return 1;
}

sgLineHandle rtuiHandleClipCmd_c::findRelatedLineByStringId(const CString& text) {
    for (POSITION p = m_relatedLines.GetHeadPosition(); p;) {
        sgLineHandle* l = asLine(m_relatedLines.GetNext(p));
        // The id may stand anywhere in the text, so a dimension name such as the id followed by
        // _Auto1 leads back to its line. The first match wins; without one the route line is the
        // answer.
        if (l && l->isValid() && text.str().find(l->getStringID().str()) != std::wstring::npos) return *l;
    }
    return getNewlyCreatedLine();
}

int rtuiHandleClipCmd_c::markSegmentForClipRouting(sgEntHandle* segment, int flag) {
    sgSketch* sk = segment ? segment->getSketch() : nullptr;
    if (!sk || !segment->isValid()) return 0;
    if (flag == 1) {
        // Lines are not fixed here, only other kinds of segment, and those only when the sketch
        // permits it.
        if (segment->getType() == sgEntHandle::typeLine || !sk->okToAddConstraint(sgConstraintFixed, segment)) return 0;
        return sk->addConstraint(sgConstraintFixed, segment) ? 1 : 0;
    }
    // Another flag takes the fixing away again. The 0 that follows means that nothing was added,
    // not that the removal failed.
    sk->removeConstraint(sgConstraintFixed, segment);
    return 0;
}

// Joins a spline to an end of the clip's line and makes it run into the line smoothly. Both out
// and the answer are the end point the spline had on entry, even after that end has been replaced,
// and an empty handle without a valid spline.
sgPointHandle rtuiHandleClipCmd_c::getClipLineStartPoint(sgPointHandle& out, sgSplineHandle* spline, sgLineHandle* line,
                                                         unsigned char flag) {
    out = spline && spline->isValid() ? spline->getEndPointHandle() : sgPointHandle();
    // A valid route line goes before the line passed in, which serves only when there is none.
    const sgLineHandle* use = m_routeLine && m_routeLine->isValid() ? m_routeLine
                              : line && line->isValid()             ? line
                                                                    : nullptr;
    sgSketch* sk = spline ? spline->getSketch() : nullptr;
    if (!use || !sk || !spline->isValid()) return out;
    const sgPointHandle ls = use->getStartPointHandle(), le = use->getEndPointHandle();
    const sgPointHandle ss = spline->getStartPointHandle(), se = spline->getEndPointHandle();
    // A spline that already shares an end with the line is joined, and reshaping it would undo
    // that.
    if (ss == ls || ss == le || se == ls || se == le) return out;
    // The spline becomes a plain two-point spline without its dimensions.
    suDynamicArray<sgPointHandle> pts;
    spline->getPointList(&pts);
    // Removes the inner points from the back and keeps the first and the last: of five points,
    // those at 3, 2 and 1 go.
    for (int i = pts.count() - 2; i >= 1; --i) spline->removeSplinePoint(pts[i]);
    for (int d : valueDimensionsOf(*spline))
        if (sk->getDisplayDim(d)->entCount == 1) sk->deleteDispDim(d);
    // It ends on the line's end away from where it ended, so the route enters
    // the line there and leaves at the end nearer its old destination.
    const mgPoint_c q = se.getPoint();
    const bool toEnd = q.distance(ls.getPoint()) <= q.distance(le.getPoint());
    const sgPointHandle to = toEnd ? le : ls;
    // When the sketch refuses the new end, the method stops before the relations of the old end
    // are touched.
    if (!spline->replaceEndPoint(se.getIndex(), to.getIndex())) return out;
    const mgVector_c d = use->getDirectionAtEnd(toEnd ? 1 : 0);
    for (int i : relationsOf(*spline)) {
        const sgRelation_s r = *sk->getRelation(i);
        bool withLine = false, atOldEnd = false;
        for (int k = 0; k < r.entCount; ++k) {
            withLine = withLine || r.ents[k] == *use;
            atOldEnd = atOldEnd || r.ents[k] == se;
        }
        // A relation with the line itself stays, and so does one that does not hold the old end.
        // The others held the spline at a place it has left; each is removed and tangency to the
        // line is set up instead.
        if (withLine || !atOldEnd) continue;
        sk->removeConstraint(r.kind, &r.ents[0], r.entCount > 1 ? &r.ents[1] : nullptr,
                             r.entCount > 2 ? &r.ents[2] : nullptr);
        spline->addTangencyCondition(to, -d * 0.1, 0);
        spline->updateSplineCurve(1);
        sk->addConstraint(sgConstraintTangent, spline, use);
    }
    if (flag && m_routeDoc) {
        // The document's updates are held back while the bend radius is corrected and come back on
        // afterwards, so that it is not updated on half-finished geometry.
        m_routeDoc->setUpdateMode(0);
        m_routeDoc->suppressPropertyDialog(0);
        if (spline->isValid()) {
            suObList entities;
            // The list borrows the spline for this call; it is not emptied with deleteAll, so the
            // handle stays the caller's.
            entities.AddTail(spline);
            m_routeDoc->correctMinBendRadiusFaultsForGivenEntities(&entities, nullptr);
        }
        m_routeDoc->setUpdateMode(1);
        m_routeDoc->suppressPropertyDialog(1);
        uiAssemblyDoc_c* active = m_assemblyDoc ? m_assemblyDoc->getActiveRoute() : nullptr;
        if (active && active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)))
            if (moFabricatedRoute_c* r = static_cast<uiRouteFab_c*>(active)->getMoFabricatedRoute();
                r && r->getPropertySketchMap())
                r->getPropertySketchMap()->update();
    }
    return out;
}

// ---- OK ---------------------------------------------------------------------------------

void rtuiHandleClipCmd_c::onOk() {
    // No route line yet (or the page let go of it): nothing to accept, and
    // the clip, its wires and a placement still pending stay for the next
    // line.
    if (!m_routeLine) return;
    if (m_pendingPlacement) {
        // The value is the one already in force, so the line is not placed again: this makes the
        // dimension at the place chosen and lets the bundle follow.
        setDimensionValue(m_offsetValue);
        // Cleared after the value is set, because a placement made on the way would raise the mark
        // again.
        m_pendingPlacement = 0;
        refreshPage();
    } else if (!m_routeLine->isValid()) {
        // The line went from the sketch: the next pick starts on a clean clip.
        resetClip();
    }
}
