// The piping component file's records: one per spool entry, by component type.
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

// Problem texts of the report.
constexpr int kMsgNoItemCode = 20305;
constexpr int kMsgNoModel = 20306;  // also: a material without description
constexpr int kMsgNoFlatDirection = 20307;
constexpr int kMsgNoSkey = 20310;
constexpr int kMsgSkeyFromName = 20311;
constexpr int kMsgNoElbowLines = 20312;
constexpr int kMsgNoModelNote = 20337;
constexpr int kMsgUnresolved = 20388;
constexpr int kMsgGathered = 20414;
constexpr int kMsgGatheredCheck = 20415;
constexpr int kMsgEndOffRoute = 20420;
// The file refused because a part's end lies on no route line: "%1" is
// the part and the end.
constexpr int kMsgRefusedEndOffRoute = 20453;
// The file refused because no end of a part of two or more lies on a
// route line: "%1" is the part and where each of its ends is.
constexpr int kMsgRefusedNoEndOnRoute = 20454;

}  // namespace

// ---- records -----------------------------------------------------------------------

sgLineHandle uiPcfWriter_c::portLine(moComponent_c* comp, moConnectionPoint_c* port) const {
    // The host's answer for the port: its first route line. A record asks
    // whether a port is the route's and then for its bore: the answer is
    // kept for the next question; the sketch does not change while the
    // file is written.
    if (comp == m_portLineOf.first && port == m_portLineOf.second) return m_portLine;
    m_portLineOf = {comp, port};
    m_portLine = sgLineHandle();
    moPropertySketchMap_c* map = m_source.route ? m_source.route->getPropertySketchMap() : nullptr;
    sgSketch* sk = m_source.route ? m_source.route->getRouteSketch() : nullptr;
    if (!map || !sk) return m_portLine;
    m_portEnts.clear();
    map->getEntityForCPoint(port, comp, &m_portEnts);
    for (sgEntHandle* h : m_portEnts) {
        if (!m_portLine.isValid() && h->isValid() && h->getType() == sgEntHandle::typeLine)
            m_portLine = sgLineHandle(sk, h->getIndex());
        delete h;
    }
    m_portEnts.clear();
    return m_portLine;
}

int uiPcfWriter_c::isRoutePort(moComponent_c* comp, moConnectionPoint_c* port) const {
    moPropertySketchMap_c* map = m_source.route ? m_source.route->getPropertySketchMap() : nullptr;
    sgLineHandle line = map ? portLine(comp, port) : sgLineHandle();
    if (line.isValid() && map->getProperty(&line))
        return m_source.route->getRouteTypeForSketchEntity(&line) == moRoutePiping ? 1 : 0;
    return port->getRouteType() == moRoutePiping ? 1 : 0;
}

int uiPcfWriter_c::portBore(moComponent_c* comp, moConnectionPoint_c* port, double* bore) const {
    sgLineHandle line = portLine(comp, port);
    if (!line.isValid()) return 0;
    // Both ports of a line ask for its bore: it is found once.
    // Kept by line index (a NaN: not found yet), the sketch's line slots
    // being few and dense.
    const auto index = static_cast<size_t>(line.getIndex());
    if (index >= m_lineBores.size()) m_lineBores.resize(index + 1, std::nan(""));
    if (!std::isnan(m_lineBores[index])) {
        *bore = m_lineBores[index];
        return 1;
    }
    *bore = lineDiameter(m_source.route, &line);
    if (*bore < 1e-8 && m_source.route->getPropertySketchMap()) {
        m_source.route->getPropertySketchMap()->update();
        *bore = lineDiameter(m_source.route, &line);
    }
    m_lineBores[index] = *bore;
    return 1;
}

mgPoint_c uiPcfWriter_c::placed(const mgPoint_c& p, moComponent_c* comp) const {
    if (!comp) return p;
    // A record places several points of one component: its transform is
    // made once.
    if (comp != m_placedOf) {
        m_placedOf = comp;
        m_placedXform = comp->getTotalTransform();
    }
    return p * m_placedXform;
}

void uiPcfWriter_c::writeEntry(moFabRouteCompFactory_c* ref) {
    moComponent_c* comp = ref->getComponent();
    if (!comp) return;
    // An unresolved part is named in the report and left out; the file goes on.
    if (!isResolved(comp)) {
        m_problems.push_back(ut_FormatString1(kMsgUnresolved, comp->name()));
        if (!m_automation) showProblems();
        return;
    }
    writeComponent(comp, ref);
}

void uiPcfWriter_c::noModelProblem(moComponent_c* comp) {
    m_problems.push_back(ut_FormatString1(kMsgNoModel, comp->name()));
    if (m_problemNoteDue) {
        m_problemNotes.push_back(ut_LoadString(kMsgNoModelNote));
        m_problemNoteDue = 0;
    }
}

void uiPcfWriter_c::writeComponent(moComponent_c* comp, moFabRouteCompFactory_c* ref) {
    if (!comp) return;
    moModel_c* model = comp->getModel(0);
    if (!model) {
        noModelProblem(comp);
        return;
    }
    m_gatherByName = 0;
    if (const CString* found = skeyType(getSkey(comp)); found && !found->IsEmpty()) {
        const CString& type = *found;
        if (type.str() == L"IGNORE"sv) {
            m_ignored = 1;
            return;
        }
        writeComponentByType(comp, ref, type);
        m_eccentricFlag = 0;
        return;
    }
    if (model->kind() == moModel_c::kindAssembly) {
        // A sub-assembly of couplings: its members once, however many
        // entries name it.
        const CString name = comp->name();
        for (const CString& done : m_writtenAssemblies)
            if (done == name) return;
        m_writtenAssemblies.push_back(name);
        writeAssemblyMembers(model, comp->getTotalTransform());
        return;
    }
    ports_s p = listPorts(model);
    const size_t n = p.ports.size();
    const size_t before = writtenBytes();
    // A tube's records are its segments', whatever ends its part has.
    if (ref && ref->IsKindOf(RUNTIME_CLASS(moFabRouteTubeRef_c))) writeTubeRecords(comp, ref);
    else if (n == 1) writeFlangeRecord(comp, ref, L"");
    else if (n == 2) {
        if (!writeElbowRecord(comp, ref)) writeGenericRecord(comp, ref, L"");
    } else if (n == 3 || n == 4) writeGenericRecord(comp, ref, L"");
    else if (n == 0 && p.routePoints.size() == 2) writeSupportFitting(comp, ref);
    else writePipeRecord(comp, ref);
    if (writtenBytes() != before) {
        writeComponentAttributes(model);
        writeWeight(model);
    }
    m_eccentricFlag = 0;
}

int uiPcfWriter_c::writeComponentByType(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type) {
    // Compared as views: the lengths settle nearly every comparison
    // without a call.
    const std::wstring_view t = type.str();
    auto begins = [&](std::wstring_view prefix) { return t.starts_with(prefix); };
    const size_t before = writtenBytes();
    int done = 1;
    if (t == L"FLANGE"sv || t == L"GASKET"sv || t == L"CAP"sv) done = writeFlangeRecord(comp, ref, type);
    else if (t == L"FLANGE-BLIND"sv || begins(L"VALVE"sv) || t == L"INSTRUMENT"sv || t == L"COUPLING"sv ||
             t == L"MISC-COMPONENT"sv)
        done = writeGenericRecord(comp, ref, type);
    else if (t == L"ELBOW"sv) done = writeElbowRecord(comp, ref);
    else if (begins(L"REDUCER-CONCENTRIC-TEED"sv) || t == L"TEE"sv || t == L"INSTRUMENT-TEE"sv) {
        if (!writeTeeRecord(comp, ref, type)) done = writeGenericRecord(comp, ref, type);
    } else if (begins(L"REDUCER-CONCENTRIC"sv)) {
        if (!writeConcentricReducerRecord(comp, ref, type)) done = writeGenericRecord(comp, ref, type);
    } else if (begins(L"REDUCER-ECCENTRIC"sv)) {
        done = writeEccentricReducerRecord(comp, ref, type);
    } else if (t == L"OLET"sv) done = writeOletRecord(comp, ref, type);
    else if (t == L"UNION"sv) done = writeUnionRecord(comp, ref);
    else if (t == L"SUPPORT"sv) {
        // The support's own record, then the flange record of its route ports.
        writeSupportFitting(comp, ref);
        done = writeFlangeRecord(comp, ref, type);
    } else if (t == L"CROSS"sv) {
        if (!writeCrossRecord(comp, ref, type)) done = writeGenericRecord(comp, ref, type);
    } else {
        if (!ref) return 0;
        if (ref->IsKindOf(RUNTIME_CLASS(moFabRouteTubeRef_c))) writeTubeRecords(comp, ref);
        else writePipeRecord(comp, ref);
        return 1;
    }
    // Attribute lines only follow a record that was written: alone they
    // would join the record before.
    if (done && writtenBytes() != before) {
        writeComponentAttributes(comp->getModel(0));
        writeWeight(comp->getModel(0));
    }
    return 1;
}

CString uiPcfWriter_c::getTypeFromConnectionPoints(moComponent_c* comp, moFabRouteCompFactory_c* ref) {
    m_eccentricFlag = 0;
    ports_s p = listPorts(comp ? comp->getModel(0) : nullptr);
    const size_t n = p.ports.size(), r = p.routePoints.size();
    if (n == 1) return L"FLANGE";
    if (n == 3) return r == 1 ? L"TEE" : L"";
    if (n >= 4) return r == 1 ? L"CROSS" : L"";
    if (n != 2) return L"";
    double d[2] = {0.0, 0.0};
    for (int i = 0; i < 2; ++i) {
        if (!ref) d[i] = p.ports[i]->getDiameter();
        else if (!portBore(comp, p.ports[i], &d[i])) d[i] = 0.0;
    }
    const bool reducing = d[0] != d[1];
    if (r == 0) {
        if (!reducing) return L"";
        CString skey = getSkey(comp);
        CString type;
        if (skey.Left(2) == L"RE") {
            m_eccentricFlag = 1;
            type = L"REDUCER-ECCENTRIC";
        } else if (skey.Left(2) == L"EL") type = L"ELBOW";
        if (d[0] == 0.0 || d[1] == 0.0) m_gatherByName = 1;
        return type;
    }
    if (r == 1) {
        const double dot = mgVector_c(p.ports[0]->getDirection()).dot(mgVector_c(p.ports[1]->getDirection()));
        return (dot == 1.0 || dot == -1.0) && reducing ? L"REDUCER-CONCENTRIC" : L"VALVE";
    }
    return L"";
}

// Ports 1 and 3 of a tee or cross are its branches.
static bool isBranched(const CString& type) {
    const std::wstring_view t = type.str();
    return t.find(L"TEE"sv) != std::wstring_view::npos || t.find(L"CROSS"sv) != std::wstring_view::npos;
}

static const char* genericKeyword(bool branched, size_t port) {
    if (branched && port == 1) return "BRANCH1-POINT";
    if (branched && port == 3) return "BRANCH2-POINT";
    return "END-POINT";
}

int uiPcfWriter_c::writeGenericRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type) {
    CString fromPorts;
    if (type.IsEmpty()) fromPorts = getTypeFromConnectionPoints(comp, ref);
    const CString& y = type.IsEmpty() ? fromPorts : type;
    const std::wstring_view yv = y.str();
    ports_s p = listPorts(comp->getModel(0));
    // An eccentric reducer known by its ports: its ends lie off its runs'
    // axis, and its own record finds them on their lines.
    if (m_eccentricFlag && yv == L"REDUCER-ECCENTRIC"sv &&
        std::count_if(p.ports.begin(), p.ports.end(),
                      [](const moConnectionPoint_c* c) { return c->getRouteType() == moRoutePiping; }) == 2) {
        m_gatherByName = 0;
        return writeEccentricReducerRecord(comp, ref, y);
    }
    const bool branched = isBranched(y);
    int written = 0;
    // The type line once, before the first point line of the record.
    auto typeLine = [&]() {
        if (!written++) line(y);
    };
    // An end that lies on no route line, of this part or of one whose
    // points are gathered with it, refuses the file: the record would be
    // written short of that end.
    lostEnd_s lostEnd;
    if (m_gatherByName) {
        // Parts whose ports cannot be tied to the route gather the points
        // of every entry of the same name.
        m_gatherByName = 0;
        std::vector<std::string> gathered = collectPointLinesByName(comp->name(), y, nullptr, &lostEnd);
        // No end on the route at all: no record, and the report names it.
        if (gathered.empty()) return 0;
        if (lostEnd.port) {
            endOffRouteProblem(lostEnd.comp, lostEnd.port);
            return 1;
        }
        typeLine();
        for (const std::string& l : gathered) line(l);
        if (yv == L"ELBOW"sv && p.ports.size() >= 2) {
            mgPoint_c corner;
            if (portCornerPoint(p.ports[0], p.ports[1], &corner))
                pointLineOut(placed(corner, comp), 0.0, "CENTRE-POINT");
        }
        if (yv != L"REDUCER-ECCENTRIC"sv)
            for (int id : {0, kMsgGathered, kMsgGatheredCheck, 0})
                m_problems.push_back(id ? ut_LoadString(id) : CString());
    } else {
        // The point lines are gathered before any is written: a part is
        // written with every end or not at all.
        std::vector<std::string> points;
        bool gatheredOthers = false;
        const moConnectionPoint_c* ownLost = nullptr;
        for (size_t i = 0; i < p.ports.size(); ++i) {
            if (p.ports[i]->getRouteType() != moRoutePiping) continue;
            double bore = 0.0;
            if (!m_eccentricFlag && portBore(comp, p.ports[i], &bore)) {
                points.push_back(pointLine(placed(p.ports[i]->getPoint(), comp), bore, genericKeyword(branched, i)));
                continue;
            }
            // An eccentric part's ends are those of every entry of its
            // name, its own among them: gathered once. Another end of a
            // part on no line stands in the entries of its name, its own
            // ends with route lines written above already.
            if (gatheredOthers) continue;
            gatheredOthers = true;
            std::vector<std::string> gathered =
                collectPointLinesByName(comp->name(), y, m_eccentricFlag ? nullptr : comp, &lostEnd);
            if (gathered.empty()) ownLost = p.ports[i];
            points.insert(points.end(), gathered.begin(), gathered.end());
        }
        // No end on the route at all (or none of the piping): no record,
        // and the report names the part.
        if (points.empty()) return 0;
        if (!lostEnd.port && ownLost) lostEnd = {comp, ownLost};
        if (lostEnd.port) {
            endOffRouteProblem(lostEnd.comp, lostEnd.port);
            return 1;
        }
        typeLine();
        for (const std::string& l : points) line(l);
    }
    if (yv != L"REDUCER-CONCENTRIC"sv)
        for (moRoutePoint_c* rp : p.routePoints) pointLineOut(placed(rp->getPoint(), comp), 0.0, "CENTRE-POINT");
    writeFlatDirection(comp, ref);
    attributeTail(comp, y, L" , ");
    return 1;
}

std::vector<std::string> uiPcfWriter_c::collectPointLinesByName(const CString& name, const CString& type,
                                                                moComponent_c* except, lostEnd_s* lost) {
    std::vector<std::string> lines;
    for (const CString& done : m_writtenAssemblies)
        if (done == name) return lines;
    m_writtenAssemblies.push_back(name);
    for (moFabRouteCompFactory_c*& entry : m_entries) {
        moComponent_c* other = entry ? entry->getComponent() : nullptr;
        if (!other || other->name() != name || other == except) continue;
        ports_s p = listPorts(other->getModel(0));
        for (size_t i = 0; i < p.ports.size(); ++i) {
            if (p.ports[i]->getRouteType() != moRoutePiping) continue;
            // Its points stand in the gathered record: no record of its own.
            entry = nullptr;
            double bore = 0.0;
            if (portBore(other, p.ports[i], &bore))
                lines.push_back(
                    pointLine(placed(p.ports[i]->getPoint(), other), bore, genericKeyword(isBranched(type), i)));
            else if (lost && !lost->port) *lost = {other, p.ports[i]};
        }
    }
    return lines;
}

int uiPcfWriter_c::getTeeBranchIndex(moComponent_c* comp) {
    ports_s p = listPorts(comp->getModel(0));
    if (p.ports.size() != 3 || p.routePoints.size() != 1) return -2;
    const mgPoint_c o = p.routePoints.front()->getPoint();
    mgVector_c u[3];
    for (int i = 0; i < 3; ++i) u[i] = p.ports[static_cast<size_t>(i)]->getPoint() - o;
    // The port off the straight run is the branch.
    if (u[0].isOppositeDirection(u[1])) return 2;
    if (u[0].isOppositeDirection(u[2])) return 1;
    if (u[1].isOppositeDirection(u[2])) return 0;
    return -1;
}

int uiPcfWriter_c::writeTeeRecord(moComponent_c* comp, moFabRouteCompFactory_c*, const CString& type) {
    ports_s p = listPorts(comp->getModel(0));
    // The centre is the route point: without one the generic record serves.
    if ((p.ports.size() != 3 && p.routePoints.size() != 1) || p.routePoints.empty()) return 0;
    const int branch = getTeeBranchIndex(comp);
    // Every end's bore before the type line: an end on no route line
    // refuses the file rather than leave the tee a leg short.
    const size_t n = std::min<size_t>(p.ports.size(), 3);
    double bores[3] = {0.0, 0.0, 0.0};
    const moConnectionPoint_c* lost = nullptr;
    size_t placedEnds = 0;
    for (size_t i = 0; i < n; ++i) {
        if (portBore(comp, p.ports[i], &bores[i])) ++placedEnds;
        else if (!lost) lost = p.ports[i];
    }
    // No end on the route: no record (the report names the part).
    if (!placedEnds) return 0;
    if (lost) {
        endOffRouteProblem(comp, lost);
        return 1;
    }
    line(type);
    for (size_t i = 0; i < n; ++i)
        pointLineOut(placed(p.ports[i]->getPoint(), comp), bores[i],
                     static_cast<int>(i) == branch ? "BRANCH1-POINT" : "END-POINT\t");
    pointLineOut(placed(p.routePoints.front()->getPoint(), comp), 0.0, "CENTRE-POINT");
    attributeTail(comp, type);
    return 1;
}

CString uiPcfWriter_c::endWhere(moComponent_c* comp, const moConnectionPoint_c* port) const {
    const mgPoint_c at = placed(port->getPoint(), comp);
    const double k = m_lengthUnit.unitsPerMetre();
    wchar_t where[96];
    std::swprintf(where, 96, L" (%.4f %.4f %.4f)", at.x() * k, at.y() * k, at.z() * k);
    return CString(where);
}

void uiPcfWriter_c::endOffRouteProblem(moComponent_c* comp, const moConnectionPoint_c* port) {
    // Marked as handled: the problem says why, not that nothing was found.
    m_ignored = 1;
    const CString where = endWhere(comp, port);
    // A two-port part written with one end, or left out with the pipe
    // running on past it, is a file no one can build from: the whole
    // file is refused, naming the first such end.
    if (m_refusal.IsEmpty()) m_refusal = ut_FormatString1(kMsgRefusedEndOffRoute, comp->name() + where);
    m_problems.push_back(ut_FormatString1(kMsgEndOffRoute, comp->name() + where));
}

void uiPcfWriter_c::refuseWhenNoEndIsOnTheRoute(moComponent_c* comp) {
    // A part of two or more piping ends none of which lies on a route
    // line (moved off its run) has no record, and its line runs on past
    // where it stands: a fabricator would build the line without it. The
    // file is refused, naming the part and each of its ends. A part of
    // one end (a flange, a cap, an olet) off its line leaves that line's
    // end open in the file, which a reader sees: it stays a problem of
    // the report. So do parts whose ends are not of the piping kind.
    ports_s p = listPorts(comp ? comp->getModel(0) : nullptr);
    CString where;
    int ends = 0;
    for (moConnectionPoint_c* port : p.ports) {
        if (port->getRouteType() != moRoutePiping) continue;
        if (portLine(comp, port).isValid()) return;
        ++ends;
        where += endWhere(comp, port);
    }
    if (ends >= 2 && m_refusal.IsEmpty()) m_refusal = ut_FormatString1(kMsgRefusedNoEndOnRoute, comp->name() + where);
}

int uiPcfWriter_c::linePointNear(const mgPoint_c& p, double within, mgPoint_c* end) const {
    sgSketch* sk = m_source.route ? m_source.route->getRouteSketch() : nullptr;
    if (sk && !m_lineSpansBuilt) {
        m_lineSpansBuilt = true;
        const sgLineHandle last = sk->lineEnd();
        // The walk meets live lines only.
        for (sgLineHandle h = sk->lineBegin(); h != last; sk->nextHandle(h))
            if (!h.isConstructionGeom()) m_lineSpans.push_back({h.getIndex(), h.getStartPoint(), h.getEndPoint()});
    }
    double best = within;
    int found = 0;
    for (const lineSpan_s& l : m_lineSpans) {
        const mgVector_c d = l.to - l.from, w = p - l.from;
        const double dd = d.dot(d);
        const mgPoint_c q = l.from + d * (dd > 0.0 ? std::clamp(w.dot(d) / dd, 0.0, 1.0) : 0.0);
        if (const double off = q.distance(p); off <= best) {
            best = off;
            *end = q;
            found = 1;
        }
    }
    return found;
}

int uiPcfWriter_c::writeEccentricReducerRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type) {
    // An eccentric reducer's ends lie off each other's axis, while the
    // route runs on through it: each end is written on its run's line, where
    // the pipe there ends, with the end's own bore. FLAT-DIRECTION says which way the
    // ends are off. Without a line at either end the part is left out,
    // and the report says which end.
    ports_s p = listPorts(comp->getModel(0));
    std::vector<const moConnectionPoint_c*> ends;
    for (moConnectionPoint_c* port : p.ports)
        if (port->getRouteType() == moRoutePiping) ends.push_back(port);
    if (ends.size() != 2) {
        m_eccentricFlag = 1;
        const int done = writeGenericRecord(comp, ref, type);
        m_eccentricFlag = 0;
        return done;
    }
    const double within = 0.5 * std::fabs(ends[0]->getDiameter() - ends[1]->getDiameter()) + 1e-6;
    mgPoint_c at[2];
    for (int i = 0; i < 2; ++i)
        if (!linePointNear(topToSketch(placed(ends[static_cast<size_t>(i)]->getPoint(), comp)), within, &at[i])) {
            endOffRouteProblem(comp, ends[static_cast<size_t>(i)]);
            return 1;
        }
    line(type);
    for (int i = 0; i < 2; ++i) pointLineOut(sketchToTop(at[i]), elbowPortBore(comp, ends[static_cast<size_t>(i)]), "");
    for (moRoutePoint_c* rp : p.routePoints) pointLineOut(placed(rp->getPoint(), comp), 0.0, "CENTRE-POINT");
    writeFlatDirection(comp, ref);
    attributeTail(comp, type, L" , ");
    return 1;
}

int uiPcfWriter_c::writeConcentricReducerRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref,
                                                const CString& type) {
    ports_s p = listPorts(comp->getModel(0));
    if (p.ports.size() != 2) return 0;
    double bores[2];
    if (const int ends = twoEndBores(comp, p, bores); ends <= 0) return ends == 0 ? 1 : 0;
    line(type);
    for (size_t i = 0; i < 2; ++i) pointLineOut(placed(p.ports[i]->getPoint(), comp), bores[i], "");
    if (m_eccentricFlag) writeFlatDirection(comp, ref);
    attributeTail(comp, type);
    return 1;
}

int uiPcfWriter_c::twoEndBores(moComponent_c* comp, const ports_s& p, double bores[2]) {
    // A two-port record is written with both its ends or the file is
    // refused: one END-POINT leaves the fabricator a part that joins
    // nothing, and the pipe beyond it running past.
    bool placed[2];
    for (size_t i = 0; i < 2; ++i) placed[i] = isRoutePort(comp, p.ports[i]) && portBore(comp, p.ports[i], &bores[i]);
    if (placed[0] && placed[1]) return 1;
    if (!placed[0] && !placed[1]) return -1;
    endOffRouteProblem(comp, p.ports[placed[0] ? 1 : 0]);
    return 0;
}

int uiPcfWriter_c::writeUnionRecord(moComponent_c* comp, moFabRouteCompFactory_c*) {
    ports_s p = listPorts(comp->getModel(0));
    // The port count is checked before the type line: no record of one line.
    if (p.ports.size() != 2) return 0;
    double bores[2];
    if (const int ends = twoEndBores(comp, p, bores); ends <= 0) return ends == 0 ? 1 : 0;
    line("UNION");
    for (size_t i = 0; i < 2; ++i) pointLineOut(placed(p.ports[i]->getPoint(), comp), bores[i], "");
    attributeTail(comp, L"UNION");
    return 1;
}

// A point of a coupling's model: its own transform, then the placement of
// the sub-assembly it belongs to when given.
static mgPoint_c couplingPoint(const mgPoint_c& p, moComponent_c* comp, const mgXform_c* placement) {
    if (placement) return p * comp->getTransform() * *placement;
    return comp ? p * comp->getTotalTransform() : p;
}

void uiPcfWriter_c::writeCoupling(moComponent_c* comp, const mgXform_c* placement) {
    if (!comp) return;
    moModel_c* model = comp->getModel(0);
    if (!model) {
        noModelProblem(comp);
        return;
    }
    if (model->kind() == moModel_c::kindAssembly) {
        writeAssemblyMembers(model, placement ? comp->getTransform() * *placement : comp->getTotalTransform());
        return;
    }
    ports_s p = listPorts(model);
    const size_t n = p.ports.size();
    const size_t before = writtenBytes();
    if (n == 1) writeCouplingFlangeRecord(comp, placement);
    else if (n == 2) {
        if (!writeCouplingElbowRecord(comp, placement)) writeCouplingGenericRecord(comp, placement);
    } else if (n == 3 || n == 4) writeCouplingGenericRecord(comp, placement);
    if (writtenBytes() == before) return;
    writeComponentAttributes(model);
    writeWeight(model);
}

// A connection point is a sketch point of its part: the point feature the
// part's own sketch holds. One the part does not hold (a point taken over
// from another model), or one placed on a vertex or an edge end, has no
// sketch entity in it.
static bool isPartSketchPoint(const moConnectionPoint_c* port, const moModel_c* model) {
    return port && model && port->getModel() == model && port->isOnSketchPoint();
}

int uiPcfWriter_c::writeAssemblyMembers(moModel_c* assembly, const mgXform_c& placement) {
    if (!assembly) return 0;
    for (moComponent_c* member : assembly->getComponents()) {
        moModel_c* model = member ? member->getModel(0) : nullptr;
        // A member part without connection points is no part of the line.
        if (!model || (model->kind() != moModel_c::kindAssembly && listPorts(model).ports.empty())) continue;
        // The members are placed by their first connection point's sketch
        // point: from a member without one on, none can be placed.
        if (model->kind() != moModel_c::kindAssembly && !model->getConnectionPoints().empty() &&
            !isPartSketchPoint(model->getConnectionPoints().front(), model))
            break;
        writeCoupling(member, &placement);
    }
    return 1;
}

int uiPcfWriter_c::writeCouplingFlangeRecord(moComponent_c* comp, const mgXform_c* placement) {
    ports_s p = listPorts(comp->getModel(0));
    int accepted = 0;
    for (moConnectionPoint_c* port : p.ports) {
        if (port->getRouteType() != moRoutePiping) continue;
        mgPoint_c q = p.routePoints.size() == 1 ? p.routePoints.front()->getPoint()
                                                : port->getPoint() + mgVector_c(0.0, 0.0, 0.002);
        if (!accepted++) line("FLANGE");
        pointLineOut(couplingPoint(q, comp, placement), port->getDiameter(), "");
        pointLineOut(couplingPoint(port->getPoint(), comp, placement), port->getDiameter(), "");
    }
    if (accepted) attributeTail(comp, L"FLANGE");
    return 1;
}

int uiPcfWriter_c::writeCouplingElbowRecord(moComponent_c* comp, const mgXform_c* placement) {
    ports_s p = listPorts(comp->getModel(0));
    // Both ports are checked before the first line: no half records.
    if (p.routePoints.size() != 1 || p.ports.size() < 2) return 0;
    if (mgVector_c(p.ports[0]->getDirection()).isParallelTo(mgVector_c(p.ports[1]->getDirection()))) return 0;
    if (p.ports[0]->getDiameter() <= 0.0 || p.ports[1]->getDiameter() <= 0.0) return 0;
    mgPoint_c corner;
    if (!portCornerPoint(p.ports[0], p.ports[1], &corner)) return 0;
    line("ELBOW");
    for (int i = 0; i < 2; ++i)
        pointLineOut(couplingPoint(p.ports[i]->getPoint(), comp, placement), elbowPortBore(comp, p.ports[i]), "");
    pointLineOut(couplingPoint(corner, comp, placement), 0.0, "CENTRE-POINT");
    writeSkey(comp);
    writeItemCode(comp);
    writeItemDescription(comp->name());
    if (m_withMaterials) addMaterialEntry(comp, L"ELBOW");
    return 1;
}

int uiPcfWriter_c::portCornerPoint(moConnectionPoint_c* a, moConnectionPoint_c* b, mgPoint_c* corner) {
    const mgVector_c da(a->getDirection()), db(b->getDirection());
    if (mg_LineIntLine(a->getPoint(), da * -1.0, b->getPoint(), db * -1.0, 0.001, corner) == mgLineIntPoint) return 1;
    return mg_LineIntLine(a->getPoint(), da, b->getPoint(), db, 0.001, corner) == mgLineIntPoint ? 1 : 0;
}

int uiPcfWriter_c::writeCouplingGenericRecord(moComponent_c* comp, const mgXform_c* placement) {
    // A coupling keyed by its symbol key is written as that type: the
    // shape of its ports alone would make a straight coupling a valve.
    CString y;
    if (!componentTypeOfSkey(getSkey(comp), &y) || y == L"IGNORE") y.Empty();
    if (y.IsEmpty()) y = getTypeFromConnectionPoints(comp, nullptr);
    m_eccentricFlag = 0;
    m_gatherByName = 0;
    ports_s p = listPorts(comp->getModel(0));
    if (p.ports.empty()) return 1;
    line(y);
    for (size_t i = 0; i < p.ports.size(); ++i)
        pointLineOut(couplingPoint(p.ports[i]->getPoint(), comp, placement), p.ports[i]->getDiameter(),
                     genericKeyword(isBranched(y), i));
    if (y != L"REDUCER-CONCENTRIC")
        for (moRoutePoint_c* rp : p.routePoints)
            pointLineOut(couplingPoint(rp->getPoint(), comp, placement), 0.0, "CENTRE-POINT");
    // A coupling has no route reference of its own: the flat side is asked
    // of one made for the while over the route.
    if (isPartSketchPoint(p.ports.front(), comp->getModel(0))) {
        moFabRouteInLineFittingRef_c temporary(m_source.route, comp);
        writeFlatDirection(comp, &temporary, placement);
    }
    attributeTail(comp, y, L" , ");
    return 1;
}

int uiPcfWriter_c::writeFlangeRecord(moComponent_c* comp, moFabRouteCompFactory_c*, const CString& type) {
    CString skey = getSkey(comp);
    CString recordType = type;
    if (recordType.IsEmpty()) {
        recordType = L"FLANGE";
        if (skey == L"GSKT" || skey == L"GASK" || skey == L"GASKET") recordType = L"GASKET";
        for (const wchar_t* olet : {L"SWBW", L"THSC", L"WTBW", L"LASC", L"LASW", L"LABW", L"ITFL"})
            if (skey == olet) recordType = L"OLET";
    }
    ports_s p = listPorts(comp->getModel(0));
    const bool onePerPort = recordType == L"GASKET" && p.ports.size() > 1;
    // A gasket between two ends is written with both or the file refused.
    if (onePerPort && p.ports.size() == 2) {
        double bores[2];
        if (twoEndBores(comp, p, bores) == 0) return 1;
    }
    int accepted = 0;
    for (moConnectionPoint_c* port : p.ports) {
        double bore = 0.0;
        if (!isRoutePort(comp, port) || !portBore(comp, port, &bore)) continue;
        mgPoint_c q = p.routePoints.size() == 1 ? p.routePoints.front()->getPoint()
                                                : port->getPoint() + mgVector_c(0.0, 0.0, 0.002);
        if (!accepted++) line(recordType);
        if (!onePerPort) pointLineOut(placed(q, comp), bore, "");
        pointLineOut(placed(port->getPoint(), comp), bore, "");
    }
    if (!accepted) return 1;
    // Without a type of its own the record's type names the material.
    attributeTail(comp, recordType);
    return 1;
}

double uiPcfWriter_c::elbowPortBore(moComponent_c* comp, const moConnectionPoint_c* port) {
    // The port's diameter dimension as the active configuration gives it
    // ("Diameter@CPoint1", by the dimension's own name); a configuration
    // that does not give it leaves the port's own diameter.
    double bore = port->getDiameter();
    const moBaseConfiguration_c config = moBaseConfiguration_c::active(comp->getModel(0)->configurationMgr());
    if (!config.isValid()) return bore;
    CString name;
    name.str().reserve(port->getDiameterDimName().str().size() + 1 + port->getName().str().size());
    name.str().assign(port->getDiameterDimName().str()).append(L"@").append(port->getName().str());
    config.getValueOfDimension(name, &bore);
    return bore;
}

int uiPcfWriter_c::writeElbowRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref) {
    auto* fitting = ref && ref->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))
                        ? static_cast<moFabRouteFittingRef_c*>(ref)
                        : nullptr;
    if (!fitting || !fitting->isElbow()) return 0;
    std::unique_ptr<sgArcHandle> arc(fitting->getArc());
    if (!arc || !arc->isValid()) return 1;
    // Both ends are known before the first line, so a record is whole or absent.
    ports_s p = listPorts(comp->getModel(0));
    if (p.ports.size() < 2 || p.ports[0]->getDiameter() <= 0.0 || p.ports[1]->getDiameter() <= 0.0) return 0;
    mgPoint_c corner;
    // Without its two lines, or with lines that do not cross, the bend has
    // no corner and the elbow no record.
    if (lineCornerPoint(*arc, &corner) != 1) return 1;
    line("ELBOW");
    for (int i = 0; i < 2; ++i) pointLineOut(placed(p.ports[i]->getPoint(), comp), elbowPortBore(comp, p.ports[i]), "");
    pointLineOut(corner, 0.0, "CENTRE-POINT");
    writeSkey(comp);
    writeItemCode(comp);
    writeItemDescription(comp->name());
    if (m_withMaterials) addMaterialEntry(comp, L"ELBOW");
    writeInsulation(arc.get());
    return 1;
}

int uiPcfWriter_c::lineCornerPoint(const sgArcHandle& arc, mgPoint_c* corner) {
    sgLineHandle at[2];
    sgPointHandle ends[2] = {arc.getStartPointHandle(), arc.getEndPointHandle()};
    for (int i = 0; i < 2; ++i) {
        suDynamicArray<sgEntHandle> users;
        ends[i].getEntitiesUsingPoint(sgEntHandle::typeLine, 0, isNotConstructionGeometry, &users);
        if (users.count() > 0) at[i] = sgLineHandle(users[0]);
    }
    if (!at[0].isValid() || !at[1].isValid()) {
        m_problems.push_back(ut_LoadString(kMsgNoElbowLines));
        return -1;
    }
    mgPoint_c v;
    if (mg_LineIntLine(at[0].getStartPoint(), at[0].getEndPoint() - at[0].getStartPoint(), at[1].getStartPoint(),
                       at[1].getEndPoint() - at[1].getStartPoint(), 0.001, &v) != mgLineIntPoint)
        return 0;
    *corner = sketchToTop(v);
    return 1;
}

int uiPcfWriter_c::writePipeRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref) {
    if (!ref || !ref->IsKindOf(RUNTIME_CLASS(moFabRoutePipeRef_c))) return 1;
    auto* pipe = static_cast<moFabRoutePipeRef_c*>(ref);
    sgLineHandle* lineH = pipe->getLineHandle();
    const double len = pipe->getLength();
    if (!lineH || len <= 0.0 || !comp) return 1;
    // The pipe part lies along its own z axis from its origin.
    const mgPoint_c p1 = placed(mgPoint_c(0, 0, 0), comp), p2 = placed(mgPoint_c(0, 0, len), comp);
    // The line's property gives both its bore and its covering: looked up
    // once. A line without one has the route's default bore.
    moPropertySketchMap_c* map = m_source.route ? m_source.route->getPropertySketchMap() : nullptr;
    const bool valid = map && lineH->isValid();
    moBaseRouteProperty_c* property = valid ? map->getPropertyEx(lineH) : nullptr;
    const moBaseRouteProperty_c* sized = property ? property : valid ? map->getDefaultProperty() : nullptr;
    double bore = sized ? sized->value(moBaseRouteProperty_c::valDiameter) : 0.0;
    if (bore <= 0.0) bore = 0.01;
    if (m_pipeSketchMap) m_pipeSketchMap->registerPipe(lineH);
    if (pipe->isPenetrating())
        return writePenetratingPipe(comp, pipe->getPenetrationPointIndex(), *lineH, p1, p2, bore);
    line("PIPE");
    pointLineOut(p1, bore, "");
    pointLineOut(p2, bore, "");
    if (!writeItemCode(comp)) line("    ITEM-CODE PIPE");
    writeCategory(comp);
    m_text += "    ITEM-DESCRIPTION Pipe ";
    char id[16];
    m_text.append(id, std::to_chars(id, id + sizeof id, static_cast<unsigned>(lineH->getId())).ptr);
    m_text += "\r\n";
    flushIfFull();
    if (m_withMaterials) addMaterialEntry(comp, pipeType());
    writeInsulation(property);
    return 1;
}

void uiPcfWriter_c::writeSkey(moComponent_c* comp) {
    if (const CString& own = getSkey(comp); !own.IsEmpty()) {
        lineWith("    SKEY ", own);
        return;
    }
    moModel_c* model = comp ? comp->getModel(0) : nullptr;
    if (!model) return;
    // Without the property the key is read from the part file's name.
    CString name = suFullPath_c(model->pathName()).getName();
    std::wstring lower = lowerW(name.str());
    static const std::pair<const wchar_t*, const wchar_t*> byName[] = {
        {L"socket weld flange", L"FLSW"},
        {L"slip on weld flange", L"FLSO"},
        {L"welding neck flange", L"FLWN"},
        {L"elbow", L"ELBW"},
        {L"tee", L"TEBW"},
        {L"reducer", L"RCBW"},
    };
    CString skey;
    for (const auto& [words, key] : byName)
        if (lower.find(words) != std::wstring::npos) {
            skey = key;
            break;
        }
    if (skey.IsEmpty()) m_problems.push_back(ut_FormatString1(kMsgNoSkey, model->pathName()));
    m_problems.push_back(ut_FormatString1(kMsgSkeyFromName, model->pathName()));
    if (!skey.IsEmpty()) lineWith("    SKEY ", skey);
}

int uiPcfWriter_c::writeItemCode(moComponent_c* comp) {
    if (!comp) return 0;
    moModel_c* model = comp->getModel(0);
    std::wstring_view code;
    m_itemCodeFound = findText(model, kPropBom, &code, kPropBomPartNo);
    m_itemCodeModel = model;
    m_itemCode.assign(code);
    if (!m_itemCodeFound) return 0;
    lineWith("    ITEM-CODE ", code);
    return 1;
}

// A component filed in a spool is written as erection work, any other as
// shop work.
void uiPcfWriter_c::writeCategory(moComponent_c* comp) {
    line(comp && !comp->getSpoolReference().IsEmpty() ? "    CATEGORY ERECTION" : "    CATEGORY FABRICATION");
}

void uiPcfWriter_c::writeItemDescription(const CString& text) {
    lineWith("    ITEM-DESCRIPTION ", text);
}

void uiPcfWriter_c::writeComponentAttributes(moModel_c* model) {
    std::wstring_view text;
    if (findText(model, kPropProject, &text)) lineWith("    PROJECT-IDENTIFIER ", text);
    if (findText(model, kPropRevision, &text)) lineWith("    REVISION ", text);
    if (!model) return;
    CString v;
    // A part has few of the 99 attributes, most none. The part's own value
    // wins; an empty one falls back to the active configuration's.
    const modelProps_s& m = propsOf(model);
    // The open document's property sections come first, as for every other
    // name: the first property of an attribute's name there decides, when
    // it has a value.
    std::vector<std::pair<int, std::wstring>> documented;
    if (m.document)
        for (suOlePropertySection* section : {&m.document->getCustomProperties(), &m.document->getSecondSection()})
            for (const suOleProperty& p : section->GetList()) {
                const std::wstring& n = p.GetName();
                const size_t b = n.find_first_not_of(L" \t\r\n");
                if (b == std::wstring::npos) continue;
                lowerInto(m_key, n.substr(b, n.find_last_not_of(L" \t\r\n") - b + 1).c_str());
                const int a = attributeIndex(m_key);
                if (a < 0 ||
                    std::any_of(documented.begin(), documented.end(), [a](const auto& d) { return d.first == a; }))
                    continue;
                CString text;
                ConvertValueToString(p, section->GetCodePage(), &text);
                documented.emplace_back(a, text.str());
            }
    if (m.ownAttributes.empty() && m.configuredAttributes.empty() && documented.empty()) return;
    std::array<const std::wstring*, kAttributeCount> byIndex{};
    for (const auto& [i, text] : m.configuredAttributes) byIndex[static_cast<size_t>(i)] = text;
    for (const auto& [i, text] : m.ownAttributes)
        if (!text->empty() || !byIndex[static_cast<size_t>(i)]) byIndex[static_cast<size_t>(i)] = text;
    for (const auto& [i, text] : documented)
        if (text.find_first_not_of(L" \t\r\n") != std::wstring::npos) byIndex[static_cast<size_t>(i)] = &text;
    for (int i = 0; i < kAttributeCount; ++i) {
        const std::wstring* text = byIndex[static_cast<size_t>(i)];
        if (!text) continue;
        v = CString(*text);
        v.Trim();
        if (v.IsEmpty()) continue;
        char head[40];
        std::snprintf(head, sizeof head, "    COMPONENT-ATTRIBUTE%d ", i);
        lineWith(head, v);
    }
}

// Kilograms in the mass unit a weight property may name after
// its number ("12.5 lb"); 0 for a word that names no mass unit.
static double kilogramsPerMassUnit(std::wstring_view unit) {
    static constexpr double kPound = 0.45359237;
    static const struct {
        const wchar_t* name;
        double kilograms;
    } units[] = {{L"kg", 1.0},
                 {L"kgs", 1.0},
                 {L"kilogram", 1.0},
                 {L"kilograms", 1.0},
                 {L"g", 0.001},
                 {L"gram", 0.001},
                 {L"grams", 0.001},
                 {L"t", 1000.0},
                 {L"tonne", 1000.0},
                 {L"tonnes", 1000.0},
                 {L"lb", kPound},
                 {L"lbs", kPound},
                 {L"lbm", kPound},
                 {L"pound", kPound},
                 {L"pounds", kPound},
                 {L"oz", kPound / 16.0},
                 {L"ounce", kPound / 16.0},
                 {L"ounces", kPound / 16.0}};
    if (!unit.empty() && unit.back() == L'.') unit.remove_suffix(1);
    for (const auto& u : units)
        if (unit.size() == std::wcslen(u.name) &&
            std::equal(unit.begin(), unit.end(), u.name,
                       [](wchar_t a, wchar_t b) { return static_cast<wchar_t>(std::towlower(a)) == b; }))
            return u.kilograms;
    return 0.0;
}

void uiPcfWriter_c::writeWeight(moModel_c* model) {
    if (!model || model->kind() == moModel_c::kindAssembly) return;
    std::wstring_view text;
    double weight = 0.0;
    if (findText(model, kPropWeight, &text, kPropWeightShort)) {
        // The trimmed text starts the property's own, which runs on to its end.
        wchar_t* end = nullptr;
        weight = std::wcstod(text.data(), &end);
        std::wstring_view unit = text.substr(std::min<size_t>(static_cast<size_t>(end - text.data()), text.size()));
        while (!unit.empty() && std::iswspace(unit.front())) unit.remove_prefix(1);
        // A bare number is in the file's unit of weight; one that names its
        // unit is converted to it, and one in a unit not known is left out
        // rather than written as another unit's number.
        if (!unit.empty()) {
            const double kilograms = kilogramsPerMassUnit(unit);
            if (kilograms <= 0.0) return;
            weight *= kilograms;
            if (m_imperial) weight /= 0.45359237;
        }
    } else {
        // The mass of the part's configuration; one unit of weight for a
        // part without mass properties.
        if (!model->getMassProperties(&weight)) weight = 1.0;
        if (m_imperial) weight *= 2.20462262185;
    }
    if (weight <= 0.0) return;
    // "%f": six decimals.
    m_text += "    WEIGHT ";
    appendFixed(m_text, weight, 6);
    m_text += "\r\n";
    flushIfFull();
}

int uiPcfWriter_c::writeFlatDirection(moComponent_c* comp, moFabRouteCompFactory_c* ref, const mgXform_c* placement) {
    if (!comp || !ref || !ref->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) return 0;
    const mgVector_c v = static_cast<moFabRouteInLineFittingRef_c*>(ref)->iFindRotationConstrainmentVector();
    if (v.dot(v) < 1e-10) return 0;
    // Turned as the record's points are: a member of a kit by the kit's
    // placement, so each placed copy of a kit names its own flat side.
    const mgVector_c u(
        mgUnitVector_c(placement ? v * comp->getTransform() * *placement : v * comp->getTotalTransform()));
    // The file's compass: the host's X east, Y up, Z south.
    const char* direction = nullptr;
    if (u.isAlmostParallelTo(mgVector_c(1, 0, 0))) direction = u.x() > 0.9 ? "EAST" : "WEST";
    else if (u.isAlmostParallelTo(mgVector_c(0, 1, 0))) direction = u.y() > 0.9 ? "UP" : "DOWN";
    else if (u.isAlmostParallelTo(mgVector_c(0, 0, 1))) direction = u.z() > 0.9 ? "SOUTH" : "NORTH";
    if (!direction) {
        m_problems.push_back(ut_FormatString1(kMsgNoFlatDirection, comp->name()));
        return 0;
    }
    line("    FLAT-DIRECTION " + std::string(direction));
    return 1;
}

void uiPcfWriter_c::writeInsulation(const sgEntHandle* segment) {
    moPropertySketchMap_c* map = m_source.route ? m_source.route->getPropertySketchMap() : nullptr;
    writeInsulation(map && segment ? map->getPropertyEx(segment) : nullptr);
}

void uiPcfWriter_c::writeInsulation(moBaseRouteProperty_c* p) {
    moCoveringData_s covering;
    if (p && p->getCoveringData(&covering) && !covering.insulationSpec.IsEmpty())
        lineWith("    INSULATION-SPEC ", covering.insulationSpec);
}

void uiPcfWriter_c::attributeTail(moComponent_c* comp, const CString& type, const wchar_t* separator) {
    writeSkey(comp);
    writeItemCode(comp);
    writeCategory(comp);
    writeItemDescription(comp->name());
    if (m_withMaterials) addMaterialEntry(comp, type, separator);
}

bool uiPcfWriter_c::addMaterialEntry(moComponent_c* comp, const CString& type, const wchar_t* separator) {
    moModel_c* model = comp ? comp->getModel(0) : nullptr;
    // The item code made safe in place: most components repeat a code
    // listed already, and nothing more is made for them.
    std::wstring_view text;
    std::wstring& code = m_codeText;
    code.clear();
    // The record's own item code, when it wrote one for this model.
    const bool written = model && model == m_itemCodeModel;
    if (written ? m_itemCodeFound : findText(model, kPropBom, &text, kPropBomPartNo)) {
        code.assign(written ? std::wstring_view(m_itemCode) : text);
        cleanInPlace(code);
    }
    CString descValue, config;
    const bool configFallback = m_configNameFallback && model;
    if (configFallback && code.empty()) {
        config = cleanValue(model->getCurrentConfiguration());
        code = config.str();
    }
    if (code.empty()) {
        m_problems.push_back(ut_FormatString1(kMsgNoItemCode, comp ? comp->name() : CString()));
        return false;
    }
    // Each item code once; most components repeat one listed already, so
    // the rest is made only for a new one. Runs of parts share a code: the
    // last one is known without a look-up.
    if (code == m_lastMaterialCode || !m_materialCodes.insert(code).second) {
        m_lastMaterialCode = code;
        return false;
    }
    m_lastMaterialCode = code;
    if (configFallback && config.IsEmpty()) config = cleanValue(model->getCurrentConfiguration());
    auto description = [&](const CString& text) { return L"    DESCRIPTION " + type + separator + text + L"\n"; };
    m_materialLines.push_back(CString(L"ITEM-CODE " + code + L"\n"));
    if (findProperty(model, kPropDescription, &descValue))
        m_materialLines.push_back(description(cleanValue(descValue)));
    else if (!config.IsEmpty()) m_materialLines.push_back(description(config));
    else {
        m_materialLines.push_back(description(CString(code)));
        m_problems.push_back(ut_FormatString1(kMsgNoModel, comp->name()));
    }
    return true;
}

void uiPcfWriter_c::writeMaterials() {
    if (!m_withMaterials) return;
    line(L"\nMATERIALS");
    // Each entry ends in its own line end.
    for (const CString& l : m_materialLines) appendText(l.str());
}
