// The rebuild's pipe step: a pipe part on every straight segment.
#include "afx/suObList.h"
#include "fabrication/uiCreateOrEditSpoolCmd.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/rtErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moLocalPartFile.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgLineHandle.h"

#include <cstdio>
#include <set>
#include <vector>

using Quellmarin::Routing::Errors::rtErrorManager;

namespace {
rtErrorManager* errorsOf(moFabricatedRoute_c* route) {
    auto* m = route ? route->getRouteErrorManager() : nullptr;
    return m && m->IsKindOf(RUNTIME_CLASS(rtErrorManager)) ? static_cast<rtErrorManager*>(m) : nullptr;
}
unsigned segmentIdOf(moPropertySketchMap_c* map, const sgLineHandle& line) {
    moBaseRouteProperty_c* p = map ? map->getProperty(&line) : nullptr;
    if (p && p->routeSegmentId() != moBaseRouteProperty_c::kNoSegment) return p->routeSegmentId();
    return static_cast<unsigned>(line.getIndex() * 3 + line.getType() - 1);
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
    suObList stale;
    std::set<moFabRoutePipeRef_c*> lengthChanged;
    int anyChange = 0;
    // First pass: the pipes the route has.
    for (moFabRoutePipeRef_c* pipe : route->getPipes()) {
        sgLineHandle* line = pipe->getLineHandle();
        if (line && line->isValid() && line->getSketch() != route->getRouteSketch()) {
            // A line of another sketch: the pipe stays out of this
            // configuration and is otherwise left alone.
            suppressCompInConfigs(1, pipe->getComponent(), route, routeAssemblyConfigurations(1));
            continue;
        }
        if (!line || !line->isValid() || pipeMap->isFormBendSegment(line) ||
            !isRouteComponentAlive(pipe->getComponent())) {
            stale.AddTail(pipe);
            continue;
        }
        resolveLightweightComp(pipe);
        pipe->setUpdateStarted(1);
        int out = 0;
        if (!pipe->update(pipeMap, &out, 0, 0, 0, 0)) {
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
        unsigned seg = segmentIdOf(map, line);
        double minimum = p->value(moBaseRouteProperty_c::valMinLength);
        if (line.getLength() <= 1e-9 || line.getLength() < minimum) {
            // The elbows at the segment's ends leave no pipe between them.
            if (errors) errors->addSegmentDeleteElbowError(seg, line.evaluate(0.5));
            continue;
        }
        if (errors) errors->removeSegmentErrors(seg);
        moComponent_c* comp = getNewPipeOrTubeComp(p, nullptr, 0);
        if (!comp) continue;
        auto* pipe = new moFabRoutePipeRef_c(route, comp, &line);
        CString lib = p->partFileName();
        int slash = lib.ReverseFind(L'\\');
        pipe->setPartData(slash >= 0 ? lib.Mid(slash + 1) : lib, p->componentId(), comp->file());
        route->addSmartPipeRef(pipe);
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
        // A pipe made on a spool's line (a line split off a spool's line,
        // say) is part of that spool.
        if (moBaseRouteProperty_c* own = map->getPropertyEx(&line); own && !own->getSpoolName().IsEmpty())
            uiCreateOrEditSpoolCmd_c::fileNewPartInSpool(own->getSpoolName(), own->getSpoolColor(), comp);
    }
    deletePipes(&stale, pipeMap, &carry, changed, 0);
    if (carry) *changed = 1;
    // The pipes' parts carry their cut lengths.
    for (moFabRoutePipeRef_c* pipe : route->getPipes())
        if (lengthChanged.count(pipe) && !pipe->getPathName().IsEmpty()) {
            const CString text = lengthText(pipe->getLength());
            moLocalPartFile_c::setConfigValue(pipe->getPathName(), L"Length", text);
            // The part open in the session reads the same length (its mass
            // follows it).
            moModel_c* model = pipe->getComponent() ? pipe->getComponent()->getModel(0) : nullptr;
            if (moConfigurationMgr_c* configs = model ? model->configurationMgr() : nullptr) {
                if (configs->count()) configs->setConfigProperty(configs->getActiveName(), L"Length", text);
                else model->setCustomProperty(L"Length", text);
            }
        }
    return 1;
}
