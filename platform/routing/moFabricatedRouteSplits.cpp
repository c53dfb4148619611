// The route model's share of splitting routes, filleting junctions and
// keeping the length of removed pipes.
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"

#include <cmath>
#include <map>
#include <string>

namespace {
constexpr int kMsgCannotFillet = 90002;
}

void moFabricatedRoute_c::notifyChangeBegin(int kind, sgSketch*, const sgEntHandle*, int, int) {
    hostLogLine("route change begin " + std::to_string(kind));
}

void moFabricatedRoute_c::notifyChangeEnd(int kind, sgSketch*, const sgEntHandle*, int, int) {
    hostLogLine("route change end " + std::to_string(kind));
}

utStatus_c moFabricatedRoute_c::filletJunction(const sgPointHandle* point) {
    // One status serves every refusal, addFillet's own failure included, so the caller learns that
    // the corner cannot be filleted but not why.
    const utStatus_c refused(utStatus_c::failed, kMsgCannotFillet);
    if (!m_sketch || !point || !point->isValid() || point->getSketch() != m_sketch) return refused;
    suDynamicArray<sgEntHandle> segs;
    point->getEntitiesUsingPoint(-1, 1, nullptr, &segs);
    std::vector<sgLineHandle> lines;
    for (int i = 0; i < segs.count(); ++i) {
        // Construction geometry through the point is not counted towards the two lines, whereas a
        // single live arc or spline refuses the fillet.
        if (segs[i].isConstructionGeom()) continue;
        if (segs[i].getType() != sgEntHandle::typeLine) return refused;
        lines.emplace_back(segs[i]);
    }
    if (lines.size() != 2) return refused;
    const mgVector_c a = lines[0].getEndPoint() - lines[0].getStartPoint();
    const mgVector_c b = lines[1].getEndPoint() - lines[1].getStartPoint();
    // The cross product of two unit directions has the sine of their angle as its length: 1 for a
    // right angle, about 0 for lines that run on or fold back, which leave no corner to round.
    // Zero-length lines are ruled out first, as they have no direction to normalise.
    if (a.isZero() || b.isZero() || a.normalised().cross(b.normalised()).length() < 1e-9) return refused;
    // Read before addFillet, because the junction clean-up needs the corner's index even when the
    // point itself is gone.
    const int corner = point->getIndex();
    utStatus_c s = m_sketch->addFillet(lines[0], lines[1], getBendRadius(0));
    if (!s.isOk()) return refused;
    // The corner goes with the bend, and a junction there with it: one left
    // naming no point would make the saved route unreadable.
    if (m_propMap && !sgPointHandle(m_sketch, corner).isValid()) {
        std::map<int, moJunction_c> kept = m_propMap->copyJunctions();
        // The edit is made on a copy and written back only if the corner really had a junction.
        if (kept.erase(corner)) m_propMap->restoreJunctions(kept);
    }
    return s;
}

void moFabricatedRoute_c::AddSpliceStubInNotToFlatten(const sgEntHandle* stub) {
    if (stub && stub->isValid()) m_notToFlattenStubs.push_back(stub->getIndex());
}

int moFabricatedRoute_c::removeFixedLength(const sgEntHandle* seg, int) {
    moBaseRouteProperty_c* p = m_propMap && seg ? m_propMap->getPropertyEx(seg) : nullptr;
    if (!p) return 0;
    // The result is 1 for any segment with a property, whether or not a length was fixed on it
    // before.
    p->setFixedLength(0.0, 0);
    return 1;
}

double moFabricatedRoute_c::getRemovedPipeLength(int lineIndex) const {
    auto it = m_removedLengths.find(lineIndex);
    // A line with no recorded length gives 0.0, so the result can be added to a sum without a
    // test.
    return it == m_removedLengths.end() ? 0.0 : it->second;
}

void moFabricatedRoute_c::getAllFittings(std::vector<moFabRouteFittingRef_c*>* out) const {
    // Fittings are appended to what *out already holds, and the pointers are the route's own
    // entries, not copies.
    if (!out) return;
    for (int i = 0; i < m_conArray.GetSize(); ++i) {
        CObject* o = m_conArray.GetAt(i);
        if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c)))
            out->push_back(static_cast<moFabRouteFittingRef_c*>(o));
    }
}

int moFabricatedRoute_c::changeCompConfig(moComponent_c* comp, const CString& config, const moModel_c* filedOwner) {
    // The configuration is the component's choice in the model that files
    // it: a component seen through another model is not changed.
    if (!comp || (filedOwner && comp->getFiledOwner() != filedOwner)) return 0;
    return changeCompConfig(comp, config);
}

int moFabricatedRoute_c::changeCompConfig(moComponent_c* comp, const CString& config) {
    moModel_c* part = comp ? comp->getModel(0) : nullptr;
    moConfigurationMgr_c* configs = part ? part->configurationMgr() : nullptr;
    // A negative index means the part has no configuration of that name; the component then keeps
    // the one it has.
    if (!configs || configs->getConfigFromList(config) < 0) return 0;
    // The name stored is the one the manager's list holds, not the caller's string.
    comp->setReferencedConfiguration(configs->getConfiguration(configs->getConfigFromList(config))->name);
    hostLogLine("component " + toUtf8(comp->name().str()) + " configuration " + toUtf8(config.str()));
    return 1;
}
