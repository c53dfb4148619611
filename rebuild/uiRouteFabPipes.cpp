// The rebuild's pipe step: a pipe part on every straight segment.
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "app/suIncrementalTimerHelper.h"
#include "fabrication/uiCreateOrEditSpoolCmd.h"
#include "log/hostLog.h"
#include "model/moBaseConfiguration.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moMaterialMgr.h"
#include "model/moModel.h"
#include "rebuild/openModelCache.h"
#include "rebuild/partLength.h"
#include "rebuild/rebuildIds.h"
#include "rebuild/stockLengthRuns.h"
#include "resources/stringTable.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/ADisplayError.h"
#include "routeservices/routeValueLimits.h"
#include "routeservices/rtErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moLocalPartFile.h"
#include "routing/moPipePartData.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

using Quellmarin::Routing::Errors::DeleteElbowError;
using Quellmarin::Routing::Errors::PenetrationError;
using Quellmarin::Routing::Errors::rtErrorManager;

namespace {
// The route segment of a line as its route property names it (the one the
// fixed-length records and segment errors use); a line without one is a
// segment of its own.
unsigned segmentIdOf(moPropertySketchMap_c* map, const sgLineHandle& line) {
    moBaseRouteProperty_c* p = map ? map->getProperty(&line) : nullptr;
    if (p && p->routeSegmentId() != moBaseRouteProperty_c::kNoSegment) return p->routeSegmentId();
    return static_cast<unsigned>(line.getIndex() * 3 + line.getType() - 1);
}

// The route's penetrating pipes that still penetrate (not removed).
std::vector<rtmoFabRoutePenetratingPipe_c*> activePenetrations(moFabricatedRoute_c* route) {
    std::vector<rtmoFabRoutePenetratingPipe_c*> out;
    for (moFabRoutePipeRef_c* pipe : route->getPipes())
        if (pipe->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c)) && pipe->isPenetrating())
            out.push_back(static_cast<rtmoFabRoutePenetratingPipe_c*>(pipe));
    return out;
}

// A part a new pipe came with has its materials brought up to date in the
// configuration it shows: from its visual properties, else its bodies are
// given to the material manager and take its selected references.
void updatePartMaterials(moModel_c* model) {
    moConfigurationMgr_c* configs = model ? model->configurationMgr() : nullptr;
    if (!configs) return;
    moBaseConfiguration_c active(model, configs->getActiveIndex());
    moModel_c* opened = active.getModel();
    if (!opened) return;
    moMaterialMgr_c* materials = moMaterialMgr_c::of(opened);
    const int converted = materials->convertVisualPropertiesToMaterials(opened);
    const int applied = materials->applyMaterialVisualProperties(active);
    if (!converted && !applied) {
        if (materials->materials().empty()) materials->setEntities(opened);
        active.applySelectedReferences(materials);
    }
    active.setFlags(active.getFlags() | configFlagMaterialsSet);
}

// The route's pipe on a line at a point of it: a line cut at couplings has a
// pipe for each piece, and the piece whose run comes nearest the point is
// the one there.
moFabRoutePipeRef_c* pipeOnLineAt(moFabricatedRoute_c* route, const sgLineHandle& line, const mgPoint_c& at) {
    moFabRoutePipeRef_c* nearest = nullptr;
    double best = 0.0;
    for (moFabRoutePipeRef_c* pipe : route->getPipes()) {
        if (!pipe->getLineHandle() || !(*pipe->getLineHandle() == line)) continue;
        mgPoint_c start;
        mgVector_c along;
        const double length = std::max(pipe->getPieceLength(&start, &along), 0.0);
        const double unit = along.length();
        double t = unit > 0 ? (at - start).dot(along) / unit : 0.0;
        t = std::clamp(t, 0.0, length);
        const double off = (at - (unit > 0 ? start + along * (t / unit) : start)).length();
        if (!nearest || off < best) {
            nearest = pipe;
            best = off;
        }
    }
    return nearest;
}
// A pipe made on a spool's line (a line split off a spool's line, say, or
// a piece of a spool's line cut at a coupling) is part of that spool, in
// the line's colour.
void fileInItsSpool(moPropertySketchMap_c* map, const sgLineHandle& line, moFabRoutePipeRef_c* pipe) {
    if (CString spool; pipe->isInSpool(&spool)) {
        const moBaseRouteProperty_c* own = map->getPropertyEx(&line);
        uiCreateOrEditSpoolCmd_c::fileNewPartInSpool(spool, own ? own->getSpoolColor() : 0, pipe->getComponent());
    }
}

// Whether the line ends at a fitting of the assembly above the route that
// this document cannot read (the route assembly opened on its own); each
// such fitting is added to names (when given) once.
bool endsAtUnreachedFitting(const moFabricatedRoute_c* route, const sgLineHandle& line, std::vector<CString>* names) {
    bool found = false;
    const int ends[] = {line.getStartPointHandle().getIndex(), line.getEndPointHandle().getIndex()};
    for (const auto& ref : route->parentFittingRefs())
        if (ref.point == ends[0] || ref.point == ends[1]) {
            found = true;
            if (names && std::find(names->begin(), names->end(), ref.component) == names->end())
                names->push_back(ref.component);
        }
    return found;
}
}  // namespace

// A penetration that no longer meets a part of the route is invalid for
// good: the pipe loses its cut on every rebuild and the error stands at
// the penetration point. A penetrating pipe whose part component went gets
// a new one and keeps its penetration.
void uiRouteFab_c::validatePipePenetrations() {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return;
    rtErrorManager* errors = rtErrorManager::of(route);
    std::set<unsigned> invalid;
    for (rtmoFabRoutePenetratingPipe_c* p : activePenetrations(route)) {
        const sgPointHandle& at = p->getPenetrationPoint();
        const unsigned id = static_cast<unsigned>(at.getIndex());
        if (!p->isValidPenetration(route) || p->hasInvalidPenetration()) {
            p->setInvalidPenetration();
            resolveLightweightComp(p);
            p->cleanPenetrationCuts();
            if (errors && at.isValid()) errors->addPenetrationError(id, at.getPoint());
            invalid.insert(id);
            continue;
        }
        if (!p->getComponent() || isRouteComponentAlive(p->getComponent())) continue;
        moPropertySketchMap_c* map = route->getPropertySketchMap();
        moBaseRouteProperty_c* prop = map && p->getLineHandle() ? map->getProperty(p->getLineHandle()) : nullptr;
        if (!prop && map) prop = map->getDefaultProperty();
        int reused = 0;
        moComponent_c* comp = prop ? getNewPipeOrTubeComp(prop, &reused, 0) : nullptr;
        if (!comp) continue;
        p->setComponent(comp);
        p->cleanPenetrationCuts();
        if (!reused) p->useCustomConfiguration(0, 1);
    }
    // Every other penetration error goes: that of a penetration valid
    // again, and that of one taken off the route.
    if (errors) {
        std::vector<Quellmarin::Routing::Errors::ADisplayError*> all;
        errors->getAllErrors(&all);
        std::set<unsigned> gone;
        for (const auto* e : all)
            if (e->mainTextId() == PenetrationError::kMainText && !invalid.count(e->id())) gone.insert(e->id());
        for (unsigned id : gone) errors->removePointErrorsOfKind(id, RUNTIME_CLASS(PenetrationError));
    }
}

namespace {
// What the pipe step's passes share: the route and its maps, its slopes and
// error manager, the pipes to delete, those whose length changed, the
// penetrating pipes kept, the fittings of the assembly above that this
// document cannot read, and whether a pipe changed.
struct pipeStep_s {
    pipeStep_s(uiRouteFab_c& d, moFabricatedRoute_c* r, moPipeSketchMap_c* pipes)
        : doc(d), route(r), map(r->getPropertySketchMap()), pipeMap(pipes), errors(rtErrorManager::of(r)) {}
    uiRouteFab_c& doc;
    moFabricatedRoute_c* route;
    moPropertySketchMap_c* map;
    moPipeSketchMap_c* pipeMap;
    rtErrorManager* errors;
    moPipeSlopeMgr_c* slopes = nullptr;
    suObList stale;
    std::set<moFabRoutePipeRef_c*> lengthChanged;
    std::vector<rtmoFabRoutePenetratingPipe_c*> penetrating;
    std::vector<CString> unreached;
    int anyChange = 0;
    // The any-change flag as it stood when the last new pipe was kept.
    int newPipe = 0;
};

// A leg is too short when what is left of it once the fittings at its ends
// took theirs is under the route's minimum: it gets its error and no part.
// The stub a slope keeps through its flange to the flange's weld end is a
// line the flange covers exactly: it has no pipe to make and is no fault,
// so it gets no pipe and no error. Nor does a stub a slope left shorter
// than any pipe (a route sloped at a bare joint before such a joint kept
// no stub): its clearance is no pipe anyone cuts. Any other line its
// fittings leave no run (a valve hard against a bend) or overlap stays a
// too-short leg.
bool lineTooShort(const pipeStep_s& s, const sgLineHandle& line) {
    constexpr double kNoRun = 1e-9;
    moBaseRouteProperty_c* p = s.map->getProperty(&line);
    if (!p) p = s.map->getDefaultProperty();
    moFabRoutePipeRef_c probe(s.route, nullptr, &line);
    mgPoint_c runStart;
    mgVector_c along;
    const double cut = probe.getRunLength(&runStart, &along);
    const double minimum = p ? p->value(moBaseRouteProperty_c::valMinLength) : 0.0;
    const bool slopeStub = s.slopes && s.slopes->isSlopeSplitLine(&line);
    if (slopeStub && cut > kNoRun && cut < kShortestPipe) return true;
    if (cut > kNoRun && cut >= minimum) return false;
    const double length = line.getLength();
    const double takenAtStart = (runStart - line.getLineStartPoint()).dot(along);
    const double takenAtEnd = length - takenAtStart - cut;
    const bool oneFittingCovers = takenAtStart <= kNoRun || takenAtEnd <= kNoRun;
    if (std::abs(cut) <= kNoRun && length > kNoRun && oneFittingCovers && slopeStub) return true;
    if (s.errors) s.errors->addSegmentDeleteElbowError(segmentIdOf(s.map, line), line.evaluate(0.5));
    return true;
}

// A sloped line's pipe is made again over its chain by the tube step, as a
// sloped pipe: the slope keeps the plain pipe's spool and penetration for
// it, and the plain pipe goes. False when the route has no profile feature
// to hold the penetration.
template <class Alive> bool handOverToSlope(pipeStep_s& s, moFabRoutePipeRef_c* pipe, sgLineHandle* line, Alive alive) {
    moComponent_c* comp = pipe->getComponent();
    if (moPipeSlopeDetails_s* d = s.slopes->getPipeSlopeDetails(line, 0);
        d && comp && alive(comp) && !comp->getSpoolReference().IsEmpty())
        d->spool = comp->getSpoolReference();
    // A penetrating pipe's penetration survives the remaking: the sloped
    // pipe made over the line takes it from the slope.
    if (pipe->isPenetrating() && pipe->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c))) {
        if (!s.route->getProfileFeature()) return false;
        const sgPointHandle& at = static_cast<rtmoFabRoutePenetratingPipe_c*>(pipe)->getPenetrationPoint();
        if (moPipeSlopeDetails_s* d = s.slopes->getPipeSlopeDetails(line, 1); d && at.isValid()) {
            d->penetration = std::make_unique<sgPointHandle>(at);
            d->penetrated = comp;
        }
    }
    s.stale.AddTail(pipe);
    return true;
}

// First pass, one pipe the route has: brought up to its line, or listed to
// go. `alive` is the document's test of a route component. False when the
// step cannot go on.
template <class Alive> bool updateExistingPipe(pipeStep_s& s, moFabRoutePipeRef_c* pipe, Alive alive) {
    sgLineHandle* line = pipe->getLineHandle();
    const bool valid = line && line->isValid();
    if (valid && line->getSketch() != s.route->getRouteSketch()) {
        // A line of another sketch: the pipe stays out of this
        // configuration and is otherwise left alone.
        s.doc.suppressCompInConfigs(1, pipe->getComponent(), s.route, s.doc.routeAssemblyConfigurations(1));
        return true;
    }
    // A sloped line's pipe goes to the tube step; one broken by couplings
    // at stock lengths is piped piece by piece like a level line.
    if (valid && s.slopes && moPipeSketchMap_c::isSlopedLine(s.route, *line) &&
        !takesCouplingsAtStockLengths(s.route, *line))
        return handOverToSlope(s, pipe, line, alive);
    if (!valid || s.pipeMap->isFormBendSegment(line) || !alive(pipe->getComponent()) || lineTooShort(s, *line)) {
        s.stale.AddTail(pipe);
        return true;
    }
    s.doc.resolveLightweightComp(pipe);
    // A part that cannot be opened: the pipe keeps its line as it is. A
    // pipe ending at a fitting this document cannot read keeps the ends the
    // assembly above gave it: updated here it would run on into the fitting.
    if (!pipe->getComponent()->getModel(1) || endsAtUnreachedFitting(s.route, *line, &s.unreached)) {
        s.pipeMap->registerPipe(line);
        return true;
    }
    // The part shows the configuration the pipe is updated in.
    if (!pipe->getUpdateConfig().IsEmpty())
        if (uiModelDoc_c* partDoc = openPartDocument(pipe->getComponent()))
            partDoc->iShowConfiguration(pipe->getUpdateConfig(), 0, 1, 1, 0, 0);
    pipe->setUpdateStarted(1);
    int out = 0;
    if (!pipe->update(s.pipeMap, &out, 0, pipe->isPenetrating() ? 2 : 0, 0, 0)) {
        s.stale.AddTail(pipe);
        return true;
    }
    if (out) s.lengthChanged.insert(pipe);
    s.anyChange |= out;
    if (pipe->isPenetrating() && pipe->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c)))
        s.penetrating.push_back(static_cast<rtmoFabRoutePenetratingPipe_c*>(pipe));
    return true;
}

// The route lines without a pipe: those the pipe map has not met, and the
// sloped lines broken at stock lengths, whose pieces are pipes too.
std::vector<sgLineHandle> linesWithoutPipe(const pipeStep_s& s) {
    std::vector<sgLineHandle> lines;
    s.pipeMap->getUnusedPipeLines(s.route, &lines);
    if (s.slopes)
        if (sgSketch* sk = s.route->getRouteSketch())
            for (sgLineHandle h = sk->lineBegin(); h != sk->lineEnd(); sk->nextHandle(h))
                if (h.isValid() && !s.pipeMap->isPipeRegistered(&h) && moPipeSketchMap_c::isSlopedLine(s.route, h) &&
                    takesCouplingsAtStockLengths(s.route, h))
                    lines.push_back(h);
    return lines;
}

// Creation pass, one line without a pipe: a pipe made and cut to it, filed
// in the line's spool; one of no length goes again. Each new pipe looks for
// a file of its length among the pipes made before it (`madeFiles`).
void pipeForLine(pipeStep_s& s, const sgLineHandle& line, moComponent_c* editTarget, pipeFileIndex_c& madeFiles,
                 int* changed) {
    if (s.pipeMap->isFormBendSegment(&line)) return;
    s.route->getWeldGapMgr().updateWeldGapMapForLine(&line, editTarget, 0.0, 0.0);
    moBaseRouteProperty_c* p = s.map->getProperty(&line);
    if (!p) p = s.map->getDefaultProperty();
    if (!p) return;
    // Lines of other route kinds are tubes: the tube step takes them.
    if (s.route->getRouteTypeForSketchEntity(&line) != moRoutePiping) return;
    if (lineTooShort(s, line)) return;
    endsAtUnreachedFitting(s.route, line, &s.unreached);
    moFabRoutePipeRef_c* pipe = s.doc.newPipeOnLine(line, p, -1.0, -1.0, s.pipeMap);
    if (!pipe) {
        // No pipe part for the line: the route is marked for the host's
        // update, the line stays without a pipe.
        s.route->markNode(1, 1, 0);
        return;
    }
    madeFiles.added(pipe);
    if (pipe->getLength() > 0) {
        // A pipe made and cut to its line is a change of the route.
        s.anyChange = 1;
        s.newPipe = s.anyChange;
        s.lengthChanged.insert(pipe);
        fileInItsSpool(s.map, line, pipe);
    } else {
        s.stale.AddTail(pipe);
    }
    *changed = 1;
}

// The pipes' parts carry their cut lengths; those open in the session take
// the change in and list their configurations again. After a new pipe a
// part open in the session takes the materials its own save writes; a
// document the rebuild opened for itself (in `openModels`), to copy its
// pipes' parts from, closes unsaved when the rebuild ends and keeps the
// materials its part file holds: marked there, the pipes copied from it
// later in the rebuild would hold a part the file never holds.
void writeChangedPipeParts(pipeStep_s& s, const std::map<std::wstring, void*>& openModels) {
    std::vector<uiModelDoc_c*> changedDocs;
    {
        pipeFileIndex_c files(s.route);
        for (moFabRoutePipeRef_c* pipe : s.route->getPipes()) {
            if (!s.lengthChanged.count(pipe)) continue;
            s.doc.writePipeLength(pipe);
            uiModelDoc_c* d = openPartDocument(pipe->getComponent());
            if (d && std::find(changedDocs.begin(), changedDocs.end(), d) == changedDocs.end())
                changedDocs.push_back(d);
        }
    }
    for (uiModelDoc_c* d : changedDocs) {
        d->doPostProcessEdit(1, 0, 1);
        uiBrowserMgr_c::buildConfigurationList(d);
        const bool openedForTheRebuild = openModels.count(kOpenedByModelCache + partFileKey(d->GetPathName())) != 0;
        if (s.newPipe == 1 && d->isPartDoc() && !openedForTheRebuild) updatePartMaterials(d->getModel());
    }
}
}  // namespace

int uiRouteFab_c::updateAndCreateNewPipes(moPipeSketchMap_c* pipeMap, int* changed) {
    suIncrementalTimerHelper_c timer(rebuildIds::kTimerPipeStep);
    if (m_updateMode != 0 && m_updateMode != 2) return 1;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!route || !map) return 1;
    pipeStep_s s(*this, route, pipeMap);
    validatePipePenetrations();
    // Too-short legs are known before any part is made, so a too-short leg
    // gets its error and no part in either pass.
    s.slopes = route->getPipeSlopeMgr();
    // The too-short errors go once, before either pass: each line of a
    // segment can only add to them. All of them go, also those of lines
    // that are no longer in the route.
    if (s.errors) s.errors->removeAllSegmentErrorsOfKind(RUNTIME_CLASS(DeleteElbowError));
    // Pieces of a run broken by couplings know where they run before they
    // follow their lines.
    cutPipesAtCouplings(pipeMap, 0, changed);
    // First pass: the pipes the route has. Penetrating pipes kept by it are
    // updated again once the new pipes are made.
    const auto alive = [this](const moComponent_c* c) { return isRouteComponentAlive(c); };
    for (moFabRoutePipeRef_c* pipe : route->getPipes())
        if (!updateExistingPipe(s, pipe, alive)) return 0;
    int carry = s.anyChange;
    deletePipes(&s.stale, pipeMap, &carry, changed, 0);
    if (carry) *changed = 1;

    // Creation pass: a pipe for every route line without one.
    const std::vector<sgLineHandle> lines = linesWithoutPipe(s);
    uiAssemblyDoc_c* top = ownTopDocument(this);
    moComponent_c* editTarget = top ? top->getEditTargetComponent() : nullptr;
    // One index of the pipes' files for the pass, each new one added to it.
    std::optional<pipeFileIndex_c> madeFiles(std::in_place, route);
    for (const sgLineHandle& line : lines) pipeForLine(s, line, editTarget, *madeFiles, changed);
    madeFiles.reset();
    // A changed pipe has the top document brought up to date with the
    // deletions at once.
    deletePipes(&s.stale, pipeMap, &carry, changed, s.anyChange);
    if (carry) *changed = 1;
    const int penetratorsChanged = rehomePenetrations(pipeMap, &s.penetrating, &s.stale, &s.lengthChanged);
    deletePipes(&s.stale, pipeMap, &carry, changed, penetratorsChanged);
    if (carry) *changed = 1;
    writeChangedPipeParts(s, m_openModels);
    // Fittings of the assembly above that pipes end at and this document
    // cannot read: the designer is told once.
    if (!s.unreached.empty()) {
        CString names;
        for (const CString& n : s.unreached) names += (names.IsEmpty() ? CString() : CString(L", ")) + n;
        ui_MessageBox(ut_FormatString1(rebuildIds::kMsgParentFittingsNotAtHand, names), MB_ICONEXCLAMATION);
    }
    return 1;
}

int uiRouteFab_c::rehomePenetrations(moPipeSketchMap_c* pipeMap, std::vector<rtmoFabRoutePenetratingPipe_c*>* list,
                                     suObList* stale, std::set<moFabRoutePipeRef_c*>* lengthChanged) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    int anyChange = 0;
    // The list grows behind the entry being handled: a pipe that took over
    // a penetration is updated right after it.
    for (size_t i = 0; i < list->size(); ++i) {
        rtmoFabRoutePenetratingPipe_c* pipe = (*list)[i];
        if (!isRouteComponentAlive(pipe->getComponent())) continue;
        int out = 0;
        if (pipe->update(pipeMap, &out, 0, 0, 0, 0)) {
            lengthChanged->insert(pipe);
            anyChange |= out;
            continue;
        }
        // The line was split away from the penetration: the pipe on the
        // piece that holds the point takes over.
        const sgPointHandle at = pipe->getPenetrationPoint();
        const sgLineHandle* line = pipe->getLineHandle();
        std::unique_ptr<sgLineHandle> merged;
        if (at.isValid() && line && line->isValid() && !line->getStartPointHandle().isSame(at) &&
            !line->getEndPointHandle().isSame(at)) {
            const sgPointHandle end = line->getEndPointHandle();
            merged.reset(s_traceSplitSegment(line, &end, &at));
        }
        moFabRoutePipeRef_c* holder = !merged || !merged->isValid() ? nullptr
                                      : at.isValid()                ? pipeOnLineAt(route, *merged, at.getPoint())
                                                                    : route->getPipe(merged.get());
        if (!holder || holder == pipe) {
            stale->AddTail(pipe);
            continue;
        }
        moFabRoutePipeRef_c* plain = nullptr;
        moFabRoutePipeRef_c* taken = nullptr;
        if (!route->swapPenetratorWithPipe(pipeMap, pipe, holder, &plain, &taken) || !plain || !taken) continue;
        lengthChanged->erase(pipe);
        lengthChanged->erase(holder);
        int plainOut = 0;
        if (plain->update(pipeMap, &plainOut, 0, 0, 0, 0)) {
            lengthChanged->insert(plain);
            anyChange |= plainOut;
        } else {
            stale->AddTail(plain);
        }
        list->insert(list->begin() + static_cast<std::ptrdiff_t>(i) + 1,
                     static_cast<rtmoFabRoutePenetratingPipe_c*>(taken));
    }
    return anyChange;
}

moFabRoutePipeRef_c* uiRouteFab_c::newPipeOnLine(const sgLineHandle& line, moBaseRouteProperty_c* p, double cutFrom,
                                                 double cutTo, moPipeSketchMap_c* pipeMap) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || !p) return nullptr;
    // The piece's length is known before its part: a file of that length is
    // shared, not made again.
    moFabRoutePipeRef_c probe(route, nullptr, &line);
    probe.setCut(cutFrom, cutTo);
    pipeCutLengthScope_s forLength(probe.getPieceLength());
    moComponent_c* comp = getNewPipeOrTubeComp(p, nullptr, 0);
    if (!comp) return nullptr;
    auto* pipe = new moFabRoutePipeRef_c(route, comp, &line);
    setPipePartDataFromProperty(pipe, p);
    pipe->setCut(cutFrom, cutTo);
    route->addSmartPipeRef(pipe);
    pipe->lockCustomConfig();
    int out = 0;
    // A pipe that cannot follow its line keeps length 0: the caller deletes it.
    if (pipe->update(pipeMap, &out, 0, 0, 0, 0))
        // A new pipe exists only in the configuration it was made in.
        suppressCompInConfigs(1, comp, route, routeAssemblyConfigurations(0));
    pipe->unlockCustomConfig();
    return pipe;
}

namespace {
// Where a coupling sits on a line: from its near to its far end, as
// distances along the line from the line's start point.
struct cut_s {
    double from, to;
};

double along(const sgLineHandle& line, const mgPoint_c& p) {
    const mgPoint_c a = line.getLineStartPoint();
    const mgVector_c d = line.getLineEndPoint() - a;
    const double len = d.length();
    return len > 0 ? (p - a).dot(d) / len : 0.0;
}
}  // namespace

void uiRouteFab_c::cutPipesAtCouplings(moPipeSketchMap_c* pipeMap, int make, int* changed) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!route || !map) return;
    // The pipes of each line of the route sketch.
    std::map<int, std::vector<moFabRoutePipeRef_c*>> byLine;
    for (moFabRoutePipeRef_c* pipe : route->getPipes()) {
        sgLineHandle* line = pipe->getLineHandle();
        // A pipe whose part cannot be opened keeps its line as it is, and
        // one ending at a fitting this document cannot read its ends.
        if (line && line->isValid() && line->getSketch() == route->getRouteSketch() &&
            isRouteComponentAlive(pipe->getComponent()) && pipe->getComponent()->getModel(1) &&
            !endsAtUnreachedFitting(route, *line, nullptr))
            byLine[line->getIndex()].push_back(pipe);
    }
    suObList extra;
    std::set<moFabRoutePipeRef_c*> lengthChanged;
    for (auto& [index, pipes] : byLine) {
        const sgLineHandle line = *pipes.front()->getLineHandle();
        const double len = line.getLength();
        // The couplings on the line, in order along it.
        std::vector<cut_s> cuts;
        for (sgPointHandle* pt : route->getStockLengthPoints()) {
            moComponent_c* c = map->getCoupling(pt->getIndex());
            if (!c || !isRouteComponentAlive(c) || !pt->isValid()) continue;
            const mgPoint_c at = pt->getPoint();
            const double t = along(line, at);
            if (t <= 1e-9 || t >= len - 1e-9 || !line.isPointOnEnt(at, 1e-6)) continue;
            cut_s cut{t, t};
            if (moModel_c* m = c->getModel(0))
                for (moConnectionPoint_c* cp : m->getConnectionPoints()) {
                    const double e = along(line, c->getTransform().transform(cp->getPoint()));
                    cut.from = std::min(cut.from, e);
                    cut.to = std::max(cut.to, e);
                }
            cuts.push_back(cut);
        }
        std::sort(cuts.begin(), cuts.end(), [](const cut_s& a, const cut_s& b) { return a.from < b.from; });
        // The pieces keep the order their pipes have along the line.
        std::stable_sort(pipes.begin(), pipes.end(), [&](moFabRoutePipeRef_c* a, moFabRoutePipeRef_c* b) {
            return along(line, a->getComponent()->getTransform().transform(mgPoint_c(0, 0, 0))) <
                   along(line, b->getComponent()->getTransform().transform(mgPoint_c(0, 0, 0)));
        });
        const size_t pieces = cuts.size() + 1;
        auto cutOf = [&](size_t k, double* from, double* to) {
            *from = k == 0 ? -1.0 : cuts[k - 1].to;
            *to = k + 1 == pieces ? -1.0 : cuts[k].from;
        };
        // A penetrating pipe keeps the piece that holds its penetration
        // point; the other pipes take the pieces left, in their order.
        std::vector<moFabRoutePipeRef_c*> byPiece(pieces, nullptr), rest;
        for (moFabRoutePipeRef_c* pipe : pipes) {
            if (pipe->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c))) {
                const sgPointHandle& at = static_cast<rtmoFabRoutePenetratingPipe_c*>(pipe)->getPenetrationPoint();
                if (at.isValid() && line.isPointOnEnt(at.getPoint(), 1e-6)) {
                    const double t = along(line, at.getPoint());
                    const size_t k = static_cast<size_t>(
                        std::count_if(cuts.begin(), cuts.end(), [&](const cut_s& c) { return c.from < t; }));
                    if (!byPiece[k]) {
                        byPiece[k] = pipe;
                        continue;
                    }
                }
            }
            rest.push_back(pipe);
        }
        // A penetrating pipe whose point left its line keeps a piece all
        // the same: the pipe step hands its penetration on from there.
        std::stable_partition(rest.begin(), rest.end(), [](moFabRoutePipeRef_c* pipe) {
            return pipe->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c)) != 0;
        });
        size_t free = 0;
        for (moFabRoutePipeRef_c* pipe : rest) {
            while (free < pieces && byPiece[free]) ++free;
            if (free < pieces) byPiece[free++] = pipe;
        }
        for (size_t k = 0; k < pipes.size(); ++k) {
            moFabRoutePipeRef_c* pipe = pipes[k];
            const auto slot = std::find(byPiece.begin(), byPiece.end(), pipe);
            const size_t piece = static_cast<size_t>(slot - byPiece.begin());
            double from = 0, to = 0;
            if (piece < pieces) cutOf(piece, &from, &to);
            else from = to = 0.0;  // a piece of no length: the pipe goes
            if (!make) {
                pipe->setCut(from, to);
                continue;
            }
            if (piece >= pieces) {
                extra.AddTail(pipe);
                continue;
            }
            const double before = pipe->getLength();
            pipe->setCut(from, to);
            int out = 0;
            if (!pipe->update(pipeMap, &out, 0, pipe->isPenetrating() ? 2 : 0, 0, 0)) extra.AddTail(pipe);
            else if (out || pipe->getLength() != before) lengthChanged.insert(pipe);
        }
        if (!make) continue;
        moBaseRouteProperty_c* p = map->getProperty(&line);
        if (!p) p = map->getDefaultProperty();
        for (size_t k = 0; k < pieces && p; ++k) {
            if (byPiece[k]) continue;
            double from = 0, to = 0;
            cutOf(k, &from, &to);
            moFabRoutePipeRef_c* pipe = newPipeOnLine(line, p, from, to, pipeMap);
            if (!pipe) continue;
            if (pipe->getLength() > 0) {
                lengthChanged.insert(pipe);
                fileInItsSpool(map, line, pipe);
            } else {
                extra.AddTail(pipe);
            }
            if (changed) *changed = 1;
        }
    }
    if (!make) return;
    int carry = 0;
    deletePipes(&extra, pipeMap, &carry, changed, 0);
    if (carry && changed) *changed = 1;
    pipeFileIndex_c files(route);
    for (moFabRoutePipeRef_c* pipe : route->getPipes())
        if (lengthChanged.count(pipe)) writePipeLength(pipe);
}

void uiRouteFab_c::writePipeLength(moFabRoutePipeRef_c* pipe) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moComponent_c* comp = pipe ? pipe->getComponent() : nullptr;
    if (!pipe) return;
    // A part file carries one length: a pipe takes the first file of its
    // length (its own when that is the first), else, when a pipe of another
    // length shares its file, a new one. Equal pieces end on one file.
    const std::wstring key = partFileKey(pipe->getPathName());
    bool shared = false;
    pipeFileIndex_c* files = pipeFileIndex_c::of(route);
    if (files && comp) shared = files->holdsOtherLength(key, pipe->getLength());
    else
        for (moFabRoutePipeRef_c* other : route&& comp ? route->getPipes() : std::vector<moFabRoutePipeRef_c*>())
            shared = shared || (other != pipe && other->getComponent() && partFileKey(other->getPathName()) == key &&
                                std::fabs(other->getLength() - pipe->getLength()) > kSameCutLength);
    CString path;
    if (route && comp && pipe->getLength() > 0)
        if (moFabRoutePipeRef_c* same =
                firstPipeFileOfLength(route, pipe->getLibraryFileName(), pipe->getPipeIdentifier(), pipe->getLength()))
            path = same->getPathName();
    moPropertySketchMap_c* map = shared && path.IsEmpty() ? route->getPropertySketchMap() : nullptr;
    moBaseRouteProperty_c* p = map && pipe->getLineHandle() ? map->getProperty(pipe->getLineHandle()) : nullptr;
    if (!p && map) p = map->getDefaultProperty();
    const CString lib = p ? route->changeFittingFileNameToFullPath(p->partFileName()) : CString();
    if (p && pipe->getLength() > 0 &&
        suFullPath_c(lib).getNameWithExt().CompareNoCase(pipe->getLibraryFileName()) == 0) {
        CString folder, config;
        calcNewPartFolder(&folder);
        pipeCutLengthScope_s forLength(pipe->getLength());
        if (!getLocalPipeFile(lib, folder, pipe->getPipeIdentifier(), &path, &config, nullptr, p->diameter()))
            path = CString();
    }
    if (!path.IsEmpty() && partFileKey(path) != key) {
        if (auto it = m_newPartVirtualFlags.find(key); it != m_newPartVirtualFlags.end())
            m_newPartVirtualFlags.emplace(partFileKey(path), it->second);
        comp->setFile(path);
        if (moModel_c* m = comp->getModel(0)) m->setPathName(path);
        pipe->setPartData(pipe->getLibraryFileName(), pipe->getPipeIdentifier(), path);
        if (files) files->movedToFile(pipe, key);
        m_componentsChanged = 1;
        hostLogLine("pipe part file " + toUtf8(path.str()) + " for " + toUtf8(comp->name().str()));
    }
    // A part file that cannot take the length would leave the pipe's cut
    // length and mass wrong on disk while the route looks rebuilt.
    if (comp) writePartLength(pipe->getPathName(), comp, pipe->getLength());
}

uiModelDoc_c* openPartDocument(const moComponent_c* comp) {
    return comp && am_HasApp() ? am_GetApp()->findDocument(comp->file()) : nullptr;
}

int writePartLength(const CString& pathName, moComponent_c* comp, double length) {
    const CString text = moLocalPartFile_c::lengthText(length);
    if (pathName.IsEmpty() || !moLocalPartFile_c::setConfigValue(pathName, L"Length", text)) {
        ui_MessageBox(ut_FormatString1(rebuildIds::kMsgPipeLengthNotWritten, comp ? comp->name() : CString()),
                      MB_ICONEXCLAMATION);
        return 0;
    }
    // The part open in the session reads the same length (its mass follows it).
    if (moModel_c* model = comp ? comp->getModel(0) : nullptr) moLocalPartFile_c::setModelLength(model, text);
    return 1;
}
