#include "app/hostRouting.h"
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "app/appRouteDocCreator.h"
#include "app/hostDocumentEvents.h"
#include "app/hostRouteDialogScript.h"
#include "app/hostRouteHooks.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/documentWriter.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteLibrary.h"
#include "routing/moRouteOptions.h"
#include "routing/routePropertyDocumentData.h"
#include "sketch/sgDimension.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/asmRouteCompUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelRoute.h"
#include "ui/uoSelectedObj.h"
#include "win/files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

namespace {
std::string utf8(const CString& s) {
    return toUtf8(s.str());
}

uiAssemblyDoc_c* activeRoute(uiAssemblyDoc_c* top, std::string* why) {
    uiAssemblyDoc_c* route = top ? top->getActiveRoute() : nullptr;
    if (!route && why) *why = "no route is being edited";
    return route;
}

}  // namespace

std::string hostRouting_c::describeRouteProperties(moFabricatedRoute_c& route) {
    const moPropertySketchMap_c* map = route.getPropertySketchMap();
    sgSketch* sk = route.getRouteSketch();
    if (!map) return std::string();
    std::string text;
    if (const moBaseRouteProperty_c* p = map->getDefaultProperty()) text = routePropertyToJson(*p).dump() + "\n";
    for (int type : {sgEntHandle::typeLine, sgEntHandle::typeArc, sgEntHandle::typeSpline})
        for (int i = 0; sk && i < sk->slotCount(type); ++i) {
            const sgEntHandle ent(sk, i, type);
            if (const moBaseRouteProperty_c* p = ent.isValid() ? map->getProperty(&ent) : nullptr)
                text += std::to_string(type) + " " + std::to_string(i) + " " + std::to_string(p->routeSegmentId()) +
                        " " + routePropertyToJson(*p).dump() + "\n";
        }
    return text;
}

std::string hostRouting_c::describeSketch(const sgSketch& sk, bool liveOnly) {
    std::string s;
    char buf[160];
    auto flags = [](const sgEntHandle& h) {
        char f[64];
        std::snprintf(f, sizeof f, " %d%d%d%d%d %d", h.isConstructionGeom(), h.isExternal(1), h.isNotPermanent(),
                      h.isTempRatsEnt(), h.isContour(), h.getColor());
        return std::string(f);
    };
    for (int i = 0; i < sk.slotCount(0); ++i) {
        sgPointHandle p(&sk, i);
        if (!p.isValid()) {
            if (!liveOnly) s += "p-\n";
            continue;
        }
        mgPoint_c q = p.getPoint();
        std::snprintf(buf, sizeof buf, "p%s %.17g %.17g %.17g %d", liveOnly ? std::to_string(i).c_str() : "", q.x(),
                      q.y(), q.z(), p.getPointType());
        s += std::string(buf) + flags(p) + "\n";
    }
    for (int t = 1; t <= 3; ++t)
        for (int i = 0; i < sk.slotCount(t); ++i) {
            sgSegmentHandle e(sgEntHandle(&sk, i, t));
            if (!e.isValid()) {
                if (!liveOnly) s += "e-\n";
                continue;
            }
            s += "e" + std::to_string(t) + (liveOnly ? ":" + std::to_string(i) : std::string()) + " " +
                 std::to_string(e.getStartPointHandle().getIndex()) + " " +
                 std::to_string(e.getEndPointHandle().getIndex()) + flags(e) + "\n";
        }
    for (int i = 0; i < sk.relationCount(); ++i) {
        const sgRelation_s* r = sk.getRelation(i);
        if (liveOnly && r->deleted) continue;
        s += "r " + std::to_string(r->kind) + " " + std::to_string(r->deleted) + " " + std::to_string(r->state) + " " +
             std::to_string(r->stopRoutingFlipping);
        for (int k = 0; k < r->entCount; ++k)
            s += " " + std::to_string(r->ents[k].getType()) + ":" + std::to_string(r->ents[k].getIndex());
        s += "\n";
    }
    for (int i = 0; i < sk.displayDimCount(); ++i) {
        const sgDimension_s* d = sk.getDisplayDim(i);
        if (liveOnly && d->deleted) continue;
        std::snprintf(buf, sizeof buf, "d %d %.17g %d %d", d->kind, d->value, d->driving, d->deleted);
        s += buf;
        for (int k = 0; k < d->entCount; ++k)
            s += " " + std::to_string(d->ents[k].getType()) + ":" + std::to_string(d->ents[k].getIndex());
        s += "\n";
    }
    return s;
}

namespace {
uint32_t fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}
}  // namespace

int hostRouting_c::startRoute(uiAssemblyDoc_c* top, const CString& compName, double stubLength, double bendRadius,
                              const CString& templatePath, std::string* why) {
    moModel_c* own = top ? top->getModel() : nullptr;
    moComponent_c* comp = nullptr;
    if (own)
        for (moComponent_c* c : own->getComponents())
            if (c->name().CompareNoCase(compName) == 0) comp = c;
    if (!comp) {
        *why = "no component " + utf8(compName) + " in the assembly";
        return 0;
    }
    moModel_c* part = comp->getModel(0);
    if (!part || part->getConnectionPoints().empty()) {
        *why = "component " + utf8(compName) + " has no connection points";
        return 0;
    }
    return startRouteAt(top, comp, part->getConnectionPoints().front(), stubLength, bendRadius, templatePath, why);
}

namespace {
// The files of the route assemblies the open documents hold: an empty
// route file the start-route dialog made for one of them stays.
std::vector<std::wstring> routeFilesInUse() {
    std::vector<std::wstring> files;
    for (uiModelDoc_c* d : am_GetApp()->documents()) {
        if (isRouteAssembly(d->getModel())) files.push_back(d->GetPathName().str());
        if (d->getModel())
            for (moComponent_c* c : d->getModel()->getComponents())
                if (isRouteAssembly(c->getModel(0)))
                    files.push_back(c->getModel(0)->pathName().IsEmpty() ? c->file().str()
                                                                         : c->getModel(0)->pathName().str());
    }
    return files;
}
}  // namespace

namespace {
// What a route start's drop may change before the route document is asked
// to start: the assembly's components in order, its edit target, its
// active route and whether it routes.
struct startBefore_s {
    std::vector<moComponent_c*> comps;
    moModel_c* target = nullptr;
    uiAssemblyDoc_c* active = nullptr;
    int routing = 0;
};

startBefore_s beforeRouteStart(uiAssemblyDoc_c* top) {
    startBefore_s was;
    if (!top || !top->getModel()) return was;
    was.comps = top->getModel()->getComponents();
    was.target = top->hasValidEditTarget() ? top->getEditTargetModel() : nullptr;
    if (uiRouteAppCtrl_c* ctrl = top->getActiveRouteApp()) {
        was.active = ctrl->getActiveRoute();
        was.routing = ctrl->isAmRouting();
    }
    return was;
}

// A refused start is taken back whole, as though the component had never
// been dropped: the route document the drop made goes, so does the route
// sub-assembly it placed, the component it started at goes back to its
// place, and the assembly is edited and routed as before. A start that
// made a route, or whose page's wait closed the assembly, leaves nothing
// here to take back.
void takeBackRouteStart(uiAssemblyDoc_c* top, const startBefore_s& was, uiAssemblyDoc_c* routeDoc) {
    if (!top || !am_GetApp()->isOpen(top) || !top->getModel()) return;
    moModel_c* own = top->getModel();
    std::vector<moComponent_c*> placed;
    for (moComponent_c* c : own->getComponents())
        if (std::find(was.comps.begin(), was.comps.end(), c) == was.comps.end()) placed.push_back(c);
    for (moComponent_c* c : placed)
        if (isRouteAssembly(c->getModel(0)) && static_cast<moRouteAssembly_c*>(c->getModel(0))->getRoute()) return;
    if (uiRouteAppCtrl_c* ctrl = top->getActiveRouteApp()) {
        if (routeDoc && ctrl->getActiveRoute() == routeDoc) ctrl->setActiveRoute(was.active, 0);
        ctrl->setAmRouting(was.routing);
    }
    // Its destructor takes it off the controller that keeps it.
    delete routeDoc;
    if ((top->hasValidEditTarget() ? top->getEditTargetModel() : nullptr) != was.target)
        top->setEditTargetModel(was.target ? was.target : own);
    for (size_t i = 0; i < was.comps.size(); ++i) {
        moComponent_c* c = was.comps[i];
        if (c->parent() == own) continue;
        if (moModel_c* in = c->parent()) in->removeComponent(c);
        // Back at its place: a saved assembly lists its components in order.
        std::vector<moComponent_c*> after(
            own->getComponents().begin() + static_cast<long>(std::min(i, own->getComponents().size())),
            own->getComponents().end());
        for (moComponent_c* a : after) own->removeComponent(a);
        own->addComponent(c);
        for (moComponent_c* a : after) own->addComponent(a);
    }
    for (moComponent_c* c : placed) {
        own->removeComponent(c);
        hostLogLine("route assembly taken back " + utf8(c->name()));
        delete c;
    }
    // The drop's note names a sub-assembly that is gone.
    asmRouteCompUndoObject::noteStartComponent(nullptr, nullptr, nullptr, -1);
}
}  // namespace

int hostRouting_c::startRouteAt(uiAssemblyDoc_c* top, moComponent_c* comp, const moConnectionPoint_c* cp,
                                double stubLength, double bendRadius, const CString& templatePath, std::string* why) {
    const startBefore_s was = beforeRouteStart(top);
    uiAssemblyDoc_c* routeDoc = cp ? prepareRouteStart(top, comp, templatePath, why) : nullptr;
    if (!routeDoc) {
        // A cancelled or refused start leaves no empty route file behind.
        takeBackRouteStart(top, was, nullptr);
        winFiles_c::get().removeEmptyProbeFiles(routeFilesInUse());
        return 0;
    }
    moBaseRouteProperty_c property;
    property.setRouteType(cp->getRouteType());
    property.setSubType(cp->getRouteSubType());
    property.setValue(moBaseRouteProperty_c::valDiameter, cp->getDiameter());
    property.setValue(moBaseRouteProperty_c::valStubLength, stubLength);
    property.setValue(moBaseRouteProperty_c::valBendRadius, bendRadius);
    // The library parts, as the routing preferences give them to a new route.
    uiEnvironment_c* env = uiEnvironment_c::get();
    property.setPartFileName(env->getString(prefRoutePipeName));
    property.setElbowFolder(env->getString(prefRouteElbowPath));
    property.setCouplingFolder(env->getString(prefRouteCouplingPath));
    property.setUsesStockLength(env->getBOOL(prefRouteStockLengths));
    // The coupling at stock lengths, as the route's page proposes it: the
    // coupling folder's part of the route's diameter, with its laying length.
    const CString couplings = env->getRouteLibPath(0) + L"\\" + env->getString(prefRouteCouplingPath);
    const CString coupling = moRouteLibrary_c::findPart(couplings, cp->getDiameter(), 0.0);
    if (const moRouteLibrary_c::part_s* part = coupling.IsEmpty() ? nullptr : moRouteLibrary_c::part(coupling)) {
        double length = 0.0;
        moRouteLibrary_c::number(part->props, L"Coupling Length", &length);
        property.setCouplingPartFileName(coupling);
        property.setCouplingLength(length);
    }
    // The tube's minimum bend radius, as the route's page shows it beside
    // the bend radius: from the configuration of the route's tube part
    // whose outside diameter is the route's.
    CString partFile = env->getString(prefRoutePipeName);
    if (!partFile.IsEmpty() && partFile.Find(L':') < 0) partFile = env->getRouteLibPath(0) + L"\\" + partFile;
    if (const moRouteLibrary_c::part_s* part = partFile.IsEmpty() ? nullptr : moRouteLibrary_c::part(partFile))
        for (const moRouteLibrary_c::config_s& c : part->configs) {
            double od = 0.0, least = 0.0;
            if (moRouteLibrary_c::number(c.props, L"Outside Diameter", &od) &&
                std::fabs(od - cp->getDiameter()) <= 1e-6 &&
                moRouteLibrary_c::number(c.props, L"Minimum Bend Radius", &least) && least > 0.0) {
                property.setMinBendRadius(least);
                break;
            }
        }
    moRouteOptions_c options;
    int started = hostRouteHooks_c::startRoute(routeDoc, nullptr, &property, &options, comp, 0);
    hostLogLine("route start answered " + std::to_string(started));
    // A route the start made was made in the assembly it was started in.
    if (moModel_c* target = top->getEditTargetModel(); isRouteAssembly(target))
        if (moFabricatedRoute_c* route = static_cast<moRouteAssembly_c*>(target)->getRoute();
            route && !route->getModelContext())
            route->setModelContext(top);
    if (!started) {
        *why = "the route start was refused";
        takeBackRouteStart(top, was, routeDoc);
        winFiles_c::get().removeEmptyProbeFiles(routeFilesInUse());
        return 0;
    }
    // The drop added a component to the assembly.
    hostDocumentEvents_c::componentAddedOrRemoved(top, 1);
    return started;
}

uiAssemblyDoc_c* hostRouting_c::prepareRouteStart(uiAssemblyDoc_c* top, moComponent_c* comp,
                                                  const CString& templatePath, std::string* why) {
    moModel_c* own = top ? top->getModel() : nullptr;
    if (!own || !comp || comp->parent() != own) {
        *why = "no component of the assembly to start at";
        return nullptr;
    }
    uiRouteAppCtrl_c* ctrl = top->getActiveRouteApp();
    if (!ctrl || !CAmApp::routeDocCreator) {
        *why = "routing is not loaded for the assembly";
        return nullptr;
    }
    docData_s tmpl;
    std::string readWhy;
    if (!loadDocumentFile(templatePath.str(), &tmpl, &readWhy)) {
        *why = "route template not read: " + readWhy;
        return nullptr;
    }
    if (!isRouteAssembly(tmpl.model) || static_cast<moRouteAssembly_c*>(tmpl.model)->getRoute()) {
        delete tmpl.model;
        *why = "the template is no route assembly without a route";
        return nullptr;
    }

    // The new route sub-assembly, named after the first free "Route<n>".
    CString name;
    for (int n = 1; name.IsEmpty(); ++n) {
        CString candidate(L"Route" + std::to_wstring(n));
        bool taken = false;
        for (moComponent_c* c : own->getComponents()) taken = taken || c->name().CompareNoCase(candidate) == 0;
        if (!taken) name = candidate;
    }
    CString folder = top->GetPathName();
    int slash = folder.ReverseFind(L'\\');
    folder = slash >= 0 ? folder.Left(slash + 1) : CString();
    CString file = folder + name + L".qmlasm";
    if (!hostAskRouteFileName(&file)) {
        delete tmpl.model;
        *why = "the route assembly's file was not chosen";
        return nullptr;
    }
    auto* routeAsm = static_cast<moRouteAssembly_c*>(tmpl.model);
    routeAsm->setPathName(file);
    // The route's lengths are shown in the assembly's unit.
    routeAsm->setDefaultLengthUnit(own->getDefaultLengthUnit());
    auto* routeComp = new moComponent_c(name, routeAsm->pathName());
    routeComp->setModel(routeAsm);
    own->addComponent(routeComp);
    hostLogLine("route assembly placed " + utf8(name));
    // The dropped component goes into the route sub-assembly; the route
    // sub-assembly sits at the assembly's origin, so the component stays
    // where it was.
    int place = 0;
    while (own->getComponents()[place] != comp) ++place;
    own->removeComponent(comp);
    routeAsm->addComponent(comp);
    // The route start's undo puts it back there.
    asmRouteCompUndoObject::noteStartComponent(routeAsm, comp, own, place);
    top->setEditTargetModel(routeAsm);
    routeAsm->setEditedInPlace(1);

    uiBaseDoc_c* made = CAmApp::routeDocCreator->newUiRouteFab_c(static_cast<moFabricatedRoute_c*>(nullptr), top);
    if (!made || !made->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) {
        delete made;
        *why = "no route document";
        return nullptr;
    }
    auto* routeDoc = static_cast<uiAssemblyDoc_c*>(made);
    // The route was made in the assembly it was started in.
    if (moFabricatedRoute_c* route = routeAsm->getRoute(); route && !route->getModelContext())
        route->setModelContext(top);
    ctrl->setActiveRoute(routeDoc, 1);
    return routeDoc;
}

int hostRouting_c::addConnectionPoints(uiAssemblyDoc_c* top, const CString& compName, std::string* why) {
    uiAssemblyDoc_c* route = activeRoute(top, why);
    if (!route) return 0;
    moComponent_c* comp = top->findComponentByName(compName);
    if (!comp) {
        *why = "no component " + utf8(compName) + " in the assembly";
        return 0;
    }
    CAmApp* app = am_GetApp();
    const bool listed = app->isOpen(top);
    int added = hostRouteHooks_c::addCompCPointsToRoute(route, comp, 0);
    hostLogLine("connection points added answered " + std::to_string(added));
    // A page the route waited on may have closed the document.
    if (listed && !app->isOpen(top)) {
        *why = "the document closed while the route took the connection points of " + utf8(compName);
        return 0;
    }
    if (!added) *why = "the route took no connection points of " + utf8(compName);
    return added;
}

int hostRouting_c::removeConnectionPoints(uiAssemblyDoc_c* top, const CString& compName, std::string* why) {
    uiAssemblyDoc_c* route = activeRoute(top, why);
    if (!route) return 0;
    moComponent_c* comp = top->findComponentByName(compName);
    moModel_c* part = comp ? comp->getModel(0) : nullptr;
    if (!part || part->getConnectionPoints().empty()) {
        *why = "no component " + utf8(compName) + " with connection points in the assembly";
        return 0;
    }
    uiSelectionMan_c* sel = top->getSelectionMan();
    sel->clear(1, 1, 1, 0, 0, 1);
    suObList picked(10);
    for (moConnectionPoint_c* cp : part->getConnectionPoints()) {
        auto* item = new uoSelectedObj_c(uoSelType_connectionPoint, cp, top->activeBrepView());
        item->setComponents(comp, comp);
        sel->submit(item, 1, 1);
        picked.AddTail(item);
    }
    hostRouteHooks_c::removeConnectionPoints(route, &picked);
    sel->clear(1, 1, 1, 0, 0, 1);
    return 1;
}

int hostRouting_c::undo(uiAssemblyDoc_c* top, std::string* why) {
    if (!top || top->getUndoStack()->size() == 0) {
        *why = "nothing to undo";
        return 0;
    }
    const std::string name = utf8(top->getUndoStack()->top()->getName());
    if (!top->getUndoStack()->pop()) {
        *why = am_GetApp()->isOpen(top) ? "the undo of \"" + name + "\" failed" : "the document closed during the undo";
        return 0;
    }
    return 1;
}

int hostRouting_c::logRecords(uiAssemblyDoc_c* top, const CString& routeName, std::string* why) {
    moComponent_c* comp = top ? top->findComponentByName(routeName) : nullptr;
    moModel_c* m = comp ? comp->getModel(0) : nullptr;
    if (!top || !top->getModel() || (m && !isRouteAssembly(m))) {
        *why = "no route sub-assembly " + utf8(routeName);
        return 0;
    }
    // The top's bytes with its storage's streams, as its save writes them.
    auto bytesOf = [](moModel_c* model, const std::map<std::wstring, std::string>* streams = nullptr) {
        docData_s d;
        d.type = 2;
        d.model = model;
        if (streams) d.storages = *streams;
        const std::string bytes = documentBytes(d, winFiles_c::get().absolute(model->pathName().str()));
        d.model = nullptr;
        return bytes;
    };
    // Before its route start (or after its undo) the top has no such route.
    char route[32] = "none";
    if (m) std::snprintf(route, sizeof route, "%08x", digest(bytesOf(m)));
    char line[160];
    std::snprintf(line, sizeof line, "records %s: route %s, top %08x", utf8(routeName).c_str(), route,
                  digest(bytesOf(top->getModel(), &top->storages())));
    hostLogLine(line);
    return 1;
}

int hostRouting_c::editRoute(uiAssemblyDoc_c* top, const CString& routeName, std::string* why, bool picked) {
    // "." names the route of a route assembly open in its own document.
    const bool own = routeName == CString(L".");
    moComponent_c* comp = own ? nullptr : top->findComponentByName(routeName);
    moModel_c* m = own ? top->getModel() : comp ? comp->getModel(0) : nullptr;
    moFabricatedRoute_c* route = routeOfModel(m);
    uiRouteAppCtrl_c* ctrl = top->getActiveRouteApp();
    if (!route || !route->getRouteSketch() || !ctrl || !CAmApp::routeDocCreator) {
        *why = "no route to edit in " + utf8(routeName);
        return 0;
    }
    moModel_c* wasTarget = top->getEditTargetModel();
    top->setEditTargetModel(m);
    if (!own) m->setEditedInPlace(1);
    if (own && !picked) {
        // A route assembly open on its own has no component to select.
        uiBaseDoc_c* rd = CAmApp::routeDocCreator->newUiRouteFab_c(route, top);
        if (!rd || !rd->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) {
            delete rd;
            *why = "no route document for " + utf8(routeName);
            return 0;
        }
        ctrl->setActiveRoute(static_cast<uiAssemblyDoc_c*>(rd), 1);
        ctrl->setAmRouting(1);
        hostLogLine("route edited " + utf8(top->GetTitle()));
        // A page the route waited on may have closed the document.
        if (!top->iDoEditSketch(comp, route->getRouteSketch(), 0, 0)) {
            *why = "no sketch edit started in " + utf8(routeName);
            return 0;
        }
        return 1;
    }
    // The person picked the route and chose Edit Route: the route document
    // is made from the selected route, and it starts the sketch edit or
    // refuses with its message.
    uoSelFabRoute_c sel(route);
    CAmApp* app = am_GetApp();
    const bool listed = app->isOpen(top);
    uiBaseDoc_c* rd = CAmApp::routeDocCreator->newUiRouteFab_c(&sel, 1);
    // The edit's start may have waited on a page that closed the document,
    // its route controller and the route document with it.
    if (listed && !app->isOpen(top)) {
        *why = "no sketch edit started in " + utf8(routeName);
        return 0;
    }
    if (!rd || ctrl->getActiveRoute() != rd || !top->getSketchInProgress()) {
        if (ctrl->getActiveRoute() == rd) ctrl->removeActiveRoute(1, 0);
        delete rd;
        if (!own) m->setEditedInPlace(0);
        top->setEditTargetModel(wasTarget);
        hostLogLine("route not edited " + utf8(routeName));
        return 1;
    }
    hostLogLine("route edited " + utf8(routeName));
    return 1;
}

unsigned hostRouting_c::digest(const std::string& text) {
    return fnv1a(text);
}

int hostRouting_c::logSketch(uiAssemblyDoc_c* top, const CString& routeName, std::string* why, bool liveOnly) {
    moComponent_c* comp = top ? top->findComponentByName(routeName) : nullptr;
    moModel_c* m = comp ? comp->getModel(0) : nullptr;
    moFabricatedRoute_c* route = routeOfModel(m);
    if (!logRouteSketch(route, comp ? comp->name() : routeName, liveOnly)) {
        *why = "no route sketch in " + utf8(routeName);
        return 0;
    }
    return 1;
}

int hostRouting_c::logRouteSketch(moFabricatedRoute_c* route, const CString& name, bool liveOnly) {
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk) return 0;
    int relations = 0, dims = 0;
    for (int i = 0; i < sk->relationCount(); ++i) relations += sk->getRelation(i)->deleted ? 0 : 1;
    for (int i = 0; i < sk->displayDimCount(); ++i) dims += sk->getDisplayDim(i)->deleted ? 0 : 1;
    char line[256];
    std::snprintf(
        line, sizeof line,
        "route sketch %s%s: %d points, %d lines, %d arcs, %d splines, %d relations, %d dimensions, digest %08x",
        utf8(name).c_str(), liveOnly ? " live" : "", sk->count(0), sk->count(1), sk->count(2), sk->count(3), relations,
        dims, digest(describeSketch(*sk, liveOnly)));
    hostLogLine(line);
    return 1;
}
