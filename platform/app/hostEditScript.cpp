#include "app/hostEditScript.h"
#include "afx/CStringArray.h"
#include "afx/suObList.h"
#include "app/hostRouteHooks.h"
#include "app/hostScriptSupport.h"
#include "app/suFullPath.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moReference.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"
#include "ui/uiBaseView.h"
#include "ui/uiDropFittingUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiSketchAligner.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"

#include <cmath>
#include <memory>
#include <sstream>

bool parseHostEditLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step, std::string* error) {
    if (verb != "route-hook") return false;
    step->verb = hostScriptVerb_e::edit;
    error->clear();
    std::istringstream in(rest);
    std::string op;
    in >> op;
    step->name = op;
    std::string more;
    if (op == "change-route" || op == "align-with-sketch") {
        if (in >> more) *error = "route-hook " + op + " takes nothing more";
    } else if (op == "rules") {
        if (!readScriptNumbers(in, step->point, 3)) *error = "route-hook rules needs X Y Z [NAME...]";
        std::string w;
        while (in >> w) step->text += (step->text.empty() ? "" : "\n") + w;
    } else if (op == "drag-over") {
        std::string path;
        if (readScriptNumbers(in, step->point, 3)) std::getline(in >> std::ws, path);
        if (path.empty() || path.size() > hostScript_c::maxPathChars)
            *error = "route-hook drag-over needs X Y Z and a part's PATH";
        step->text = path;
    } else if (op == "wire-lists" || op == "cable-library" || op == "component-library" || op == "segment-data" ||
               op == "sketch-map" || op == "electrical-components") {
        if (in >> more) *error = "route-hook " + op + " takes nothing more";
    } else if (op == "electrical-store" || op == "duct-count") {
        step->value = -1;
        if (!scriptInt(scriptWord(in), &step->value, 0, scriptLimits::maxCount) || (in >> more))
            *error = "route-hook " + op + " needs a count from 0 to " + std::to_string(scriptLimits::maxCount);
    } else if (op == "segment-entities" || op == "removed-pipe-length") {
        if (!readScriptNumbers(in, step->point, 3) || (in >> more))
            *error = "route-hook " + op + " needs X Y Z (metres)";
    } else if (op == "route-value") {
        // NAME VALUE, then the route sketch point a route line ends at;
        // without one the route's current routing line.
        std::string name;
        double value[1] = {0.0};
        if (!(in >> name) || name.size() > 64 || !readScriptNumbers(in, value, 1)) {
            *error = "route-hook route-value needs NAME VALUE [X Y Z]";
        } else {
            step->text = name;
            step->point[0] = value[0];
            step->value = 0;
            if (readScriptNumbers(in, step->direction, 3)) step->value = 1;
            if (in >> more) *error = "route-hook route-value needs NAME VALUE [X Y Z]";
        }
    } else {
        *error =
            "route-hook needs change-route, align-with-sketch, drag-over, rules, wire-lists, cable-library, "
            "component-library, electrical-store, segment-data, sketch-map, duct-count, electrical-components, "
            "segment-entities, route-value or removed-pipe-length";
    }
    return true;
}

namespace {
// The step of a part dragged onto the route: undone, the part leaves the
// route sub-assembly, and while the drag is still on the view lets go of it.
class dragOverUndo_c : public uiDropFittingUndoObject_c {
public:
    dragOverUndo_c(uiAssemblyDoc_c* top, sgSketch* sk, moModel_c* edited)
        : uiDropFittingUndoObject_c(top, sk, edited, CString(L"Drop Component")), m_top(top) {}
    void setPreview(moComponent_c* preview, moModel_c* edited) {
        m_preview = preview;
        setDropped(preview, edited);
    }
    int undo() override {
        if (m_top->hasActiveBrepView() && m_top->activeBrepView()->getDragComponent() == m_preview)
            m_top->activeBrepView()->setDragComponent(nullptr);
        return uiDropFittingUndoObject_c::undo();
    }

private:
    uiAssemblyDoc_c* m_top;
    moComponent_c* m_preview = nullptr;
};

// The library part dragged over the route: a preview component of the
// edited route at the route sketch point, its axis (+Z) along the route
// line there, and the component under the cursor of the top view.
int dragOver(uiAssemblyDoc_c* top, moModel_c* edited, sgSketch* sk, const hostScriptStep_s& s, std::string* why) {
    int index = -1;
    const mgPoint_c at(s.point[0], s.point[1], s.point[2]);
    if (!sk || !sk->pointExists(at, &index)) {
        *why = "no route sketch point there";
        return 0;
    }
    suDynamicArray<sgEntHandle> using_;
    sgPointHandle(sk, index).getEntitiesUsingPoint(-1, 1, nullptr, &using_);
    mgVector_c along;
    for (const sgEntHandle& e : using_) {
        if (e.getType() != sgEntHandle::typeLine) continue;
        const sgSegmentHandle line(e);
        const mgPoint_c a = line.getStartPoint(), b = line.getEndPoint();
        along = (a.distance(at) < b.distance(at) ? b - a : a - b);
        break;
    }
    if (along.length() <= 0.0) {
        *why = "no route line at that point";
        return 0;
    }
    const CString file(fromUtf8(s.text));
    const mgUnitVector_c z(along);
    const mgUnitVector_c x(std::fabs(z.z()) < 0.9 ? mgVector_c(0, 0, 1).cross(z) : mgVector_c(1, 0, 0).cross(z));
    // The same part still under the cursor is the one placement moving on:
    // it follows the cursor, and the step that placed it stays the only one.
    if (moComponent_c* held = top->hasActiveBrepView() ? top->activeBrepView()->getDragComponent() : nullptr;
        held && held->parent() == edited && held->file().CompareNoCase(file.str().c_str()) == 0) {
        held->setTransform(mgXform_c::frame(at, x, z.cross(x), z));
        hostLogLine("dragged over the route " + toUtf8(held->name().str()));
        return 1;
    }
    moModel_c* model = uiModelDoc_c::modelForInsert(file, why);
    if (!model) return 0;
    auto* preview = new moReference_c(suFullPath_c(file).getName() + L"-1", file);
    preview->setModel(model);
    // The part comes in the configuration it was saved in.
    if (model->configurationMgr()) preview->setReferencedConfiguration(model->configurationMgr()->getActiveName());
    preview->setTransform(mgXform_c::frame(at, x, z.cross(x), z));
    // The part placed in the route sub-assembly is one undo step.
    auto undo = std::make_unique<dragOverUndo_c>(top, sk, edited);
    edited->addComponent(preview);
    undo->setPreview(preview, edited);
    top->getUndoStack()->push(undo.release());
    top->activeBrepView()->setDragComponent(preview);
    hostLogLine("dragged over the route " + toUtf8(preview->name().str()));
    return 1;
}

// The route line that ends at route sketch point (X, Y, Z), as a handle
// of the route sketch; invalid when there is none.
sgEntHandle lineEndingAt(sgSketch* sk, const double* at) {
    int index = -1;
    if (!sk || !sk->pointExists(mgPoint_c(at[0], at[1], at[2]), &index)) return sgEntHandle();
    suDynamicArray<sgEntHandle> using_;
    sgPointHandle(sk, index).getEntitiesUsingPoint(-1, 1, nullptr, &using_);
    for (const sgEntHandle& e : using_)
        if (e.getType() == sgEntHandle::typeLine && !e.isConstructionGeom()) return e;
    return sgEntHandle();
}

// The host's electrical hooks on the edited route; -1 for another hook.
int electricalHook(uiAssemblyDoc_c* routeDoc, sgSketch* sk, const hostScriptStep_s& s, std::string* why) {
    if (s.name == "wire-lists") {
        hostLogLine("wire lists answered " + std::to_string(routeDoc->writeFromToAndWireRouteLists()));
    } else if (s.name == "cable-library") {
        routeDoc->openCableWireLibrary();
    } else if (s.name == "component-library") {
        routeDoc->openComponentLibrary();
    } else if (s.name == "electrical-store") {
        hostLogLine("electrical store " + std::to_string(s.value) + " answered " +
                    std::to_string(routeDoc->updateRouteFromElectricalStore(s.value)));
    } else if (s.name == "segment-data") {
        routeDoc->updateSegmentDataFromStore();
        hostLogLine("segment data reloaded");
    } else if (s.name == "sketch-map") {
        routeDoc->updateSketchMap();
        hostLogLine("sketch map updated");
    } else if (s.name == "duct-count") {
        hostLogLine("duct count " + std::to_string(routeDoc->getDuctCount(s.value)));
    } else if (s.name == "electrical-components") {
        hostLogLine("electrical components " + std::to_string(routeDoc->hasElectrcialComponents()));
    } else if (s.name == "segment-entities") {
        const sgEntHandle line = lineEndingAt(sk, s.point);
        if (!line.isValid()) return scriptFail(why, "no route line ends there");
        suObList list;
        routeDoc->getElectricalSegmentEntities(line, &list, nullptr);
        hostLogLine("segment entities " + std::to_string(list.GetCount()));
        list.deleteAll();
    } else if (s.name == "route-value") {
        const sgEntHandle line = s.value ? lineEndingAt(sk, s.direction) : sgEntHandle();
        if (s.value && !line.isValid()) return scriptFail(why, "no route line ends there");
        const int answer =
            routeDoc->setRouteValueForSegH(s.value ? &line : nullptr, CString(fromUtf8(s.text)), s.point[0], 0);
        hostLogLine("route value " + s.text + " answered " + std::to_string(answer));
    } else {
        return -1;
    }
    return 1;
}
}  // namespace

int runHostEditStep(const hostScriptStep_s& s, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiAssemblyDoc_c* routeDoc = top ? top->getActiveRoute() : nullptr;
    moModel_c* edited = top ? top->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route = routeOfModel(edited);
    if (!routeDoc || !route || !hostRouteHooks_c::isRouteDocument(routeDoc)) {
        *why = "no route is being edited";
        return 0;
    }
    if (s.name == "change-route") {
        hostLogLine("change route answered " + std::to_string(routeDoc->ModifyRouteDiameter(0)));
        return 1;
    }
    if (s.name == "align-with-sketch") {
        // The host's aligner of the selected components; both can be aligned.
        moComponent_c* comps[2] = {nullptr, nullptr};
        int n = 0;
        for (uoSelectedObj_c* item : top->getSelectionMan()->items())
            if (item->isSelComp() && n < 2) comps[n++] = item->getLocaleComponent();
        uiSketchAligner_c aligner(comps[0], comps[1]);
        aligner.setAlignable(comps[0], 1);
        aligner.setAlignable(comps[1], 1);
        hostLogLine("align with sketch answered " +
                    std::to_string(routeDoc->doAlignWithSketch(nullptr, &aligner, &aligner)));
        return 1;
    }
    sgSketch* sk = route->getRouteSketch();
    if (s.name == "drag-over") return dragOver(top, edited, sk, s, why);
    if (int done = electricalHook(routeDoc, sk, s, why); done >= 0) return done;
    if (s.name == "removed-pipe-length") {
        // The host took the pipe of the route line out of the route: the
        // route document holds the line at its length. The hook answers
        // nothing; the route's undo step and sketch show what it did.
        const sgEntHandle end = lineEndingAt(sk, s.point);
        if (!end.isValid()) return scriptFail(why, "no route line ends there");
        sgLineHandle line(sk, end.getIndex());
        routeDoc->updateRemovedPipeLength(&line, 0);
        hostLogLine("removed pipe length updated on route line " + std::to_string(line.getIndex()));
        return 1;
    }
    // rules
    int index = -1;
    if (!sk || !sk->pointExists(mgPoint_c(s.point[0], s.point[1], s.point[2]), &index)) {
        *why = "no route sketch point there";
        return 0;
    }
    CStringArray names;
    for (std::istringstream in(s.text); !in.eof();) {
        std::string n;
        std::getline(in, n);
        if (!n.empty()) names.Add(CString(fromUtf8(n)));
    }
    sgPointHandle point(sk, index);
    const CString config = routeDoc->OnDisplayXmlRules(names, point);
    hostLogLine("rules display configuration " + toUtf8(config.str()));
    // The drop is over: nothing is under the cursor any more.
    if (top->hasActiveBrepView()) top->activeBrepView()->setDragComponent(nullptr);
    return 1;
}
