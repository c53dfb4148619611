#include "app/hostSpoolScript.h"
#include "afx/CString.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "ui/uiModelDoc.h"

#include <algorithm>
#include <sstream>

namespace {
// A spool folder is the route's when one of its spool components is a
// component of the route's assembly.
bool isFolderOfRoute(const moRoutingSpoolFolder_c& folder, const moModel_c& routeAssembly) {
    const auto& comps = routeAssembly.getComponents();
    return std::any_of(folder.getSpoolComponents().begin(), folder.getSpoolComponents().end(),
                       [&](moComponent_c* c) { return std::find(comps.begin(), comps.end(), c) != comps.end(); });
}

int listSpools(const std::string& routeName, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moComponent_c* comp = top ? top->findComponentByName(CString(fromUtf8(routeName))) : nullptr;
    moModel_c* m = comp ? comp->getModel(0) : nullptr;
    if (!isRouteAssembly(m) || !top->getModel()) {
        *why = "no route " + routeName;
        return 0;
    }
    std::vector<moRoutingSpoolFolder_c*> folders;
    for (moFtrFolder_c* f : top->getModel()->getFeatureFolders())
        if (f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)) &&
            isFolderOfRoute(*static_cast<moRoutingSpoolFolder_c*>(f), *m))
            folders.push_back(static_cast<moRoutingSpoolFolder_c*>(f));
    hostLogLine("spools " + routeName + ": " + std::to_string(folders.size()) + " folders");
    for (moRoutingSpoolFolder_c* f : folders)
        hostLogLine("spool " + toUtf8(f->getName().str()) + ": " + std::to_string(f->getSpoolComponents().size()) +
                    " components, " + std::to_string(f->getAdjoiningComponents().size()) + " adjoining, " +
                    std::to_string(f->getSegments().size()) + " segments");
    return 1;
}
}  // namespace

bool parseHostSpoolLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step, std::string* error) {
    if (verb != "spools") return false;
    step->verb = hostScriptVerb_e::spool;
    error->clear();
    std::istringstream in(rest);
    std::string route, more;
    in >> route >> more;
    if (route.empty() || !more.empty()) *error = "spools needs one route name";
    step->name = verb;
    step->text = route;
    return true;
}

int runHostSpoolStep(const hostScriptStep_s& s, std::string* why) {
    if (s.name == "spools") return listSpools(s.text, why);
    *why = "unknown spool line";
    return 0;
}
