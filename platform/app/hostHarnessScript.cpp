#include "app/hostHarnessScript.h"
#include "afx/CString.h"
#include "afx/CStringArray.h"
#include "afx/suObList.h"
#include "app/hostLineOverlap.h"
#include "app/hostRouteHooks.h"
#include "app/hostRouting.h"
#include "app/hostScriptSupport.h"
#include "app/hostVerbUndo.h"
#include "app/messageBox.h"
#include "com/variant.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moFace.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "resources/stringTable.h"
#include "routing/CableDataListStream.h"
#include "routing/StdCableData.h"
#include "routing/elecDataStreamManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "routing/rtFixedLengthRouteSegmentHelper.h"
#include "sketch/sgDragMeeting.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelFace.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace {
// Where the host finds its standard cables.
constexpr const wchar_t* kCableLibrary = L"C:\\library\\electrical\\cables.xml";

bool toFlag(const std::string& w, int* out) {
    if (w != "0" && w != "1") return false;
    *out = w == "1" ? 1 : 0;
    return true;
}

struct harness_s {
    uiAssemblyDoc_c* top = nullptr;
    uiAssemblyDoc_c* routeDoc = nullptr;
    moRouteAssembly_c* assembly = nullptr;
    moFabricatedRoute_c* route = nullptr;
};

bool editedHarness(harness_s* h, std::string* why) {
    h->top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    h->routeDoc = h->top ? h->top->getActiveRoute() : nullptr;
    moModel_c* model = h->top ? h->top->getEditTargetModel() : nullptr;
    h->assembly = isRouteAssembly(model) ? static_cast<moRouteAssembly_c*>(model) : nullptr;
    h->route = h->assembly ? h->assembly->getRoute() : nullptr;
    if (!h->routeDoc || !h->route || !hostRouteHooks_c::isRouteDocument(h->routeDoc))
        return scriptFail(why, "no route is being edited") != 0;
    return true;
}

// The standard cable NAME of the cable library fitted to the last selected
// route segment, as adding a standard cable does. The route's answer
// decides: a cable it takes is the verb's undo step, a refused one leaves
// nothing to undo.
int standardCable(const harness_s& h, const std::string& name, std::string* why) {
    std::vector<uoSelectedObj_c*> segments = h.top->getSelectionMan()->getSelectedObjects(uoSelType_sketchSegment);
    const sgEntHandle* ent = segments.empty() ? nullptr : segments.back()->getSketchEntity();
    if (!ent || !ent->isValid()) return scriptFail(why, "no route segment is selected");
    elecDataStreamManager_c manager;
    CableDataListStream_c* read = nullptr;
    if (!manager.parseDatabase(CString(kCableLibrary), &read) || !read)
        return scriptFail(why, "the cable library is not read");
    std::unique_ptr<CableDataListStream_c> library(read);
    StdCableData_c cable;
    if (!library->getStandardCable(CString(fromUtf8(name)), &cable))
        return scriptFail(why, "the cable library has no standard cable " + name);
    h.top->setAddingStandardCable(&cable);
    const sgEntHandle picked = *ent;
    std::unique_ptr<uiUndoObject_c> step(
        hostVerbUndo_c::routeStateStep(hostVerbUndo_c::stepNameOf("standard-cable"), h.top, h.route->getRouteSketch()));
    const int answer = h.routeDoc->updateAddedCableProps(&picked);
    h.top->setAddingStandardCable(nullptr);
    if (answer == 1 && step) h.top->getUndoStack()->push(step.release());
    else hostVerbUndo_c::nothingDone();
    hostLogLine("standard cable " + name + " answered " + std::to_string(answer));
    return 1;
}

// Each fixed-length record with the length its segments measure now.
int fixedLengths(const harness_s& h) {
    moPropertySketchMap_c* map = h.route->getPropertySketchMap();
    sgSketch* sketch = h.route->getRouteSketch();
    if (map) map->update();
    const std::vector<rtFixedLengthData_c*>& records = h.route->getFixedLengthData();
    for (const rtFixedLengthData_c* record : records) {
        double measured = 0.0;
        for (unsigned segment : record->getSegmentIds()) {
            std::vector<sgEntHandle> ents;
            if (map)
                for (auto [type, index] : map->getSketchEntitiesForRouteSegment(segment, 0))
                    ents.emplace_back(sketch, index, type);
            if (!ents.empty()) measured += rtFixedLengthRouteSegmentHelper(ents, 1).getActualLength();
        }
        char text[128];
        std::snprintf(text, sizeof text, "fixed length %d %.9f measured %.9f", record->getId(), record->getLength(),
                      measured);
        hostLogLine(text);
    }
    hostLogLine("fixed lengths " + std::to_string(records.size()));
    return 1;
}

// NAME BOM TABLE X Y Z [ATTR=VALUE...] of an api-splice line, kept in the
// step: the name in name, flags in value and kind, the point, the
// attributes as the text.
int apiSplice(const harness_s& h, const hostScriptStep_s& s) {
    CStringArray names, values;
    std::istringstream in(s.text);
    for (std::string w; in >> w;) {
        const size_t eq = w.find('=');
        names.Add(CString(fromUtf8(w.substr(0, eq))));
        values.Add(CString(fromUtf8(w.substr(eq + 1))));
    }
    const int answer =
        h.routeDoc->iApiAddSpliceWithoutComponent(CString(fromUtf8(s.name.substr(s.name.find(' ') + 1))), s.value,
                                                  s.kind, s.point[0], s.point[1], s.point[2], &names, &values);
    hostLogLine("api splice answered " + std::to_string(answer));
    return 1;
}

// The automation's splice part: the part of the step's path (the text
// after the name) dropped at the step's point as splice NAME with the
// step's flags; then every splice junction of the route with its flags.
int apiSplicePart(const harness_s& h, const hostScriptStep_s& s, std::string* why) {
    const size_t nl = s.text.find('\n');
    const std::string name = s.text.substr(0, nl), path = s.text.substr(nl + 1);
    docData_s part;
    std::string reason;
    if (!loadDocumentFile(fromUtf8(path), &part, &reason) || !part.model)
        return scriptFail(why, "the splice part is not read: " + reason);
    std::unique_ptr<moModel_c> model(part.model);
    const int answer = h.routeDoc->iApiAddSplice(model.get(), CString(fromUtf8(name)), s.value, s.kind, s.point[0],
                                                 s.point[1], s.point[2]);
    hostLogLine("api splice part answered " + std::to_string(answer));
    moPropertySketchMap_c* map = h.route->getPropertySketchMap();
    sgSketch* sk = h.route->getRouteSketch();
    for (sgPointHandle p = sk ? sk->pointBegin() : sgPointHandle(); sk && map && p != sk->pointEnd(); sk->nextHandle(p))
        if (moJunction_c* j = map->getJunction(&p); j && j->isSplicePoint())
            hostLogLine("splice junction " + toUtf8((j->getJPName().IsEmpty() ? j->name() : j->getJPName()).str()) +
                        " bom " + std::to_string(j->getaddToBomFlag()) + " table " +
                        std::to_string(j->getaddToconnectorTableFlag()));
    return 1;
}

// Where a route point within this distance is taken instead of a new one.
constexpr double kSamePoint = 1e-6;
// Points a sketch-spline line may give.
constexpr size_t kMostSplinePoints = 16;

// A route point there (referenced geometry's points are not the route's),
// else a new one.
sgPointHandle pointAt(sgSketch* sk, const mgPoint_c& at, int type) {
    std::vector<int> near;
    sk->pointsNear(at, kSamePoint, &near);
    for (int i : near)
        if (!sgEntHandle(sk, i, sgEntHandle::typePoint).isExternal(1)) return sgPointHandle(sk, i);
    return sk->addNewPointH(at, type);
}

// A new route segment of the route: the property of a route line or spline
// at either point (its segment, size and spool), else the route's default
// on a segment of its own.
void giveRouteProperty(moFabricatedRoute_c* route, const sgEntHandle& made, const sgPointHandle& a,
                       const sgPointHandle& b) {
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    if (!map) return;
    const moBaseRouteProperty_c* like = nullptr;
    for (const sgPointHandle& p : {a, b}) {
        suDynamicArray<sgEntHandle> users;
        p.getEntitiesUsingPoint(-1, 0, nullptr, &users);
        for (const sgEntHandle& u : users)
            if (!like && u.isValid() && u.isSegment() && !u.isExternal(1) && !(u == made)) like = map->getProperty(&u);
    }
    auto* prop = like                        ? new moBaseRouteProperty_c(*like)
                 : map->getDefaultProperty() ? new moBaseRouteProperty_c(*map->getDefaultProperty())
                                             : new moBaseRouteProperty_c();
    if (!like) {
        unsigned largest = 0;
        sgSketch* sk = route->getRouteSketch();
        for (int type : {sgEntHandle::typeLine, sgEntHandle::typeArc, sgEntHandle::typeSpline})
            for (int i = 0; i < sk->slotCount(type); ++i) {
                const sgEntHandle h(sk, i, type);
                const moBaseRouteProperty_c* p = h.isValid() ? map->getProperty(&h) : nullptr;
                if (p && p->routeSegmentId() != moBaseRouteProperty_c::kNoSegment && p->routeSegmentId() > largest)
                    largest = p->routeSegmentId();
            }
        prop->setRouteSegmentId(largest + 1);
    }
    map->setProperty(made, prop);
}

// The clip line along axis AXIS of clamp NAME (a component of the edited
// route, else of the top assembly): the axis brought into the route sketch,
// a route line between its ends tied to it on axis, as the clip update
// reads a clip on a line.
int clipLine(const harness_s& h, const hostScriptStep_s& s, std::string* why) {
    const size_t blank = s.text.find(' ');
    const std::string name = s.text.substr(0, blank);
    const std::string axisName = blank == std::string::npos ? std::string() : s.text.substr(blank + 1);
    moComponent_c* clamp = h.assembly->findComponentByName(CString(fromUtf8(name)));
    if (!clamp && h.top->getModel()) clamp = h.top->getModel()->findComponentByName(CString(fromUtf8(name)));
    if (!clamp) return scriptFail(why, "no component " + name);
    if (!clamp->getOwningComponent(0)) return scriptFail(why, name + " is no clip");
    moCompRefAxis_c* axis = clamp->getCompRefAxis(CString(fromUtf8(axisName)));
    if (!axis) return scriptFail(why, name + " has no axis " + axisName);
    sgSketch* sk = h.route->getRouteSketch();
    if (!sk) return scriptFail(why, "the route has no sketch");
    // The axis is known in the top model; the route sketch lies in the
    // route assembly's placement.
    const moComponent_c* routeComp = h.assembly->getOwnerComponent();
    const mgXform_c toSketch = routeComp ? routeComp->getTotalTransform().inverse() : mgXform_c();
    scriptSketchStep_c step(h.top, sk, L"Clip Line");
    sgEntHandle external;
    if (!axis->addExternalEntity(sk, toSketch, &external) || !external.isValid())
        return scriptFail(why, "the axis was not brought into the route sketch");
    const sgLineHandle ext(external);
    const sgPointHandle a = pointAt(sk, ext.getLineStartPoint(), 1), b = pointAt(sk, ext.getLineEndPoint(), 1);
    if (a.getIndex() == b.getIndex()) return scriptFail(why, "the axis has no length");
    const int index = sk->addLine(a, b);
    if (index < 0) return scriptFail(why, "the route sketch refused the line");
    const sgLineHandle line(sk, index);
    sk->addConstraint(sgConstraintOnAxis, &line, &ext);
    giveRouteProperty(h.route, line, a, b);
    step.keep();
    hostLogLine("clip line " + std::to_string(index) + " on " + name + " " + axisName + " from point " +
                std::to_string(a.getIndex()) + " to point " + std::to_string(b.getIndex()));
    return 1;
}

// A route spline through the positions of a sketch-spline line (kept as
// the text: X Y Z triples).
int sketchSpline(const harness_s& h, const hostScriptStep_s& s, std::string* why) {
    sgSketch* sk = h.route->getRouteSketch();
    if (!sk) return scriptFail(why, "the route has no sketch");
    std::istringstream in(s.text);
    std::vector<double> v;
    for (std::string w; in >> w;) {
        double d = 0.0;
        if (!scriptNumber(w, &d)) return scriptFail(why, "sketch-spline has a bad number");
        v.push_back(d);
    }
    // A spline drawn along a line the sketch has would be a second route
    // over the same run, as a line drawn along it would: the tool refuses
    // it and names the line, before anything is added.
    std::vector<mgPoint_c> through;
    for (size_t i = 0; i + 2 < v.size(); i += 3) through.emplace_back(v[i], v[i + 1], v[i + 2]);
    for (size_t i = 0; i + 1 < through.size(); ++i)
        if (const int along = hostLineOverlapped(h.route, sk, through[i], through[i + 1]); along >= 0) {
            ui_MessageBox(ut_FormatString1(kMsgLineAlongLine, CString(std::to_wstring(along))), MB_ICONEXCLAMATION);
            hostLogLine("sketch spline refused: it lies along line " + std::to_string(along));
            return 1;
        }
    std::vector<int> points;
    scriptSketchStep_c step(h.top, sk, L"Spline");
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        // The ends may be route points already; the points between are the
        // spline's own.
        const bool end = i == 0 || i + 3 == v.size();
        const mgPoint_c at(v[i], v[i + 1], v[i + 2]);
        const sgPointHandle p = end ? pointAt(sk, at, 1) : sk->addNewPointH(at, 4);
        if (!p.isValid()) return scriptFail(why, "the route sketch refused a point");
        points.push_back(p.getIndex());
    }
    const int index = points.size() >= 2 ? sk->addSpline(points) : -1;
    if (index < 0) return scriptFail(why, "the route sketch refused the spline");
    const sgSplineHandle spline(sk, index);
    giveRouteProperty(h.route, spline, spline.getStartPointHandle(), spline.getEndPointHandle());
    step.keep();
    hostLogLine("sketch spline " + std::to_string(index) + " from point " + std::to_string(points.front()) +
                " to point " + std::to_string(points.back()));
    return 1;
}
// The person drags route sketch point (X, Y, Z) of the edited route by
// (DX, DY, DZ): the host's sketch drag moves the point and the entities on
// it follow by the drag's rules, which keep the relations that fix a line's
// direction. A drag the sketch's relations cannot follow (one would break,
// or a held point would move) is refused: the sketch stays as it was and no
// step is left. So is one that would leave a moved end lying on another end
// it is not joined to. A kept drag is one undo step.
int dragSketchPoint(const harness_s& h, const hostScriptStep_s& s, std::string* why) {
    sgSketch* sk = h.route->getRouteSketch();
    int index = -1;
    if (!sk || !sk->pointExists(mgPoint_c(s.point[0], s.point[1], s.point[2]), &index))
        return scriptFail(why, "no route sketch point there");
    sgPointHandle p(sk, index);
    const mgPoint_c to = p.getPoint() + mgVector_c(s.direction[0], s.direction[1], s.direction[2]);
    // A drag that ends where it began (within the sketch's point tolerance)
    // moves nothing and is no step of the user's to undo.
    int landed = -1;
    if (sk->pointExists(to, &landed) && landed == index) {
        hostLogLine("sketch point " + std::to_string(index) + " not moved");
        return 1;
    }
    scriptSketchStep_c step(h.top, sk, L"Drag Sketch Point");
    suObList dragged;
    dragged.AddTail(new sgPointHandle(p));
    int status = sk->setupDrag(&dragged) ? 0 : 3;
    if (status == 0) sk->doDrag3dByRay(to, mgVector_c(s.direction[0], s.direction[1], s.direction[2]));
    if (status == 0) status = sk->cleanupDrag(1, 1, 0.0);
    const int meets = status == 3 ? sgDragMeetsPoint(*sk) : -1;
    // A line the drag moved must not come to lie along another line: that
    // would be a second route over the same run.
    std::pair<int, int> along{-1, -1};
    if (status == 0) {
        suDynamicArray<sgEntHandle> users;
        p.getEntitiesUsingPoint(sgEntHandle::typeLine, 0, nullptr, &users);
        for (const sgEntHandle& u : users) {
            if (u.getType() != sgEntHandle::typeLine || !u.isValid() || u.isConstructionGeom() || along.first >= 0)
                continue;
            const sgLineHandle l(u);
            const int other =
                hostLineOverlapped(h.route, sk, l.getLineStartPoint(), l.getLineEndPoint(), {l.getIndex()});
            if (other >= 0) along = {l.getIndex(), other};
        }
    }
    sk->endDrag();
    dragged.deleteAll();
    if (along.first >= 0) {
        ui_MessageBox(ut_FormatStringN(kMsgDragLaysLineAlong,
                                       {CString(std::to_wstring(along.first)), CString(std::to_wstring(along.second))}),
                      MB_ICONEXCLAMATION);
        hostLogLine("sketch point " + std::to_string(index) + " not dragged: line " + std::to_string(along.first) +
                    " would lie along line " + std::to_string(along.second));
        return 1;
    }
    if (status != 0) {
        // The step is dropped: it puts the sketch back as it was.
        hostLogLine("sketch point " + std::to_string(index) + " not dragged: " +
                    (status == 2  ? std::string("a held point would move")
                     : meets >= 0 ? "it would lie on point " + std::to_string(meets) + " without being joined to it"
                                  : std::string("a relation of the sketch would break")));
        return 1;
    }
    step.keep();
    char line[160];
    std::snprintf(line, sizeof line, "sketch point %d dragged to %.6f %.6f %.6f", index, to.x(), to.y(), to.z());
    hostLogLine(line);
    return 1;
}

// The host's automation flattens the edited route (kind, drawing, name).
int flattenApi(const harness_s& h, const hostScriptStep_s& s) {
    std::unique_ptr<uiUndoObject_c> step(hostVerbUndo_c::flattenStep(h.route));
    const int answer = h.routeDoc->iApiCreateFlattenRoute(s.kind, 1, 0.0, 0.0, 1, s.value, CString(), CString(),
                                                          CString(), CString(fromUtf8(s.text)), 0);
    hostLogLine("flatten api answered " + std::to_string(answer));
    // The host brings the new flattened route up to date after the call.
    if (moFlattenedRoute_c* flat = answer == 0 ? h.route->getFlattenedRoute() : nullptr)
        hostRouteHooks_c::updateFlatRoute(flat, 0);
    // A flattening that failed took its configuration and flattened route
    // back itself: only one that was made is a step.
    if (answer == 0) hostVerbUndo_c::keepFlattenStep(step.release());
    return 1;
}

// The configurations of the top assembly, the active one marked.
int logConfigurations(std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moConfigurationMgr_c* mgr = top && top->getModel() ? top->getModel()->configurationMgr() : nullptr;
    if (!mgr) return scriptFail(why, "no assembly is open");
    for (int i = 0; i < mgr->count(); ++i) {
        const moConfigurationMgr_c::configuration_s* c = mgr->getConfiguration(i);
        char flags[32];
        std::snprintf(flags, sizeof flags, " flags 0x%X", static_cast<unsigned>(c->flags));
        hostLogLine("configuration " + toUtf8(c->name.str()) + flags + (i == mgr->getActiveIndex() ? " active" : ""));
    }
    hostLogLine("configurations " + std::to_string(mgr->count()));
    return 1;
}

// What a flattened route holds, as text: its flat sketch, its tube and
// covering bodies (by segment and name) and its notes (by segment); equal
// texts, equal flattened models.
std::string describeFlatRoute(const moFlattenedRoute_c& flat) {
    std::string out = "configuration " + toUtf8(flat.getConfigurationName().str()) + "\n";
    if (flat.getFlatSketch()) out += hostRouting_c::describeSketch(*flat.getFlatSketch());
    for (unsigned id : flat.getRouteSegmentIds()) {
        out += "segment " + std::to_string(id);
        for (const auto& [type, index] : flat.getSketchEntitiesForRouteSegment(id))
            out += " " + std::to_string(type) + ":" + std::to_string(index);
        out += "\n";
    }
    std::vector<std::string> bodies;
    char line[256];
    for (const moFabRouteTubeRef_c* t : flat.getSmartTubeRefs()) {
        std::snprintf(line, sizeof line, "%s %u %s %.9f %d\n", t->isCovering() ? "covering" : "tube",
                      t->getRouteSegmentId(), toUtf8(t->getTubeName().str()).c_str(), t->getLength(),
                      t->getCoveringData().fixedLength);
        bodies.push_back(line);
    }
    std::sort(bodies.begin(), bodies.end());
    for (const std::string& b : bodies) out += b;
    std::vector<std::string> notes;
    for (const moFlattenedRoute_c::note_s& n : flat.getNotes())
        notes.push_back("note " + std::to_string(n.segmentId) + " " + toUtf8(n.text.str()) + " " + toUtf8(n.tag.str()) +
                        "\n");
    std::sort(notes.begin(), notes.end());
    for (const std::string& n : notes) out += n;
    return out;
}

// The flattened copy of route sub-assembly NAME of the top assembly ("."
// the top assembly's own), null when it has none.
moFlattenedRoute_c* flatRouteNamed(const std::string& name) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moComponent_c* comp = top ? top->findComponentByName(CString(fromUtf8(name))) : nullptr;
    moModel_c* m = comp ? comp->getModel(0) : top && name == "." ? top->getModel() : nullptr;
    moFabricatedRoute_c* route = routeOfModel(m);
    return route ? route->getFlattenedRoute() : nullptr;
}

// The flattened copy of route NAME of the top assembly, counted and digested.
int logFlatRoute(const std::string& name, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    const moFlattenedRoute_c* flat = flatRouteNamed(name);
    if (!flat) return scriptFail(why, "route " + name + " has no flattened route");
    int tubes = 0, coverings = 0, fixed = 0;
    for (const moFabRouteTubeRef_c* t : flat->getSmartTubeRefs()) {
        if (!t->isCovering()) ++tubes;
        else if (++coverings, t->getCoveringData().fixedLength) ++fixed;
    }
    char line[512];
    std::snprintf(line, sizeof line,
                  "flattened route %s: %zu segments, %d tube bodies, %d coverings (%d fixed-length), %zu notes, "
                  "configuration %s, digest %08x",
                  name.c_str(), flat->getRouteSegmentIds().size(), tubes, coverings, fixed, flat->getNotes().size(),
                  toUtf8(flat->getConfigurationName().str()).c_str(), hostRouting_c::digest(describeFlatRoute(*flat)));
    hostLogLine(line);
    // Each note with the view it lives in (the top assembly's annotation
    // view the notes were written in).
    std::vector<std::string> noteLines;
    moModel_c* topModel = top ? top->getModel() : nullptr;
    for (const moFlattenedRoute_c::note_s& n : flat->getNotes()) {
        const moAnnotationView_c* view = topModel ? topModel->getViewWithThisId(n.viewId) : nullptr;
        std::snprintf(line, sizeof line, "flattened note segment %u in view %s: %s", n.segmentId,
                      view ? toUtf8(view->getName().str()).c_str() : "none", toUtf8(n.text.str()).c_str());
        noteLines.push_back(line);
    }
    std::sort(noteLines.begin(), noteLines.end());
    for (const std::string& l : noteLines) hostLogLine(l);
    // What each note hangs on, by segment: a face of a tube body (named by
    // the body) or its flat segment.
    moFlattenedRoute_c* hung = flatRouteNamed(name);
    std::map<unsigned, std::string> hangLines;
    for (const moFlattenedRoute_c::note_s& n : flat->getNotes()) {
        std::string on = "nothing";
        if (n.attachedTo && n.attachedTo->IsKindOf(RUNTIME_CLASS(uoSelFace_c))) {
            const moFace_c* face = static_cast<const uoSelFace_c*>(n.attachedTo.get())->getFace();
            on = "a face no body has";
            for (moFabRouteTubeRef_c* t : hung->getSmartTubeRefs())
                for (const auto& f : hung->getTubeBodyFaces(t))
                    if (f.get() == face) on = "a face of " + toUtf8(t->getBodyName().str());
        } else if (const sgEntHandle* e = n.attachedTo ? n.attachedTo->getSketchEntity() : nullptr) {
            on = "flat segment " + std::to_string(e->getIndex() * 3 + e->getType() - 1);
        }
        hangLines[n.segmentId] =
            "flattened note " + std::to_string(n.id) + " of segment " + std::to_string(n.segmentId) + " hangs on " + on;
    }
    for (const auto& [segment, l] : hangLines) hostLogLine(l);
    // Each body with its segment and length, as the assembly's own
    // configuration shows it.
    std::vector<std::string> bodyLines;
    for (const moFabRouteTubeRef_c* t : flat->getSmartTubeRefs()) {
        std::snprintf(line, sizeof line, "flattened body %s segment %u length %.3f mm",
                      toUtf8(t->getTubeName().str()).c_str(), t->getRouteSegmentId(), t->getLength() * 1000.0);
        bodyLines.push_back(line);
    }
    std::sort(bodyLines.begin(), bodyLines.end());
    for (const std::string& b : bodyLines) hostLogLine(b);
    // A flattened route that did not follow its 3D route waits for a
    // layout that rebuilds it whole.
    if (flat->m_fullUpdateRequest) hostLogLine("flattened route " + name + " out of date");
    // What the assembly's other configurations show of the bodies.
    std::vector<CString> configs;
    if (moConfigurationMgr_c* mgr = top && top->getModel() ? top->getModel()->configurationMgr() : nullptr)
        mgr->getConfigurationsList(3, 1, &configs);
    const auto bodies = flat->getBodies();
    for (const CString& c : configs) {
        if (c.CompareNoCase(flat->getConfigurationName()) == 0) continue;
        const auto shown = flat->getDisplayedBodies(c);
        std::snprintf(line, sizeof line, "flattened route %s shown in %s: %zu bodies, %s", name.c_str(),
                      toUtf8(c.str()).c_str(), shown.size(),
                      shown == bodies && !flat->m_fullUpdateRequest ? "up to date" : "stale");
        hostLogLine(line);
    }
    return 1;
}

// The layout changed under the bodies of segment ID: the moved ones are
// rebuilt.
int relayFlatSegment(moFlattenedRoute_c* flat, unsigned id) {
    flat->addMoveRotatedRouteSeg(id);
    flat->m_forcedUpdate = 1;
    const int answer = hostRouteHooks_c::updateFlatRoute(flat, 1);
    flat->m_forcedUpdate = 0;
    return answer;
}

// A drag on the form board as one undo step: the dragged points go back to
// where they were (and again where the drag left them), the segment's
// bodies are rebuilt to the layout and the length notes take back what they
// held (the update sets them anew on the bodies' faces). The route is found
// by its name each time: a rebuild in between may have made its flattened
// route anew.
class formBoardDragUndo_c : public uiUndoObject_c {
public:
    // The dragged points with the moves the route keeps for them (a later
    // rebuild lays them out again from those), and the notes.
    struct state_s {
        std::vector<std::pair<int, mgPoint_c>> points;
        std::map<int, mgVector_c> moves;
        std::vector<moFlattenedRoute_c::note_s> notes;
        void take(const moFlattenedRoute_c* flat, const std::vector<int>& indices) {
            points.clear();
            moves.clear();
            const auto& kept = flat->getUserPointMoves();
            for (int index : indices) {
                points.push_back({index, sgPointHandle(flat->getFlatSketch(), index).getPoint()});
                const auto k = kept.find(index);
                moves[index] = k != kept.end() ? k->second : mgVector_c(0, 0, 0);
            }
            notes = flat->getNotes();
        }
    };
    formBoardDragUndo_c(const std::string& route, unsigned id)
        : uiUndoObject_c(CString(L"Form Board Drag")), m_route(route), m_id(id) {}
    int undo() override { return put(from); }
    // The redo step is the counterpart: it makes itself again by its undo.
    int redo() override { return undo(); }
    int isRedoSupported() const override { return 1; }
    // The drag made again: the layout the undo found comes back.
    uiUndoObject_c* makeCounterpart() override {
        auto* again = new formBoardDragUndo_c(m_route, m_id);
        again->from = to;
        again->to = from;
        return again;
    }
    state_s from, to;

private:
    int put(const state_s& state) {
        moFlattenedRoute_c* flat = flatRouteNamed(m_route);
        sgSketch* sketch = flat ? flat->getFlatSketch() : nullptr;
        if (!sketch) return 0;
        for (const auto& [index, point] : state.points) {
            sgPointHandle p(sketch, index);
            if (!p.isValid()) return 0;
            p.set(point);
        }
        for (const auto& [index, by] : state.moves) flat->setUserPointMove(index, by);
        relayFlatSegment(flat, m_id);
        for (const moFlattenedRoute_c::note_s& n : state.notes)
            if (moFlattenedRoute_c::note_s* now = flat->findNote(n.id)) *now = n;
        return 1;
    }
    std::string m_route;
    unsigned m_id;
};

// The person drags the free end of flat segment SEGID on the form board by
// (DX, DY): the segment's flat points that no other flat segment uses move
// with it. The host notes the segment as moved and asks the route
// document to bring the moved segments' bodies up to date; the bodies
// rebuilt are logged.
int formBoardDrag(const hostScriptStep_s& s, std::string* why) {
    std::istringstream in(s.text);
    std::string name;
    in >> name;
    moFlattenedRoute_c* flat = flatRouteNamed(name);
    sgSketch* sketch = flat ? flat->getFlatSketch() : nullptr;
    if (!sketch) return scriptFail(why, "route " + name + " has no flattened route");
    const unsigned id = static_cast<unsigned>(s.value);
    const auto mine = flat->getSketchEntitiesForRouteSegment(id);
    if (mine.empty()) return scriptFail(why, "route " + name + " has no flat segment " + std::to_string(id));
    std::map<int, int> otherUses;
    for (unsigned other : flat->getRouteSegmentIds()) {
        if (other == id) continue;
        for (const auto& [type, index] : flat->getSketchEntitiesForRouteSegment(other)) {
            const sgSegmentHandle seg(sketch, index, type);
            if (!seg.isValid()) continue;
            ++otherUses[seg.getStartPointHandle().getIndex()];
            ++otherUses[seg.getEndPointHandle().getIndex()];
        }
    }
    std::vector<int> free;
    for (const auto& [type, index] : mine) {
        const sgSegmentHandle seg(sketch, index, type);
        if (!seg.isValid()) continue;
        for (const sgPointHandle& p : {seg.getStartPointHandle(), seg.getEndPointHandle()})
            if (!otherUses.count(p.getIndex()) && std::find(free.begin(), free.end(), p.getIndex()) == free.end())
                free.push_back(p.getIndex());
    }
    if (free.empty()) return scriptFail(why, "flat segment " + std::to_string(id) + " has no free end");
    auto* step = new formBoardDragUndo_c(name, id);
    step->from.take(flat, free);
    flat->moveFlatPoints(free, mgVector_c(s.point[0], s.point[1], 0.0));
    step->to.take(flat, free);
    std::map<const moFabRouteTubeRef_c*, int> before;
    for (const moFabRouteTubeRef_c* t : flat->getSmartTubeRefs()) before[t] = t->regenerations();
    const int answer = relayFlatSegment(flat, id);
    step->to.notes = flat->getNotes();
    if (uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0)) top->getUndoStack()->push(step);
    else delete step;
    std::string rebuilt;
    for (const moFabRouteTubeRef_c* t : flat->getSmartTubeRefs())
        if (!t->isCovering() && (!before.count(t) || before[t] != t->regenerations()))
            rebuilt += " " + toUtf8(t->getTubeName().str());
    hostLogLine("form board segment " + std::to_string(id) + " moved, update answered " + std::to_string(answer) +
                ", tube bodies rebuilt:" + (rebuilt.empty() ? std::string(" none") : rebuilt));
    return 1;
}
}  // namespace

bool parseHostHarnessLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                          std::string* error) {
    if (verb != "unhook" && verb != "flip" && verb != "standard-cable" && verb != "fixed-lengths" &&
        verb != "driving" && verb != "api-splice" && verb != "api-splice-part" && verb != "clip-line" &&
        verb != "sketch-spline" && verb != "flatten-api" && verb != "configurations" && verb != "flat-route" &&
        verb != "formboard-drag" && verb != "drag-sketch-point" && verb != "flexible" && verb != "api-wire-data")
        return false;
    step->verb = hostScriptVerb_e::harness;
    step->name = verb;
    error->clear();
    std::istringstream in(rest);
    std::vector<std::string> words = scriptWords(in);
    if (verb == "unhook" || verb == "flip" || verb == "fixed-lengths" || verb == "flexible") {
        if (!words.empty()) *error = verb + " takes nothing more";
        return true;
    }
    if (verb == "api-wire-data") {
        // The automation's two wire-data arguments: whole numbers here.
        int first = 0, second = 0;
        if (words.size() != 2 || !scriptInt(words[0], &first) || !scriptInt(words[1], &second))
            *error = "api-wire-data needs two whole numbers";
        step->value = first;
        step->kind = second;
        return true;
    }
    if (verb == "configurations") {
        if (!words.empty()) *error = verb + " takes nothing more";
        return true;
    }
    if (verb == "flat-route") {
        if (words.size() != 1 || words[0].size() > 128) *error = "flat-route needs a route name";
        else step->text = words[0];
        return true;
    }
    if (verb == "drag-sketch-point") {
        bool ok = words.size() == 6;
        for (size_t i = 0; ok && i < 6; ++i)
            ok = scriptNumber(words[i], i < 3 ? &step->point[i] : &step->direction[i - 3], -scriptLimits::maxStepLength,
                              scriptLimits::maxStepLength);
        if (!ok) *error = "drag-sketch-point needs X Y Z DX DY DZ (metres up to 1000)";
        return true;
    }
    if (verb == "formboard-drag") {
        int id = -1;
        const bool idRead = words.size() == 4 && scriptInt(words[1], &id);
        if (!idRead || words[0].size() > 128 || id < 0 ||
            !scriptNumber(words[2], &step->point[0], -scriptLimits::maxStepLength, scriptLimits::maxStepLength) ||
            !scriptNumber(words[3], &step->point[1], -scriptLimits::maxStepLength, scriptLimits::maxStepLength))
            *error = "formboard-drag needs ROUTE SEGID DX DY (metres up to 1000)";
        else step->text = words[0];
        step->value = id;
        return true;
    }
    if (verb == "flatten-api") {
        // KIND and DRAWING are flags; the name is optional.
        if (words.size() < 2 || words.size() > 3 || !toFlag(words[0], &step->kind) || !toFlag(words[1], &step->value) ||
            (words.size() == 3 && words[2].size() > 128))
            *error = "flatten-api needs KIND DRAWING [NAME] (KIND and DRAWING 0 or 1)";
        else if (words.size() == 3) step->text = words[2];
        return true;
    }
    if (verb == "driving") {
        // NAME switches the state; NAME state only logs it.
        if (words.size() == 1 || (words.size() == 2 && words[1] == "state")) {
            step->text = words[0];
            step->value = words.size() == 2 ? 1 : 0;
        } else {
            *error = "driving needs NAME or NAME state";
        }
        return true;
    }
    if (verb == "standard-cable") {
        // A cable's name may hold blanks: the rest of the line.
        if (words.empty()) {
            *error = verb + " needs a name";
            return true;
        }
        step->text = rest.substr(rest.find_first_not_of(" \t"));
        if (const size_t end = step->text.find_last_not_of(" \t"); end != std::string::npos) step->text.resize(end + 1);
        return true;
    }
    if (verb == "clip-line") {
        if (words.size() != 2 || words[0].size() > 128 || words[1].size() > 128) *error = "clip-line needs NAME AXIS";
        else step->text = words[0] + " " + words[1];
        return true;
    }
    if (verb == "sketch-spline") {
        bool ok = words.size() >= 6 && words.size() % 3 == 0 && words.size() <= 3 * kMostSplinePoints;
        std::vector<double> v(words.size(), 0.0);
        for (size_t i = 0; ok && i < words.size(); ++i) ok = scriptNumber(words[i], &v[i]);
        // Neighbouring positions must differ.
        for (size_t i = 3; ok && i + 2 < v.size(); i += 3)
            ok = std::fabs(v[i] - v[i - 3]) + std::fabs(v[i + 1] - v[i - 2]) + std::fabs(v[i + 2] - v[i - 1]) >
                 kSamePoint;
        if (!ok) {
            *error = "sketch-spline needs 2 to 16 positions X Y Z (metres), each apart from the one before";
            return true;
        }
        for (size_t i = 0; i < words.size(); ++i) step->text += (i ? " " : "") + words[i];
        return true;
    }
    const bool part = verb == "api-splice-part";
    if (words.size() < (part ? 7u : 6u) || !toFlag(words[1], &step->value) || !toFlag(words[2], &step->kind) ||
        !scriptNumber(words[3], &step->point[0]) || !scriptNumber(words[4], &step->point[1]) ||
        !scriptNumber(words[5], &step->point[2])) {
        *error = part ? "api-splice-part needs NAME BOM TABLE X Y Z PATH (flags 0 or 1, metres)"
                      : "api-splice needs NAME BOM TABLE X Y Z (flags 0 or 1, metres) and maybe ATTR=VALUE...";
        return true;
    }
    if (part) {
        // The path is the rest of the line after the sixth word.
        size_t at = rest.find_first_not_of(" \t");
        for (int i = 0; i < 6 && at != std::string::npos; ++i)
            at = rest.find_first_not_of(" \t", rest.find_first_of(" \t", at));
        std::string path = at == std::string::npos ? std::string() : rest.substr(at);
        if (const size_t end = path.find_last_not_of(" \t"); end != std::string::npos) path.resize(end + 1);
        if (path.empty() || path.size() > hostScript_c::maxPathChars || words[0].size() > 128) {
            *error = "api-splice-part needs NAME BOM TABLE X Y Z PATH (flags 0 or 1, metres)";
            return true;
        }
        step->name = verb;
        step->text = words[0] + "\n" + path;
        return true;
    }
    step->name = verb + " " + words[0];
    step->text.clear();
    for (size_t i = 6; i < words.size(); ++i) {
        if (words[i].find('=') == std::string::npos || words[i].front() == '=') {
            *error = "api-splice attribute " + words[i] + " is not ATTR=VALUE";
            return true;
        }
        step->text += words[i] + " ";
    }
    return true;
}

int runHostHarnessStep(const hostScriptStep_s& s, std::string* why) {
    if (s.name == "configurations") return logConfigurations(why);
    if (s.name == "flat-route") return logFlatRoute(s.text, why);
    if (s.name == "formboard-drag") return formBoardDrag(s, why);
    harness_s h;
    if (!editedHarness(&h, why)) return 0;
    if (s.name == "flatten-api") return flattenApi(h, s);
    if (s.name == "drag-sketch-point") return dragSketchPoint(h, s, why);
    if (s.name == "unhook") {
        h.routeDoc->unrouteThroughClip(0, 0, 0);
        return 1;
    }
    if (s.name == "flip") {
        h.routeDoc->flipSplinePassingThroughClip();
        return 1;
    }
    if (s.name == "standard-cable") return standardCable(h, s.text, why);
    if (s.name == "fixed-lengths") return fixedLengths(h);
    if (s.name == "flexible") {
        hostLogLine("flexible route answered " + std::to_string(h.routeDoc->isFlexibleRoute()));
        return 1;
    }
    if (s.name == "api-wire-data") {
        CComVariant first(static_cast<int32_t>(s.value)), second(static_cast<int32_t>(s.kind));
        h.routeDoc->iApiAddWireData(&first, &second);
        return 1;
    }
    if (s.name == "clip-line") return clipLine(h, s, why);
    if (s.name == "sketch-spline") return sketchSpline(h, s, why);
    if (s.name == "driving") {
        moComponent_c* comp = h.assembly->findComponentByName(CString(fromUtf8(s.text)));
        if (!comp) return scriptFail(why, "no component " + s.text + " in the route");
        if (!s.value) h.routeDoc->iToggleFittingDrivingState(comp);
        const moFabRouteCompFactory_c* fitting = h.route->getFittingOfReference(comp);
        if (!fitting) return scriptFail(why, s.text + " has no fitting in the route");
        hostLogLine("driving " + s.text + " state " + std::to_string(fitting->isDrivingFitting()));
        return 1;
    }
    if (s.name == "api-splice-part") return apiSplicePart(h, s, why);
    return apiSplice(h, s);
}
