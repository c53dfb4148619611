#include "app/hostSpoolScript.h"
#include "afx/CString.h"
#include "app/hostSpoolOps.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRedoList.h"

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
    if (verb != "spools" && verb != "create-spool" && verb != "dissolve" && verb != "redo" && verb != "popup")
        return false;
    step->verb = hostScriptVerb_e::spool;
    step->name = verb;
    error->clear();
    std::istringstream in(rest);
    if (verb == "redo") {
        if (!rest.empty()) *error = "redo takes nothing";
        return true;
    }
    if (verb == "dissolve" || verb == "popup") {
        std::string name, more;
        in >> name >> more;
        if (name.empty() || !more.empty()) *error = verb + " needs one spool folder name";
        step->text = name;
        return true;
    }
    if (verb == "create-spool") {
        // text: the name, then the adjoining components, one a line.
        in >> step->text;
        step->value = 0xffffff;
        if (step->text.empty()) *error = "create-spool needs a name";
        std::string w;
        bool adjoining = false;
        while (error->empty() && in >> w) {
            if (!adjoining && w == "colour") {
                std::string c;
                in >> c;
                unsigned long v = 0;
                size_t used = 0;
                try {
                    v = std::stoul(c, &used, 0);
                } catch (...) { used = 0; }
                if (c.empty() || used != c.size() || v > 0xffffff) *error = "create-spool colour needs 0 to 0xffffff";
                step->value = static_cast<int>(v);
            } else if (!adjoining && w == "adjoining") {
                adjoining = true;
            } else if (adjoining) {
                step->text += "\n" + w;
            } else {
                *error = "create-spool NAME [colour C] [adjoining NAME...]";
            }
        }
        if (error->empty() && adjoining && step->text.find('\n') == std::string::npos)
            *error = "create-spool adjoining needs a component name";
        return true;
    }
    std::string route, more;
    in >> route >> more;
    if (route.empty() || !more.empty()) *error = "spools needs one route name";
    step->text = route;
    return true;
}

int runHostSpoolStep(const hostScriptStep_s& s, std::string* why) {
    if (s.name == "spools") return listSpools(s.text, why);
    if (s.name == "redo") {
        uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
        if (!top || top->getRedoList()->size() == 0) {
            *why = "nothing to redo";
            return 0;
        }
        if (top->getRedoList()->pop()) return 1;
        *why = "the redo was refused";
        return 0;
    }
    hostSpoolOps_c* ops = hostSpoolOps_c::installed();
    if (!ops) {
        *why = "the routing library is not loaded";
        return 0;
    }
    if (s.name == "dissolve") return ops->dissolve(s.text, why);
    if (s.name == "popup") return ops->popup(s.text, why);
    if (s.name == "create-spool") {
        std::vector<std::string> words;
        std::istringstream in(s.text);
        for (std::string w; std::getline(in, w);) words.push_back(w);
        const std::string name = words.front();
        words.erase(words.begin());
        return ops->createSpool(name, static_cast<unsigned long>(s.value), words, why);
    }
    *why = "unknown spool line";
    return 0;
}
