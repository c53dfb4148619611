/*
 * Turns the route lines of a host script into steps and carries those steps out on the route being
 * edited. The parser packs each line into one hostScriptStep_s: an operation name, a point, a
 * direction, a number and a text in which two strings may be joined by a newline. The runner then
 * looks up the edited route and picks a helper by that name, so both sides must spell the names
 * and pack the fields alike. Helpers return 1 when done, or 0 with the reason in *why; what a
 * routing hook answers goes to the log. State passes between steps through the open document:
 * fixed-length, for instance, works on the selection earlier steps left.
 */
#include "app/hostRouteOpsScript.h"
#include "afx/CString.h"
#include "app/CAmApp.h"
#include "app/hostDrop.h"
#include "app/hostRouteHooks.h"
#include "app/hostRouting.h"
#include "app/hostScriptSupport.h"
#include "com/variant.h"
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moReference.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFittingCovering.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/gcCurve.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDropFittingUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiSketchCommand.h"
#include "ui/uiUndoStack.h"
#include "ui/uoCalloutManipulator.h"
#include "ui/uoErrorBoxCalloutManipulator.h"
#include "ui/uoSelSketchContour.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelectedObj.h"
#include "win/moduleLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

namespace {
// The live route segment (line first, then arc, then spline) through a position.
sgSegmentHandle segmentThrough(sgSketch* sk, const mgPoint_c& at) {
    // The loop counts through the type values, so it needs the line, arc and spline constants to
    // stay consecutive and in this order. Where a line meets an arc, both pass through the joint
    // and the line is returned.
    for (int type = sgEntHandle::typeLine; type <= sgEntHandle::typeSpline; ++type)
        for (int i = 0; i < sk->slotCount(type); ++i) {
            // A slot number need not hold a live entity, hence the validity test before the
            // others. Construction geometry is passed over because it only guides the sketch and
            // carries no route.
            sgSegmentHandle seg(sk, i, type);
            if (seg.isValid() && !seg.isConstructionGeom() && seg.isPointOnEnt(at)) return seg;
        }
    // An empty handle means nothing was found; callers must test isValid() before using it.
    return sgSegmentHandle();
}

// Where a component's connection points lie: on which route segment, if any.
int logConnectionPoints(const editedRoute_s& e, moComponent_c* comp) {
    for (moConnectionPoint_c* cp : comp->getModel(0)->getConnectionPoints()) {
        // Connection points are stored in the part's own coordinates. The component's transform
        // brings them into those of the route sketch, without which the search for a segment would
        // look in the wrong place. The caller has already checked that getModel(0) is not null.
        const mgPoint_c at = comp->getTransform().transform(cp->getPoint());
        const sgSegmentHandle seg = segmentThrough(e.sketch, at);
        char where[120];
        std::snprintf(where, sizeof where, " %.6f %.6f %.6f", at.x(), at.y(), at.z());
        hostLogLine("cpoint " + toUtf8(comp->name().str()) + " " + toUtf8(cp->getName().str()) + where +
                    (seg.isValid() ? " on segment " + std::to_string(seg.getIndex()) : std::string(" off the route")));
    }
    return 1;
}

// The fitting records of the edited route, in the route's order: the
// component, the record's kind and the configuration the component shows.
int logFittings(const editedRoute_s& e) {
    std::vector<moFabRouteFittingRef_c*> all;
    e.route->getAllFittings(&all);
    for (moFabRouteFittingRef_c* f : all) {
        moComponent_c* c = f->getComponent();
        // A record may have no component; it is then listed as "(none)" and still counted in the
        // total. A configuration is added only when the component names one.
        hostLogLine("fitting " + (c ? toUtf8(c->name().str()) : std::string("(none)")) + " " +
                    f->GetRuntimeClass()->m_lpszClassName +
                    (c && !c->getReferencedConfiguration().IsEmpty()
                         ? " configuration " + toUtf8(c->getReferencedConfiguration().str())
                         : std::string()));
    }
    hostLogLine("fittings " + std::to_string(all.size()));
    return 1;
}

// The fitting coverings of the edited route: the fitting each covers, its
// bodies and what is cut out of it; one taken off its fitting is listed as
// removed.
int logFittingCoverings(const editedRoute_s& e) {
    int count = 0;
    for (moFittingCovering_c* c : e.route->getFittingCoverings()) {
        moComponent_c* fitting = c->getFitting() ? c->getFitting()->getComponent() : nullptr;
        std::string line = "fitting covering " + toUtf8(c->getName().str()) + " on " +
                           (fitting ? toUtf8(fitting->name().str()) : std::string("(none)")) + ": ";
        // Having no bodies is not enough to be listed as removed: the keep flag must be off as
        // well. A covering with the flag on and no bodies is listed with "0 bodies" and counted,
        // while removed ones stay out of the total.
        if (!c->getKeepFlag() && c->bodies().empty()) {
            hostLogLine(line + "removed");
            continue;
        }
        ++count;
        line += std::to_string(c->bodies().size()) + " bodies";
        for (moFabRouteTubeRef_c* b : c->bodies())
            line += " " + toUtf8(b->getBodyName().str()) + " in " +
                    (b->getComponent() ? toUtf8(b->getComponent()->name().str()) : std::string("(none)"));
        line += ", cuts";
        for (const CString& cutter : c->cutters()) line += " " + toUtf8(cutter.str());
        if (c->cutters().empty()) line += " none";
        hostLogLine(line);
    }
    hostLogLine("fitting coverings " + std::to_string(count));
    return 1;
}

// The fitting replacement of the page library, driven through its export as
// the page does when the person picks another configuration.
int replaceFitting(const hostScriptStep_s& s, std::string* why) {
    using page_f = int (*)(const char*, const char*, int);
    // GetModuleHandleW finds the library only if the process already has it loaded; it neither
    // loads it nor holds a reference. The step therefore fails unless something else loaded the
    // page library first.
    HMODULE pages = GetModuleHandleW(L"qmlroutingdve");
    // The cast is not checked by the compiler, so page_f must match the exported function's
    // parameters exactly.
    auto run = pages ? reinterpret_cast<page_f>(GetProcAddress(pages, "replaceFittingPage")) : nullptr;
    if (!run) return scriptFail(why, "the page library is not loaded");
    // The parser stored the component name and the configuration as one text with a newline
    // between, "elbow\nlong" for instance, which gives "elbow" and "long" here. s.value is the
    // driving state, 1 unless the script gave 0.
    const size_t nl = s.text.find('\n');
    const std::string name = s.text.substr(0, nl);
    if (run(name.c_str(), s.text.substr(nl + 1).c_str(), s.value)) return 1;
    return scriptFail(why, "no in-line fitting " + name + " in the edited route");
}

// The callouts shown in the top document, oldest first: value callouts
// and route-error boxes.
int listCallouts(const editedRoute_s& e) {
    // Counts value callouts and error boxes alike, hidden ones too. Other manipulators leave
    // through the continue and are not counted.
    int n = 0;
    for (uoManipulator_c* m : e.top->getSelectionMan()->manipulators()) {
        if (m->IsKindOf(RUNTIME_CLASS(uoCalloutManipulator_c))) {
            auto* c = static_cast<uoCalloutManipulator_c*>(m);
            hostLogLine("callout " + toUtf8(c->getLabel().str()) + " = " + toUtf8(c->getValue().str()) +
                        (c->isVisible() ? "" : " (hidden)"));
        } else if (m->IsKindOf(RUNTIME_CLASS(uoErrorBoxCalloutManipulator_c))) {
            auto* c = static_cast<uoErrorBoxCalloutManipulator_c*>(m);
            hostLogLine("callout " + toUtf8(c->getTitle().str()) + " = " + toUtf8(c->getMainText().str()) +
                        (c->isShown() ? "" : " (hidden)"));
        } else {
            continue;
        }
        ++n;
    }
    hostLogLine("callouts " + std::to_string(n));
    return 1;
}

// The nth route-error box of the top document (from 1, in the order the
// callouts are listed) is picked: its error is handed to its handler.
int handleError(const editedRoute_s& e, int nth, std::string* why) {
    int n = 0;
    for (uoManipulator_c* m : e.top->getSelectionMan()->manipulators()) {
        // The counter moves only for error boxes, because the kind test comes first and cuts the
        // condition short. With a value callout, box A, another value callout and box B listed,
        // number 2 means box B, not the second line of the list. Hidden boxes count as well.
        if (!m->IsKindOf(RUNTIME_CLASS(uoErrorBoxCalloutManipulator_c)) || ++n != nth) continue;
        const int answer = static_cast<uoErrorBoxCalloutManipulator_c*>(m)->handlePick();
        hostLogLine("error " + std::to_string(nth) + " handled answered " + std::to_string(answer));
        // Returning at once matters: the handler may change the list of manipulators, and the loop
        // must not go on over it afterwards.
        return 1;
    }
    return scriptFail(why, "no route-error box " + std::to_string(nth) + " is shown");
}

// Logs the splices the route document reports for one segment. The parser passes -1 as the segment
// id when the script names none. The step succeeds even when there is nothing to list.
int listSplices(const editedRoute_s& e, long segmentId) {
    CComVariant out;
    int ok = e.routeDoc->GetSplicesOnRoute(segmentId, &out);
    // Anything but a successful answer holding an array of strings counts as no splices, so the
    // closing line then reads 0.
    const unsigned n = ok && out.vt == (VT_ARRAY | VT_BSTR) ? SafeArrayCount(out.parray) : 0;
    for (unsigned i = 0; i < n; ++i) {
        VARIANT item;
        VariantInit(&item);
        if (SUCCEEDED(SafeArrayGetElement(out.parray, static_cast<long>(i), &item)) && item.vt == VT_BSTR)
            hostLogLine("splice " + toUtf8(std::wstring(item.bstrVal)));
        VariantClear(&item);
    }
    hostLogLine("splices listed " + std::to_string(n));
    return 1;
}

// Inserts a part as a new component at the step's point, turned along its direction, and lets the
// route document route to it. Here s.name is the component's name and s.text the part's path; the
// caller has already unpacked them from the parsed step. The checks that can refuse the drop come
// before the insertion, so a refused drop leaves the assembly untouched.
int dropComponent(const editedRoute_s& e, const hostScriptStep_s& s, std::string* why) {
    if (hostDrop_c::nameTaken(e.top, CString(fromUtf8(s.name)), why)) return 0;
    docData_s data;
    std::string readWhy;
    if (!loadDocumentFile(fromUtf8(s.text), &data, &readWhy)) return scriptFail(why, "part not read: " + readWhy);
    // Owned from here on, so that each early return below frees the part that was read.
    std::unique_ptr<moModel_c> part(data.model);
    if (part->kind() != moModel_c::kindPart) return scriptFail(why, "only a part can be dropped on a route");
    const auto& rps = part->getRoutePoints();
    // The part turned so that its route points (or its +Z) run along the
    // direction, their middle at the position.
    mgPoint_c mid;
    // The axis when the part has fewer than two route points, or when its first two coincide and
    // give no direction.
    mgVector_c axis(0, 0, 1);
    if (!rps.empty()) {
        mid = rps.front()->getPoint();
        // Only the first two route points set the middle and the axis; further ones have no
        // influence. Points at (0, 0, 0) and (0.1, 0, 0) give the middle (0.05, 0, 0) and an axis
        // along +X. A single point is its own middle.
        if (rps.size() > 1) {
            const mgVector_c m = (rps[0]->getPoint().asVector() + rps[1]->getPoint().asVector()) * 0.5;
            mid = mgPoint_c(m.x(), m.y(), m.z());
            if (!(rps[1]->getPoint() - rps[0]->getPoint()).isZero()) axis = rps[1]->getPoint() - rps[0]->getPoint();
        }
    }
    const mgVector_c want(s.direction[0], s.direction[1], s.direction[2]);
    // A zero vector cannot be normalised, so it is refused before the rotation is worked out.
    if (want.isZero()) return scriptFail(why, "drop-component needs a direction");
    mgXform_c x;
    const mgVector_c an = axis.normalised(), wn = want.normalised();
    // The cross product is the axis to turn about and the dot product the cosine of the angle. For
    // a part along +X and a wanted direction of +Z, turn is (0, -1, 0) and c is 0: a quarter turn
    // about -Y, which takes +X to +Z.
    mgVector_c turn = an.cross(wn);
    // Rounding can take the dot product of two unit vectors slightly past 1 or -1, where std::acos
    // gives NaN. The clamp keeps it in range.
    const double c = std::max(-1.0, std::min(1.0, an.dot(wn)));
    // For opposite directions the cross product vanishes although a half turn is needed, so an
    // axis square to the part's is chosen: its cross product with X, or with Y when the part
    // itself runs along X. For +Z turned to -Z this gives (0, 1, 0), a half turn about Y.
    if (turn.length() < 1e-12 && c < 0)
        turn = an.cross(mgVector_c(1, 0, 0)).length() > 1e-9 ? an.cross(mgVector_c(1, 0, 0))
                                                             : an.cross(mgVector_c(0, 1, 0));
    // When the directions already agree, turn is zero and x is left without a rotation.
    if (turn.length() >= 1e-12) x = mgXform_c::rotation(turn, std::acos(c));
    // x holds only the rotation at this point, so the middle is turned first and then subtracted
    // from the target. With the middle (0.05, 0, 0) turned to (0, 0, 0.05) and a target of (1, 2,
    // 3), the translation is (1, 2, 2.95), which puts the middle exactly on the target.
    x.setTranslation(mgVector_c(s.point[0], s.point[1], s.point[2]) - x.transform(mid.asVector()));

    auto* undo = new uiDropFittingUndoObject_c(e.top, e.sketch, e.model, L"Drop Component");
    moReference_c* ref = nullptr;
    const int status = e.top->getSelectionMan()->insertComponent(part.get(), nullptr, 0, CString(fromUtf8(s.name)), 0,
                                                                 &ref, 0, 0, 0, 0, 0, 0);
    // Success needs both a status of 0 and a reference. Otherwise the undo object is deleted here,
    // so that the stack gets no entry for a drop that did not happen.
    if (status != 0 || !ref) {
        delete undo;
        return scriptFail(why, "the component was not inserted");
    }
    // The placement is set before the routing call below, so the route document sees the component
    // where it was dropped.
    ref->setXform(x, 1, nullptr);
    undo->setDropped(ref);
    e.top->getUndoStack()->push(undo);
    const int answer = e.routeDoc->autoRouteOnDrop(nullptr, ref);
    hostLogLine("route on drop answered " + std::to_string(answer));
    return 1;
}
// The pipe on a route line as the log shows it: its component, its cut
// length and the length of its line, in millimetres.
void logPipeOnLine(moFabricatedRoute_c* route, const sgEntHandle& line) {
    moFabRoutePipeRef_c* pipe = route->getPipe(&line);
    // A line without a pipe is no error; nothing is logged for it.
    if (!pipe) return;
    const sgSegmentHandle seg(line.getSketch(), line.getIndex(), line.getType());
    char text[96];
    // Lengths are held in metres and multiplied by 1000 for the log: 0.25 appears as 250.000.
    std::snprintf(text, sizeof text, " length %.3f on line %d of %.3f", pipe->getLength() * 1000.0, line.getIndex(),
                  seg.getLength() * 1000.0);
    moComponent_c* c = pipe->getComponent();
    hostLogLine("pipe " + (c ? toUtf8(c->name().str()) : std::string("(none)")) + text);
}

// A route spline through the position as the kernel sees it: its smallest
// radius, its ends and unit end tangents.
int logSpline(const editedRoute_s& e, const mgPoint_c& at, std::string* why) {
    sgSegmentHandle seg;
    // This search does not use segmentThrough, which would return a line or arc first where one
    // meets the spline. Looking at splines alone lets a joint's position serve too. Unlike
    // segmentThrough, it also accepts construction splines.
    for (int i = 0; i < e.sketch->slotCount(sgEntHandle::typeSpline) && !seg.isValid(); ++i) {
        sgSegmentHandle s(e.sketch, i, sgEntHandle::typeSpline);
        if (s.isValid() && s.isPointOnEnt(at)) seg = s;
    }
    if (!seg.isValid()) return scriptFail(why, "no route spline there");
    // The curve belongs to this function, and the unique_ptr deletes it on return.
    std::unique_ptr<gcCurve_w> curve(sgSplineHandle(seg).getSplineCurve());
    double r = 0.0;
    if (!curve || !curve->findMinRadius(&r)) r = -1.0;
    char text[400];
    // The curve's parameter is taken to run from 0 to 1, so these two values are its ends.
    const mgPoint_c p0 = curve->evaluate(0.0), p1 = curve->evaluate(1.0);
    const mgVector_c t0 = curve->getDirectionAtEnd(0), t1 = curve->getDirectionAtEnd(1);
    std::snprintf(text, sizeof text,
                  "spline %d min radius %.6f ends %.9g %.9g %.9g %.9g %.9g %.9g tangents %.9g %.9g %.9g %.9g %.9g %.9g",
                  seg.getIndex(), r, p0.x(), p0.y(), p0.z(), p1.x(), p1.y(), p1.z(), t0.x(), t0.y(), t0.z(), t1.x(),
                  t1.y(), t1.z());
    hostLogLine(text);
    return 1;
}

// Selects the contour of the route segment through the position: the
// segments joined to it end to end.
int selectContour(const editedRoute_s& e, const mgPoint_c& at, std::string* why) {
    sgSegmentHandle first = segmentThrough(e.sketch, at);
    if (!first.isValid()) return scriptFail(why, "no route segment there");
    std::vector<sgEntHandle> contour{first};
    // Segments count as joined when they share a sketch point, compared by index and not by
    // position. Two ends that merely lie at the same place do not connect.
    std::set<int> ends{first.getStartPointHandle().getIndex(), first.getEndPointHandle().getIndex()};
    // The passes repeat until one adds nothing, because a segment may come before the one that
    // links it. Starting from A-B, with C-D in an earlier slot than B-C, the first pass takes B-C
    // and the second C-D; the third finds nothing and ends the loop. At a branch every arm is
    // taken.
    for (bool grew = true; grew;) {
        grew = false;
        for (int type = sgEntHandle::typeLine; type <= sgEntHandle::typeSpline; ++type)
            for (int i = 0; i < e.sketch->slotCount(type); ++i) {
                sgSegmentHandle seg(e.sketch, i, type);
                if (!seg.isValid() || seg.isConstructionGeom()) continue;
                // Without this test a segment already taken would be added again in each pass and
                // the loop would not end.
                if (std::find(contour.begin(), contour.end(), sgEntHandle(seg)) != contour.end()) continue;
                const int a = seg.getStartPointHandle().getIndex(), b = seg.getEndPointHandle().getIndex();
                if (!ends.count(a) && !ends.count(b)) continue;
                contour.push_back(seg);
                ends.insert(a);
                ends.insert(b);
                grew = true;
            }
    }
    e.top->getSelectionMan()->submit(new uoSelSketchContour_c(contour), 1, 0);
    hostLogLine("selected contour of " + std::to_string(contour.size()) + " segments");
    return 1;
}

// The one route line ending at the sketch point at the position.
int penetrationStep(const editedRoute_s& e, const hostScriptStep_s& s, const mgPoint_c& at, std::string* why) {
    int index = -1;
    // The point must lie within 1e-6 of the position; its index then serves to find the line by
    // its end points.
    if (!e.sketch->pointExists(at, &index, 1e-6)) return scriptFail(why, "no route sketch point there");
    sgPointHandle point(e.sketch, index);
    sgEntHandle line;
    for (int i = 0; i < e.sketch->slotCount(sgEntHandle::typeLine); ++i) {
        sgSegmentHandle l(e.sketch, i, sgEntHandle::typeLine);
        if (l.isValid() && !l.isConstructionGeom() &&
            (l.getStartPointHandle().getIndex() == index || l.getEndPointHandle().getIndex() == index))
            line = l;
    }
    if (s.name == "route-op penetrate") {
        const int status = e.routeDoc->penetratePipe(&point, 0);
        hostLogLine("penetrate pipe answered " + std::to_string(status));
        // A page of the penetration may have closed the document.
        if (!am_GetApp()->isOpen(e.top)) return scriptFail(why, "the document closed during the penetration");
        // The line is optional here and only used for the log. In the branch for
        // penetration-present it is required, because the question is put for a line and a point.
        if (line.isValid()) logPipeOnLine(e.route, line);
        return 1;
    }
    if (!line.isValid()) return scriptFail(why, "no route line ends there");
    hostLogLine("penetration present " + std::to_string(e.routeDoc->isPenetrationPresent(&line, &point)));
    return 1;
}
// The pointer pressed or released at a model point for the running sketch
// command, in the top document's active view.
int pointerAt(const editedRoute_s& e, const std::string& what, const mgPoint_c& at, std::string* why) {
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    // The static_cast below is valid only because this test proves the kind of the running
    // command.
    if (!running || !running->IsKindOf(RUNTIME_CLASS(uiSketchCommand_c))) {
        *why = what + ": no sketch command is running";
        return 0;
    }
    auto* cmd = static_cast<uiSketchCommand_c*>(running);
    char b[96];
    // The text is made from the position alone, so the log line after a release does not touch the
    // command, which may be gone by then.
    std::snprintf(b, sizeof b, " %.10g %.10g %.10g", at.x(), at.y(), at.z());
    if (what == "release") {
        // The command may end itself with the release.
        cmd->releaseAt(e.top->activeBrepView(), at);
        hostLogLine("release" + std::string(b));
        return 1;
    }
    const int answer = cmd->pressAt(e.top->activeBrepView(), at);
    hostLogLine("press" + std::string(b) + " answered " + std::to_string(answer));
    return 1;
}
}  // namespace

// False means the verb belongs to another parser and *step and *error are untouched. True means
// the line was meant for this one, even if it is wrong: the caller must then look at *error, which
// is empty only for a usable step.
bool parseHostRouteOpLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                          std::string* error) {
    if (verb != "select-at" && verb != "select-clear" && verb != "route-op" && verb != "drop-component" &&
        verb != "select-contour" && verb != "press" && verb != "release")
        return false;
    step->verb = hostScriptVerb_e::routeOp;
    step->name = verb;
    error->clear();
    std::istringstream in(rest);
    if (verb == "select-at" || verb == "select-contour") {
        if (!readScriptNumbers(in, step->point, 3) || !restOfLine(in).empty()) *error = verb + " needs X Y Z";
        return true;
    }
    if (verb == "press" || verb == "release") {
        if (!readScriptNumbers(in, step->point, 3) || !restOfLine(in).empty()) *error = verb + " needs X Y Z";
        return true;
    }
    if (verb == "select-clear") {
        if (!rest.empty()) *error = "select-clear takes nothing";
        return true;
    }
    if (verb == "drop-component") {
        in >> step->text;
        step->name = "drop-component";
        std::string name = step->text;
        if (name.empty() || !readScriptNumbers(in, step->point, 3) || !readScriptNumbers(in, step->direction, 3)) {
            *error = "drop-component needs NAME X Y Z DX DY DZ PATH";
            return true;
        }
        step->text = restOfLine(in);
        if (step->text.empty()) *error = "drop-component needs a part path";
        if (fromUtf8(step->text).size() > hostScript_c::maxPathChars) *error = "path too long";
        // The step has one text field for two strings, so the name and path are joined by a
        // newline and split again when the step runs. "drop-component valve 0 0 1 1 0 0 v.prt"
        // gives the point (0, 0, 1), the direction (1, 0, 0) and the text "valve\nv.prt".
        step->text = name + "\n" + step->text;
        return true;
    }
    std::string op;
    in >> op;
    // The runner compares this full name, so an operation added here needs the same string there.
    step->name = "route-op " + op;
    if (op == "split" || op == "add-bends") {
        if (!restOfLine(in).empty()) *error = "route-op " + op + " takes nothing more";
    } else if (op == "list-splices") {
        std::string w = restOfLine(in);
        // Stands for "no segment given"; ids from the script start at 0, so the two cannot be
        // confused.
        step->value = -1;
        if (!w.empty()) {
            if (!scriptInt(w, &step->value, 0, std::numeric_limits<int>::max()))
                *error = "route-op list-splices takes a segment id";
        }
    } else if (op == "add-splice") {
        std::string jp;
        in >> jp;
        // The path is the rest of the line, so it may contain spaces; the name before it is a
        // single word.
        const std::string path = restOfLine(in);
        step->text = jp + "\n" + path;
        if (jp.empty() || path.empty()) *error = "route-op add-splice needs JPNAME PATH";
        // The length is measured after conversion from UTF-8, since one character can take several
        // bytes in the script.
        if (fromUtf8(path).size() > hostScript_c::maxPathChars) *error = "path too long";
    } else if (op == "remove-pipe" || op == "penetrate" || op == "penetration-present") {
        if (!readScriptNumbers(in, step->point, 3) || !restOfLine(in).empty())
            *error = "route-op " + op + " needs X Y Z";
    } else if (op == "extra-length") {
        // All four numbers are read before any is stored, so a short line leaves the step's point
        // and amount alone. "1 2 0 0.05" gives the point (1, 2, 0) and the amount 0.05.
        double v[4];
        if (!readScriptNumbers(in, v, 4) || !restOfLine(in).empty()) {
            *error = "route-op extra-length needs X Y Z LENGTH";
        } else {
            std::copy(v, v + 3, step->point);
            step->amount = v[3];
        }
    } else if (op == "spline") {
        if (!readScriptNumbers(in, step->point, 3) || !restOfLine(in).empty()) *error = "route-op spline needs X Y Z";
    } else if (op == "remove-axis-relations") {
        if (!readScriptNumbers(in, step->point, 3) || !restOfLine(in).empty())
            *error = "route-op remove-axis-relations needs X Y Z";
    } else if (op == "repair") {
        if (!restOfLine(in).empty()) *error = "route-op repair takes nothing more";
    } else if (op == "remove-penetration") {
        if (!restOfLine(in).empty()) *error = "route-op remove-penetration takes nothing more";
    } else if (op == "realign") {
        step->text = restOfLine(in);
        if (step->text.empty()) *error = "route-op realign needs a component name";
    } else if (op == "move-fitting" || op == "backshell") {
        step->text = restOfLine(in);
        if (step->text.empty()) *error = "route-op " + op + " needs a component name";
    } else if (op == "cpoints") {
        step->text = restOfLine(in);
        if (step->text.empty()) *error = "route-op cpoints needs a component name";
    } else if (op == "fittings") {
        if (!restOfLine(in).empty()) *error = "route-op fittings takes nothing more";
    } else if (op == "fitting-coverings") {
        if (!restOfLine(in).empty()) *error = "route-op fitting-coverings takes nothing more";
    } else if (op == "fixed-length") {
        const std::string w = restOfLine(in);
        step->value = w == "clear" ? 1 : 0;
        if (!w.empty() && w != "clear") *error = "route-op fixed-length takes nothing or clear";
    } else if (op == "callouts") {
        if (!restOfLine(in).empty()) *error = "route-op callouts takes nothing more";
    } else if (op == "handle-error") {
        const std::string w = restOfLine(in);
        if (!scriptInt(w, &step->value) || step->value < 1)
            *error = "route-op handle-error needs the number of a listed error, from 1";
    } else if (op == "custom-pipe-config") {
        const std::string name = scriptWord(in), use = scriptWord(in);
        step->text = name;
        step->value = use == "1" ? 1 : 0;
        if (name.empty() || (use != "0" && use != "1") || !restOfLine(in).empty())
            *error = "route-op custom-pipe-config needs a pipe's component NAME and 1 (use) or 0 (leave)";
    } else if (op == "replace-fitting") {
        const std::string name = scriptWord(in), config = scriptWord(in), driving = scriptWord(in);
        step->text = name + "\n" + config;
        // The driving state when the script leaves out the third word; the last branch below
        // replaces it when the word is 0 or 1.
        step->value = 1;
        if (name.empty() || config.empty() || !restOfLine(in).empty() ||
            (!driving.empty() && driving != "0" && driving != "1"))
            *error = "route-op replace-fitting needs NAME CONFIG and maybe a driving state 0 or 1";
        else if (!driving.empty()) step->value = driving == "1" ? 1 : 0;
    } else {
        *error =
            "route-op needs split, add-bends, add-splice, list-splices, remove-pipe, extra-length, penetrate, "
            "remove-penetration, penetration-present, repair, spline, realign, move-fitting, backshell, cpoints, "
            "fixed-length, callouts, handle-error, replace-fitting, custom-pipe-config, fittings or "
            "fitting-coverings";
    }
    return true;
}

namespace {
// The segment's extra length, as the route's segment properties give it: a
// line drawn with the route's own property gets one of its own first.
int setExtraLength(const editedRoute_s& e, const mgPoint_c& at, double length, std::string* why) {
    sgSegmentHandle seg = segmentThrough(e.sketch, at);
    if (!seg.isValid() || seg.getType() != sgEntHandle::typeLine) return scriptFail(why, "no route line there");
    moPropertySketchMap_c* map = e.route->getPropertySketchMap();
    if (!map) return scriptFail(why, "the route has no segment properties");
    moBaseRouteProperty_c* own = map->getProperty(&seg);
    if (!own) {
        if (!map->getDefaultProperty()) return scriptFail(why, "the route has no segment properties");
        // The line gets a copy of the default property. Setting the length on the default itself
        // would change it for the other lines that use it.
        own = new moBaseRouteProperty_c(*map->getDefaultProperty());
        map->setProperty(seg, own);
        map->update();
    }
    // Written through the pointer just given to the map, so for a new property the map must hold
    // this same object and not a copy.
    own->setExtraLength(length);
    char text[64];
    std::snprintf(text, sizeof text, "extra length %.6f on route line %d", length, seg.getIndex());
    hostLogLine(text);
    return 1;
}
}  // namespace

namespace {
// The person deletes the relations that hold the route line through the
// point along a global axis, as a pick of each relation and Delete do.
int removeAxisRelations(const editedRoute_s& e, const mgPoint_c& at, std::string* why) {
    sgSegmentHandle seg = segmentThrough(e.sketch, at);
    if (!seg.isValid() || seg.getType() != sgEntHandle::typeLine) return scriptFail(why, "no route line there");
    int removed = 0;
    // A line may carry several relations of one kind, so each kind is searched until none is left.
    // The loop also stops when a removal fails, as the search would otherwise find the same
    // relation for ever.
    for (int kind : {sgConstraintAlongX, sgConstraintAlongY, sgConstraintAlongZ})
        while (e.sketch->findConstraint(kind, &seg) >= 0 && e.sketch->removeConstraint(kind, &seg)) ++removed;
    if (removed == 0) return scriptFail(why, "no axis relation holds the route line there");
    hostLogLine("axis relations removed " + std::to_string(removed) + " from route line " +
                std::to_string(seg.getIndex()));
    return 1;
}
}  // namespace

// Runs one parsed step and returns 1 when it was carried out, or 0 with the reason in *why. Every
// operation, select-clear included, first needs a route being edited. For several operations 1
// means only that the hook was called; its own answer is in the log.
int runHostRouteOpStep(const hostScriptStep_s& s, std::string* why) {
    editedRoute_s e;
    if (!findEditedRoute(&e, why)) return 0;
    const mgPoint_c at(s.point[0], s.point[1], s.point[2]);
    uiSelectionMan_c* sel = e.top->getSelectionMan();
    if (s.name == "select-clear") {
        sel->clear(1, 1, 1, 0, 0, 1);
        return 1;
    }
    if (s.name == "select-at") return hostRouting_c::selectAt(e.top, e.sketch, at, why);
    if (s.name == "press" || s.name == "release") return pointerAt(e, s.name, at, why);
    if (s.name == "select-contour") return selectContour(e, at, why);
    if (s.name == "drop-component") {
        // A copy is changed because the step is const: its name field holds the verb until here,
        // while dropComponent expects the component's name there and the bare path in the text.
        hostScriptStep_s d = s;
        const size_t nl = s.text.find('\n');
        d.name = s.text.substr(0, nl);
        d.text = s.text.substr(nl + 1);
        return dropComponent(e, d, why);
    }
    if (s.name == "route-op split") {
        e.routeDoc->OnSplitRoute();
        return 1;
    }
    if (s.name == "route-op add-bends") {
        e.routeDoc->OnFilletJunctions();
        return 1;
    }
    if (s.name == "route-op list-splices") return listSplices(e, s.value);
    if (s.name == "route-op add-splice") {
        const size_t nl = s.text.find('\n');
        moJunction_c* junction = nullptr;
        const int answer =
            e.routeDoc->OnAddSplice(CString(fromUtf8(s.text.substr(0, nl))), CString(fromUtf8(s.text.substr(nl + 1))),
                                    CString(), 1, 1, &junction, CString(), nullptr, 0);
        hostLogLine("splice added answered " + std::to_string(answer));
        return 1;
    }
    if (s.name == "route-op remove-pipe") {
        sgSegmentHandle seg = segmentThrough(e.sketch, at);
        if (!seg.isValid()) return scriptFail(why, "no route line there");
        // The host takes the pipe out; the route holds the line at the
        // pipe's length and the segment's extra length.
        const int code = e.routeDoc->doRemovePipe(&seg, 0);
        hostLogLine("remove pipe answered " + std::to_string(code));
        return 1;
    }
    if (s.name == "route-op extra-length") return setExtraLength(e, at, s.amount, why);
    if (s.name == "route-op penetrate" || s.name == "route-op penetration-present")
        return penetrationStep(e, s, at, why);
    if (s.name == "route-op repair") {
        e.routeDoc->checkContoursForBendRadius();
        return 1;
    }
    if (s.name == "route-op spline") return logSpline(e, at, why);
    if (s.name == "route-op remove-axis-relations") return removeAxisRelations(e, at, why);
    if (s.name == "route-op remove-penetration") {
        e.routeDoc->removePenetration();
        hostLogLine("penetration removed");
        return 1;
    }
    if (s.name == "route-op replace-fitting") return replaceFitting(s, why);
    if (s.name == "route-op realign") {
        moComponent_c* comp = e.model->findComponentByName(CString(fromUtf8(s.text)));
        if (!comp) return scriptFail(why, "no component " + s.text + " in the edited route");
        e.routeDoc->doRealignFittings(comp);
        return 1;
    }
    if (s.name == "route-op move-fitting" || s.name == "route-op backshell") {
        // The host selects the component as a click on it does, then runs
        // the menu item.
        moComponent_c* comp = e.model->findComponentByName(CString(fromUtf8(s.text)));
        if (!comp) return scriptFail(why, "no component " + s.text + " in the edited route");
        // Cleared first, so that the component is the only selected item when the menu operation
        // runs.
        sel->clear(1, 1, 1, 0, 0, 1);
        auto* item = new uoSelectedObj_c(uoSelType_component, comp);
        item->setComponents(comp);
        sel->submit(item, 1, 1);
        if (s.name == "route-op move-fitting") e.routeDoc->moveFittingWithManipulator(item);
        else e.routeDoc->editBackshellAlignment(item);
        return 1;
    }
    if (s.name == "route-op cpoints") {
        moComponent_c* comp = e.model->findComponentByName(CString(fromUtf8(s.text)));
        // The model is tested here because logConnectionPoints uses it without a check of its own.
        if (!comp || !comp->getModel(0)) return scriptFail(why, "no component " + s.text + " in the edited route");
        return logConnectionPoints(e, comp);
    }
    if (s.name == "route-op fittings") return logFittings(e);
    if (s.name == "route-op fitting-coverings") return logFittingCoverings(e);
    if (s.name == "route-op fixed-length") {
        // The host opens the fixed-length page for the last selected segment.
        sgEntHandle* seg = nullptr;
        // No early exit: a later segment replaces an earlier one, which leaves the last selected.
        // Items of other kinds are passed over.
        for (uoSelectedObj_c* item : sel->items())
            if (item->getSelType() == uoSelType_sketchSegment) seg = item->getSketchEntity();
        if (!seg) return scriptFail(why, "no route segment selected");
        // s.value is 1 when the script said "clear" and 0 otherwise.
        e.routeDoc->displayFixedLengthDlg(seg, nullptr, nullptr, s.value, 1);
        return 1;
    }
    if (s.name == "route-op custom-pipe-config") {
        moComponent_c* comp = e.model->findComponentByName(CString(fromUtf8(s.text)));
        if (!comp) return scriptFail(why, "no component " + s.text + " in the edited route");
        const int answer = e.routeDoc->useCustomPipeConfig(comp, s.value);
        hostLogLine("custom pipe configuration answered " + std::to_string(answer));
        return 1;
    }
    if (s.name == "route-op callouts") return listCallouts(e);
    if (s.name == "route-op handle-error") return handleError(e, s.value, why);
    return scriptFail(why, "unknown route operation");
}
