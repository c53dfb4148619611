#include "autoroute/rtuiARConversionCmd.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "autoroute/rtuiARConversionCmdIds.h"
#include "autoroute/rtuiARConversionMode.h"
#include "autoroute/rtuiRouteCompRats.h"
#include "autoroute/rtuiRouteCompRatsData.h"
#include "autoroute/rtuiRouteUpdateGuard.h"
#include "autoroute/uiAutoRouteFactory.h"
#include "autoroute/uiAutoRouteGenerator.h"
#include "log/hostLog.h"
#include "model/moDisplayDistanceDim.h"
#include "model/moUpdateEngine.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteStatusBarUtils.h"
#include "routeservices/routeMessageIds.h"
#include "routeservices/routeValueLimits.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/QmlGrSketchInterface.h"
#include "ui/skUndoObject.h"
#include "ui/uiBaseView.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiRedoList.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketch.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/messageQueue.h"

#include <cmath>
#include <cwchar>
#include <exception>
#include <string>

IMPLEMENT_DYNAMIC(rtuiARConversionCmd_c, uiCommand_c)

rtuiARConversionCmd_c::rtuiARConversionCmd_c(uiAssemblyDoc_c* assembly, uiAssemblyDoc_c* routeDoc,
                                             uiRouteExtendDlg_c* page, rtuiRouteCompRatsData_c* data)
    : uiCommand_c(assembly, new rtuiARConversionMode_c, 0), m_assemblyDoc(assembly), m_page(page),
      m_pageSerial(page ? page->serial() : 0) {
    if (routeDoc && routeDoc->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))) m_routeDoc = static_cast<uiRouteFab_c*>(routeDoc);
    // A click picks the ends to route between and the references a leg is
    // laid against or through, not only the route sketch's own items.
    static_cast<rtuiARConversionMode_c*>(getMode())->setSelectionTypes(
        {uoSelType_sketchPoint, uoSelType_sketchSegment, uoSelType_extSketchSegment, uoSelType_datumAxis,
         uoSelType_face, uoSelType_edge, uoSelType_datumPlane, uoSelType_sketch});
    initGuidelines(data);
    initOrthRoute();
    initFlexRoute();
    m_statusBar = new uiRouteStatusBarUtils_c(0, 120);
}

rtuiARConversionCmd_c::~rtuiARConversionCmd_c() {
    delete m_guidelines;
    delete m_guidelineData;
    delete m_orthRoute;
    delete m_flexRoute;
    delete m_statusBar;
    clearGeneratorQueue();
    m_routingPathSketch = nullptr;
}

void rtuiARConversionCmd_c::initGuidelines(rtuiRouteCompRatsData_c* data) {
    m_guidelineData = data ? data : new rtuiRouteCompRatsData_c;
    m_guidelines = rtuiRouteCompRats_c::getRouteCompRats(m_assemblyDoc, m_routeDoc, m_page, m_guidelineData);
}

void rtuiARConversionCmd_c::initOrthRoute() {
    if (uiAutoRouteFactory* f = makeAutoRouteFactory(m_assemblyDoc, m_routeDoc)) {
        m_orthRoute = f->getOrthRoute();
        delete f;
    }
}

void rtuiARConversionCmd_c::initFlexRoute() {
    if (uiAutoRouteFactory* f = makeAutoRouteFactory(m_assemblyDoc, m_routeDoc)) {
        m_flexRoute = f->getFlexRoute();
        delete f;
    }
}

void rtuiARConversionCmd_c::clearGeneratorQueue() {
    for (uiAutoRouteGenerator* g : m_queue) delete g;
    m_queue.clear();
}

uiRouteExtendDlg_c* rtuiARConversionCmd_c::getPage() const {
    // The page may have closed since it built the command: look it up
    // rather than trust the pointer.
    if (!m_page || !m_assemblyDoc) return nullptr;
    uiBaseView_c* view = m_assemblyDoc->activeBrepView();
    uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
    return frame ? frame->findShownPage(m_pageSerial) : nullptr;
}

moFabricatedRoute_c* rtuiARConversionCmd_c::getRouteModel() const {
    return m_routeDoc ? m_routeDoc->getMoFabricatedRoute() : nullptr;
}

void rtuiARConversionCmd_c::rebuildRouteSketchFeature(sgSketch* sketch, moUpdateEngine_c& engine) {
    if (sketch) sketch->update(nullptr, nullptr, &engine, 1, 1, nullptr, 0.0);
    if (moFabricatedRoute_c* route = getRouteModel()) route->onUpdateEngine(&engine);
}

// ---- host command hooks -------------------------------------------------------------

int rtuiARConversionCmd_c::iRun() {
    return 1;
}

void rtuiARConversionCmd_c::iAbort() {}

void rtuiARConversionCmd_c::iDone() {
    if (!m_dimension) return;
    // A command ended other than by OK (by its driver, or by the host) holds
    // the distance on show as OK does.
    holdSurfaceDistance();
    updateSketchGraphics();
}

int rtuiARConversionCmd_c::abortCommandWithESC() {
    if (!externallyDriven) return 0;
    // Escape abandons the attempt on show: the sketch goes back to how it
    // was before the command made it.
    takeBackShownAttempt();
    return 1;
}

int rtuiARConversionCmd_c::onKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    if (key == VK_TAB) {
        if (m_state == kStatePointToSurface) {
            if (m_dimension) flipSurfaceDimension();
        } else {
            nextSolution();
        }
    } else if (key == VK_RETURN) {
        // May end and free the command: nothing of it is touched afterwards.
        onOk();
    }
    return 1;
}

int rtuiARConversionCmd_c::isAbortive() {
    return 0;
}
int rtuiARConversionCmd_c::isAbortable() {
    return m_abortable;
}
int rtuiARConversionCmd_c::isRouteThroughClipCmd() {
    return 0;
}
void rtuiARConversionCmd_c::setIsAbortable(int abortable) {
    m_abortable = abortable;
}

// ---- hooks of the route-through-clip command, inert here ----------------------------

sgEntHandle* rtuiARConversionCmd_c::findLineOnClipAxis(moCompRefAxis_c*, double) {
    return nullptr;
}
int rtuiARConversionCmd_c::isIdle() {
    return m_state == 0 ? 1 : 0;
}
int rtuiARConversionCmd_c::isEndSegmentAccepted(sgEntHandle* segment) {
    return segment && segment->getType() == sgEntHandle::typeLine ? 1 : 0;
}
sgPointHandle rtuiARConversionCmd_c::getClipLineStartPoint(sgPointHandle&, sgSplineHandle*, sgLineHandle*,
                                                           unsigned char) {
    return sgPointHandle();
}
int rtuiARConversionCmd_c::checkRouteLineStatus(int) {
    return 1;
}
int rtuiARConversionCmd_c::isClipAxisKnown() {
    return 0;
}
int rtuiARConversionCmd_c::constantQuery() {
    return 1;
}
int rtuiARConversionCmd_c::getPositionPrompt(CString&) {
    return 1;
}
void rtuiARConversionCmd_c::validatePlacement() {}
void rtuiARConversionCmd_c::clearCandidatePlacements() {}
void rtuiARConversionCmd_c::resetClip() {}
int rtuiARConversionCmd_c::getClipRelationState() {
    return 1;
}
void rtuiARConversionCmd_c::setClipAxisFromSelection(moCompRefAxis_c*) {}
void rtuiARConversionCmd_c::collectLinesOnClipAxis(moCompRefAxis_c*, suObList&) {}
int rtuiARConversionCmd_c::flipRouteLine() {
    return 1;
}
int rtuiARConversionCmd_c::dimensionRouteLineTo(moCompRefAxis_c*, sgEntHandle*) {
    return 0;
}
sgLineHandle rtuiARConversionCmd_c::getNewlyCreatedLine() {
    return sgLineHandle(nullptr, -2);
}
void rtuiARConversionCmd_c::getRelatedRoutes(suObList&) {}
void rtuiARConversionCmd_c::setOtherOffsetValue(double) {}
int rtuiARConversionCmd_c::setOtherDimensionValue(double) {
    return 1;
}
void rtuiARConversionCmd_c::setUseOffset(int) {}
void rtuiARConversionCmd_c::setNewLine(sgLineHandle&) {}
moCompRefAxis_c* rtuiARConversionCmd_c::getReferenceClipAxis() {
    return nullptr;
}
void rtuiARConversionCmd_c::convertToCoincidentConstraints() {}
void rtuiARConversionCmd_c::convertToOffsetConstraints() {}
int rtuiARConversionCmd_c::processCoincidentConstraintOnOk() {
    return 1;
}
void rtuiARConversionCmd_c::doPackagingofAllWiresRunningThrough(int) {}
void rtuiARConversionCmd_c::lineUpRelatedLines() {}
mgVector_c rtuiARConversionCmd_c::getRowDirection() {
    return mgVector_c(1, 0, 0);
}
void rtuiARConversionCmd_c::setOffsetDirectionFromSelection(uoSelectedObj_c*) {}
moDisplayDistanceDim_c* rtuiARConversionCmd_c::getOtherDimension() {
    return nullptr;
}
void rtuiARConversionCmd_c::setOtherDimension(moDisplayDistanceDim_c*) {}
void rtuiARConversionCmd_c::onExtraSplineDeselected() {}
int rtuiARConversionCmd_c::dimensionRelatedLinesToReference() {
    return 0;
}
void rtuiARConversionCmd_c::setApplyOffsetToDimension(int) {}
void rtuiARConversionCmd_c::makeRelatedLinesCoincident() {}
sgLineHandle* rtuiARConversionCmd_c::addRouteLineToRelated() {
    return nullptr;
}
moDisplayDistanceDim_c* rtuiARConversionCmd_c::createOffsetDimension(std::vector<sgEntHandle*>&) {
    return nullptr;
}
void rtuiARConversionCmd_c::removeCoincidentRelation() {}
void rtuiARConversionCmd_c::deleteOtherDimension() {}
void rtuiARConversionCmd_c::renameOffsetDimensions(int) {}
int rtuiARConversionCmd_c::getOffsetDimensionMode() {
    return -1;
}
void rtuiARConversionCmd_c::relateRelatedLinesToAxis() {}
sgLineHandle rtuiARConversionCmd_c::findRelatedLineByStringId(const CString&) {
    return sgLineHandle(nullptr, -2);
}
void rtuiARConversionCmd_c::addOffsetRelationToAxis() {}
void rtuiARConversionCmd_c::forgetRouteLine() {}
void rtuiARConversionCmd_c::setReplaceOnPacking(int) {}
void rtuiARConversionCmd_c::restoreWirePositions() {}
void rtuiARConversionCmd_c::setRouteLine(const sgLineHandle&) {}
int rtuiARConversionCmd_c::markSegmentForClipRouting(sgEntHandle*, int) {
    return 0;
}

// ---- accepting --------------------------------------------------------------------

void rtuiARConversionCmd_c::onOk() {
    try {
        holdSurfaceDistance();
        // A command driven from outside is ended by its driver.
        if (!externallyDriven) done();
    } catch (const std::exception& e) {
        // OK comes from the page's message loop, which no exception may
        // leave: the route stays as the last step left it, and the log says
        // the accept did not finish.
        hostLogLine(std::string("auto-route accept not finished: ") + e.what());
    } catch (...) { hostLogLine("auto-route accept not finished"); }
}

void rtuiARConversionCmd_c::holdSurfaceDistance() {
    if (!m_dimension) return;
    moFabricatedRoute_c* route = getRouteModel();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    const int index = m_dimension->getIndex();
    const sgDimension_s* rec = sk ? sk->getDisplayDim(index) : nullptr;
    if (rec && rec->kind == sgDimension_s::distance) {
        moDisplayDim_c held(sk, index, CString());
        if (held.isValid()) held.setDriveState(0);
    }
}

int rtuiARConversionCmd_c::setDimensionValue(double value) {
    // A distance that is no number, or one that puts the leg past anything
    // a plant holds, is refused before the dimension or the stored offset
    // take it: the sketch would be solved to a point nowhere.
    if (!std::isfinite(value) || std::fabs(value) > kLargestRouteLength) {
        wchar_t text[64];
        std::swprintf(text, 64, L"%g", value);
        ui_MessageBox(ut_FormatString1(kDistanceRefusedMsg, CString(text)), MB_ICONEXCLAMATION);
        return 0;
    }
    if (!m_dimension) return 0;
    m_offsetValue = value;
    m_dimension->setValue(value, 1, 0);
    m_dimension->updateDisplay(0);
    // Solved once with the dimension driving, so the leg moves to the new
    // distance, then once released, both in one run of updates: the page may
    // still change the distance, and only OK makes it hold.
    moDisplayDim_c* skDim = m_dimension->getSketchDimPtr(0);
    const bool held = skDim && skDim->isValid();
    if (held) skDim->setDriveState(0);
    moFabricatedRoute_c* route = getRouteModel();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    moUpdateEngine_c engine;
    rebuildRouteSketchFeature(sk, engine);
    updateSketchGraphics();
    if (held) skDim->setDriveState(1);
    rebuildRouteSketchFeature(sk, engine);
    return 1;
}

// ---- generator queue --------------------------------------------------------------

int rtuiARConversionCmd_c::takeBackShownAttempt() {
    const uiUndoObject_c* shown = m_shownAttempt;
    m_shownAttempt = nullptr;
    uiUndoStack_c* undo = m_assemblyDoc ? m_assemblyDoc->getUndoStack() : nullptr;
    // Only this command's own step, and only while nothing came after it: a
    // newer step of another operation stays, and so does ours under it.
    if (!shown || !undo || undo->top() != shown ||
        !(undo->top()->getName() == uiUndoObject_c::nameOfString(kStrAutoRoute)))
        return 0;
    if (!undo->pop()) return 0;
    // An attempt taken back is no step the designer undid: nothing of it is
    // left to redo. Its step cleared the redo list when it was pushed, so
    // the list holds only what its undo left there.
    if (uiRedoList_c* redo = m_assemblyDoc->getRedoList()) redo->clear();
    return 1;
}

int rtuiARConversionCmd_c::handleGeneratorQueue() {
    moFabricatedRoute_c* route = getRouteModel();
    for (;;) {
        sgPointHandle start, end;
        sgSplineHandle spline;
        std::vector<sgEntHandle*> targets;
        skUndoObject* undo = nullptr;
        if (!getStartAndEndPoints(start, end, spline, targets, &undo, nullptr, true)) {
            // Geometry the resolution added before it gave up goes again.
            if (undo) {
                undo->undo();
                delete undo;
            }
            freeEndTargetPair(targets);
            refreshGuidelines();
            return 0;
        }
        freeEndTargetPair(targets);
        // Each attempt has its own step, taken before the generator runs.
        if (!undo) {
            uoSketch* edit = m_assemblyDoc ? m_assemblyDoc->getSketchInProgress() : nullptr;
            sgSketch* sketch = edit ? edit->getSketch() : route ? route->getRouteSketch() : nullptr;
            undo = new skUndoObject(m_assemblyDoc, sketch, uiUndoObject_c::nameOfString(kStrAutoRoute), 0, nullptr, 1);
        }
        if (m_queue.size() < 2) m_state = kStateOneLeft;
        if (m_queue.empty()) {
            ui_MessageBoxId(kNoRouteFoundMsg, MB_ICONEXCLAMATION);
            // Nothing is routed: what the resolution added for the ends
            // goes again, as it does when the resolution gives up.
            undo->undo();
            delete undo;
            return 0;
        }
        uiSelectionMan_c* sel = m_assemblyDoc ? m_assemblyDoc->getSelectionMan() : nullptr;
        std::vector<uoSelectedObj_c*> segments;
        if (sel) segments = sel->getSelectedObjects(uoSelType_sketchSegment);

        uiAutoRouteGenerator* front = m_queue.front();
        if (front->generate(&start, &end, true)) {
            if (!m_skipUndoPush && m_assemblyDoc) {
                m_assemblyDoc->getUndoStack()->push(undo);
                m_shownAttempt = undo;
            } else {
                delete undo;
            }
            if (!m_errorReported && !front->isFlexible()) warnNoOrthogonalGenerator();
            if (front->isFlexible()) m_guidelineData->refreshFromTo = 1;
            uiAssemblyDoc_c* active = m_assemblyDoc ? m_assemblyDoc->getActiveRoute() : nullptr;
            moFabricatedRoute_c* activeRoute = active && active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))
                                                   ? static_cast<uiRouteFab_c*>(active)->getMoFabricatedRoute()
                                                   : route;
            if (activeRoute) activeRoute->removeConnectionForFittingRotation(start, end);
            // The guideline that was routed goes away.
            if (!segments.empty() && sel) {
                uoSelectedObj_c* newest = segments.front();
                CObject* o = newest->getObject();
                if (newest->isSketchItem() && o && o->IsKindOf(RUNTIME_CLASS(sgEntHandle))) {
                    sgEntHandle h = *static_cast<sgEntHandle*>(o);
                    if (h.getType() == sgEntHandle::typeSpline && h.isTempRatsEnt()) {
                        h.doDelete();
                        sel->remove(newest);
                    }
                }
            }
            if (m_routingPathSketch) updateSketchGraphics();
            else refreshGuidelines();
            return 1;
        }
        if (front->isErrorReported()) m_errorReported = 1;
        const int modified = front->hasModifiedSketch();
        delete front;
        m_queue.pop_front();
        if (modified) undo->undo();
        delete undo;
    }
}

int rtuiARConversionCmd_c::nextSolution() {
    if (m_queue.size() < 2) {
        if (m_state == kStatePageTab)
            if (uiRouteExtendDlg_c* page = getPage()) {
                PostMessageW(page, kPageLastAlternativeMsg, 0, 0);
                return 1;
            }
        setCommandState(0);
        return 0;
    }
    rtuiRouteUpdateGuard_c guard(m_routeDoc);
    takeBackShownAttempt();
    m_queue.push_back(m_queue.front());
    m_queue.pop_front();
    if (m_state == kStatePointToSurface) handleSurfaceGeneratorQueue();
    else handleGeneratorQueue();
    return 1;
}

// ---- shared operations ------------------------------------------------------------

void rtuiARConversionCmd_c::refreshGuidelines() {
    deleteGuidelines();
    if (m_guidelines) m_guidelines->showGuidelines();
    updateSketchGraphics();
}

void rtuiARConversionCmd_c::showGuidelines() {
    if (uiEnvironment_c::get()->getSessionEnvBOOL(sessNoGuidelines)) return;
    refreshGuidelines();
}

void rtuiARConversionCmd_c::updateSketchGraphics() {
    if (!m_assemblyDoc) return;
    // The sketch being edited is drawn again, then the model's graphics and
    // the views are told of the change.
    if (uoSketch* edited = m_assemblyDoc->getSketchInProgress()) QmlGrSketchInterface(edited->getSketch(), 1);
    QmlGrModelRefresh(m_assemblyDoc);
    uiDocDrawMan_c::of(m_assemblyDoc)->EfficientUpdateAllViews(nullptr, 0, 0, 1);
}

void rtuiARConversionCmd_c::warnNoOrthogonalGenerator() {
    for (uiAutoRouteGenerator* g : m_queue)
        if (g->isOrthogonal()) return;
    ui_MessageBoxId(kNoOrthogonalMsg, MB_ICONEXCLAMATION);
}

void rtuiARConversionCmd_c::appendSegmentEnds(const sgSegmentHandle& segment, std::vector<sgPointHandle>& chain) {
    sgPointHandle s = segment.getStartPointHandle(), e = segment.getEndPointHandle();
    if (!chain.empty()) {
        mgPoint_c last = chain.back().getPoint();
        if ((s.getPoint() - last).length() > (e.getPoint() - last).length()) std::swap(s, e);
    }
    chain.push_back(s);
    chain.push_back(e);
}
