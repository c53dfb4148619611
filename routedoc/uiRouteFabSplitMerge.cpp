// Splitting a route at selected points, adding bends at selected junctions
// and merging a split point back.
#include "app/messageBox.h"
#include "geom/mgVector.h"
#include "model/moRouteAssembly.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/modelDocInterface.h"
#include "ui/skUndoObject.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"

#include <memory>
#include <vector>

namespace {
constexpr int kStrAddBends = 19535;
constexpr int kChangeSplit = 10;
constexpr int kChangeFillet = 11;

// The text after the first line break of a string; without one, empty or
// the whole text as the caller asks.
CString undoName(int stringId, bool wholeWithoutBreak) {
    const std::wstring text = ut_LoadString(stringId).str();
    const size_t nl = text.find(L'\n');
    if (nl == std::wstring::npos) return wholeWithoutBreak ? CString(text) : CString();
    return CString(text.substr(nl + 1));
}

// The sketch points among the selected sketch items, most recent first.
std::vector<sgPointHandle> selectedPoints(uiAssemblyDoc_c* top) {
    std::vector<sgPointHandle> out;
    uiSelectionMan_c* sel = top ? top->getSelectionMan() : nullptr;
    if (!sel) return out;
    for (uoSelectedObj_c* o : sel->getSelectedObjects(uoSelType_sketchPoint))
        if (sgEntHandle* e = o->getSketchEntity(); e && e->isPoint()) out.emplace_back(*e);
    return out;
}
}  // namespace

void uiRouteFab_c::OnSplitRoute() {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!top) return;
    uiSelectionMan_c* sel = top->getSelectionMan();
    if (!sel || sel->countOfType(uoSelType_sketchPoint) == 0) {
        ui_MessageBoxId(kMsgNothingSelected, MB_ICONEXCLAMATION);
        return;
    }
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!map || !sk || !isRouteAssembly(top->getEditTargetModel())) return;
    for (sgPointHandle& pt : selectedPoints(top)) {
        if (pt.getSketch() != sk) continue;
        // A point that is a junction already splits nothing: no step to
        // undo, and the designer is told that no junction is made there.
        if (map->getJunction(&pt)) {
            ui_ToolTipMessageBox(kMsgNoJunction, 1, 0);
            continue;
        }
        auto* undo = new skUndoObject(top, sk, undoName(kStrSplitRoute, false), 0, nullptr, 1);
        route->notifyChangeBegin(kChangeSplit, sk, &pt, 0, 0);
        moJunction_c* junction = map->insertPermanentJunction(&pt);
        route->notifyChangeEnd(kChangeSplit, sk, &pt, 0, 0);
        if (junction) {
            // The step is the user's to undo: undoing it takes the junction away.
            top->getUndoStack()->push(undo);
            uiBrowserMgr_c::buildTree(top, nullptr, 0, 0, true);
        } else {
            delete undo;
            ui_ToolTipMessageBox(kMsgNoJunction, 1, 0);
        }
        route->UpdateNotToFlattenRouteIdOnSplitRoute(&pt);
        route->UpdateBackShellOnSplitRoute(&pt);
        QmlGrModelRefresh(top);
    }
}

void uiRouteFab_c::OnFilletJunctions() {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!top) return;
    std::vector<sgPointHandle> points = selectedPoints(top);  // most recent first
    // A bend at a junction of three or more segments changes the length of
    // a fixed-length one among them: ask before anything changes.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        suDynamicArray<sgEntHandle> segs;
        it->getEntitiesUsingPoint(-1, -2, nullptr, &segs);
        int count = 0, fixed = 0;
        for (int i = 0; i < segs.count(); ++i) {
            const sgEntHandle& e = segs[i];
            if (!e.isValid() || e.isConstructionGeom() || e.isExternal(1)) continue;
            if (e.getType() != sgEntHandle::typeLine && e.getType() != sgEntHandle::typeSpline) continue;
            ++count;
            if (!fixed) fixed = isFixedLengthSeg(&e, 1);
        }
        if (count > 2 && fixed && ui_MessageBoxId(kMsgFixedLengthAtJunction, MB_OKCANCEL) != IDOK) return;
    }
    const CString name = undoName(kStrAddBends, true);
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
    if (uiSelectionMan_c* sel = top->getSelectionMan()) sel->clear(1, 1, 1, 0, 0, 1);
    if (uiDvePage_c* page = modelDocInterface_c::getDVEDialog(top);
        page && page->isShown() && page->getTemplateId() != kPageSplitRoute)
        page->close(PAGE_IDCANCEL);

    moFabricatedRoute_c* route = getMoFabricatedRoute();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!route || !sk) return;
    for (sgPointHandle& pt : points) {
        auto* undo = new skUndoObject(top, sk, name, 0, nullptr, 1);
        top->getUndoStack()->push(undo);
        route->notifyChangeBegin(kChangeFillet, sk, &pt, 0, 0);
        route->setUpdateState(2, 1);
        utStatus_c status = route->filletJunction(&pt);
        QmlGrModelRefresh(top);
        route->setUpdateState(0, 0);
        if (status.isOk()) {
            route->notifyChangeEnd(kChangeFillet, sk, &pt, 0, 0);
            continue;
        }
        route->notifyChangeEnd(kChangeFillet, sk, nullptr, 0, 0);
        // Rolled back and taken off the list, so Undo does not replay it.
        undo->undo();
        top->getUndoStack()->discardTop();
        ui_MessageBoxId(status.getMsgId(), MB_ICONEXCLAMATION);
    }
}

int uiRouteFab_c::removeSplitPoint(sgLineHandle* line) {
    if (!line || !line->isValid()) return 0;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!route) return 0;
    sgPointHandle S = line->getStartPointHandle(), E = line->getEndPointHandle();
    const bool atStart = route->findFitting(&S, 1) != nullptr;
    const bool atEnd = route->findFitting(&E, 1) != nullptr;
    if (atStart == atEnd) return 0;  // fittings at both ends, or at neither
    sgPointHandle split = atStart ? E : S;
    sgPointHandle other = atStart ? S : E;
    const bool junction = map && map->getJunction(&split);
    suDynamicArray<sgEntHandle> found;
    split.getEntitiesUsingPoint(-1, 1, nullptr, &found);
    std::vector<sgEntHandle> ents;
    for (int i = 0; i < found.count(); ++i)
        if (found[i].isValid() && !found[i].isConstructionGeom()) ents.push_back(found[i]);
    if (ents.size() != 2) return 0;
    sgSketch* sk = split.getSketch();
    auto direction = [](const sgEntHandle& e) {
        sgSegmentHandle s(e);
        return (s.getEndPoint() - s.getStartPoint()).normalised();
    };
    if (direction(ents[0]).isAlmostParallelTo(direction(ents[1])))
        sk->addConstraint(sgConstraintCollinear, &ents[0], &ents[1]);
    int merged = 0;
    if (!junction) {
        substituteValueDims(split, other);
        merged = split.mergeSegmsBack(ents[0], ents[1]);
    }
    // One more try when the first merge did not take.
    if (!merged && !junction) merged = split.mergeSegmsBack(ents[0], ents[1]);
    return merged;
}
