// What the automation interface and the guideline commands ask of the
// auto-route command: guidelines into route, bundles, guideline counts, and
// routes through sketch points.
#include "app/messageBox.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "autoroute/rtuiARConversionCmdIds.h"
#include "autoroute/rtuiRouteCompRats.h"
#include "autoroute/rtuiRouteUpdateGuard.h"
#include "autoroute/uiAutoRouteGenerator.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteStatusBarUtils.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"
#include "ui/modelDocSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <memory>

namespace {
// Selected guideline splines, most recent first.
std::vector<sgEntHandle> selectedGuidelines(uiSelectionMan_c* sel) {
    // A null manager gives an empty list, so mergeToBundle can pass on what it has without a test.
    // The handles are copied out of the selected items, so the list still names the same splines
    // after the selection is cleared.
    std::vector<sgEntHandle> out;
    if (!sel) return out;
    for (uoSelectedObj_c* o : sel->getSelectedObjects(uoSelType_sketchSegment)) {
        sgEntHandle* e = uoSelectedObj_c::sketchEntityOf(o);
        // Only splines marked by isTempRatsEnt count as guidelines. An ordinary sketch spline in
        // the selection is passed over without a message.
        if (e && e->getType() == sgEntHandle::typeSpline && e->isTempRatsEnt()) out.push_back(*e);
    }
    return out;
}

// Route type at one end of a guideline: that of the last route line there,
// -1 when no line ends there.
int routeTypeAtEnd(uiRouteFab_c* routeDoc, const sgPointHandle& p) {
    suDynamicArray<sgEntHandle> lines;
    // Only lines are looked up, so an end touched by nothing but arcs or splines also answers -1,
    // and convertToRoute then keeps its default type.
    p.getEntitiesUsingPoint(sgEntHandle::typeLine, 0, nullptr, &lines);
    int type = -1;
    for (const sgEntHandle& line : lines) type = routeDoc->getRouteTypeForSketchEntity(&line);
    return type;
}
}  // namespace

// Works in three steps: settle the route type, list each selected spline once, and hand the list
// to m_guidelines. An empty selection or a cancelled question returns 0 with the command still
// running. A conversion that yields nothing also returns 0, but it rolls the sketch back and ends
// the command.
int rtuiARConversionCmd_c::convertToRoute() {
    uiSelectionMan_c* sel = m_assemblyDoc ? m_assemblyDoc->getSelectionMan() : nullptr;
    std::vector<uoSelectedObj_c*> segments;
    if (sel) segments = sel->getSelectedObjects(uoSelType_sketchSegment);
    if (segments.empty()) return 0;
    uoSketch* edit = modelDocSketch_c::moSketchInProgr(m_assemblyDoc);
    std::unique_ptr<skUndoObject> undo(new skUndoObject(m_assemblyDoc, edit ? edit->getSketch() : nullptr,
                                                        uiUndoObject_c::nameOfString(kStrAutoRoute), 0, nullptr, 1));

    // One guideline between two route ends of one kind becomes route of
    // that kind; ends of piping and tubing ask which.
    int routeType = moRouteElectrical;
    uiRouteAppCtrl_c* app = m_assemblyDoc->getActiveRouteApp();
    uiAssemblyDoc_c* active = app ? app->getActiveRoute() : nullptr;
    // With two or more segments selected this stays null, so the ends are not examined, no
    // question is asked and the whole batch goes out as electrical.
    sgEntHandle* only = segments.size() == 1 ? uoSelectedObj_c::sketchEntityOf(segments.front()) : nullptr;
    if (only && only->getType() == sgEntHandle::typeSpline && active && active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))) {
        auto* routeDoc = static_cast<uiRouteFab_c*>(active);
        sgSegmentHandle spline(*only);
        const int a = routeTypeAtEnd(routeDoc, spline.getStartPointHandle());
        const int b = routeTypeAtEnd(routeDoc, spline.getEndPointHandle());
        // Piping at both ends gives piping, and tubing at both ends gives tubing. Only a mix of
        // the two asks. A piping end with a free end (-1) matches no branch and stays electrical.
        if (a == moRoutePiping && b == moRoutePiping) {
            routeType = moRoutePiping;
        } else if (a == moRouteTubing && b == moRouteTubing) {
            routeType = moRouteTubing;
        } else if ((a == moRouteTubing && b == moRoutePiping) || (a == moRoutePiping && b == moRouteTubing)) {
            int answer =
                ui_MessageBox(CString(L"Ends don't match. <Yes> for Pipe, <No> for tube and <cancel> for do nothing"),
                              MB_YESNOCANCEL);
            // Any answer other than Yes or No leaves here, before the sketch has been changed.
            if (answer == IDYES) routeType = moRoutePiping;
            else if (answer == IDNO) routeType = moRouteTubing;
            else return 0;
        }
    }
    // This list borrows the entity pointers of the selected items. It must not be emptied with
    // deleteAll, as joinToBundle does with handles it allocated itself.
    suObList splines(10);
    std::vector<sgEntHandle*> listed;
    for (uoSelectedObj_c* o : segments) {
        sgEntHandle* e = uoSelectedObj_c::sketchEntityOf(o);
        if (!e || e->getType() != sgEntHandle::typeSpline) continue;
        bool seen = false;
        // Entities are compared by value, not by pointer, so a spline reached through two selected
        // items is listed once: A, B, A becomes A, B.
        for (sgEntHandle* l : listed) seen = seen || *l == *e;
        if (seen) continue;
        listed.push_back(e);
        splines.AddTail(e);
    }
    m_state = kStateOneLeft;
    const int converted = m_guidelines ? m_guidelines->convertToRoute(splines, routeType) : 0;
    if (!converted) {
        // The rollback runs and the undo object is freed while the command still exists, because
        // onOk may free the command.
        undo->undo();
        undo.reset();
        // Ends (and may free) the command: nothing of it is touched afterwards.
        onOk();
        return 0;
    }
    // The view or its frame may be missing. Closing the page is then skipped, and the conversion
    // still counts as done.
    uiBaseView_c* view = m_assemblyDoc->activeBrepView();
    uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
    // A page up is closed only when it lets a command close it.
    if (frame && !frame->isDVELocked())
        if (uiDvePage_c* page = frame->getActiveDVEDialog();
            page && !page->isCloseHeld() && page->isClosableByCommand())
            page->onESCHit();
    return 1;
}

// Needs at least one selected sketch point; the number of guidelines is left for m_guidelines to
// judge. Failure rolls the sketch back and leaves the command running, while success pushes one
// undo step and ends the command.
int rtuiARConversionCmd_c::joinToBundle() {
    uiSelectionMan_c* sel = m_assemblyDoc ? m_assemblyDoc->getSelectionMan() : nullptr;
    if (!sel) return 0;
    std::vector<sgEntHandle> guidelines = selectedGuidelines(sel);
    std::vector<uoSelectedObj_c*> points = sel->getSelectedObjects(uoSelType_sketchPoint);
    // This test also covers the later dereference of the picked entity, which is the same front
    // item.
    if (points.empty() || !uoSelectedObj_c::sketchEntityOf(points.front())) return 0;
    uoSketch* edit = modelDocSketch_c::moSketchInProgr(m_assemblyDoc);
    std::unique_ptr<skUndoObject> undo(new skUndoObject(m_assemblyDoc, edit ? edit->getSketch() : nullptr,
                                                        uiUndoObject_c::nameOfString(kStrAutoRoute), 0, nullptr, 1));
    // The picked point is the sketch point selected last (listed first).
    uoSelectedObj_c* pickedItem = points.front();
    sgEntHandle* picked = uoSelectedObj_c::sketchEntityOf(pickedItem);
    suObList list;
    // Each handle is allocated for the list alone. The deleteAll after the join frees them on
    // success and on failure alike, so no return may be put between the two.
    for (sgEntHandle& g : guidelines) list.AddTail(new sgSplineHandle(g));
    const int joined = m_guidelines ? m_guidelines->joinToBundle(list, picked, sgPointHandle(*picked).getPoint()) : 0;
    list.deleteAll();
    if (!joined) {
        undo->undo();
        return 0;
    }
    if (externallyDriven)
        for (sgEntHandle& g : guidelines) g.doDelete();
    updateSketchGraphics();
    // release() passes the undo object to the stack. Without it the local pointer would free, on
    // return, an object the stack still refers to.
    m_assemblyDoc->getUndoStack()->push(undo.release());
    // Ends (and may free) the command: nothing of it is touched afterwards.
    onOk();
    return 1;
}

// With makeUndo false no undo object is made, so a failed merge returns 0 without any rollback
// here and a successful one pushes no step. Taking changes back is then up to the caller.
int rtuiARConversionCmd_c::mergeToBundle(bool makeUndo) {
    uiSelectionMan_c* sel = m_assemblyDoc ? m_assemblyDoc->getSelectionMan() : nullptr;
    std::vector<sgEntHandle> guidelines = selectedGuidelines(sel);
    std::unique_ptr<skUndoObject> undo;
    if (makeUndo) {
        uoSketch* edit = modelDocSketch_c::moSketchInProgr(m_assemblyDoc);
        undo.reset(new skUndoObject(m_assemblyDoc, edit ? edit->getSketch() : nullptr,
                                    uiUndoObject_c::nameOfString(kStrAutoRoute), 0, nullptr, 1));
    }
    setStatusPrompt(kMergingPrompt, CString());
    suObList list;
    for (sgEntHandle& g : guidelines) list.AddTail(new sgSplineHandle(g));
    const int merged = m_guidelines ? m_guidelines->mergeToBundle(list, 0, m_bundleWire != 0) : 0;
    list.deleteAll();
    if (!merged) {
        if (undo) undo->undo();
        return 0;
    }
    // With m_bundleWire set, the guidelines and the selection are left as they are. Otherwise an
    // interactive run shows the guidelines and clears the selection, while an externally driven
    // run deletes them.
    if (!m_bundleWire) {
        if (!externallyDriven) {
            showGuidelines();
            if (sel) sel->clear(1, 1, 1, 0, 0, 1);
        } else {
            // The local copies are used because the handles in the list were already freed by
            // deleteAll.
            for (sgEntHandle& g : guidelines) g.doDelete();
        }
    }
    // The merge is one step the user can take back.
    if (undo) m_assemblyDoc->getUndoStack()->push(undo.release());
    // Ends (and may free) the command: nothing of it is touched afterwards.
    onOk();
    return 1;
}

void rtuiARConversionCmd_c::deleteGuidelines() {
    // The guard is built before the deletion and destroyed on return, so the whole deletion runs
    // within its lifetime.
    rtuiRouteUpdateGuard_c guard(m_routeDoc);
    if (m_guidelines) m_guidelines->deleteGuidelines();
}

// The count is the same in both modes. A nonzero countOnly just leaves the selection untouched,
// and without a selection manager the guidelines are still counted.
int rtuiARConversionCmd_c::SelectGuidelinesForAPI(int countOnly) {
    moFabricatedRoute_c* route = getRouteModel();
    sgSketch* sketch = route ? route->getRouteSketch() : nullptr;
    if (!sketch) return 0;
    uiSelectionMan_c* sel = m_assemblyDoc ? m_assemblyDoc->getSelectionMan() : nullptr;
    int count = 0;
    // nextHandle moves h on in place from the loop header, so the continue below still advances.
    for (sgEntHandle h = sketch->splineBegin(); h != sketch->splineEnd(); sketch->nextHandle(h)) {
        if (h.isNotPermanent() || !h.isValid() || !h.isTempRatsEnt()) continue;
        ++count;
        if (!countOnly && sel) sel->submit(new uoSelSketchSegment_c(h), 1, 1);
    }
    return count;
}

int rtuiARConversionCmd_c::createPointToPointRouteForAPI(int mode) {
    // The host is told that an automation client, not the user, asks for
    // this route while it is made.
    uiSelectionMan_c* sel = m_assemblyDoc ? m_assemblyDoc->getSelectionMan() : nullptr;
    // From here on the function has a single exit, which clears the flag again. A return added
    // inside the switch would leave the flag set.
    if (sel) sel->setAutomationFlag(1);
    int made = 0;
    switch (mode) {
    case 1: made = generateFlexRoute(); break;
    // Modes 2 and 3 take the same path. Any other value, such as 0 or 4, makes nothing and returns
    // 0.
    case 2:
    case 3: made = generateOrthRoute(); break;
    default: break;
    }
    if (sel) sel->setAutomationFlag(0);
    return made;
}

// Turns the given items into a chain of points and routes each neighbouring pair that is not yet
// joined. Type 1 makes flexible routes and type 2 orthogonal ones. Both vectors are also outputs:
// picked items overwrite what the caller passed in.
int rtuiARConversionCmd_c::createAutoRouteThroughSketchPoints(long type, long option, std::vector<long>& types,
                                                              std::vector<long>& indices) {
    moFabricatedRoute_c* route = getRouteModel();
    uiSelectionMan_c* sel = m_assemblyDoc ? m_assemblyDoc->getSelectionMan() : nullptr;
    if (!route || !route->getRouteSketch() || !sel || !m_routeDoc || (type != 1 && type != 2)) return 0;

    // Items picked by the user stand in for the ones given.
    if (sel->countOfType(uoSelType_sketchSegment) + sel->countOfType(uoSelType_sketchPoint) > 0) {
        suObList picked(10);
        for (uoSelectedObj_c* o : sel->items())
            if (uoSelectedObj_c::sketchEntityOf(o)) picked.AddTail(o);
        // Besides refilling the vectors this clears the selection, which matters below: a pair
        // resolves as two points only when exactly two are selected.
        collectSelectedSketchItems(picked, types, indices);
    }
    std::vector<sgPointHandle> chain;
    collectRoutePoints(types, indices, chain);
    if (chain.size() < 2) return 0;

    // Pairs that a segment joins already are left as they are.
    std::vector<bool> joined(chain.size(), false);
    // All pairs are tested before the first route is made, so new segments cannot change the
    // answer for a later pair. Four points give three tests, and the last flag is not read.
    for (size_t i = 0; i + 1 < chain.size(); ++i) joined[i] = route->isCommonSegmentExists(chain[i], chain[i + 1]);

    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        if (joined[i]) continue;
        // The earlier point goes in first. Selected points are listed most recent first, so the
        // later one comes out as the start, which routeFlexBetweenSelectedPoints allows for.
        sel->submit(new uoSelSketchPoint_c(chain[i]), 1, 1);
        sel->submit(new uoSelSketchPoint_c(chain[i + 1]), 1, 1);
        if (type == 1) {
            if (m_flexRoute) {
                // The caller's option reaches the flexible route only; the orthogonal branch sets
                // its tangency to 1 whatever the option is.
                m_flexRoute->addEndTangency = static_cast<int>(option);
                m_flexRoute->directMode = 1;
            }
            routeFlexBetweenSelectedPoints();
            // The settings are put back to 0 after each pair so that they do not carry over to a
            // route made later.
            if (m_flexRoute) m_flexRoute->addEndTangency = m_flexRoute->directMode = 0;
        } else {
            if (m_orthRoute) m_orthRoute->addEndTangency = m_orthRoute->directMode = 1;
            generateOrthRoute();
            if (m_orthRoute) m_orthRoute->addEndTangency = m_orthRoute->directMode = 0;
        }
        // The next pair submits its shared point again. Without this clearing, the second pair
        // would find four selected points and miss the two-point case.
        sel->clear(1, 1, 1, 0, 0, 1);
    }
    return 0;
}

// A flexible route between the two selected points, as one undo step; a
// failed attempt leaves the sketch as it was and the command running, so
// the caller can go on with its next pair.
int rtuiARConversionCmd_c::routeFlexBetweenSelectedPoints() {
    moFabricatedRoute_c* route = getRouteModel();
    if (!route || !m_flexRoute || !m_assemblyDoc) return 0;
    // Held to the end of the function, so it covers resolving the ends as well as generating the
    // route, on every return below.
    rtuiRouteUpdateGuard_c guard(m_routeDoc);
    sgPointHandle start, end;
    sgSplineHandle spline;
    std::vector<sgEntHandle*> targets;
    skUndoObject* made = nullptr;
    // On failure the resolver has already taken back its own changes and leaves made null, so
    // there is nothing to undo here.
    const int resolved = getStartAndEndPoints(start, end, spline, targets, &made, nullptr, true);
    // The flexible route does not use the targets, so they are freed at once, before the test for
    // failure, and no return can leak them.
    freeEndTargetPair(targets);
    std::unique_ptr<skUndoObject> undo(made);
    if (!resolved) return 0;
    // Two plain points resolve without changing the sketch and bring no undo object, so one is
    // made here, before the generator runs.
    if (!undo)
        undo.reset(new skUndoObject(m_assemblyDoc, route->getRouteSketch(), uiUndoObject_c::nameOfString(kStrAutoRoute),
                                    0, nullptr, 1));
    // The earlier point of the pair was selected first: the route runs
    // from it to the later one.
    if (!m_flexRoute->generate(&end, &start, true)) {
        // The undo is run only when the generator reports a changed sketch; otherwise the object
        // is simply freed on return.
        if (m_flexRoute->hasModifiedSketch()) undo->undo();
        return 0;
    }
    route->removeConnectionForFittingRotation(start, end);
    m_assemblyDoc->getUndoStack()->push(undo.release());
    updateSketchGraphics();
    return 1;
}

// Entry i of both vectors describes one item. An unknown type is skipped, but an invalid handle
// ends the collection and keeps the points gathered so far, which the caller still routes if there
// are at least two.
void rtuiARConversionCmd_c::collectRoutePoints(const std::vector<long>& types, const std::vector<long>& indices,
                                               std::vector<sgPointHandle>& chain) {
    moFabricatedRoute_c* route = getRouteModel();
    sgSketch* sketch = route ? route->getRouteSketch() : nullptr;
    if (!sketch) return;
    // The shorter vector sets the limit: three types with two indices give two items.
    for (size_t i = 0; i < types.size() && i < indices.size(); ++i) {
        const int index = static_cast<int>(indices[i]);
        switch (types[i]) {
        case sgEntHandle::typePoint: {
            sgPointHandle p(sketch, index);
            if (!p.isValid()) return;
            chain.push_back(p);
            break;
        }
        case sgEntHandle::typeLine:
        case sgEntHandle::typeArc:
        case sgEntHandle::typeSpline: {
            sgSegmentHandle seg(sgEntHandle(sketch, index, static_cast<int>(types[i])));
            if (!seg.isValid()) return;
            appendSegmentEnds(seg, chain);
            break;
        }
        default: break;
        }
    }
}

void rtuiARConversionCmd_c::setStatusPrompt(int stringId, const CString& text) {
    // A nonzero string id wins and the text is ignored; the text is shown only with id 0. Without
    // a status bar nothing happens.
    if (m_statusBar) m_statusBar->setPrompt(stringId ? ut_LoadString(stringId) : text);
}
