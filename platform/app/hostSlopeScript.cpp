#include "app/hostSlopeScript.h"
#include "app/hostLineOverlap.h"
#include "app/hostRouteHooks.h"
#include "app/hostScriptSupport.h"
#include "app/hostSlopeOps.h"
#include "app/messageBox.h"
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRefPlane.h"
#include "model/moRouteAssembly.h"
#include "resources/stringTable.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgSketch.h"
#include "ui/routingWeldGapUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

namespace {
// A sketch point is met within a micrometre, as a click on it is.
constexpr double kPointTolerance = 1e-6;

std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words = scriptWords(in);
    return words;
}

// The live route lines (not construction geometry) that end at the point.
std::vector<sgLineHandle> routeLinesAt(const sgPointHandle& p) {
    suDynamicArray<sgEntHandle> ents;
    p.getEntitiesUsingPoint(sgEntHandle::typeLine, 1, nullptr, &ents);
    std::vector<sgLineHandle> out;
    for (const sgEntHandle& e : ents) {
        if (e.getType() != sgEntHandle::typeLine || !e.isValid() || e.isConstructionGeom()) continue;
        bool seen = false;
        for (const sgLineHandle& l : out) seen = seen || l.getIndex() == e.getIndex();
        if (!seen) out.push_back(sgLineHandle(e));
    }
    return out;
}

// A click this near a route point lands on it: the line tool snaps its
// ends to the points the person aims at.
constexpr double kSnapDistance = 1e-3;

int sketchLine(const hostScriptStep_s& s, std::string* why) {
    editedRoute_s e;
    if (!findEditedRoute(&e, why)) return 0;
    sgSketch* sk = e.sketch;
    // An end aimed within the snap distance of a route point (not a
    // referenced one) starts at that point.
    auto snapped = [sk](const mgPoint_c& at) {
        std::vector<int> near;
        sk->pointsNear(at, kSnapDistance, &near);
        int best = -1;
        for (int i : near) {
            const sgPointHandle p(sk, i);
            if (!p.isValid() || p.isExternal(1)) continue;
            if (best < 0 || p.getPoint().distance(at) < sgPointHandle(sk, best).getPoint().distance(at)) best = i;
        }
        return best >= 0 ? sgPointHandle(sk, best).getPoint() : at;
    };
    const mgPoint_c a = snapped(mgPoint_c(s.point[0], s.point[1], s.point[2]));
    const mgPoint_c b = snapped(mgPoint_c(s.toward[0], s.toward[1], s.toward[2]));
    if (a.distance(b) <= kPointTolerance) return scriptFail(why, "sketch-line needs two distinct points");
    // A line drawn along one the sketch has would be a second route over the
    // same run: the sketch tool refuses it and names the line it lies on.
    if (const int along = hostLineOverlapped(e.route, sk, a, b); along >= 0) {
        ui_MessageBox(ut_FormatString1(kMsgLineAlongLine, CString(std::to_wstring(along))), MB_ICONEXCLAMATION);
        hostLogLine("sketch line refused: it lies along line " + std::to_string(along));
        return 1;
    }
    auto pointAt = [sk](const mgPoint_c& at) {
        int index = -1;
        if (sk->pointExists(at, &index, kPointTolerance)) return sgPointHandle(sk, index);
        return sk->addNewPointH(at);
    };
    // The line is a step of its own: an undo takes it out, not what came before.
    scriptSketchStep_c step(e.top, sk, L"Sketch Line");
    const sgPointHandle p0 = pointAt(a), p1 = pointAt(b);
    const int line = sk->addLine(p0, p1);
    if (line < 0) return scriptFail(why, "the route sketch refused the line");
    // Drawn lines are finished as every sketch entity a command makes: the
    // route sketch's permanent geometry.
    sgLineHandle(sk, line).makeSelfPermanent();
    for (sgPointHandle p : {p0, p1}) p.makeSelfPermanent();
    step.keep();
    // A route line: it takes the property of a route line it joins (same
    // route segment, size and spool), else the route's default.
    if (moPropertySketchMap_c* map = e.route->getPropertySketchMap()) {
        const moBaseRouteProperty_c* like = nullptr;
        for (const sgPointHandle& p : {p0, p1})
            for (const sgLineHandle& l : routeLinesAt(p))
                if (!like && l.getIndex() != line) like = map->getProperty(&l);
        if (!like) like = map->getDefaultProperty();
        map->setProperty(sgLineHandle(sk, line), like ? new moBaseRouteProperty_c(*like) : new moBaseRouteProperty_c());
    }
    hostLogLine("sketch line " + std::to_string(line) + " from point " + std::to_string(p0.getIndex()) + " to point " +
                std::to_string(p1.getIndex()));
    return 1;
}

int weldGap(const hostScriptStep_s& s, std::string* why) {
    editedRoute_s e;
    if (!findEditedRoute(&e, why)) return 0;
    int index = -1;
    if (!e.sketch->pointExists(mgPoint_c(s.point[0], s.point[1], s.point[2]), &index, kPointTolerance))
        return scriptFail(why, "no route sketch point there");
    const sgPointHandle at(e.sketch, index);
    const std::vector<sgLineHandle> lines = routeLinesAt(at);
    if (lines.size() != 1) return scriptFail(why, "weld-gap needs the end of exactly one route line");
    const sgLineHandle& l = lines.front();
    // The page keeps a gap for each end of the line, its start's first; the
    // gap set here replaces the one at the point.
    moWeldGapMgr_c& store = e.route->getWeldGapMgr();
    std::vector<moWeldGap_s> old = store.getWeldGapDetailsForSketchEntity(l.getIndex()), list;
    for (const sgPointHandle& end : {l.getStartPointHandle(), l.getEndPointHandle()}) {
        moWeldGap_s g;
        for (const moWeldGap_s& o : old)
            if (o.pointIndex == end.getIndex()) g = o;
        g.lineIndex = l.getIndex();
        g.pointIndex = end.getIndex();
        if (end.getIndex() == at.getIndex()) {
            g.gap = s.direction[0];
            g.applies = s.value ? 0 : 1;
        }
        list.push_back(g);
    }
    // The page's OK with the gaps and the line's weld-gap setting as they
    // were changes nothing, and leaves no undo step to take back.
    const moBaseRouteProperty_c* used = routingWeldGapUndoObject_c::propertyOfLine(e.route, l.getIndex());
    const auto same = [](const moWeldGap_s& a, const moWeldGap_s& b) {
        return a.lineIndex == b.lineIndex && a.pointIndex == b.pointIndex && a.offset == b.offset && a.gap == b.gap &&
               a.factor == b.factor && a.applies == b.applies;
    };
    if (old.size() == list.size() && std::equal(old.begin(), old.end(), list.begin(), same) &&
        (!used || used->weldGapSetting() == 1)) {
        hostLogLine("weld gap of line " + std::to_string(l.getIndex()) + " at point " + std::to_string(at.getIndex()) +
                    " unchanged");
        return 1;
    }
    moWeldGapMgr_c::weldGapMap_t map = store.getWeldGapMap();
    map[l.getIndex()] = list;
    auto* step = new routingWeldGapUndoObject_c(e.top, e.route, CString(L"Weld Gap"));
    step->keepSettingOf(l.getIndex());
    e.top->getUndoStack()->push(step);
    store.setWeldGapMap(map);
    // A line given a weld gap on the page uses weld gaps: its route
    // property's weld-gap setting is switched on (the route's default
    // property for a line without one of its own).
    if (moBaseRouteProperty_c* p = routingWeldGapUndoObject_c::propertyOfLine(e.route, l.getIndex());
        p && p->weldGapSetting() != 1) {
        p->setWeldGapSetting(1);
        hostLogLine("weld gaps used on line " + std::to_string(l.getIndex()));
    }
    char buf[128];
    std::snprintf(buf, sizeof buf, "weld gap of line %d at point %d: %.3f mm%s", l.getIndex(), at.getIndex(),
                  s.direction[0] * 1000.0, s.value ? " (off)" : "");
    hostLogLine(buf);
    return 1;
}

// The component's reference axis, brought into the edited route sketch as
// an external line (the route sub-assembly sits at the top's origin). The
// axis objects live as long as the host: the sketch keeps them, not owns.
int sketchAxis(const hostScriptStep_s& s, std::string* why) {
    editedRoute_s e;
    if (!findEditedRoute(&e, why)) return 0;
    const size_t cut = s.text.find('\n');
    const CString compName(fromUtf8(s.text.substr(0, cut))), axisName(fromUtf8(s.text.substr(cut + 1)));
    moComponent_c* comp = e.top->findComponentByName(compName);
    moModel_c* model = comp ? comp->getModel(0) : nullptr;
    if (!model) return scriptFail(why, "no component " + toUtf8(compName.str()));
    moRefAxis_c* axis = nullptr;
    for (moRefAxis_c* a : model->getRefAxes())
        if (a && a->getName().CompareNoCase(axisName.GetString()) == 0) axis = a;
    if (!axis) return scriptFail(why, "no reference axis " + toUtf8(axisName.str()) + " in " + toUtf8(compName.str()));
    static std::vector<std::unique_ptr<moCompRefAxis_c>> kept;
    const mgXform_c x = comp->getTotalTransform();
    kept.push_back(std::make_unique<moCompRefAxis_c>(axis->getName(), axis->getStart() * x, axis->getEnd() * x, comp));
    kept.back()->setRefGeom(axis);
    sgEntHandle made;
    scriptSketchStep_c step(e.top, e.sketch, L"Convert Entities");
    if (!kept.back()->addExternalEntity(e.sketch, mgXform_c(), &made))
        return scriptFail(why, "the route sketch refused the axis");
    step.keep();
    hostLogLine("sketch axis " + toUtf8(compName.str()) + " " + toUtf8(axisName.str()) + ": external line " +
                std::to_string(made.getIndex()));
    return 1;
}

int selectPlane(const hostScriptStep_s& s, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiSelectionMan_c* sel = top ? top->getSelectionMan() : nullptr;
    if (!sel) return scriptFail(why, "no assembly is open");
    moRefPlane_c* plane = moRefPlane_c::standardPlane(CString(fromUtf8(s.text)));
    if (!plane) return scriptFail(why, "no plane " + s.text + " (Front, Top or Right)");
    sel->submit(new uoSelectedObj_c(uoSelType_datumPlane, plane), 1, 0);
    hostLogLine("selected plane " + toUtf8(plane->getName().str()));
    return 1;
}
}  // namespace

bool parseHostSlopeLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step, std::string* error) {
    const std::vector<std::string> w = wordsOf(rest);
    const bool plane = verb == "select" && !w.empty() && w[0] == "plane";
    if (verb != "sketch-line" && verb != "sketch-axis" && verb != "weld-gap" && verb != "slope" && !plane) return false;
    step->verb = hostScriptVerb_e::slope;
    error->clear();
    if (verb == "sketch-line") {
        step->name = verb;
        double* c[] = {&step->point[0],  &step->point[1],  &step->point[2],
                       &step->toward[0], &step->toward[1], &step->toward[2]};
        bool ok = w.size() == 6;
        for (size_t i = 0; ok && i < 6; ++i) ok = scriptNumber(w[i], c[i]);
        if (!ok) *error = "sketch-line needs X Y Z X Y Z (metres)";
        return true;
    }
    if (verb == "sketch-axis") {
        step->name = verb;
        if (w.size() < 2) *error = "sketch-axis needs a component and an axis name";
        for (size_t i = 0; i < w.size(); ++i) step->text += (i == 0 ? "" : i == 1 ? "\n" : " ") + w[i];
        return true;
    }
    if (verb == "weld-gap") {
        step->name = verb;
        bool ok = (w.size() == 4 || (w.size() == 5 && w[4] == "off"));
        for (size_t i = 0; ok && i < 3; ++i) ok = scriptNumber(w[i], &step->point[i]);
        ok = ok && scriptNumber(w[3], &step->direction[0]) && step->direction[0] >= 0.0 && step->direction[0] <= 1.0;
        step->value = w.size() == 5 ? 1 : 0;
        if (!ok) *error = "weld-gap needs X Y Z LENGTH (metres, 0 to 1) and maybe off";
        return true;
    }
    if (plane) {
        step->name = "select-plane";
        if (w.size() != 2) *error = "select plane needs one plane name";
        else step->text = w[1];
        return true;
    }
    // slope add|edit TEXT [flip] | slope remove
    const std::string op = w.empty() ? std::string() : w[0];
    step->name = "slope " + op;
    if (op == "remove") {
        if (w.size() != 1) *error = "slope remove takes nothing more";
        return true;
    }
    if (op != "add" && op != "edit") {
        *error = "slope needs add, edit or remove";
        return true;
    }
    std::vector<std::string> t(w.begin() + 1, w.end());
    step->value = !t.empty() && t.back() == "flip" ? 1 : 0;
    if (step->value) t.pop_back();
    if (t.empty()) *error = "slope " + op + " needs the slope text";
    for (size_t i = 0; i < t.size(); ++i) step->text += (i ? " " : "") + t[i];
    if (step->text.size() > 200) *error = "slope text too long";
    return true;
}

int runHostSlopeStep(const hostScriptStep_s& s, std::string* why) {
    if (s.name == "sketch-line") return sketchLine(s, why);
    if (s.name == "weld-gap") return weldGap(s, why);
    if (s.name == "sketch-axis") return sketchAxis(s, why);
    if (s.name == "select-plane") return selectPlane(s, why);
    hostSlopeOps_c* ops = hostSlopeOps_c::installed();
    if (!ops) return scriptFail(why, "the routing library is not loaded");
    if (s.name == "slope add") return ops->addSlope(s.text, s.value, why);
    if (s.name == "slope edit") return ops->editSlope(s.text, s.value, why);
    if (s.name == "slope remove") return ops->removeSlope(why);
    return scriptFail(why, "unknown slope line");
}
