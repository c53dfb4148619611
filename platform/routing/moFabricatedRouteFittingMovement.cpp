// The route's list of connections a fitting drag cut apart, and its update
// at the end of a drag.
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteUpdateHold.h"
#include "routing/rtFixedLengthRouteSegmentHelper.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Notes the route points a fitting drag has cut apart, runs or holds back route updates, and
// applies fixed lengths and driving stubs again. Updates asked for through updateRoute are only
// counted while the route is suspended; otherwise runUpdate passes them to one hook shared by all
// routes. Until a hook is set, an update just counts, logs and returns 1.
int (*g_updateHook)(moFabricatedRoute_c*) = nullptr;
}

// Pairs have no direction: with 3-7 listed, 7-3 is skipped, as are invalid points and a point
// paired with itself. Returns how many pairs were new.
int moFabricatedRoute_c::addToConnectioListForFittingRotation(
    const std::vector<std::pair<sgPointHandle, sgPointHandle>>& pairs) {
    int added = 0;
    for (const auto& [a, b] : pairs) {
        if (!a.isValid() || !b.isValid() || a.getIndex() == b.getIndex()) continue;
        bool listed = false;
        for (const auto& [x, y] : m_fittingPairs)
            listed = listed || (x == a.getIndex() && y == b.getIndex()) || (x == b.getIndex() && y == a.getIndex());
        if (listed) continue;
        addConnectionForFittingRotation(a.getIndex(), b.getIndex());
        ++added;
    }
    return added;
}

int moFabricatedRoute_c::updateRoute(int, int, int) {
    moRouteUpdateHold_c& hold = moRouteUpdateHold_c::of(this);
    // A held update returns 1 without running the hook, so the result does not tell the caller
    // whether the route was updated.
    if (updateSuspendKind()) {
        ++hold.heldUpdates;
        hostLogLine("route update held back");
        return 1;
    }
    return runUpdate();
}

int moFabricatedRoute_c::runUpdate() {
    ++moRouteUpdateHold_c::of(this).updatesRun;
    hostLogLine("route updated");
    return g_updateHook ? g_updateHook(this) : 1;
}

void moFabricatedRoute_c::setRouteUpdateHook(int (*hook)(moFabricatedRoute_c*)) {
    g_updateHook = hook;
}

void moFabricatedRoute_c::onUpdateEngine(void* engine) {
    if (engine) ++m_engineCalls;
    hostLogLine("route update engine");
}

// Returns 0 only for a null or invalid handle; 1 does not mean that a length was changed.
int moFabricatedRoute_c::iModifyRouteSegmentsForFixedLength(const sgEntHandle* point, int, int) {
    if (!point || !point->isValid()) return 0;
    hostLogLine("route fixed lengths applied " + std::to_string(point->getIndex()));
    // The fixed-length segments at the point (or the segment itself) take
    // their length again through their spline.
    std::vector<sgEntHandle> at;
    if (point->isPoint()) {
        suDynamicArray<sgEntHandle> users;
        sgPointHandle(*point).getEntitiesUsingPoint(-1, 0, nullptr, &users);
        for (const sgEntHandle& u : users) at.push_back(u);
    } else {
        at.push_back(*point);
    }
    std::vector<unsigned> done;
    for (const sgEntHandle& e : at) {
        moBaseRouteProperty_c* p = m_propMap ? m_propMap->getPropertyEx(&e) : nullptr;
        // Written as a negated comparison so that a length that is not a number is skipped too.
        if (!p || !p->isFixedLengthOn() || !(p->fixedLength() > 0.0)) continue;
        const unsigned seg = m_propMap->getSegmentID(&e);
        // One route segment can consist of several sketch entities. If a line and an arc of
        // segment 4 both use the point, the segment is still lengthened only once.
        if (seg == moBaseRouteProperty_c::kNoSegment || std::find(done.begin(), done.end(), seg) != done.end())
            continue;
        done.push_back(seg);
        std::vector<sgEntHandle> ents;
        // The map gives type before index, while the handle takes index before type.
        for (auto [type, index] : m_propMap->getSketchEntitiesForRouteSegment(seg, 0))
            ents.emplace_back(e.getSketch(), index, type);
        rtFixedLengthRouteSegmentHelper(ents, 1).iChangeRouteSegmentLengthTo(p->fixedLength(), nullptr, 0);
    }
    return 1;
}

// Marks the stub lines of driving in-line fittings as driving where they are not yet. The count
// covers the newly marked lines only, and without a sketch it is 0.
int moFabricatedRoute_c::updateFittingDrivingState() {
    int made = 0;
    sgSketch* sk = getRouteSketch();
    for (int i = 0; sk && i < m_conArray.GetSize(); ++i) {
        CObject* o = m_conArray.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
        auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
        moComponent_c* comp = f->getComponent();
        moModel_c* model = comp ? comp->getModel(0) : nullptr;
        if (!f->isDrivingFitting() || !model) continue;
        for (moConnectionPoint_c* cp : model->getConnectionPoints())
            for (int line : f->getStubLines(cp))
                if (!f->isDrivingStub(line)) {
                    f->setDrivingStub(sgLineHandle(sk, line), 0);
                    ++made;
                }
    }
    hostLogLine("fitting driving state updated " + std::to_string(made));
    return made;
}
