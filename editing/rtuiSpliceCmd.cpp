/*
 * Places a splice on a route segment in the sketch being edited. iRun takes over a suitable
 * earlier selection and installs a sketch filter; onDynamicHighlight applies the same rule,
 * rejects, to what the cursor is over. onStartDrag does the work: it clears a fixed length or a
 * spline's own dimensions, finds or creates the split point, selects it and asks the route
 * document to add the splice. m_route is read once at construction, and the filter, highlight and
 * fixed-length lookup depend on it. The undo object passes to the splice step on success and is
 * undone and deleted when the splice is declined.
 */
#include "editing/rtuiSpliceCmd.h"
#include "app/messageBox.h"
#include "log/hostLog.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/routeCommandIds.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgDimension.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/CMainFrame.h"
#include "ui/modelDocInterface.h"
#include "ui/skRouteSpliceUndoObject.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <vector>

IMPLEMENT_DYNAMIC(rtuiSpliceCmd_c, uiSplitRouteCmd_c)

namespace {
constexpr int kCursorNoPick = 4200;
// Counted in halved screen tolerances: with a screen tolerance of 0.002, tol is 0.001 and a click
// more than 0.004 off the segment is refused.
constexpr double kProjectionFactor = 4.0;

// The stub line a splice of the route sits on.
bool isSpliceStub(moPropertySketchMap_c* map, const sgEntHandle* e) {
    if (!map || e->getType() != sgEntHandle::typeLine) return false;
    for (const auto& [point, junction] : map->copyJunctions())
        if (junction.isSplicePoint() && junction.getSpliceStubLine() == e->getIndex()) return true;
    return false;
}

// How many of the route's in-line fitting records stand on the entity.
int countedByRoute(moFabricatedRoute_c* route, const sgEntHandle* e) {
    // Only in-line fittings whose handle equals the entity are counted; other fittings and records
    // without a handle do not add to n.
    std::vector<moFabRouteFittingRef_c*> all;
    route->getAllFittings(&all);
    int n = 0;
    for (moFabRouteFittingRef_c* f : all)
        if (f && f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)))
            if (const sgEntHandle* h = static_cast<moFabRouteInLineFittingRef_c*>(f)->getHandle(); h && *h == *e) ++n;
    return n;
}

}  // namespace

moFabricatedRoute_c* rtuiSpliceCmd_c::routeOfEditTarget(uiModelDoc_c* doc) {
    moModel_c* m = doc ? doc->getEditTargetModel() : nullptr;
    return routeOfModel(m);
}

void rtuiSpliceCmd_c::tellPageCommandEnded(uiModelDoc_c* doc, CObject* command) {
    uiDvePage_c* page = modelDocInterface_c::getDVEDialog(doc);
    if (page && page->getTemplateId() == kPageSplice) page->commandEnded(command);
}

rtuiSpliceCmd_c::rtuiSpliceCmd_c(uiModelDoc_c* doc, const CString&, moJunction_c** junction)
    : uiSplitRouteCmd_c(doc ? doc->getSketchInProgress() : nullptr, doc, 0),
      m_path(L"electrical\\splice\\Splice.qmlprt"), m_slot(junction), m_route(routeOfEditTarget(doc)) {}

rtuiSpliceCmd_c::~rtuiSpliceCmd_c() {
    // The filter names this command: it goes with it on every way out.
    removeFilter();
    clearSelectionManipulators(getDocument());
    tellPageCommandEnded(getDocument(), this);
}

void rtuiSpliceCmd_c::clearSelectionManipulators(uiModelDoc_c* doc) {
    uiSelectionMan_c* sel = doc ? doc->getSelectionMan() : nullptr;
    if (!sel) return;
    // Only the last item decides: an earlier manipulator in the list does not stop the clearing.
    const uoSelectedObj_c* last = sel->items().empty() ? nullptr : sel->items().back();
    if (last && last->isSelManipulator() && last->getSelManipulatorFlag()) return;
    sel->clearManipulators();
}

void rtuiSpliceCmd_c::removeFilter() {
    // Another filter may have been set since; comparing first means the repeated calls from iDone,
    // iAbort and the destructor do not remove one that belongs to someone else.
    if (getSketchFilterFn(getDocument()) == &rtuiSpliceCmd_c::sketchFilter)
        setSketchFilterFn(getDocument(), nullptr, nullptr);
}

// The first matching rule decides. Without a property map only the validity, guideline and
// construction checks apply, and everything else is accepted. With one, entities carrying in-line
// fittings are refused; then a segment passes if it has a route property, and a point passes
// unless it is a splice point or holds an in-line fitting.
int rtuiSpliceCmd_c::rejects(moFabricatedRoute_c* route, const sgEntHandle* e) {
    if (!e || !e->isValid()) return 1;
    if (e->isTempRatsEnt() || e->isConstructionGeom()) return 1;
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (isSpliceStub(map, e)) return 1;
    if (!map) return 0;
    if (countedByRoute(route, e) > 0) return 1;
    if (!e->isPoint()) return map->getPropertyEx(e) ? 0 : 1;
    const sgPointHandle pt(*e);
    moJunction_c* j = map->getJunction(&pt);
    if (j && j->isSplicePoint()) return 1;
    return map->getInlineFitting(pt.getIndex()) ? 1 : 0;
}

// The data pointer is checked by run-time class before use; for anything but a splice command the
// answer is 0, so nothing is rejected.
int rtuiSpliceCmd_c::sketchFilter(const sgEntHandle* entity, void* data) {
    auto* o = static_cast<CObject*>(data);
    if (!o || !o->IsKindOf(RUNTIME_CLASS(rtuiSpliceCmd_c))) return 0;
    return rejects(static_cast<rtuiSpliceCmd_c*>(o)->m_route, entity);
}

uiUndoObject_c* rtuiSpliceCmd_c::createUndoObject(const CString& name) {
    // Made on the first call and reused: a later call returns the same object and its name is
    // ignored.
    if (!getCurUndoObject()) setCurUndoObject(new skRouteSpliceUndoObject(getDocument(), nullptr, name, 0, nullptr, 1));
    return getCurUndoObject();
}

int rtuiSpliceCmd_c::iRun() {
    initSkSelect(1, 1, 1);
    uiSelectionMan_c* sel = getDocument() ? getDocument()->getSelectionMan() : nullptr;
    // The pick is the sketch item selected last; a point selected after a
    // segment is the pick, and a point is nothing to split.
    uoSelectedObj_c* last = nullptr;
    if (sel)
        for (auto it = sel->items().rbegin(); it != sel->items().rend() && !last; ++it)
            if (const int t = (*it)->getSelType();
                t == uoSelType_sketchSegment || t == uoSelType_sketchPoint || t == uoSelType_sketchPickOther)
                last = *it;
    if (!getSketch() || !getSketch()->getSketch()) return 0;
    // Set only after the sketch check, so a start that returns 0 there leaves no filter behind.
    setSketchFilterFn(getDocument(), &rtuiSpliceCmd_c::sketchFilter, this);
    if (last && last->isSketchItem())
        if (sgEntHandle* e = last->getSketchEntity(); e && e->isSegment() && !isClosed(*e)) setPickedEntity(e);
    if (sel) sel->clear(1, 1, 1, 0, 0, 1);
    if (sgEntHandle* picked = getPickedEntity()) hostLogLine("preview line " + toUtf8(picked->getStringID().str()));
    return 1;
}

void rtuiSpliceCmd_c::iAbort() {
    removeFilter();
}

void rtuiSpliceCmd_c::iDone() {
    removeFilter();
}

void rtuiSpliceCmd_c::onDynamicHighlight(uiBaseView_c* view, const mgPoint_c& point) {
    // The base picks first and the rule is applied to its result; calling it later could let a
    // refused entity back in.
    uiSplitRouteCmd_c::onDynamicHighlight(view, point);
    // The base may have highlighted nothing pickable; anything the rule
    // refuses is no pick.
    if (getPickedEntity() && rejects(m_route, getPickedEntity())) {
        setPickedEntity(nullptr);
        setCursorId(kCursorNoPick, 1);
    }
}

int rtuiSpliceCmd_c::onStartDrag(uiBaseView_c* view, const mgPoint_c& point) {
    sgEntHandle* picked = getPickedEntity();
    sgSketch* sk = getSketch() ? getSketch()->getSketch() : nullptr;
    if (!picked || !sk) return 0;
    mgPoint_c p = point;
    if (searchSnapPoint(view, p, &getSnapHandle(), 1)) setSnapFound(1);
    const double tol = getScreenToleranceInView(view, 1.0) * 0.5;
    uiRouteFab_c* routeDoc = routeDocument();
    if (!routeDoc) return 0;
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    moBaseRouteProperty_c* prop = map ? map->getProperty(picked) : nullptr;
    if (prop && (prop->fixedLength() > 0 || prop->isFixedLengthOn())) {
        // Cancel returns before the sketch or the fixed length is changed.
        if (ui_MessageBoxId(kMsgFixedLengthAtJunction, MB_OKCANCEL) != IDOK) return 0;
        // The whole fixed length goes: its record, the record's callouts and
        // the hold on the other segments of a group, not only this line's
        // mark (a record left behind would show a length nothing keeps).
        routeDoc->removeFixedLength(prop, -1, 1);
    } else if (picked->getType() == sgEntHandle::typeSpline) {
        std::vector<int> dims;
        sk->getDisplayDims(*picked, &dims);
        // Only dimensions on this spline alone are deleted; one that also involves another entity
        // stays. The ids were collected beforehand, so deleting does not disturb the loop.
        for (int d : dims)
            if (const sgDimension_s* dim = sk->getDisplayDim(d); dim && dim->entCount == 1) sk->deleteDispDim(d);
    }
    int answer = 1;
    bool atEnd = true;
    sgSegmentHandle seg(*picked);
    // The end points are tried before a split: a click within tol of one reuses that existing
    // point, and answer stays 1.
    if (seg.isValid() && p.isSame(seg.getStartPoint(), tol)) {
        getSplitPointHandle() = seg.getStartPointHandle();
    } else if (seg.isValid() && p.isSame(seg.getEndPoint(), tol)) {
        getSplitPointHandle() = seg.getEndPointHandle();
    } else {
        atEnd = false;
        mgPoint_c q;
        if (!getClosestPoint(seg, p, &q) || q.distance(p) > kProjectionFactor * tol) return 0;
        answer = uiSplitOpenSegmCmd_c::onStartDrag(view, point);
        if (!answer) return 0;
    }
    if (!getSplitPointHandle().isValid()) return answer;
    if (atEnd) {
        // No split: the sketch has not changed, nothing of this command to undo.
        delete getCurUndoObject();
        setCurUndoObject(nullptr);
    }
    uiSelectionMan_c* sel = getDocument()->getSelectionMan();
    // The split point is selected before OnAddSplice, whose arguments do not include it.
    if (sel) sel->submit(new uoSelSketchPoint_c(getSplitPointHandle()), 1, 1);
    setEntityChanged(kEntityChangedBySplit, 0);
    // An empty slot gives the splice an empty name and both flags as 1.
    moJunction_c* pageJunction = m_slot ? *m_slot : nullptr;
    moJunction_c* made = nullptr;
    // Remembered before the call so that a declined splice can be undone below; it is null when an
    // end point was taken, since then nothing was split.
    uiUndoObject_c* own = getCurUndoObject();
    routeDoc->OnAddSplice(pageJunction ? pageJunction->name() : CString(), m_path, CString(),
                          pageJunction ? pageJunction->getaddToBomFlag() : 1,
                          pageJunction ? pageJunction->getaddToconnectorTableFlag() : 1, &made, m_refName, own, 0);
    m_placed = 1;
    if (made && made->isSplicePoint()) {
        if (sel) sel->clear(1, 1, 1, 0, 0, 1);
        // The splice's step took the command's undo object.
        setCurUndoObject(nullptr);
        // The slot is filled before finishAfterStep, so code run from there finds the new
        // junction.
        if (m_slot) *m_slot = made;
        postCommandToMainWindow(kCmdShowGuidelines);
        finishAfterStep();
        return answer;
    }
    // Declined: what this command did goes back, and nothing older: only
    // the command's own undo object is undone. The split point it selected
    // goes with it.
    if (sel) sel->clear(1, 1, 1, 0, 0, 1);
    // The command lets go of the object before it is undone and deleted, so it keeps no pointer to
    // freed memory.
    setCurUndoObject(nullptr);
    if (own) {
        own->undo();
        delete own;
    }
    finishAfterStep();
    return 0;
}
