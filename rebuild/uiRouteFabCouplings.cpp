// Couplings where a pipe run passes its stock length.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "geom/mgXform.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRoutingSpoolFolder.h"
#include "rebuild/stockLengthRuns.h"
#include "resources/stringTable.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeFileHelpers.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "routing/moWeldGapMgr.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiDocTemplate.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoNotSupported.h"
#include "ui/uoSuppressionStateSetter.h"
#include "win/files.h"

#include <cmath>
#include <cwctype>
#include <string>
#include <vector>

namespace {
constexpr const wchar_t* kCouplingAxis = L"Coupling Axis";

std::wstring lower(std::wstring s) {
    for (auto& ch : s) ch = static_cast<wchar_t>(std::towlower(ch));
    return s;
}

struct run_s {
    sgLineHandle line;
    moBaseRouteProperty_c* property = nullptr;
    double stock = 0.0;     // L
    double coupling = 0.0;  // c
    double gap = 0.0;       // g
    CString file;           // coupling part, empty without one
    CString config;         // the couplings' configuration, empty: the part's
    CString spool;          // the spool the line belongs to
    mgPoint_c start, end;   // S, E
    mgVector_c dir;         // u
};

// Q lies before the end while E - Q points the way the pipe runs, u. A run
// whose fittings take more than its line (E behind S) has no point before
// its end: measured against E - S instead, every point beyond E would be.
bool before(const mgPoint_c& q, const run_s& r) {
    const mgVector_c toEnd = r.end - q;
    return !toEnd.isZero(1e-12) && toEnd.isSameDirection(r.dir);
}

// Break positions of a run: S + (g + L)·u, then every L + c further while
// the previous position plus L + c lies before the end.
std::vector<mgPoint_c> breaks(const run_s& r) {
    std::vector<mgPoint_c> out;
    double step = r.stock + r.coupling;
    mgPoint_c prev = r.start;
    for (int k = 0; k < 100000 && before(prev + r.dir * step, r); ++k) {
        mgPoint_c p = k == 0 ? r.start + r.dir * (r.gap + r.stock) : prev + r.dir * step;
        out.push_back(p);
        prev = p;
    }
    return out;
}

bool same(const mgPoint_c& a, const mgPoint_c& b) {
    return (a - b).length() <= 1e-9;
}

// The start gap of a line: with exactly two weld gaps, weld gaps in use
// and the first gap switched on, that gap's size.
double startGap(moFabricatedRoute_c* route, const sgLineHandle& line, const moBaseRouteProperty_c* p) {
    const std::vector<moWeldGap_s> gaps = route->getWeldGapMgr().getWeldGapDetailsForSketchEntity(line.getIndex());
    if (gaps.size() != 2 || p->weldGapSetting() != 1 || !gaps.front().applies) return 0.0;
    return gaps.front().gap * gaps.front().factor;
}

// The coupling file of a line: the property's coupling part when that file
// exists, else that name in the route library folder; empty when neither
// exists.
CString couplingFile(moFabricatedRoute_c* route, const moBaseRouteProperty_c* p) {
    const CString& name = p->couplingPartFileName();
    if (name.IsEmpty()) return CString();
    if (fileExists(name)) return name;
    const CString inLibrary = route->changeFittingFileNameToFullPath(name);
    if (fileExists(inLibrary)) return inLibrary;
    return CString();
}

// The line's spool folder, by its exact name (spool names differ by case),
// in the top assembly; null when there is no spool folder of that name.
moRoutingSpoolFolder_c* spoolFolderNamed(uiAssemblyDoc_c* top, const CString& name) {
    moModel_c* m = top ? top->getModel() : nullptr;
    if (!m || name.IsEmpty()) return nullptr;
    for (moFtrFolder_c* f : m->getFeatureFolders())
        if (f && f->getName() == name && f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)))
            return static_cast<moRoutingSpoolFolder_c*>(f);
    return nullptr;
}

// A coupling filed in another spool than its line's moves to the end of the
// line's spool folder, when there is one; nothing is made.
void fileInSpool(uiAssemblyDoc_c* top, moComponent_c* c, const CString& spool) {
    if (c->getSpoolReference() == spool) return;
    moRoutingSpoolFolder_c* into = spoolFolderNamed(top, spool);
    if (!into) return;
    for (moFtrFolder_c* other : top->getModel()->getFeatureFolders())
        if (other != into) other->removeComponent(c);
    into->moveToEndTag(c);
    into->addSpoolComponent(c);
    into->update();
}

// The coupling's model shows the property's configuration (names compared
// without regard to case); an unknown name changes nothing.
void syncConfiguration(moFabricatedRoute_c* route, moComponent_c* c, const CString& wanted) {
    moModel_c* m = c ? c->getModel(0) : nullptr;
    moConfigurationMgr_c* mgr = m ? m->configurationMgr() : nullptr;
    const CString shown = c->getReferencedConfiguration().IsEmpty() ? mgr ? mgr->getActiveName() : CString()
                                                                    : c->getReferencedConfiguration();
    if (!mgr || wanted.IsEmpty() || shown.CompareNoCase(wanted) == 0) return;
    if (mgr->getConfigFromList(wanted) < 0) return;
    route->changeCompConfig(c, wanted);
}

// The run of a line that breaks at stock lengths: a permanent piping or
// conduit line of the route sketch whose route property uses stock lengths
// and buys its pipe in some. False for any other line.
bool runOf(moFabricatedRoute_c* route, moPropertySketchMap_c* map, const sgLineHandle& h, run_s* r) {
    if (!h.isValid() || h.isNotPermanent() || h.isExternal(1) || h.isConstructionGeom()) return false;
    if (route->getRouteTypeForSketchEntity(&h) != moRoutePiping &&
        route->getRouteSubTypeForSketchEntity(&h) != moRouteSubTypeConduit)
        return false;
    r->line = h;
    r->property = map->getProperty(&h);
    if (!r->property) r->property = map->getDefaultProperty();
    if (!r->property || !r->property->usesStockLength() || !route->getStockLength(&h, &r->stock) || r->stock <= 0)
        return false;
    double len = uiRouteFab_c::getRequiredPipeLength(route, &h, &r->start, &r->dir);
    r->end = r->start + r->dir * len;
    r->file = couplingFile(route, r->property);
    r->coupling = r->property->couplingLength();
    r->gap = startGap(route, h, r->property);
    r->config = r->property->couplingConfiguration();
    r->spool = r->property->spoolName();
    return true;
}
}  // namespace

int takesCouplingsAtStockLengths(moFabricatedRoute_c* route, const sgLineHandle& line) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    run_s r;
    if (!map || line.getSketch() != route->getRouteSketch() || !runOf(route, map, line, &r) || r.file.IsEmpty())
        return 0;
    // The addition pass puts a coupling at a break whose coupling ends
    // before the run does.
    for (const mgPoint_c& p : breaks(r))
        if (before(p + r.dir * r.coupling, r)) return 1;
    return 0;
}

void uiRouteFab_c::AddCouplingsAtStockLengths() {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!route || !map || !sk) return;
    uiAssemblyDoc_c* top = ownTopDocument(this);
    // The runs that take couplings.
    std::vector<run_s> runs;
    for (sgLineHandle h = sk->lineBegin(); h != sk->lineEnd(); sk->nextHandle(h)) {
        run_s r;
        if (runOf(route, map, h, &r)) runs.push_back(r);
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
                uoSuppressionStateSetter_c::autoResolveLightWeight(top ? top->getModel() : nullptr, c);
                syncConfiguration(route, c, r.config);
                AlignCouplingToPipe(c, r.end - r.start, p);
                fileInSpool(top, c, r.spool);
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
    // Addition pass. While couplings are inserted, the part template finds
    // an open coupling part without showing it and takes it as it is open;
    // the switches are given back afterwards.
    uiDocTemplate_c* parts = am_HasApp() ? am_GetApp()->partDocTemplate() : nullptr;
    int switches[2] = {0, 0};
    bool switched = false;
    for (const run_s& r : runs) {
        // Without a coupling part that can be found the line gets no break
        // point: a point without its coupling would be deleted by the next
        // rebuild's checking pass and added again, so that every rebuild
        // changed the sketch. Nothing is reported.
        if (r.file.IsEmpty()) continue;
        for (const mgPoint_c& p : breaks(r)) {
            bool taken = false;
            for (sgPointHandle* pt : route->getStockLengthPoints()) taken = taken || same(pt->getPoint(), p);
            if (taken || !before(p + r.dir * r.coupling, r)) continue;
            int index = sk->addNewPoint(p, 1, 0, nullptr);
            if (index < 0) continue;
            route->addStockLengthPoint(new sgPointHandle(sk, index));
            if (parts && !switched) {
                switched = true;
                for (int i = 0; i < 2; ++i) switches[i] = parts->getSwitch(i);
                parts->setSwitch(1, 1);
                parts->setSwitch(0, 0);
            }
            const std::wstring key = lower(winFiles_c::get().absolute(r.file.str()));
            const int flag = m_newPartVirtualFlags.count(key) ? m_newPartVirtualFlags[key] : 0;
            moComponent_c* comp = addPartFileAsComponent(r.file, 0, r.config, 0, flag);
            m_newPartVirtualFlags[key] = flag;
            if (!comp) continue;
            // The component shows the configuration, saved with the assembly.
            moModel_c* m = comp->getModel(0);
            if (!r.config.IsEmpty() && m && m->configurationMgr() &&
                m->configurationMgr()->getConfigFromList(r.config) >= 0)
                route->changeCompConfig(comp, r.config);
            AlignCouplingToPipe(comp, r.end - r.start, p);
            // The coupling joins its line's spool now: left to the next
            // rebuild's checking pass, a rebuild with nothing changed would
            // change the spool.
            fileInSpool(top, comp, r.spool);
            map->registerCoupling(index, comp);
            // The point is handed to the route again now that it has its
            // coupling; the route keeps one entry per sketch point.
            route->addStockLengthPoint(new sgPointHandle(sk, index));
            // The break point is finished like every sketch entity the
            // system makes: permanent geometry of the route sketch.
            sgPointHandle(sk, index).makeSelfPermanent();
        }
    }
    if (switched)
        for (int i = 0; i < 2; ++i) parts->setSwitch(i, switches[i]);
}

double uiRouteFab_c::getRequiredPipeLength(moFabricatedRoute_c* route, const sgLineHandle* line, mgPoint_c* start,
                                           mgVector_c* dir) {
    // The run the line's pipes cover: the breaks count from where the pipe
    // starts (after a flange or an elbow), not from the line's end point.
    // The start gap is counted by the breaks themselves: the run here is
    // the one before the weld gaps.
    if (route && line)
        for (moFabRoutePipeRef_c* pipe : route->getPipes())
            if (pipe->getLineHandle() && pipe->getLineHandle()->isValid() &&
                pipe->getLineHandle()->getIndex() == line->getIndex())
                return pipe->getRunLength(start, dir, 0);
    // A line without a pipe of its own (a sloped line's pipe runs over its
    // chain) has the run a pipe on it would cover: the breaks fall where
    // they would on a level line.
    if (!route || !line || !line->isValid()) return moFabRoutePipeRef_c::getRequiredLength(line, start, dir);
    const moFabRoutePipeRef_c probe(route, nullptr, line);
    return probe.getRunLength(start, dir, 0);
}

void uiRouteFab_c::AlignCouplingToPipe(moComponent_c* comp, mgVector_c pipe, mgPoint_c at) {
    moModel_c* m = comp ? comp->getModel(0) : nullptr;
    if (!m || pipe.isZero(1e-12)) return;
    // The part's "Coupling Axis" (the last of that name) gives its origin
    // and direction; without one, the first of its two connection points.
    const moRefAxis_c* axis = nullptr;
    for (const moRefAxis_c* a : m->getRefAxes())
        if (a && a->getName().CompareNoCase(kCouplingAxis) == 0) axis = a;
    mgPoint_c origin;
    mgVector_c dir;
    if (axis) {
        origin = axis->getStart();
        dir = axis->getEnd() - axis->getStart();
        if (dir.isZero(1e-12)) return;
    } else {
        if (m->getConnectionPoints().size() != 2) return;
        const moConnectionPoint_c* first = m->getConnectionPoints().front();
        origin = first->getPoint();
        dir = -mgVector_c(first->getDirection().x(), first->getDirection().y(), first->getDirection().z());
    }
    // The turn about the pipe's axis is whatever the host's normal of each
    // direction gives.
    auto frameOf = [](const mgPoint_c& o, mgVector_c d) {
        d = d.normalised();
        const mgVector_c x = d.anyUnitNormal(0);
        return mgXform_c::frame(o, x, d.cross(x), d);
    };
    mgXform_c placed = frameOf(origin, dir).inverse() * frameOf(at, pipe);
    comp->setTransform(placed);
}

int uiRouteFab_c::deleteCouplings(sgPointHandle* pt, moPropertySketchMap_c* map) {
    uiAssemblyDoc_c* top = ownTopDocument(this);
    if (!pt || !map || !getParentDoc() || !top) return 0;
    uiUndoNotSupported_c noUndo(top, CString());
    if (moComponent_c* c = map->getCoupling(pt->getIndex()); c && isRouteComponentAlive(c)) deleteComponentOfRoute(c);
    map->removeCoupling(pt->getIndex());
    if (pt->isValid()) pt->doDelete();
    return 1;
}
