// The piping component file's set-on branches, tubes, bends, supports, welds and branch fittings.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "fabrication/reportIds.h"
#include "fabrication/routeFittingsAtPoints.h"
#include "fabrication/uiPcfWriter.h"
#include "fabrication/uiPcfWriterParts.h"
#include "geom/mgLine.h"
#include "geom/mgLineIntersection.h"
#include "log/hostLog.h"
#include "log/utf8.h"
#include "model/moBaseConfiguration.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRouteExternalAxes.h"
#include "model/moRoutePoint.h"
#include "resources/stringTable.h"
#include "routeservices/isNotConstructionGeometry.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moWeldGapMgr.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "routing/rtmoFabRoutePenetratingSlopePipeRef.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgRefWrapper.h"
#include "sketch/sgSketch.h"
#include "ui/mfcutAdvancedMessageBox.h"
#include "ui/suDocumentProperties.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteOutputDlg.h"
#include "ui/uiTextDialog.h"
#include "win/files.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <tuple>

using namespace std::string_view_literals;
using namespace pcfWriterParts;

namespace {

constexpr int kMsgOletWithoutRoute = 20416;
constexpr int kMsgPenetratedNotPipe = 20417;
constexpr int kMsgPenetratedNotFound = 22732;
// The don't-ask-again answer of that question.
const wchar_t* const kBadPenetrationKey = L"MSG_PCINT_BAD_PENETRATION";

}  // namespace

// ---- set-on branches, tubes, bends, supports, welds, branch fittings ---------------

namespace {
// The point dropped onto a penetrated line's axis (a point of an arc or
// spline is taken as it is).
mgPoint_c projectOnAxis(const sgEntHandle& h, const mgPoint_c& q) {
    if (h.getType() != sgEntHandle::typeLine) return q;
    sgLineHandle l(h);
    const mgPoint_c a = l.getStartPoint();
    const mgVector_c axis = l.getEndPoint() - a;
    const double len2 = axis.dot(axis);
    return len2 > 0.0 ? a + axis * ((q - a).dot(axis) / len2) : q;
}

CString lineDescription(const wchar_t* format, const sgEntHandle& h) {
    CString d;
    d.Format(format, static_cast<unsigned>(h.getId()));
    return d;
}
}  // namespace

int uiPcfWriter_c::writePenetratingPipe(moComponent_c* comp, int penetrationPoint, const sgLineHandle& pipeLine,
                                        const mgPoint_c& p1, const mgPoint_c& p2, double bore) {
    moFabricatedRoute_c* route = m_source.route;
    sgPointHandle qh(route->getRouteSketch(), penetrationPoint);
    moFabRouteCompFactory_c* target =
        qh.isValid() ? rtmoFabRoutePenetratingPipe_c::getFittingToPenetrate(qh, route) : nullptr;
    if (!target) {
        // No part to set the branch on: the pipe is left out of the file,
        // and the report says which. From the output page the person is
        // asked too, until they tick the box not to be asked again.
        m_problems.push_back(ut_FormatString1(kMsgPenetratedNotFound, comp->name()));
        if (!m_automation && mfcutAdvancedMessageBox_c::storedAnswer(kBadPenetrationKey) == -1) {
            mfcutAdvancedMessageBox_c box(kBadPenetrationKey, kMsgPenetratedNotFound, MB_ICONQUESTION | MB_YESNO);
            const int answer = box.DoModal();
            if (box.isDontAskAgainTicked()) mfcutAdvancedMessageBox_c::storeAnswer(kBadPenetrationKey, answer);
        }
        return 0;
    }
    const mgPoint_c q = sketchToTop(qh.getPoint());
    // The penetrated line: the pipe's own, or the first segment of the
    // tube. A part of another kind, or a tube whose record lost its
    // segments (none, or the first gone), gives none.
    std::unique_ptr<sgEntHandle> penetrated;
    if (target->IsKindOf(RUNTIME_CLASS(moFabRoutePipeRef_c))) {
        if (sgLineHandle* l = static_cast<moFabRoutePipeRef_c*>(target)->getLineHandle()) penetrated.reset(l->clone());
    } else if (target->IsKindOf(RUNTIME_CLASS(moFabRouteTubeRef_c))) {
        const std::vector<sgEntHandle>& segments = static_cast<moFabRouteTubeRef_c*>(target)->getTubeSegments();
        if (!segments.empty() && segments.front().isValid()) penetrated.reset(segments.front().clone());
    }
    double d = penetrated ? lineDiameter(route, penetrated.get()) : 0.0;
    if (d <= 0.0) d = 0.01;
    // The branch's far end is the pipe end away from the penetration point.
    const bool atP2 = q.distance(p2) <= q.distance(p1);
    const mgPoint_c g = atP2 ? p1 : p2;
    // The tee's centre is the penetration point on the penetrated part's
    // axis; the branch meets its surface half its diameter back from there.
    // The route may have cut the pipe there already: measured from the
    // centre, not from the pipe's end, it is cut once.
    const mgPoint_c e = penetrated ? sketchToTop(projectOnAxis(*penetrated, topToSketch(q))) : q;
    const mgPoint_c b = e + mgVector_c(mgUnitVector_c(g - e)) * (d * 0.5);
    line("TEE-SET-ON");
    pointLineOut(b, bore, "BRANCH1-POINT");
    pointLineOut(e, 0.0, "CENTRE-POINT");
    line("    SKEY TESO");
    if (!writeItemCode(comp)) line("    ITEM-CODE PIPE");
    writeCategory(comp);
    // Without a penetrated line the report says so, and the branch still
    // gets its pipe, cut where it meets the part: a file that lost the pipe
    // would leave the fabricator a piece short.
    if (penetrated) writeItemDescription(lineDescription(L"Penetrated pipe %u", *penetrated));
    else m_problems.push_back(ut_FormatString1(kMsgPenetratedNotPipe, comp->name()));
    line("PIPE");
    pointLineOut(g, bore, "");
    pointLineOut(b, bore, "");
    line("    ITEM-CODE PIPE");
    writeCategory(comp);
    writeItemDescription(lineDescription(L"Pipe %u", pipeLine));
    if (m_withMaterials) addMaterialEntry(comp, pipeType());
    writeInsulation(&pipeLine);
    return 1;
}

int uiPcfWriter_c::writeTubeRecords(moComponent_c* comp, moFabRouteCompFactory_c* ref) {
    if (!ref || !ref->IsKindOf(RUNTIME_CLASS(moFabRouteTubeRef_c))) return 1;
    // A sloped pipe that penetrates another part ends at the penetration
    // point on its line: it is set on that part and cut at its outside, as
    // a level one is.
    const sgEntHandle* penetration = nullptr;
    if (ref->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c))) {
        auto* sloped = static_cast<rtmoFabRoutePenetratingSlopePipeRef_c*>(ref);
        if (sloped->isPenetrating() && !sloped->isPenetrationRemoved()) penetration = sloped->getPenetrationPoint();
    }
    for (const sgEntHandle& seg : static_cast<moFabRouteTubeRef_c*>(ref)->getTubeSegments()) {
        if (!seg.isValid()) continue;
        if (seg.getType() == sgEntHandle::typeArc) writeBendRecord(comp, sgArcHandle(seg));
        else if (seg.getType() == sgEntHandle::typeLine) writeTubeLineRecord(comp, sgLineHandle(seg), penetration);
    }
    return 1;
}

int uiPcfWriter_c::writeTubeLineRecord(moComponent_c* comp, const sgLineHandle& tubeLine,
                                       const sgEntHandle* penetration) {
    // The route puts a fitting's route point at the line's end; the tube
    // runs up to the fitting's connection point on the line, short of it.
    const mgPoint_c s = tubeLine.getLineStartPoint(), e = tubeLine.getLineEndPoint();
    const sgPointHandle startPt = tubeLine.getStartPointHandle(), endPt = tubeLine.getEndPointHandle();
    moFabRouteFittingRef_c* f1 = fittingAtPoint(m_fittingAtPoint, startPt.getIndex());
    moFabRouteFittingRef_c* f2 = fittingAtPoint(m_fittingAtPoint, endPt.getIndex());
    mgUnitVector_c u;
    // Each distance runs from the line's other end.
    const double toStart = moFabRouteTubeRef_c::getActualEndPoint(f1, f2, &tubeLine, s, &u);
    const double toEnd = moFabRouteTubeRef_c::getActualEndPoint(f1, f2, &tubeLine, e, &u);
    const mgPoint_c p1 = e - mgVector_c(u) * toStart, p2 = s + mgVector_c(u) * toEnd;
    const double bore = lineDiameter(m_source.route, &tubeLine);
    // The line that ends at the penetration point is the penetrating one.
    if (penetration && penetration->isValid() &&
        (tubeLine.getStartPointHandle().getIndex() == penetration->getIndex() ||
         tubeLine.getEndPointHandle().getIndex() == penetration->getIndex()))
        return writePenetratingPipe(comp, penetration->getIndex(), tubeLine, sketchToTop(p1), sketchToTop(p2),
                                    bore > 0.0 ? bore : 0.01);
    // Found along the line in the sketch's frame, written in the file's:
    // a copy of the route placed away from the origin has its pipes where
    // its fittings are.
    line("PIPE");
    pointLineOut(sketchToTop(p1), bore, "");
    pointLineOut(sketchToTop(p2), bore, "");
    if (!writeItemCode(comp)) line("    ITEM-CODE PIPE");
    writeCategory(comp);
    writeItemDescription(lineDescription(L"Pipe %u", tubeLine));
    if (m_withMaterials) addMaterialEntry(comp, pipeType());
    writeInsulation(&tubeLine);
    return 1;
}

mgPoint_c uiPcfWriter_c::bendCornerPoint(const mgPoint_c& s, const mgVector_c& ts, const mgPoint_c& e,
                                         const mgVector_c& te) {
    mgPoint_c corner;
    if (mg_LineIntLine(s, ts * -1.0, e, te * -1.0, 0.001, &corner) == mgLineIntPoint) return corner;
    if (mg_LineIntLine(s, ts, e, te, 0.001, &corner) == mgLineIntPoint) return corner;
    return {};
}

int uiPcfWriter_c::writeBendRecord(moComponent_c* comp, const sgArcHandle& arc) {
    const mgPoint_c s = arc.getStartPoint(), e = arc.getEndPoint();
    const mgVector_c ts(arc.getDirectionAtEnd(0)), te(arc.getDirectionAtEnd(1));
    // The angle in hundredths of a degree.
    const double angle = arc.getAngle() * 5729.577951308238;
    const bool uBend = angle > 17999.999999999 && angle < 18000.000000001;
    std::vector<mgPoint_c> corners;
    if (uBend) {
        const mgPoint_c m = arc.getPointAtAngle(1.5707963267948966);
        const mgVector_c tm(arc.getTangentAtLoc(m));
        corners = {bendCornerPoint(s, ts, m, tm), bendCornerPoint(m, tm, e, te)};
    } else {
        corners = {bendCornerPoint(s, ts, e, te)};
    }
    const double bore = lineDiameter(m_source.route, &arc);
    line("BEND");
    pointLineOut(sketchToTop(s), bore, "");
    pointLineOut(sketchToTop(e), bore, "");
    for (const mgPoint_c& c : corners) pointLineOut(sketchToTop(c), 0.0, "CENTRE-POINT");
    line(uBend ? L"    SKEY BU0D" : L"    SKEY PB0D");
    // Five decimals, no digit before the point below 1.
    char text[64];
    std::snprintf(text, sizeof text, "%.5f", std::round(std::fabs(angle) * 1e5) / 1e5);
    std::string a = text;
    if (a.rfind("0.", 0) == 0) a.erase(0, 1);
    line(L"    ANGLE " + CString(fromUtf8(a)));
    writeItemCode(comp);
    writeItemDescription(comp->name());
    if (m_withMaterials) addMaterialEntry(comp, L"BEND");
    writeInsulation(&arc);
    return 1;
}

int uiPcfWriter_c::writeSupportFitting(moComponent_c* comp, moFabRouteCompFactory_c* ref) {
    mgPoint_c at;
    if (ref && ref->isPlaced() && ref->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c)))
        if (sgEntHandle* h = static_cast<moFabRouteFittingRef_c*>(ref)->getHandle(); h && h->isPoint())
            at = sketchToTop(sgPointHandle(*h).getPoint());
    if (comp) writeSupport(comp, at);
    return 0;
}

int uiPcfWriter_c::writeSupport(moComponent_c* comp, const mgPoint_c& at) {
    line("SUPPORT");
    // A support sits on no route line: its bore is what the route answers
    // for no line, the route's own size.
    double bore = 0.0;
    if (m_source.route) m_source.route->getLineValue(nullptr, moBaseRouteProperty_c::valDiameter, &bore);
    pointLineOut(at, bore, "CO-ORDS");
    writeSkey(comp);
    writeItemCode(comp);
    writeCategory(comp);
    writeItemDescription(comp->name());
    line(getSkey(comp) == L"HANG" ? L"    SUPPORT-DIRECTION  UP" : L"    SUPPORT-DIRECTION  DOWN");
    return 0;
}

void uiPcfWriter_c::writeExternalSupports() {
    sgSketch* sk = m_source.route ? m_source.route->getRouteSketch() : nullptr;
    if (!sk) return;
    // A support outside the route shows in the route sketch as the external
    // line of its axis: its record stands where the axis starts.
    // The route's own components, gathered at the first external axis.
    std::unordered_set<const moComponent_c*> own;
    bool ownGathered = false;
    for (const moRouteExternalAxisRef_s& r : moRouteExternalAxisRefs(sk)) {
        moComponent_c* comp = r.component;
        const moRefAxis_c* axis = r.axis->getRefGeom();
        if (!axis) continue;
        if (!ownGathered) {
            ownGathered = true;
            for (moFabRouteCompFactory_c* entry : m_entries)
                if (entry && entry->getComponent()) own.insert(entry->getComponent());
        }
        if (own.count(comp)) continue;
        writeSupport(comp, placed(axis->getStart(), comp));
    }
}

void uiPcfWriter_c::writeWelds(const CString& spool, bool last) {
    moFabricatedRoute_c* route = m_source.route;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk) return;
    moPropertySketchMap_c* props = route->getPropertySketchMap();
    const std::vector<moWeldGap_s>& gaps = route->getWeldGapMgr().getAllWeldGaps();
    if (m_weldWritten.size() != gaps.size()) m_weldWritten.assign(gaps.size(), 0);
    for (size_t i = 0; i < gaps.size(); ++i) {
        const moWeldGap_s& g = gaps[i];
        if (m_weldWritten[i]) continue;
        sgLineHandle l(sk, g.lineIndex);
        if (!l.isValid()) continue;
        const sgPointHandle sp = l.getStartPointHandle(), ep = l.getEndPointHandle();
        mgVector_c u;
        mgPoint_c end;
        moFabRouteFittingRef_c* fitting = nullptr;
        if (g.pointIndex == sp.getIndex()) {
            u = mgVector_c(mgUnitVector_c(l.getEndPoint() - l.getStartPoint()));
            end = l.getStartPoint();
            fitting = route->findFitting(&l, &sp);
        } else if (g.pointIndex == ep.getIndex()) {
            u = mgVector_c(mgUnitVector_c(l.getStartPoint() - l.getEndPoint()));
            end = l.getEndPoint();
            fitting = route->findFitting(&l, &ep);
        } else {
            continue;
        }
        // A weld is written once, with the spool of its line; a line
        // without a spool of its own welds to the fitting at its end, so the
        // weld goes with that fitting's spool. What no pass claimed goes
        // with the last.
        CString owner;
        if (moBaseRouteProperty_c* p = props ? props->getProperty(&l) : nullptr) owner = p->getSpoolName();
        if (owner.IsEmpty() && fitting && fitting->getComponent()) owner = fitting->getComponent()->getSpoolReference();
        if (!last && owner.CompareNoCase(spool.GetString()) != 0) continue;
        m_weldWritten[i] = 1;
        // The weld starts where the pipe joins the fitting (its port on the
        // line, not the line's end inside the fitting) and spans the gap.
        // The fitting's ports are in the file's frame, the line in the
        // sketch's: the weld is found and written in the file's.
        end = sketchToTop(end);
        if (!m_sketchAtOrigin) u = u * m_sketchToTop;
        mgPoint_c joint = end;
        if (fitting) fitting->getJointOnLine(end, u, (l.getEndPoint() - l.getStartPoint()).length(), &joint);
        const mgPoint_c w1 = joint + u * g.offset;
        // Without a fitting at the end there is nothing to weld to.
        const mgPoint_c w2 = fitting ? w1 + u * (g.gap * g.factor) : w1;
        if (w1.isSame(w2, -1.0)) continue;
        const double bore = lineDiameter(route, &l);
        line("WELD");
        pointLineOut(w1, bore, "");
        pointLineOut(w2, bore, "");
        line("    SKEY WW");
        line("    ITEM-CODE WELD");
        writeCategory(nullptr);
    }
}

int uiPcfWriter_c::writeOletRecord(moComponent_c* comp, moFabRouteCompFactory_c*, const CString& type) {
    moModel_c* model = comp->getModel(0);
    ports_s p = listPorts(model);
    if (p.ports.size() != 1) return 0;
    double bore = 0.0;
    // Without its route line an olet would leave a tail without its type
    // and points: nothing is written and the report says so.
    if (!portBore(comp, p.ports[0], &bore)) {
        m_problems.push_back(ut_FormatString1(kMsgOletWithoutRoute, comp->name()));
        return 0;
    }
    const mgPoint_c pt = p.ports[0]->getPoint();
    mgPoint_c q = pt;
    // The foot of the port on the olet's axis (the last axis so named).
    for (moRefAxis_c* axis : model->getRefAxes()) {
        if (!axis) continue;
        const std::wstring n = lowerW(axis->getName().str());
        if (n != L"olet axis" && n != L"o-let axis" && n != L"o let axis") continue;
        const mgVector_c along = axis->getEnd() - axis->getStart();
        if (along.length() <= 0.0) continue;
        const mgVector_c u = mgVector_c(mgUnitVector_c(along));
        q = axis->getStart() + u * (pt - axis->getStart()).dot(u);
    }
    line(type);
    pointLineOut(placed(q, comp), bore, "CENTRE-POINT");
    pointLineOut(placed(pt, comp), bore, "BRANCH1-POINT");
    attributeTail(comp, type);
    return 1;
}

int uiPcfWriter_c::writeCrossRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type) {
    ports_s p = listPorts(comp->getModel(0));
    // Four ports around one route point, placed by the route; anything else
    // is left to the generic record.
    if (p.ports.size() != 4 || p.routePoints.size() != 1 || !ref || !ref->isPlaced()) return 0;
    double dia[4];
    mgVector_c dir[4];
    for (int i = 0; i < 4; ++i) {
        dia[i] = p.ports[static_cast<size_t>(i)]->getDiameter();
        dir[i] = mgVector_c(p.ports[static_cast<size_t>(i)]->getDirection());
    }
    const bool reducing = dia[1] != dia[0] || dia[2] != dia[0] || dia[3] != dia[0];
    const bool run01 = dir[0].isOppositeDirection(dir[1]), run02 = dir[0].isOppositeDirection(dir[2]);
    // The straight run first (in a reducing cross the larger one), then the
    // two branches.
    std::array<int, 4> order = {-1, 0, 0, 0};
    if (reducing) {
        if (run01 && dia[0] < dia[2]) order = {2, 3, 0, 1};
        if (run01 && dia[0] > dia[2]) order = {0, 1, 2, 3};
        if (run02 && dia[0] < dia[1]) order = {1, 3, 0, 2};
        if (run02 && dia[0] > dia[1]) order = {0, 2, 1, 3};
    } else {
        if (run01) order = {0, 1, 2, 3};
        if (run02) order = {0, 2, 1, 3};
    }
    // Without a straight run the record would name one port three times.
    if (order[0] < 0) return 0;
    static const char* const keywords[4] = {"END-POINT", "END-POINT", "BRANCH1-POINT", "BRANCH2-POINT"};
    // Every end's bore before the type line: an end on no route line
    // refuses the file rather than leave the cross a leg short.
    double bores[4];
    const moConnectionPoint_c* lost = nullptr;
    size_t placedEnds = 0;
    for (size_t j = 0; j < 4; ++j) {
        moConnectionPoint_c* port = p.ports[static_cast<size_t>(order[j])];
        if (portBore(comp, port, &bores[j])) ++placedEnds;
        else if (!lost) lost = port;
    }
    // No end on the route: no record (the report names the part).
    if (!placedEnds) return 0;
    if (lost) {
        endOffRouteProblem(comp, lost);
        return 1;
    }
    line(type);
    for (size_t j = 0; j < 4; ++j)
        pointLineOut(placed(p.ports[static_cast<size_t>(order[j])]->getPoint(), comp), bores[j], keywords[j]);
    pointLineOut(placed(p.routePoints.front()->getPoint(), comp), 0.0, "CENTRE-POINT");
    attributeTail(comp, L"CROSS");
    return 1;
}
