#include "app/hostReuseScript.h"
#include "app/CAmApp.h"
#include "app/hostScriptSupport.h"
#include "app/hostVerbUndo.h"
#include "log/hostLog.h"
#include "log/utf8.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "routing/routeStorageNodes.h"
#include "ui/asmuiDragDropCmd.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiComponentMoveUndoObject.h"
#include "ui/uiEditScope.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace {
// The newest command that drags something into a view.
asmuiDragDropCmd_c* dragUnderWay() {
    const std::vector<uiBaseCommand_c*>& running = uiCommandManager_c::get().runningCommands();
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if ((*it)->IsKindOf(RUNTIME_CLASS(asmuiDragDropCmd_c)) && static_cast<asmuiDragDropCmd_c*>(*it)->isDragging())
            return static_cast<asmuiDragDropCmd_c*>(*it);
    return nullptr;
}
}  // namespace

bool parseHostReuseLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step, std::string* error) {
    std::istringstream in(rest);
    std::vector<std::string> words = scriptWords(in);
    double first = 0.0;
    const bool dropAt = verb == "drop" && !words.empty() && scriptNumber(words[0], &first);
    if (verb != "re-use" && verb != "end-edit" && verb != "end-sketch" && verb != "edit-in-context" && !dropAt)
        return false;
    step->verb = hostScriptVerb_e::reuse;
    step->name = verb;
    error->clear();
    if (verb == "edit-in-context") {
        if (words.size() != 1) *error = "edit-in-context needs one component name";
        else step->text = words[0];
        return true;
    }
    if (!dropAt) {
        if (!words.empty()) *error = verb + " takes nothing more";
        return true;
    }
    const bool empty = words.size() == 4 && words[3] == "empty";
    if ((words.size() != 3 && !empty) || !scriptNumber(words[0], &step->point[0]) ||
        !scriptNumber(words[1], &step->point[1]) || !scriptNumber(words[2], &step->point[2]))
        *error = "drop needs X Y Z (metres) and maybe empty";
    step->value = empty ? 1 : 0;
    return true;
}

int runHostReuseStep(const hostScriptStep_s& s, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!top) return scriptFail(why, "no assembly is open");
    if (s.name == "re-use") {
        uiAssemblyDoc_c* routeDoc = top->getActiveRoute();
        if (!routeDoc) return scriptFail(why, "no route is being edited");
        routeDoc->reUseRoute();
        return 1;
    }
    if (s.name == "end-sketch") {
        // The sketch closes; the route sub-assembly stays the edit target.
        if (!top->getSketchInProgress()) return scriptFail(why, "no sketch is being edited");
        top->endSketchEdit(0);
        return 1;
    }
    if (s.name == "edit-in-context") {
        moComponent_c* comp = top->findComponentByName(CString(fromUtf8(s.text)));
        if (!comp || !comp->getModel(1) || comp->getModel(1)->kind() != moModel_c::kindAssembly)
            return scriptFail(why, "no sub-assembly " + s.text);
        uiEditScope_c scope(comp);
        return top->setupForEdit(&scope) ? 1 : scriptFail(why, "cannot edit " + s.text + " in context");
    }
    if (s.name == "end-edit") {
        if (top->getSketchInProgress()) top->endSketchEdit(0);
        // A plain sub-assembly edited in place is so no more; a route
        // sub-assembly keeps the mark its route edit gave it.
        moModel_c* target = top->getEditTargetModel();
        if (target && target != top->getModel() && !isRouteAssembly(target)) target->setEditedInPlace(0);
        top->setEditTargetModel(nullptr);
        return 1;
    }
    asmuiDragDropCmd_c* cmd = dragUnderWay();
    if (!cmd) return scriptFail(why, "no drag is under way");
    uiBaseView_c* view = top->activeBrepView();
    const mgPoint_c at(s.point[0], s.point[1], s.point[2]);
    const CPoint pt = view->modelToScreenPt(at);
    view->setCursorHit(s.value ? nullptr : &at);
    // What the drop may change: the placements and contents of the plant
    // and of the edited route assembly, and the route sketch. Changed, it
    // is one step ("Re-Use Route"), unless the drop made its own.
    moModel_c* edited = top->getEditTargetModel();
    moFabricatedRoute_c* route = routeOfModel(edited);
    std::vector<moModel_c*> models{top->getModel()};
    if (edited && edited != top->getModel()) models.push_back(edited);
    // The route the drop copies, a route sub-assembly of the plant, takes
    // the family identity it shares with its copies as a custom property.
    forEachRouteNode(top->getModel(), [&](moComponent_c* c, moFabricatedRoute_c*, const std::wstring&) {
        if (moModel_c* m = c->getModel(0); m && std::find(models.begin(), models.end(), m) == models.end())
            models.push_back(m);
    });
    auto step = std::make_unique<uiComponentMoveUndoObject_c>(top, route ? route->getRouteSketch() : nullptr, models);
    step->setName(L"Re-Use Route");
    const std::string before = hostVerbUndo_c::savedState(top);
    const int depth = top->getUndoStack()->size();
    // The command may end itself in its drop: nothing of it is used after.
    // A drag that left the view after a refused drop enters it again.
    cmd->runHook([&] {
        if (cmd->hasLeftView()) cmd->onDragEnter(view, 0, pt);
        cmd->onDragOver(view, 0, pt);
        return cmd->onDrop(view, 0, pt);
    });
    // A refused drop leaves the drag going until the page cancels it, but
    // not its preview: the message box took the cursor out of the view, and
    // the plant is as it was before the drop. Only a drop that ended the
    // drag is a step.
    if (asmuiDragDropCmd_c* going = dragUnderWay(); going == cmd) cmd->runHook([&] { return cmd->onDragLeave(view); });
    view->setCursorHit(nullptr);
    view->setDragComponent(nullptr);
    if (!dragUnderWay() && top->getUndoStack()->size() == depth && hostVerbUndo_c::savedState(top) != before)
        top->getUndoStack()->push(step.release());
    return 1;
}
