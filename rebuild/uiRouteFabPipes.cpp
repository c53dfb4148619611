// The rebuild's pipe step: a pipe part on every straight segment.
#include "afx/suObList.h"
#include "fabrication/uiCreateOrEditSpoolCmd.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/ADisplayError.h"
#include "routeservices/rtErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moLocalPartFile.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"

#include <cstdio>
#include <set>
#include <vector>

using Quellmarin::Routing::Errors::DeleteElbowError;
using Quellmarin::Routing::Errors::PenetrationError;
using Quellmarin::Routing::Errors::rtErrorManager;

namespace {
rtErrorManager* errorsOf(moFabricatedRoute_c* route) {
    auto* m = route ? route->getRouteErrorManager() : nullptr;
    return m && m->IsKindOf(RUNTIME_CLASS(rtErrorManager)) ? static_cast<rtErrorManager*>(m) : nullptr;
}
// The route segment of a line as its route property names it (the one the
// fixed-length records and segment errors use); a line without one is a
// segment of its own.
unsigned segmentIdOf(moPropertySketchMap_c* map, const sgLineHandle& line) {
    moBaseRouteProperty_c* p = map ? map->getProperty(&line) : nullptr;
    if (p && p->routeSegmentId() != moBaseRouteProperty_c::kNoSegment) return p->routeSegmentId();
    return static_cast<unsigned>(line.getIndex() * 3 + line.getType() - 1);
}

// Penetrating pipes whose penetration no longer meets a part of the route
// lose their cut and show the error at the penetration point; a valid one
// loses an error it had.
void validatePipePenetrations(moFabricatedRoute_c* route, rtErrorManager* errors) {
    for (moFabRoutePipeRef_c* pipe : route->getPipes()) {
        if (!pipe->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c))) continue;
        auto* p = static_cast<rtmoFabRoutePenetratingPipe_c*>(pipe);
        const sgPointHandle& at = p->getPenetrationPoint();
        if (p->isPenetrationRemoved() || !at.isValid()) continue;
        const unsigned id = static_cast<unsigned>(at.getIndex());
        if (rtmoFabRoutePenetratingPipe_c::getFittingToPenetrate(at, route)) {
            if (errors) errors->removePointErrorsOfKind(id, RUNTIME_CLASS(PenetrationError));
            continue;
        }
        p->setCut(0.0);
        if (errors) errors->addPenetrationError(id, at.getPoint());
    }
}

// The length written into the pipe's part, in metres.
CString lengthText(double len) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", len);
    return CString(fromUtf8(buf));
}
}  // namespace

int uiRouteFab_c::updateAndCreateNewPipes(moPipeSketchMap_c* pipeMap, int* changed) {
    if (m_updateMode != 0 && m_updateMode != 2) return 1;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!route || !map) return 1;
    rtErrorManager* errors = errorsOf(route);
    validatePipePenetrations(route, errors);
    moPipeSlopeMgr_c* slopes = route->getPipeSlopeMgr();
    // A leg is too short when what is left of it once the fittings at its
    // ends took theirs is under the route's minimum. Known before any part
    // is made, so a too-short leg gets its error and no part in either pass.
    auto tooShort = [&](const sgLineHandle& line) {
        moBaseRouteProperty_c* p = map->getProperty(&line);
        if (!p) p = map->getDefaultProperty();
        moFabRoutePipeRef_c probe(route, nullptr, &line);
        const double cut = probe.getCutLength();
        const double minimum = p ? p->value(moBaseRouteProperty_c::valMinLength) : 0.0;
        if (cut > 1e-9 && cut >= minimum) return false;
        if (errors) errors->addSegmentDeleteElbowError(segmentIdOf(map, line), line.evaluate(0.5));
        return true;
    };
    // The too-short errors of every piping segment go once, before either
    // pass: each line of a segment can only add to them.
    if (errors) {
        std::set<unsigned> piping;
        sgSketch* sk = route->getRouteSketch();
        for (sgLineHandle h = sk ? sk->lineBegin() : sgLineHandle(); sk && h != sk->lineEnd(); sk->nextHandle(h))
            if (route->getRouteTypeForSketchEntity(&h) == moRoutePiping) piping.insert(segmentIdOf(map, h));
        for (unsigned seg : piping) errors->removeSegmentErrorsOfKind(seg, RUNTIME_CLASS(DeleteElbowError));
    }
    suObList stale;
    std::set<moFabRoutePipeRef_c*> lengthChanged;
    int anyChange = 0;
    // First pass: the pipes the route has.
    for (moFabRoutePipeRef_c* pipe : route->getPipes()) {
        sgLineHandle* line = pipe->getLineHandle();
        const bool valid = line && line->isValid();
        if (valid && line->getSketch() != route->getRouteSketch()) {
            // A line of another sketch: the pipe stays out of this
            // configuration and is otherwise left alone.
            suppressCompInConfigs(1, pipe->getComponent(), route, routeAssemblyConfigurations(1));
            continue;
        }
        // A sloped line's pipe is made again over its chain by the tube
        // step, as a sloped pipe.
        if (valid && slopes && moPipeSketchMap_c::isSlopedLine(route, *line)) {
            // The sloped pipe made over the line keeps the plain pipe's spool.
            moComponent_c* comp = pipe->getComponent();
            if (moPipeSlopeDetails_s* d = slopes->getPipeSlopeDetails(line, 0);
                d && comp && isRouteComponentAlive(comp) && !comp->getSpoolReference().IsEmpty())
                d->spool = comp->getSpoolReference();
            stale.AddTail(pipe);
            continue;
        }
        if (!valid || pipeMap->isFormBendSegment(line) || !isRouteComponentAlive(pipe->getComponent())) {
            stale.AddTail(pipe);
            continue;
        }
        if (tooShort(*line)) {
            stale.AddTail(pipe);
            continue;
        }
        resolveLightweightComp(pipe);
        pipe->setUpdateStarted(1);
        int out = 0;
        if (!pipe->update(pipeMap, &out, 0, pipe->isPenetrating() ? 2 : 0, 0, 0)) {
            stale.AddTail(pipe);
            continue;
        }
        if (out) lengthChanged.insert(pipe);
        anyChange |= out;
    }
    int carry = anyChange;
    deletePipes(&stale, pipeMap, &carry, changed, 0);
    if (carry) *changed = 1;

    // Creation pass: a pipe for every route line without one.
    std::vector<sgLineHandle> lines;
    pipeMap->getUnusedPipeLines(route, &lines);
    for (const sgLineHandle& line : lines) {
        if (pipeMap->isFormBendSegment(&line)) continue;
        moBaseRouteProperty_c* p = map->getProperty(&line);
        if (!p) p = map->getDefaultProperty();
        if (!p) continue;
        // Lines of other route kinds are tubes: the tube step takes them.
        if (route->getRouteTypeForSketchEntity(&line) != moRoutePiping) continue;
        if (tooShort(line)) continue;
        moComponent_c* comp = getNewPipeOrTubeComp(p, nullptr, 0);
        if (!comp) {
            route->markNode(1, 1, 0);
            continue;
        }
        auto* pipe = new moFabRoutePipeRef_c(route, comp, &line);
        CString lib = p->partFileName();
        int slash = lib.ReverseFind(L'\\');
        pipe->setPartData(slash >= 0 ? lib.Mid(slash + 1) : lib, p->componentId(), comp->file());
        route->addSmartPipeRef(pipe);
        // A pipe made on a spool's line joins the spool.
        if (!p->getSpoolName().IsEmpty())
            uiCreateOrEditSpoolCmd_c::fileNewPartInSpool(p->getSpoolName(), p->getSpoolColor(), comp);
        pipe->lockCustomConfig();
        int out = 0;
        if (pipe->update(pipeMap, &out, 0, 0, 0, 0)) {
            lengthChanged.insert(pipe);
            // A new pipe exists only in the configuration it was made in.
            suppressCompInConfigs(1, comp, route, routeAssemblyConfigurations(0));
        } else {
            stale.AddTail(pipe);
        }
        *changed = 1;
        pipe->unlockCustomConfig();
    }
    deletePipes(&stale, pipeMap, &carry, changed, 0);
    if (carry) *changed = 1;
    // The pipes' parts carry their cut lengths.
    for (moFabRoutePipeRef_c* pipe : route->getPipes())
        if (lengthChanged.count(pipe) && !pipe->getPathName().IsEmpty())
            moLocalPartFile_c::setConfigValue(pipe->getPathName(), L"Length", lengthText(pipe->getLength()));
    return 1;
}
