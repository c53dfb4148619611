#include "app/hostEditScript.h"
#include "afx/CStringArray.h"
#include "app/hostRouteHooks.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiSketchAligner.h"
#include "ui/uoSelectedObj.h"

#include <sstream>

namespace {
bool readNumbers(std::istringstream& in, double* out, int n) {
    for (int i = 0; i < n; ++i)
        if (!(in >> out[i])) return false;
    return true;
}
}  // namespace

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
        if (!readNumbers(in, step->point, 3)) *error = "route-hook rules needs X Y Z [NAME...]";
        std::string w;
        while (in >> w) step->text += (step->text.empty() ? "" : "\n") + w;
    } else {
        *error = "route-hook needs change-route, align-with-sketch or rules";
    }
    return true;
}

int runHostEditStep(const hostScriptStep_s& s, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiAssemblyDoc_c* routeDoc = top ? top->getActiveRoute() : nullptr;
    moModel_c* edited = top ? top->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route =
        isRouteAssembly(edited) ? static_cast<moRouteAssembly_c*>(edited)->getRoute() : nullptr;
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
    // rules
    sgSketch* sk = route->getRouteSketch();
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
    return 1;
}
