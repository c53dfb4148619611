// The rebuild's elbow step: library elbows at the route's arcs.
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "app/suIncrementalTimerHelper.h"
#include "app/uiEnvironment.h"
#include "fabrication/uiCreateOrEditSpoolCmd.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "rebuild/custElbowFiles.h"
#include "rebuild/exsitingElbow.h"
#include "rebuild/partLength.h"
#include "rebuild/rebuildIds.h"
#include "rebuild/routeCorners.h"
#include "rebuild/uiRouteCustElbowMaker.h"
#include "resources/stringTable.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/rtuiDisplaySwitcher.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/ADisplayError.h"
#include "routeservices/routeMessageIds.h"
#include "routeservices/rtErrorManager.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moElbowFittingSpecification.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moLocalPartFile.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/utStatus.h"
#include "ui/uiModelDoc.h"

#include <cwctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

using Quellmarin::Routing::Errors::DeleteElbowError;
using Quellmarin::Routing::Errors::rtErrorManager;

namespace {
rtErrorManager* errorsOf(moFabricatedRoute_c* route) {
    auto* m = route ? route->getRouteErrorManager() : nullptr;
    return m && m->IsKindOf(RUNTIME_CLASS(rtErrorManager)) ? static_cast<rtErrorManager*>(m) : nullptr;
}
// The segment graphics' colour of an arc being asked about (red).
constexpr unsigned long kElbowQuestionColour = 0x0000FF;
// The open-model cache knows a part document found open by its file name.
std::wstring openModelKey(const CString& file) {
    std::wstring k = suFullPath_c(file).getNameWithExt().str();
    for (auto& c : k) c = static_cast<wchar_t>(std::towlower(c));
    return k;
}
unsigned entityId(const sgEntHandle& h) {
    return static_cast<unsigned>(h.getIndex() * 3 + h.getType() - 1);
}
// Whether the library elbow's configuration is known not to lie on the arc,
// judged on the part as an insertion would take it (its open document, else
// its file) before any component is made. A part without that configuration
// is not judged here.
bool libraryElbowMisfits(const CString& file, const CString& config, const sgArcHandle& arc) {
    auto misfits = [&](const moModel_c* model) {
        const moConfigurationMgr_c* configs = model ? model->configurationMgr() : nullptr;
        return configs && configs->getConfigFromList(config) >= 0 &&
               !moElbowFittingSpecification_c::fitsArc(model, config, arc.getRadius(), arc.getAngle());
    };
    if (uiModelDoc_c* open = am_HasApp() ? am_GetApp()->findDocument(file) : nullptr) return misfits(open->getModel());
    docData_s d;
    std::string why;
    const bool answer = loadDocumentFile(file.str(), &d, &why) && misfits(d.model);
    delete d.model;
    return answer;
}
}  // namespace

int uiRouteFab_c::updateAndCreateNewElbows(moPipeSketchMap_c* pipeMap, int* changed) {
    suIncrementalTimerHelper_c timer(rebuildIds::kTimerElbowStep);
    if (m_updateMode != 0) return 1;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!route || !map) return 1;
    rtErrorManager* errors = errorsOf(route);
    suObList stale;
    int anyChange = 0;
    // First pass: the elbows the route has.
    suObArray& a = route->getSkConArray();
    for (int i = 0; i < a.GetSize(); ++i) {
        CObject* o = a.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) continue;
        auto* elbow = static_cast<moFabRouteFittingRef_c*>(o);
        if (!elbow->isElbow()) continue;
        // A repaired reference no longer carries the custom angle it had.
        if (!elbow->isValid() && elbow->repairInvalidPointCompRef()) {
            elbow->setCustomFlag(0);
            elbow->setCustomAngle(0.0);
        }
        std::unique_ptr<sgArcHandle> arc(elbow->getArc());
        if (!arc) {
            stale.AddTail(elbow);
            continue;
        }
        if (arc->getSketch() != route->getRouteSketch()) {
            // An arc of another sketch: the elbow stays out of this
            // configuration and is otherwise left alone.
            suppressCompInConfigs(1, elbow->getComponent(), route, routeAssemblyConfigurations(1));
            continue;
        }
        moBaseRouteProperty_c* p = map->getPropertyEx(arc.get());
        if (p && p->isFormBend()) {
            pipeMap->addFormBendSegment(arc.get());
            stale.AddTail(elbow);
            continue;
        }
        if (!isRouteComponentAlive(elbow->getComponent())) {
            stale.AddTail(elbow);
            continue;
        }
        resolveLightweightComp(elbow);
        moComponent_c* comp = elbow->getComponent();
        // A part that cannot be opened: the elbow keeps its arc as it is.
        if (!comp->getModel(1)) {
            pipeMap->registerElbow(arc.get());
            continue;
        }
        if (elbow->getCustomAngle() != 0.0) elbow->setCustomFlag(1);
        int out = 0;
        int kept = 0;
        if (elbow->getUpdateKind() == 1) {
            utStatus_c status;
            const CString partBefore = comp->file();
            kept = elbow->checkedUpdate(pipeMap, &out, 0, 0, &status);
            // An update that put another part in place leaves no custom
            // elbow behind.
            if (kept && !comp->file().IsEmpty() && comp->file() != partBefore) {
                elbow->setCustomFlag(0);
                elbow->setCustomAngle(0.0);
            }
            if (!status.isOk()) {
                CAmApp* app = am_GetApp();
                if (app && (app->isPlayBackOn(false) || app->isRegressionTestOn()))
                    ui_MessageBoxId(rebuildIds::kMsgElbowPartChanged, MB_ICONEXCLAMATION);
                // The copy fitted to its arc again is written as its maker
                // writes it: the plant opened again holds the fitted cut,
                // not the old one. The rebuild changed the part, not the
                // user: nothing to ask about when it is closed.
                if (kept && comp->getModel(0)) {
                    if (elbow->getCustomAngle() > 0.0)
                        custElbowFiles::describeCut(comp->getModel(0), elbow->getLibraryFile(), arc->getAngle());
                    moLocalPartFile_c::writeModel(comp->file(), comp->getModel(0));
                }
                if (uiModelDoc_c* partDoc = openPartDocument(comp)) partDoc->SetModifiedFlag(0);
            }
        } else if (!(p && p->replaceFlag())) {
            kept = elbow->update(pipeMap, &out, 0, 0);
        }
        if (!kept) {
            stale.AddTail(elbow);
            continue;
        }
        anyChange |= out;
        // The elbow's part document, open in the session, is at hand for
        // the later steps of this rebuild.
        if (uiModelDoc_c* partDoc = openPartDocument(comp)) m_openModels[openModelKey(comp->file())] = partDoc;
        // A sketch point can have the arc's id: only the elbow's own errors go.
        if (errors) errors->removePointErrorsOfKind(entityId(*arc), RUNTIME_CLASS(DeleteElbowError));
    }
    const int firstPassCount = stale.GetCount();
    int scratch = 0;
    // The top document is brought up to date at once when a kept elbow
    // changed.
    deleteFittings(&stale, &scratch, changed, anyChange);
    // Fittings left without their properties are asked for them now.
    if (firstPassCount > 0 || !map->getFittingsWhichNeedUIupdate().empty()) {
        uiFabRoutePropertyHelper_c helper(route, ownTopDocument(this));
        // The page's loop closed the document: its route and maps are gone.
        if (!helper.updateFittingsWhichNeedUIUpdate(route->getSuppressPropertyDialog() ? 0 : 1, 0)) return 0;
    }
    if (deleteOldElbowSegments(pipeMap)) *changed = 1;

    // Second pass: an elbow for every arc that has none. Decisions the user
    // asked to remember hold for the rest of this pass.
    suObList remembered;
    // Arcs that still wait for an elbow keep their error; every other
    // arc's error goes once this pass is over.
    std::set<unsigned> waiting;
    std::vector<sgArcHandle> arcs;
    pipeMap->getUnusedElbowArcs(route, &arcs);
    for (sgArcHandle& arc : arcs) {
        moBaseRouteProperty_c* p = map->getProperty(&arc);
        if (pipeMap->isFormBendSegment(&arc)) continue;
        if (p && p->isFormBend()) {
            pipeMap->addFormBendSegment(&arc);
            continue;
        }
        CString name;
        if (findInLineFittingAtPoint(&arc, &name) == 0) {
            ui_MessageBox(ut_FormatString1(kMsgFittingAtPoint, name), MB_ICONEXCLAMATION);
            continue;
        }
        CString file, config;
        double radius = 0.0, angle = 0.0;
        unsigned id = entityId(arc);
        // A duct's elbow is named by its part file alone.
        const bool ducting = isDuctingForSketchEntity(nullptr) > 0;
        if (!route->getElbowFile(&arc, 0, &file) || file.IsEmpty() ||
            (!ducting && (!route->getElbowConfigName(&arc, &config) || config.IsEmpty() ||
                          !route->getElbowValues(&arc, &radius, &angle)))) {
            // No library elbow for this arc: a route error, not a silent gap.
            pipeMap->registerUnknownBendTreatment(&arc);
            if (errors) errors->addDeleteElbowError(id, arc.evaluate(0.5));
            waiting.insert(id);
            continue;
        }
        const int askedFor = p && p->bendKind() == 2;
        // An elbow that cannot fit, on a route that makes no elbow of its
        // own, would be inserted only to be deleted again: at every rebuild
        // the model would gain and lose it and be configured anew though
        // nothing changed. The arc gets its error at once.
        if (!askedFor && !ducting && !route->getCanCreateLocalFittings() && libraryElbowMisfits(file, config, arc)) {
            pipeMap->registerUnknownBendTreatment(&arc);
            if (errors) errors->addDeleteElbowError(id, arc.evaluate(0.5));
            waiting.insert(id);
            continue;
        }
        moComponent_c* comp = addPartFileAsComponent(file, 0, config, 1, 0);
        *changed = 1;
        if (!comp) {
            waiting.insert(id);
            continue;
        }
        auto* elbow = new moFabRouteFittingRef_c(route, comp);
        elbow->setHandle(new sgArcHandle(arc));
        route->addFitting(elbow);
        // While the route sketch is edited the new elbow stays hidden with
        // the route's other parts.
        if (rtuiDisplaySwitcher_c* sw = m_sketchHelper ? m_sketchHelper->getDisplaySwitcher() : nullptr)
            sw->hideComponent(1, comp);
        int out = 0;
        int placed = !askedFor && elbow->update(pipeMap, &out, 0, 0);
        anyChange |= out;
        int treatment = uiRouteCustElbowMaker_c::treatCancelled;
        if (!placed && (askedFor || route->getCanCreateLocalFittings())) {
            // No library configuration fits the arc: the custom elbow flow
            // settles it, the arc lit up meanwhile.
            const int arcColour = highlightArc(&arc, &comp->getTransform(), 3);
            const unsigned long segColour = highlightSolidSegment(&arc, kElbowQuestionColour);
            zoomToElbowLines(&arc);
            uiRouteCustElbowMaker_c maker(elbow, &arc, this, route, pipeMap);
            maker.addExistingElbows(remembered);
            placed = maker.makeElbowForArc();
            treatment = maker.getTreatment();
            highlightSolidSegment(&arc, segColour);
            highlightArc(&arc, &comp->getTransform(), arcColour);
            maker.takeExistingElbows(&remembered);
            // The flow's dialogs may have switched the host's updating off;
            // the rebuild holds it on to its end.
            uiEnvironment_c::get()->setUpdateSwitch(1);
            // A part the flow opened and closed again is no longer at hand.
            if (m_openModels.count(openModelKey(file)) && !am_GetApp()->findDocument(file))
                m_openModels.erase(openModelKey(file));
            if (placed) {
                out = 1;
                anyChange |= out;
            }
        }
        if (placed) {
            if (errors) errors->removePointErrorsOfKind(id, RUNTIME_CLASS(DeleteElbowError));
            // An elbow made on a spool's arc joins the spool, in the arc's colour.
            if (CString spool; elbow->isInSpool(&spool))
                uiCreateOrEditSpoolCmd_c::fileNewPartInSpool(spool, p ? p->getSpoolColor() : 0, comp);
            // A new elbow exists only in the configuration it was made in.
            suppressCompInConfigs(1, elbow->getComponent(), route, routeAssemblyConfigurations(0));
        } else if (treatment == uiRouteCustElbowMaker_c::treatFormedBend) {
            pipeMap->addFormBendSegment(&arc);
            stale.AddTail(elbow);
        } else {
            // The elbow does not fit the arc (its radius differs) and no
            // custom elbow was made for it.
            pipeMap->registerUnknownBendTreatment(&arc);
            if (errors) errors->addDeleteElbowError(id, arc.evaluate(0.5));
            waiting.insert(id);
            stale.AddTail(elbow);
        }
    }
    remembered.deleteAll();
    // A sharp corner waits for a bend as an arc waits for its elbow: its
    // error stays until the corner is rounded or a fitting sits there.
    for (const sgPointHandle& corner : sharpRouteCorners(route, moRoutePiping)) {
        const unsigned id = static_cast<unsigned>(corner.getIndex());
        if (errors) {
            // A corner that moved (a slope turned its run) takes its error
            // with it: the error stands where the corner is.
            std::vector<Quellmarin::Routing::Errors::ADisplayError*> kept;
            errors->getAllErrors(&kept);
            for (const auto* e : kept)
                if (e->mainTextId() == DeleteElbowError::kMainText && e->id() == id &&
                    (e->point() - corner.getPoint()).length() > 1e-9) {
                    errors->removePointErrorsOfKind(id, RUNTIME_CLASS(DeleteElbowError));
                    break;
                }
            errors->addDeleteElbowError(id, corner.getPoint());
        }
        waiting.insert(id);
    }
    // An arc made a form bend or deleted no longer waits for an elbow: its
    // error would otherwise stay for good. Errors kept by segment belong to
    // the pipe step.
    if (errors) {
        std::vector<Quellmarin::Routing::Errors::ADisplayError*> all;
        errors->getAllErrors(&all);
        std::set<unsigned> gone;
        for (const auto* e : all)
            if (e->mainTextId() == DeleteElbowError::kMainText && !waiting.count(e->id())) gone.insert(e->id());
        for (unsigned id : gone) errors->removePointErrorsOfKind(id, RUNTIME_CLASS(DeleteElbowError));
    }
    deleteFittings(&stale, &scratch, changed, anyChange);
    // Elbows of a custom angle follow their arcs' tangents.
    for (int i = 0; i < a.GetSize(); ++i) {
        CObject* o = a.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) continue;
        auto* elbow = static_cast<moFabRouteFittingRef_c*>(o);
        if (elbow->isElbow() && elbow->getCustomAngle() > 0.0) elbow->alignCompWithArc(route->getProfileFeature());
    }
    return 1;
}
