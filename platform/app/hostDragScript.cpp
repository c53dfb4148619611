/*
 * Parses and runs the script lines that move, turn and select components or list a route sketch.
 * Parsing stores the verb in the step's text and its operands in general-purpose fields, and
 * running picks its branch by that text, so both halves must agree on which field holds what.
 * Components are looked up in the top assembly only when the step runs, so a wrong name shows up
 * then and not during parsing.
 */
#include "app/hostDragScript.h"
#include "afx/CString.h"
#include "app/hostScriptSupport.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uiComponentMoveTool.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {
std::vector<std::string> words(const std::string& rest) {
    std::istringstream in(rest);
    std::vector<std::string> w = scriptWords(in);
    return w;
}

// A drag's count of steps.
bool toSteps(const std::string& w, int* out) {
    return scriptInt(w, out, 1, scriptLimits::maxDragSteps);
}

std::string fmt(const char* f, double a, double b, double c) {
    // Three numbers in %.10g take at most 17 characters each, so with a space before each they
    // need 54 and fit the buffer.
    char buf[96];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}
}  // namespace

bool parseHostDragLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step, std::string* error) {
    std::vector<std::string> w = words(rest);
    // Other lines that begin with "sketch" are not claimed here; the false answer leaves them to
    // the caller.
    if (verb == "sketch" && !(w.size() >= 2 && w[1] == "entities")) return false;
    if (verb != "drag" && verb != "rotate" && verb != "select" && verb != "sketch") return false;
    // From here on the line is claimed: the answer is true even for a bad line, and the error text
    // tells the two apart.
    step->verb = hostScriptVerb_e::drag;
    step->text = verb;
    error->clear();
    if (verb == "sketch") {
        step->name = w[0];
        if (w.size() != 2) *error = "sketch NAME entities takes nothing more";
        return true;
    }
    if (verb == "select") {
        if (w.empty()) *error = "select needs at least one component name";
        // The names are kept as one string and split into words again when the step runs.
        step->name = rest;
        return true;
    }
    // A drag has 4 words, or 5 with steps; a rotate has 5 or 6. In "A 0 0 1 5" after drag, the
    // size 5 equals 2 + 3, so the last word is the step count.
    size_t numbers = verb == "drag" ? 3 : 4;
    if (w.size() < 1 + numbers || w.size() > 2 + numbers) {
        *error = verb == "drag" ? "drag needs a name, DX DY DZ and optional steps"
                                : "rotate needs a name, AX AY AZ, degrees and optional steps";
        return true;
    }
    step->name = w[0];
    double v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < numbers; ++i)
        if (!scriptNumber(w[1 + i], &v[i])) {
            *error = verb + " value \"" + w[1 + i] + "\" is not a number";
            return true;
        }
    // Holds the displacement of a drag, or the axis of a rotate.
    for (int i = 0; i < 3; ++i) step->point[i] = v[i];
    // For a drag the fourth number was never read, so this stays 0.
    step->bendRadius = v[3];  // degrees of a turn
    step->value = 1;
    // The last word is read as a count only when the optional word is there; otherwise the step
    // keeps the 1 set above.
    if (w.size() == 2 + numbers && !toSteps(w.back(), &step->value))
        *error = "steps must be a count from 1 to " + std::to_string(scriptLimits::maxDragSteps);
    return true;
}

void logSketchEntities(const sgSketch& sk, const std::string& name) {
    int n = sk.count(0) + sk.count(1) + sk.count(2) + sk.count(3);
    hostLogLine("route sketch " + name + " entities " + std::to_string(n));
    // Points are logged first, with coordinates, because the lines, arcs and splines below refer
    // to them by index.
    for (sgPointHandle p = sk.pointBegin(); p != sk.pointEnd(); sk.nextHandle(p)) {
        mgPoint_c q = p.getPoint();
        hostLogLine("entity point " + std::to_string(p.getIndex()) + fmt(" %.10g %.10g %.10g", q.x(), q.y(), q.z()));
    }
    for (sgLineHandle l = sk.lineBegin(); l != sk.lineEnd(); sk.nextHandle(l))
        hostLogLine("entity line " + std::to_string(l.getIndex()) + " " +
                    std::to_string(l.getStartPointHandle().getIndex()) + " " +
                    std::to_string(l.getEndPointHandle().getIndex()) + " " + std::to_string(l.isConstructionGeom()));
    for (sgArcHandle a = sk.arcBegin(); a != sk.arcEnd(); sk.nextHandle(a)) {
        // The centre is written as coordinates, while the ends are given as point indexes.
        mgPoint_c c = a.getCenter();
        hostLogLine("entity arc " + std::to_string(a.getIndex()) + " " +
                    std::to_string(a.getStartPointHandle().getIndex()) + " " +
                    std::to_string(a.getEndPointHandle().getIndex()) + fmt(" %.10g %.10g %.10g", c.x(), c.y(), c.z()) +
                    " " + std::to_string(a.isConstructionGeom()));
    }
    for (sgSplineHandle s = sk.splineBegin(); s != sk.splineEnd(); sk.nextHandle(s)) {
        std::string line =
            "entity spline " + std::to_string(s.getIndex()) + " " + std::to_string(s.isConstructionGeom());
        // A spline's point list varies in length, so it ends the line, after the construction
        // flag.
        suDynamicArray<sgPointHandle> pts;
        s.getPointList(&pts);
        for (const sgPointHandle& p : pts) line += " " + std::to_string(p.getIndex());
        hostLogLine(line);
    }
}

int runHostDragStep(const hostScriptStep_s& s, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!top) {
        *why = "no top assembly";
        return 0;
    }
    if (s.text == "sketch") {
        moComponent_c* comp = top->findComponentByName(CString(fromUtf8(s.name)));
        moModel_c* m = comp ? comp->getModel(0) : nullptr;
        // A missing component, a component without a model and a model without a route all end in
        // the one reason below.
        moFabricatedRoute_c* route = routeOfModel(m);
        if (!route || !route->getRouteSketch()) {
            *why = "no route sketch in " + s.name;
            return 0;
        }
        // Logs the component's own name, which may be spelled differently from the one in the
        // script.
        logSketchEntities(*route->getRouteSketch(), toUtf8(comp->name().str()));
        return 1;
    }
    if (s.text == "select") {
        uiSelectionMan_c* sel = top->getSelectionMan();
        // The old selection goes before any name is looked up. If the third name is unknown, the
        // step fails with the first two components already selected.
        sel->clear(1, 1, 1, 0, 0, 1);
        int n = 0;
        for (const std::string& w : words(s.name)) {
            moComponent_c* comp = top->findComponentByName(CString(fromUtf8(w)));
            if (!comp) {
                *why = "no component " + w + " in the assembly";
                return 0;
            }
            auto* item = new uoSelectedObj_c(uoSelType_component, comp, top->activeBrepView());
            item->setComponents(comp, comp);
            sel->submit(item, 1, 1);
            ++n;
        }
        hostLogLine("selected " + std::to_string(n));
        return 1;
    }
    moComponent_c* comp = top->findComponentByName(CString(fromUtf8(s.name)));
    if (!comp) {
        *why = "no component " + s.name + " in the assembly";
        return 0;
    }
    // One vector serves both verbs: metres to move by for a drag, the axis direction for a rotate.
    mgVector_c v(s.point[0], s.point[1], s.point[2]);
    if (s.text == "drag") return uiComponentMoveTool_c::translate(top, comp, v, s.value, why);
    // The parser lets only four verbs through and the other three are handled above, so what
    // remains is a rotate. The move tool's answer and reason are passed on unchanged.
    return uiComponentMoveTool_c::rotate(top, comp, v, s.bendRadius, s.value, why);
}
