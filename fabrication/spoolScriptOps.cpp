#include "fabrication/spoolScriptOps.h"
#include "afx/suObList.h"
#include "fabrication/rtRoutingSpoolFolderUndoObject.h"
#include "fabrication/spoolIds.h"
#include "fabrication/uoSelRoutingSpool.h"
#include "log/hostLog.h"
#include "model/documentWriter.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRoutingSpoolFolder.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "sketch/utStatus.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"

#include <memory>

namespace {
// The component of that name in the top assembly or in the edited route.
moComponent_c* componentNamed(uiAssemblyDoc_c* top, const CString& name) {
    if (moComponent_c* c = top->findComponentByName(name)) return c;
    moModel_c* edited = top->getEditTargetModel();
    return edited ? edited->findComponentByName(name) : nullptr;
}

// What a spool changes: the top's folders and the route assembly's
// segments, as their documents would be written.
std::string spoolStateOf(uiAssemblyDoc_c* top, uiAssemblyDoc_c* routeDoc) {
    std::string out;
    for (moModel_c* m : {top->getModel(), routeDoc->getModel()}) {
        if (!m) continue;
        docData_s d;
        d.type = m->kind();
        d.model = m;
        out += documentBytes(d, std::wstring());
        d.model = nullptr;
    }
    return out;
}
}  // namespace

int spoolScriptOps_c::createSpool(const std::string& name, unsigned long colour,
                                  const std::vector<std::string>& adjoining, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiAssemblyDoc_c* active = top ? top->getActiveRoute() : nullptr;
    if (!active || !active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))) {
        *why = "no route is being edited";
        return 0;
    }
    suObList others;
    for (const std::string& n : adjoining) {
        moComponent_c* c = componentNamed(top, CString(fromUtf8(n)));
        if (!c) {
            *why = "no component " + n;
            return 0;
        }
        others.AddTail(c);
    }
    utStatus_c status;
    // The folders as they are before the spool is filed: the verb's own undo
    // step, unless the command pushed one (it does when other spools give up
    // parts).
    auto* routeDoc = static_cast<uiRouteFab_c*>(active);
    auto undo = std::make_unique<rtRoutingSpoolFolderUndoObject>(
        top, top->getModel(), nullptr, ut_LoadString(kTextSpool), routeDoc->getMoFabricatedRoute());
    const int steps = top->getUndoStack()->size();
    const int answer =
        routeDoc->createSpool(CString(fromUtf8(name)), colour, nullptr, nullptr, &others, colour, &status, 0);
    hostLogLine("create spool answered " + std::to_string(answer) + " status " + std::to_string(status.getMsgId()));
    if (answer == 1 && top->getUndoStack()->size() == steps) top->getUndoStack()->push(undo.release());
    return 1;
}

namespace {
// Spool folder NAME (any case) of the top assembly, or null with the reason.
moRoutingSpoolFolder_c* spoolFolderNamed(uiAssemblyDoc_c* top, const std::string& name, std::string* why) {
    moModel_c* model = top ? top->getModel() : nullptr;
    if (model)
        for (moFtrFolder_c* f : model->getFeatureFolders())
            if (f->getName().CompareNoCase(CString(fromUtf8(name))) == 0 &&
                f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)))
                return static_cast<moRoutingSpoolFolder_c*>(f);
    *why = "no spool folder " + name;
    return nullptr;
}
}  // namespace

int spoolScriptOps_c::popup(const std::string& name, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moRoutingSpoolFolder_c* folder = spoolFolderNamed(top, name, why);
    if (!folder) return 0;
    uoSelRoutingSpool_c sel(top, folder);
    std::vector<std::pair<int, CString>> items;
    sel.doPopup(&items);
    hostLogLine("popup of " + toUtf8(folder->getName().str()) + ": " + std::to_string(items.size()) + " items");
    return 1;
}

int spoolScriptOps_c::dissolve(const std::string& name, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moRoutingSpoolFolder_c* folder = spoolFolderNamed(top, name, why);
    if (!folder) return 0;
    // The undo step first, then the change, as the host's pending command does.
    uoSelRoutingSpool_c sel(top, folder);
    sel.setPendingCommand(uoSelRoutingSpool_c::kDissolveCommand);
    if (uiUndoObject_c* u = sel.createUndoObject(L"Dissolve")) top->getUndoStack()->push(u);
    return sel.dissolveSpoolFolder();
}

int spoolScriptOps_c::editSpool(std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiAssemblyDoc_c* active = top ? top->getActiveRoute() : nullptr;
    if (!active || !active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))) {
        *why = "no route is being edited";
        return 0;
    }
    // As for a new spool: the folders and the route's segments as they are
    // before the page, the verb's own undo step when the spool was filed and
    // the command pushed none. A refused or cancelled spool changes nothing
    // and leaves no step.
    auto* routeDoc = static_cast<uiRouteFab_c*>(active);
    moFabricatedRoute_c* route = routeDoc->getMoFabricatedRoute();
    auto undo = std::make_unique<rtRoutingSpoolFolderUndoObject>(top, top->getModel(), nullptr,
                                                                 ut_LoadString(kTextEditSpool), route);
    const int steps = top->getUndoStack()->size();
    const std::string before = spoolStateOf(top, active);
    routeDoc->editOrDeriveSpool();
    if (top->getUndoStack()->size() == steps && spoolStateOf(top, active) != before)
        top->getUndoStack()->push(undo.release());
    return 1;
}
