// Couplings where a pipe run passes its stock length.
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteLibrary.h"
#include "routing/moRouteType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"

#include <cmath>
#include <vector>

namespace {
struct run_s {
    sgLineHandle line;
    moBaseRouteProperty_c* property = nullptr;
    double stock = 0.0;     // L
    double coupling = 0.0;  // c
    CString file;           // coupling part, empty without one
    mgPoint_c start, end;   // S, E
    mgVector_c dir;         // u
};

bool before(const mgPoint_c& q, const run_s& r) {
    mgVector_c toEnd = r.end - q;
    return toEnd.dot(r.end - r.start) > 1e-12;
}

// Break positions of a run: S + L·u, then every L + c further while the
// previous position plus L + c lies before the end.
std::vector<mgPoint_c> breaks(const run_s& r) {
    std::vector<mgPoint_c> out;
    double step = r.stock + r.coupling;
    mgPoint_c prev = r.start;
    for (int k = 0; k < 100000 && before(prev + r.dir * step, r); ++k) {
        mgPoint_c p = k == 0 ? r.start + r.dir * r.stock : prev + r.dir * step;
        out.push_back(p);
        prev = p;
    }
    return out;
}

bool same(const mgPoint_c& a, const mgPoint_c& b) {
    return (a - b).length() <= 1e-9;
}
}  // namespace

void uiRouteFab_c::AddCouplingsAtStockLengths() {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!route || !map || !sk) return;
    // The runs that take couplings.
    std::vector<run_s> runs;
    for (sgLineHandle h = sk->lineBegin(); h != sk->lineEnd(); sk->nextHandle(h)) {
        if (!h.isValid() || h.isExternal(1) || h.isConstructionGeom()) continue;
        if (route->getRouteTypeForSketchEntity(&h) != moRoutePiping &&
            route->getRouteSubTypeForSketchEntity(&h) != moRouteSubTypeConduit)
            continue;
        run_s r;
        r.line = h;
        r.property = map->getProperty(&h);
        if (!r.property) r.property = map->getDefaultProperty();
        if (!r.property || !r.property->usesStockLength() || !route->getStockLength(&h, &r.stock) || r.stock <= 0)
            continue;
        double len = moFabRoutePipeRef_c::getRequiredLength(&h, &r.start, &r.dir);
        r.end = r.start + r.dir * len;
        CString folder = route->changeFittingFileNameToFullPath(r.property->couplingFolder());
        r.file = moRouteLibrary_c::findPart(folder, r.property->diameter(), 0.0);
        if (const moRouteLibrary_c::part_s* part = r.file.IsEmpty() ? nullptr : moRouteLibrary_c::part(r.file))
            moRouteLibrary_c::number(part->props, L"Coupling Length", &r.coupling);
        runs.push_back(r);
    }
    // Checking pass: a point stays while it lies on a break and its
    // coupling is still there.
    std::vector<int> stale;
    for (sgPointHandle* pt : route->getStockLengthPoints()) {
        bool stays = false;
        mgPoint_c at = pt->getPoint();
        for (const run_s& r : runs) {
            for (const mgPoint_c& p : breaks(r)) {
                if (!same(p, at)) continue;
                moComponent_c* c = map->getCoupling(pt->getIndex());
                if (!c) continue;
                if (!isRouteComponentAlive(c)) {
                    // The user deleted the coupling: the point goes and the
                    // addition pass puts a new one at this break.
                    break;
                }
                AlignCouplingToPipe(c, r.end - r.start, p);
                stays = true;
                break;
            }
            if (stays) break;
        }
        if (!stays) stale.push_back(pt->getIndex());
    }
    for (int index : stale) {
        sgPointHandle pt(sk, index);
        deleteCouplings(&pt, map);
        route->removeStockLengthPoint(&pt);
    }
    // Addition pass.
    for (const run_s& r : runs) {
        if (r.file.IsEmpty()) continue;
        for (const mgPoint_c& p : breaks(r)) {
            bool taken = false;
            for (sgPointHandle* pt : route->getStockLengthPoints()) taken = taken || same(pt->getPoint(), p);
            if (taken || !before(p + r.dir * r.coupling, r)) continue;
            int index = sk->addNewPoint(p, 1, 0, nullptr);
            if (index < 0) continue;
            route->addStockLengthPoint(new sgPointHandle(sk, index));
            moComponent_c* comp = addPartFileAsComponent(r.file, 0, CString(), 0, 0);
            if (!comp) continue;
            AlignCouplingToPipe(comp, r.end - r.start, p);
            map->registerCoupling(index, comp);
        }
    }
}

void uiRouteFab_c::AlignCouplingToPipe(moComponent_c* comp, mgVector_c pipe, mgPoint_c at) {
    moModel_c* m = comp ? comp->getModel(0) : nullptr;
    if (!m || m->getConnectionPoints().size() != 2 || pipe.isZero(1e-12)) return;
    const moConnectionPoint_c* first = m->getConnectionPoints().front();
    mgPoint_c origin = first->getPoint();
    mgVector_c dir = -mgVector_c(first->getDirection().x(), first->getDirection().y(), first->getDirection().z());
    auto frameOf = [](const mgPoint_c& o, mgVector_c d) {
        d = d.normalised();
        mgVector_c a = std::fabs(d.x()) < 0.9 ? mgVector_c(1, 0, 0) : mgVector_c(0, 1, 0);
        mgVector_c x = d.cross(a).normalised();
        return mgXform_c::frame(o, x, d.cross(x), d);
    };
    mgXform_c placed = frameOf(origin, dir).inverse() * frameOf(at, pipe);
    comp->setTransform(placed);
}

int uiRouteFab_c::deleteCouplings(sgPointHandle* pt, moPropertySketchMap_c* map) {
    if (!pt || !map || !getParentDoc() || !uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0)) return 0;
    if (moComponent_c* c = map->getCoupling(pt->getIndex()); c && isRouteComponentAlive(c)) deleteComponentOfRoute(c);
    map->removeCoupling(pt->getIndex());
    if (pt->isValid()) pt->doDelete();
    return 1;
}
