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
#include <map>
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

namespace {
// What the elbow step's passes share: the route and its maps, its error
// manager, the part documents kept at hand for the rebuild, the elbows to
// delete, and whether a kept or new elbow changed.
struct elbowStep_s {
    elbowStep_s(uiRouteFab_c& d, moFabricatedRoute_c* r, moPipeSketchMap_c* pipes, std::map<std::wstring, void*>& open)
        : doc(d), route(r), map(r->getPropertySketchMap()), pipeMap(pipes), errors(errorsOf(r)), openModels(open) {}
    uiRouteFab_c& doc;
    moFabricatedRoute_c* route;
    moPropertySketchMap_c* map;
    moPipeSketchMap_c* pipeMap;
    rtErrorManager* errors;
    std::map<std::wstring, void*>& openModels;
    suObList stale;
    int anyChange = 0;
};

// The update of an elbow whose part follows its arc (a copy fitted to it):
// an update that put another part in place leaves no custom elbow behind,
// and a part changed by it is written as its maker writes it, the
// designer told. Whether the elbow is kept.
int checkedElbowUpdate(moFabRouteFittingRef_c* elbow, moComponent_c* comp, moPipeSketchMap_c* pipeMap,
                       const sgArcHandle& arc, int* out) {
    utStatus_c status;
    const CString partBefore = comp->file();
    const int kept = elbow->checkedUpdate(pipeMap, out, 0, 0, &status);
    if (kept && !comp->file().IsEmpty() && comp->file() != partBefore) {
        elbow->setCustomFlag(0);
        elbow->setCustomAngle(0.0);
    }
    if (status.isOk()) return kept;
    CAmApp* app = am_GetApp();
    if (app && (app->isPlayBackOn(false) || app->isRegressionTestOn()))
        ui_MessageBoxId(rebuildIds::kMsgElbowPartChanged, MB_ICONEXCLAMATION);
    // The copy fitted to its arc again is written as its maker writes it:
    // the plant opened again holds the fitted cut, not the old one. The
    // rebuild changed the part, not the user: nothing to ask about when it
    // is closed.
    if (kept && comp->getModel(0)) {
        if (elbow->getCustomAngle() > 0.0)
            custElbowFiles::describeCut(comp->getModel(0), elbow->getLibraryFile(), arc.getAngle());
        moLocalPartFile_c::writeModel(comp->file(), comp->getModel(0));
    }
    if (uiModelDoc_c* partDoc = openPartDocument(comp)) partDoc->SetModifiedFlag(0);
    return kept;
}

// First pass, one elbow the route has: brought up to its arc, or listed to
// go (its arc gone, made a form bend, its component gone, or an update
// that failed). `alive` is the document's test of a route component.
template <class Alive> void updateExistingElbow(elbowStep_s& s, moFabRouteFittingRef_c* elbow, Alive alive) {
    // A repaired reference no longer carries the custom angle it had.
    if (!elbow->isValid() && elbow->repairInvalidPointCompRef()) {
        elbow->setCustomFlag(0);
        elbow->setCustomAngle(0.0);
    }
    std::unique_ptr<sgArcHandle> arc(elbow->getArc());
    if (!arc) {
        s.stale.AddTail(elbow);
        return;
    }
    if (arc->getSketch() != s.route->getRouteSketch()) {
        // An arc of another sketch: the elbow stays out of this
        // configuration and is otherwise left alone.
        s.doc.suppressCompInConfigs(1, elbow->getComponent(), s.route, s.doc.routeAssemblyConfigurations(1));
        return;
    }
    moBaseRouteProperty_c* p = s.map->getPropertyEx(arc.get());
    if (p && p->isFormBend()) {
        s.pipeMap->addFormBendSegment(arc.get());
        s.stale.AddTail(elbow);
        return;
    }
    if (!alive(elbow->getComponent())) {
        s.stale.AddTail(elbow);
        return;
    }
    s.doc.resolveLightweightComp(elbow);
    moComponent_c* comp = elbow->getComponent();
    // A part that cannot be opened: the elbow keeps its arc as it is.
    if (!comp->getModel(1)) {
        s.pipeMap->registerElbow(arc.get());
        return;
    }
    if (elbow->getCustomAngle() != 0.0) elbow->setCustomFlag(1);
    int out = 0;
    int kept = 0;
    if (elbow->getUpdateKind() == 1) kept = checkedElbowUpdate(elbow, comp, s.pipeMap, *arc, &out);
    else if (!(p && p->replaceFlag())) kept = elbow->update(s.pipeMap, &out, 0, 0);
    if (!kept) {
        s.stale.AddTail(elbow);
        return;
    }
    s.anyChange |= out;
    // The elbow's part document, open in the session, is at hand for the
    // later steps of this rebuild.
    if (uiModelDoc_c* partDoc = openPartDocument(comp)) s.openModels[openModelKey(comp->file())] = partDoc;
    // A sketch point can have the arc's id: only the elbow's own errors go.
    if (s.errors) s.errors->removePointErrorsOfKind(entityId(*arc), RUNTIME_CLASS(DeleteElbowError));
}

// No library configuration fits the arc: the custom elbow flow settles it,
// the arc lit up meanwhile. Whether it placed an elbow; its treatment.
int customElbowForArc(elbowStep_s& s, moFabRouteFittingRef_c* elbow, moComponent_c* comp, sgArcHandle& arc,
                      const CString& file, suObList& remembered, int* treatment) {
    const int arcColour = s.doc.highlightArc(&arc, &comp->getTransform(), 3);
    const unsigned long segColour = s.doc.highlightSolidSegment(&arc, kElbowQuestionColour);
    s.doc.zoomToElbowLines(&arc);
    uiRouteCustElbowMaker_c maker(elbow, &arc, &s.doc, s.route, s.pipeMap);
    maker.addExistingElbows(remembered);
    const int placed = maker.makeElbowForArc();
    *treatment = maker.getTreatment();
    s.doc.highlightSolidSegment(&arc, segColour);
    s.doc.highlightArc(&arc, &comp->getTransform(), arcColour);
    maker.takeExistingElbows(&remembered);
    // The flow's dialogs may have switched the host's updating off; the
    // rebuild holds it on to its end.
    uiEnvironment_c::get()->setUpdateSwitch(1);
    // A part the flow opened and closed again is no longer at hand.
    if (s.openModels.count(openModelKey(file)) && !am_GetApp()->findDocument(file))
        s.openModels.erase(openModelKey(file));
    return placed;
}

// The arc has no library elbow, or none that fits: a route error, not a
// silent gap; the arc waits for its elbow.
void elbowMissing(elbowStep_s& s, sgArcHandle& arc, unsigned id, std::set<unsigned>* waiting) {
    s.pipeMap->registerUnknownBendTreatment(&arc);
    if (s.errors) s.errors->addDeleteElbowError(id, arc.evaluate(0.5));
    waiting->insert(id);
}

// Second pass, one arc without an elbow: a library elbow inserted for it,
// else a custom one where the route makes them, else the arc's error.
// Decisions the user asked to remember are kept in `remembered`.
void elbowForArc(elbowStep_s& s, sgArcHandle& arc, suObList& remembered, std::set<unsigned>* waiting, int* changed) {
    moBaseRouteProperty_c* p = s.map->getProperty(&arc);
    if (s.pipeMap->isFormBendSegment(&arc)) return;
    if (p && p->isFormBend()) {
        s.pipeMap->addFormBendSegment(&arc);
        return;
    }
    CString name;
    if (s.doc.findInLineFittingAtPoint(&arc, &name) == 0) {
        ui_MessageBox(ut_FormatString1(kMsgFittingAtPoint, name), MB_ICONEXCLAMATION);
        return;
    }
    CString file, config;
    double radius = 0.0, angle = 0.0;
    unsigned id = entityId(arc);
    // A duct's elbow is named by its part file alone.
    const bool ducting = s.doc.isDuctingForSketchEntity(nullptr) > 0;
    moFabricatedRoute_c* route = s.route;
    if (!route->getElbowFile(&arc, 0, &file) || file.IsEmpty() ||
        (!ducting && (!route->getElbowConfigName(&arc, &config) || config.IsEmpty() ||
                      !route->getElbowValues(&arc, &radius, &angle)))) {
        elbowMissing(s, arc, id, waiting);
        return;
    }
    const int askedFor = p && p->bendKind() == 2;
    // An elbow that cannot fit, on a route that makes no elbow of its own,
    // would be inserted only to be deleted again: at every rebuild the
    // model would gain and lose it and be configured anew though nothing
    // changed. The arc gets its error at once.
    if (!askedFor && !ducting && !route->getCanCreateLocalFittings() && libraryElbowMisfits(file, config, arc)) {
        elbowMissing(s, arc, id, waiting);
        return;
    }
    moComponent_c* comp = s.doc.addPartFileAsComponent(file, 0, config, 1, 0);
    *changed = 1;
    if (!comp) {
        waiting->insert(id);
        return;
    }
    auto* elbow = new moFabRouteFittingRef_c(route, comp);
    elbow->setHandle(new sgArcHandle(arc));
    route->addFitting(elbow);
    // While the route sketch is edited the new elbow stays hidden with the
    // route's other parts.
    rtuiSketchEditHelper_c* helper = s.doc.getSketchEditHelper();
    if (rtuiDisplaySwitcher_c* sw = helper ? helper->getDisplaySwitcher() : nullptr) sw->hideComponent(1, comp);
    int out = 0;
    int placed = !askedFor && elbow->update(s.pipeMap, &out, 0, 0);
    s.anyChange |= out;
    int treatment = uiRouteCustElbowMaker_c::treatCancelled;
    if (!placed && (askedFor || route->getCanCreateLocalFittings())) {
        placed = customElbowForArc(s, elbow, comp, arc, file, remembered, &treatment);
        if (placed) {
            out = 1;
            s.anyChange |= out;
        }
    }
    if (placed) {
        if (s.errors) s.errors->removePointErrorsOfKind(id, RUNTIME_CLASS(DeleteElbowError));
        // An elbow made on a spool's arc joins the spool, in the arc's colour.
        if (CString spool; elbow->isInSpool(&spool))
            uiCreateOrEditSpoolCmd_c::fileNewPartInSpool(spool, p ? p->getSpoolColor() : 0, comp);
        // A new elbow exists only in the configuration it was made in.
        s.doc.suppressCompInConfigs(1, elbow->getComponent(), route, s.doc.routeAssemblyConfigurations(0));
    } else if (treatment == uiRouteCustElbowMaker_c::treatFormedBend) {
        s.pipeMap->addFormBendSegment(&arc);
        s.stale.AddTail(elbow);
    } else {
        // The elbow does not fit the arc (its radius differs) and no custom
        // elbow was made for it.
        elbowMissing(s, arc, id, waiting);
        s.stale.AddTail(elbow);
    }
}

// A sharp corner waits for a bend as an arc waits for its elbow: its error
// stays until the corner is rounded or a fitting sits there. An arc made a
// form bend or deleted no longer waits for an elbow: its error would
// otherwise stay for good. Errors kept by segment belong to the pipe step.
void settleElbowErrors(moFabricatedRoute_c* route, rtErrorManager* errors, std::set<unsigned>& waiting) {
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
    if (!errors) return;
    std::vector<Quellmarin::Routing::Errors::ADisplayError*> all;
    errors->getAllErrors(&all);
    std::set<unsigned> gone;
    for (const auto* e : all)
        if (e->mainTextId() == DeleteElbowError::kMainText && !waiting.count(e->id())) gone.insert(e->id());
    for (unsigned id : gone) errors->removePointErrorsOfKind(id, RUNTIME_CLASS(DeleteElbowError));
}

// The route's elbows, in its order.
template <class F> void forEachElbowRef(suObArray& a, F f) {
    for (int i = 0; i < a.GetSize(); ++i) {
        CObject* o = a.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) continue;
        auto* elbow = static_cast<moFabRouteFittingRef_c*>(o);
        if (elbow->isElbow()) f(elbow);
    }
}
}  // namespace

int uiRouteFab_c::updateAndCreateNewElbows(moPipeSketchMap_c* pipeMap, int* changed) {
    suIncrementalTimerHelper_c timer(rebuildIds::kTimerElbowStep);
    if (m_updateMode != 0) return 1;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!route || !map) return 1;
    elbowStep_s s(*this, route, pipeMap, m_openModels);
    // First pass: the elbows the route has.
    suObArray& a = route->getSkConArray();
    forEachElbowRef(a, [&](moFabRouteFittingRef_c* elbow) {
        updateExistingElbow(s, elbow, [this](const moComponent_c* c) { return isRouteComponentAlive(c); });
    });
    const int firstPassCount = s.stale.GetCount();
    int scratch = 0;
    // The top document is brought up to date at once when a kept elbow
    // changed.
    deleteFittings(&s.stale, &scratch, changed, s.anyChange);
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
    for (sgArcHandle& arc : arcs) elbowForArc(s, arc, remembered, &waiting, changed);
    remembered.deleteAll();
    settleElbowErrors(route, s.errors, waiting);
    deleteFittings(&s.stale, &scratch, changed, s.anyChange);
    // Elbows of a custom angle follow their arcs' tangents.
    forEachElbowRef(a, [&](moFabRouteFittingRef_c* elbow) {
        if (elbow->getCustomAngle() > 0.0) elbow->alignCompWithArc(route->getProfileFeature());
    });
    return 1;
}
