#include "model/documentWriter.h"
#include "afx/suObArray.h"
#include "model/annotationViewDocumentData.h"
#include "model/documentFixedLengths.h"
#include "model/documentFolders.h"
#include "model/documentLimits.h"
#include "model/documentMates.h"
#include "model/documentSketch.h"
#include "model/mo3DProfileFeature.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moProfileFeature.h"
#include "model/moRefAxis.h"
#include "model/moRouteAssembly.h"
#include "model/moRouteExternalAxes.h"
#include "model/moRoutePoint.h"
#include "routing/discreteWireDocumentData.h"
#include "routing/electricalDocumentData.h"
#include "routing/flattenedRouteDocumentData.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteInLineMiddleFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFromToEntry.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/oletDocumentData.h"
#include "routing/pipeSlopeDocumentData.h"
#include "routing/ribbonDocumentData.h"
#include "routing/routePropertyDocumentData.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "win/files.h"

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

using nlohmann::ordered_json;

namespace {
std::string utf8(const CString& s) {
    return toUtf8(s.str());
}

ordered_json triple(double x, double y, double z) {
    return ordered_json::array({x, y, z});
}

// Properties under the names they were given.
ordered_json properties(const std::map<std::wstring, std::wstring>& props,
                        const std::map<std::wstring, std::wstring>& names) {
    ordered_json o = ordered_json::object();
    for (const auto& [k, v] : props) {
        auto n = names.find(k);
        o[toUtf8(n == names.end() ? k : n->second)] = toUtf8(v);
    }
    return o;
}

// A component's file as the document keeps it: relative below the
// document's folder, absolute elsewhere.
std::string relativeFile(const std::wstring& named, const std::wstring& docPath) {
    std::wstring file = winFiles_c::get().absolute(named);
    std::wstring folder = docPath.substr(0, docPath.find_last_of(L'\\') + 1);
    if (!folder.empty() && file.size() > folder.size() && lowerW(file.substr(0, folder.size())) == lowerW(folder)) {
        std::wstring rest = file.substr(folder.size());
        // A relative name that would read as a drive path stays absolute.
        if (!(rest.size() >= 2 && rest[1] == L':')) return toUtf8(rest);
    }
    return toUtf8(file);
}

// A from-to list named relative to the folder the route was read from, as
// the route written to `docPath` names it: a copy or a save under another
// folder still finds the list.
std::string fromToListFrom(const std::string& named, const std::wstring& readFrom, const std::wstring& docPath) {
    const std::wstring file = fromUtf8(named);
    if (file.empty() || file.find(L':') != std::wstring::npos || file[0] == L'\\' || readFrom.empty()) return named;
    auto folderOf = [](const std::wstring& p) {
        const std::wstring abs = winFiles_c::get().absolute(p);
        return abs.substr(0, abs.find_last_of(L'\\') + 1);
    };
    const std::wstring from = folderOf(readFrom);
    if (lowerW(from) == lowerW(folderOf(docPath))) return named;
    return relativeFile(from + file, docPath);
}

std::string fileOf(const moComponent_c& c, const std::wstring& docPath) {
    return relativeFile(c.file().str(), docPath);
}

// The route's routing stream as its document keeps it: the from-to entries
// of its connection points, each end a component reference and a
// connection point.
ordered_json routingStreamToJson(const std::vector<moFromToEntry_s>& fromTo) {
    ordered_json list = ordered_json::array();
    for (const moFromToEntry_s& e : fromTo)
        list.push_back({{"from", ordered_json::array({utf8(e.refName[0]), utf8(e.cpointName[0])})},
                        {"to", ordered_json::array({utf8(e.refName[1]), utf8(e.cpointName[1])})}});
    return {{"fromTo", std::move(list)}};
}

ordered_json placement(const mgXform_c& x) {
    ordered_json rows = ordered_json::array();
    for (int i = 0; i < 3; ++i) rows.push_back(triple(x.row(i).x(), x.row(i).y(), x.row(i).z()));
    mgVector_c t = x.getTranslation();
    return ordered_json{{"rotation", rows}, {"translation", triple(t.x(), t.y(), t.z())}};
}

// How the assembly that holds the route sub-assembly names a fitting of
// its own: by its reference there, or, for a component further down (a
// valve in a skid beside the route), by the references from that assembly
// down to it, joined by '/'. Two instances of one skid hold components of
// the same name: the reference alone would take the first on reopen.
std::string parentFittingName(const moComponent_c* fitting, const moModel_c* owner) {
    const moComponent_c* routeComp = owner ? owner->getOwnerComponent() : nullptr;
    const moModel_c* above = routeComp ? routeComp->parent() : nullptr;
    std::string path = utf8(fitting->name());
    const moModel_c* m = fitting->parent();
    for (int guard = 0; above && m && m != above && guard < 64; ++guard) {
        const moComponent_c* holder = m->getOwnerComponent();
        if (!holder) return utf8(fitting->name());
        path = utf8(holder->name()) + "/" + path;
        m = holder->parent();
    }
    return m == above ? path : utf8(fitting->name());
}

// The route's parts that are components of the route sub-assembly: pipes
// on their lines, elbows at their arcs, couplings at stock-length points.
ordered_json routeParts(moFabricatedRoute_c& route, const moModel_c* owner) {
    ordered_json parts = ordered_json::array();
    for (moFabRoutePipeRef_c* p : route.getPipes()) {
        if (!p->getComponent() || !p->getLineHandle()) continue;
        ordered_json pipe = {
            {"kind", "pipe"}, {"component", utf8(p->getComponent()->name())}, {"line", p->getLineHandle()->getIndex()}};
        // A set-on branch keeps the point where it enters the part it
        // penetrates (the rebuild cuts it there again), the cut it takes
        // off the pipe, and whether that penetration was found invalid or
        // removed.
        if (p->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c))) {
            auto* pen = static_cast<rtmoFabRoutePenetratingPipe_c*>(p);
            if (pen->getPenetrationPoint().isValid()) {
                pipe["penetration"] = pen->getPenetrationPoint().getIndex();
                if (pen->hasValidCuts()) pipe["penetrationCut"] = pen->getCut();
                if (pen->hasInvalidPenetration()) pipe["invalidPenetration"] = true;
                if (pen->isPenetrationRemoved()) pipe["penetrationRemoved"] = true;
            }
        }
        parts.push_back(std::move(pipe));
    }
    // Elbows at their arcs and in-line fittings at their sketch points, in
    // the route's order. A fitting that is a component of the assembly the
    // route sub-assembly sits in (a flange the route starts at) is named by
    // its reference there; the assembly that opens the route resolves it.
    suObArray& fittings = route.getSkConArray();
    // Fittings of the assembly above that are not resolved (the route
    // document opened on its own) keep their places among the others: a
    // place counts every fitting before it, theirs and the route's own.
    const auto& parentRefs = route.parentFittingRefs();
    size_t nextRef = 0;
    int place = 0;
    auto parentRefsUpTo = [&](int upTo) {
        for (; nextRef < parentRefs.size() && parentRefs[nextRef].place <= upTo; ++nextRef, ++place) {
            ordered_json e = {{"kind", "fitting"},
                              {"component", utf8(parentRefs[nextRef].component)},
                              {"point", parentRefs[nextRef].point},
                              {"inParent", true}};
            if (!parentRefs[nextRef].pin.IsEmpty()) e["connectionPoint"] = utf8(parentRefs[nextRef].pin);
            if (parentRefs[nextRef].realignAtOnce) e["realignAtOnce"] = true;
            parts.push_back(std::move(e));
        }
    };
    for (int i = 0; i < fittings.GetSize(); ++i, ++place) {
        parentRefsUpTo(place);
        CObject* o = fittings.GetAt(i);
        if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) {
            auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
            if (!f->getComponent() || !f->getHandle() || !f->getHandle()->isPoint()) continue;
            ordered_json e = {{"kind", "fitting"},
                              {"component", utf8(f->getComponent()->name())},
                              {"point", f->getHandle()->getIndex()}};
            if (f->getComponent()->parent() != owner) {
                e["component"] = parentFittingName(f->getComponent(), owner);
                e["inParent"] = true;
            }
            // A fitting of a part without a route point sits on its point by
            // the connection point that holds it (a pin of a connector): it
            // keeps that point, the plant's own as well as the route's.
            if (const moConnectionPoint_c* cp = f->getSketchConstrainingPoint();
                cp && !cp->getName().IsEmpty() && f->getComponent()->getModel(0) &&
                f->getComponent()->getModel(0)->getRoutePoints().empty())
                e["connectionPoint"] = utf8(cp->getName());
            // A part on a reference axis splits the route at its point or
            // sits in a segment's middle; reopened, it is the same kind.
            if (o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineMiddleFittingRef_c))) e["middle"] = true;
            else if (o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineSplitFittingRef_c))) e["split"] = true;
            // A fitting whose realignment needs no picking keeps that, the
            // plant's own as well as the route's.
            int atOnce = 0;
            f->getRealignInfo(f->getComponent(), &atOnce, nullptr, nullptr);
            if (atOnce) e["realignAtOnce"] = true;
            parts.push_back(std::move(e));
        } else if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) {
            auto* f = static_cast<moFabRouteFittingRef_c*>(o);
            if (!f->getComponent() || !f->getHandle() || f->getHandle()->getType() != sgEntHandle::typeArc) continue;
            ordered_json e = {
                {"kind", "elbow"}, {"component", utf8(f->getComponent()->name())}, {"arc", f->getHandle()->getIndex()}};
            // A custom-angle elbow is aligned with its arc at each rebuild
            // and a checked one updated the checked way, also once reopened.
            if (f->getCustomAngle() != 0.0) e["customAngle"] = f->getCustomAngle();
            // A custom elbow is updated the custom way even without an angle.
            else if (f->getCustomFlag()) e["custom"] = true;
            if (f->getUpdateKind() != 0) e["updateKind"] = f->getUpdateKind();
            parts.push_back(std::move(e));
        }
    }
    parentRefsUpTo(INT_MAX);
    // Tubes: the part and the route entities it runs over, in path order.
    for (moFabRouteTubeRef_c* t : route.getTubes()) {
        if (!t || !t->getComponent()) continue;
        ordered_json segs = ordered_json::array();
        for (const sgEntHandle& h : t->getTubeSegments())
            if (h.isValid()) segs.push_back(ordered_json::array({h.getType(), h.getIndex()}));
        ordered_json e = {{"kind", "tube"}, {"component", utf8(t->getComponent()->name())}, {"segments", segs}};
        if (t->isMultiBody()) e["multiBody"] = true;
        parts.push_back(std::move(e));
    }
    // Stock-length breaks: the point, and the coupling there when it has one.
    moPropertySketchMap_c* map = route.getPropertySketchMap();
    for (const sgPointHandle* pt : route.getStockLengthPoints()) {
        if (!pt || !pt->isValid()) continue;
        ordered_json e = {{"kind", "stockLength"}, {"point", pt->getIndex()}};
        if (moComponent_c* c = map ? map->getCoupling(pt->getIndex()) : nullptr) e["component"] = utf8(c->name());
        parts.push_back(std::move(e));
    }
    return parts;
}

// The components and mates suppressed in a configuration, by the lower-case
// names the manager keeps (a resolved component is the same as one never
// named).
void putSuppression(const moConfigurationMgr_c::configuration_s& c, ordered_json& o) {
    ordered_json names = ordered_json::array();
    for (const auto& [name, suppressed] : c.suppressed)
        if (suppressed) names.push_back(utf8(CString(name)));
    if (!names.empty()) o["suppressedComponents"] = std::move(names);
    ordered_json mates = ordered_json::array();
    for (const auto& [name, suppressed] : c.suppressedMates)
        if (suppressed) mates.push_back(utf8(CString(name)));
    if (!mates.empty()) o["suppressedMates"] = std::move(mates);
}
}  // namespace

namespace {
// The route assembly's head: its route's kind and default values. The route,
// null for any other model.
moFabricatedRoute_c* putRouteHead(const moModel_c* m, ordered_json& j) {
    moFabricatedRoute_c* route = nullptr;
    if (isRouteAssembly(m)) {
        j["routeAssembly"] = true;
        route = static_cast<const moRouteAssembly_c*>(m)->getRoute();
        if (route) {
            j["routeType"] = route->getRouteType(0);
            if (route->getRouteSubType()) j["routeSubType"] = route->getRouteSubType();
            // The default route property is the route's one record of
            // its values, library parts and switches.
            const moPropertySketchMap_c* map = route->getPropertySketchMap();
            if (const moBaseRouteProperty_c* p = map ? map->getDefaultProperty() : nullptr)
                j["routeProperty"] = routePropertyToJson(*p);
            // A route that makes custom elbows keeps that with it.
            if (route->getCanCreateLocalFittings()) j["routeLibrary"] = {{"localFittings", true}};
        }
    }
    return route;
}

// A part's connection points.
void putConnectionPoints(const moModel_c* m, ordered_json& j) {
    if (m->getConnectionPoints().empty()) return;
    ordered_json list = ordered_json::array();
    for (const moConnectionPoint_c* cp : m->getConnectionPoints()) {
        mgPoint_c p = cp->getPoint();
        mgUnitVector_c d = cp->getDirection();
        ordered_json c = {{"name", utf8(cp->getName())},
                          {"position", triple(p.x(), p.y(), p.z())},
                          {"direction", triple(d.x(), d.y(), d.z())},
                          {"diameter", cp->getDiameter()},
                          {"routeType", cp->getRouteType()}};
        if (cp->getRouteSubType()) c["subType"] = cp->getRouteSubType();
        if (cp->getStubLength() > 0) c["stubLength"] = cp->getStubLength();
        if (cp->isSuppressed()) c["suppressed"] = true;
        if (!cp->isOnSketchPoint()) c["onSketchPoint"] = false;
        if (!cp->getParameterName().IsEmpty()) c["parameter"] = utf8(cp->getParameterName());
        if (cp->getDiameterDimName() != CString(L"Diameter")) c["diameterDimension"] = utf8(cp->getDiameterDimName());
        list.push_back(std::move(c));
    }
    j["connectionPoints"] = std::move(list);
}

// A part's route points, reference axes and centre line.
void putPartGeometry(const moModel_c* m, ordered_json& j) {
    if (!m->getRoutePoints().empty()) {
        ordered_json list = ordered_json::array();
        for (const moRoutePoint_c* rp : m->getRoutePoints()) {
            mgPoint_c p = rp->getPoint();
            list.push_back({{"name", utf8(rp->getName())}, {"position", triple(p.x(), p.y(), p.z())}});
        }
        j["routePoints"] = std::move(list);
    }
    if (!m->getRefAxes().empty()) {
        // A coupling is placed by its axis, an olet stands on its own:
        // a saved part keeps them.
        ordered_json list = ordered_json::array();
        for (const moRefAxis_c* a : m->getRefAxes()) {
            const mgPoint_c &s = a->getStart(), &e = a->getEnd();
            list.push_back({{"name", utf8(a->getName())},
                            {"start", triple(s.x(), s.y(), s.z())},
                            {"end", triple(e.x(), e.y(), e.z())}});
        }
        j["referenceAxes"] = std::move(list);
    }
    if (!m->getCentreLine().empty()) {
        ordered_json list = ordered_json::array();
        for (const mgPoint_c& p : m->getCentreLine()) list.push_back(triple(p.x(), p.y(), p.z()));
        j["centreLine"] = std::move(list);
    }
}

// The model's configurations and the active one.
void putConfigurations(const moModel_c* m, ordered_json& j) {
    const moConfigurationMgr_c* mgr = m->configurationMgr();
    if (mgr && mgr->count()) {
        ordered_json list = ordered_json::array();
        for (int i = 0; i < mgr->count(); ++i) {
            const auto* c = mgr->getConfiguration(i);
            ordered_json o = {{"name", utf8(c->name)}};
            if (!c->alternateName.IsEmpty()) o["alternateName"] = utf8(c->alternateName);
            if (c->flags) o["flags"] = c->flags;
            // A parent that was removed leaves the configuration underived.
            if (!c->parent.IsEmpty() && mgr->getConfigFromList(c->parent) >= 0) o["parent"] = utf8(c->parent);
            if (!c->properties.empty()) o["customProperties"] = properties(c->properties, c->propertyNames);
            ordered_json excluded = ordered_json::array();
            for (const auto& [component, flag] : c->excludedFromBOM)
                if (flag) excluded.push_back(toUtf8(component));
            if (!excluded.empty()) o["excludedFromBOM"] = std::move(excluded);
            putSuppression(*c, o);
            if (!c->placements.empty()) {
                ordered_json placed = ordered_json::array();
                for (const auto& [component, x] : c->placements)
                    placed.push_back({{"component", toUtf8(component)}, {"transform", placement(x)}});
                o["placements"] = std::move(placed);
            }
            if (!c->parameters.empty()) {
                ordered_json params = ordered_json::object();
                for (const auto& [n, v] : c->parameters) params[toUtf8(n)] = toUtf8(v);
                o["parameters"] = std::move(params);
            }
            list.push_back(std::move(o));
        }
        j["configurations"] = std::move(list);
        j["activeConfiguration"] = utf8(mgr->getActiveName());
    }
}

// Sketch features keep their sketch and the dimension values of the
// configurations the part still has.
void putProfileFeatures(const moModel_c* m, ordered_json& j) {
    if (m->getProfileFeatures().empty()) return;
    const moConfigurationMgr_c* mgr = m->configurationMgr();
    ordered_json list = ordered_json::array();
    for (const moProfileFeature_c* f : m->getProfileFeatures()) {
        ordered_json o = {{"name", utf8(f->getName())}};
        if (!f->getXform().isIdentity(0.0)) o["transform"] = placement(f->getXform());
        if (f->getSketch()) o["sketch"] = sketchToOrderedJson(*f->getSketch());
        ordered_json byConfig = ordered_json::object();
        for (const auto& [config, dims] : f->dimensions()) {
            ordered_json d = ordered_json::object();
            for (const auto& [name, value] : dims) d[toUtf8(name)] = value;
            if (config.empty()) o["dimensions"] = std::move(d);
            else if (mgr && mgr->getConfigFromList(CString(config)) >= 0) byConfig[toUtf8(config)] = std::move(d);
        }
        if (!byConfig.empty()) o["configurationDimensions"] = std::move(byConfig);
        list.push_back(std::move(o));
    }
    j["profileFeatures"] = std::move(list);
}

// An assembly's components: name, file, placement and references.
void putComponents(const moModel_c* m, const std::wstring& path, ordered_json& j) {
    if (m->getComponents().empty()) return;
    ordered_json list = ordered_json::array();
    for (const moComponent_c* c : m->getComponents()) {
        ordered_json o = {{"name", utf8(c->name())}, {"file", fileOf(*c, path)}};
        if (!c->getTransform().isIdentity(0.0)) o["transform"] = placement(c->getTransform());
        if (!c->getReferencedConfiguration().IsEmpty()) o["configuration"] = utf8(c->getReferencedConfiguration());
        // A splice's junction name, which the wire lists show.
        if (!c->getComponentReference().IsEmpty()) o["reference"] = utf8(c->getComponentReference());
        if (c->canEditReferenceName()) o["referenceEditable"] = true;
        if (c->isAlignedWithSketch()) o["alignedWithSketch"] = true;
        list.push_back(std::move(o));
    }
    j["components"] = std::move(list);
}

// The route's sketch and its profile features, the parts on it, the
// outside axes it brought in and the part files it made.
void putRouteSketch(moFabricatedRoute_c* route, const moModel_c* m, const std::wstring& path, ordered_json& j) {
    j["routeSketch"] = sketchToOrderedJson(*route->getRouteSketch());
    // A suppressed route sketch stays suppressed when reopened.
    if (const mo3DProfileFeature_c* f = mo3DProfileFeature_c::cast(route->getRouteSketch()); f && f->isSuppressed())
        j["routeSketchSuppressed"] = true;
    if (route->isSuppressed()) j["routeSuppressed"] = true;
    // The route's further 3D profile features, in the host's order.
    ordered_json profiles = ordered_json::array();
    const std::vector<sgSketch*> all = route->get3DProfileFeatures();
    for (size_t i = 1; i < all.size(); ++i) {
        ordered_json o = {{"sketch", sketchToOrderedJson(*all[i])}};
        if (const mo3DProfileFeature_c* f = mo3DProfileFeature_c::cast(all[i]); f && f->isSuppressed())
            o["suppressed"] = true;
        profiles.push_back(std::move(o));
    }
    if (!profiles.empty()) j["routeProfiles"] = std::move(profiles);
    ordered_json parts = routeParts(*route, m);
    if (!parts.empty()) j["routeParts"] = std::move(parts);
    // Outside components' axes the route sketch brought in, by name.
    ordered_json axes = ordered_json::array();
    for (const moRouteExternalAxis_s& a : moRouteExternalAxesOf(m))
        axes.push_back({{"line", a.line}, {"component", utf8(a.component)}, {"axis", utf8(a.axis)}});
    if (!axes.empty()) j["externalAxes"] = std::move(axes);
    // The part files the route made (its pipes, tubes and elbows)
    // that its components name: reopened, it still knows them, so a
    // later save takes those it no longer uses away.
    if (!route->generatedPartFiles().empty()) {
        std::set<std::wstring> named;
        for (const moComponent_c* c : m->getComponents())
            named.insert(lowerW(winFiles_c::get().absolute(c->file().str())));
        ordered_json made = ordered_json::array();
        for (const std::wstring& f : route->generatedPartFiles())
            if (named.count(lowerW(winFiles_c::get().absolute(f)))) made.push_back(relativeFile(f, path));
        if (!made.empty()) j["madeParts"] = std::move(made);
    }
}

// The route segment of each route line that has a property of its own:
// [line, segment]; of an arc or a spline: [index, segment, entity type].
void putRouteSegments(moFabricatedRoute_c* route, moPropertySketchMap_c* map, ordered_json& j) {
    ordered_json segs = ordered_json::array();
    sgSketch* sk = route->getRouteSketch();
    for (int type : {sgEntHandle::typeLine, sgEntHandle::typeArc, sgEntHandle::typeSpline})
        for (int i = 0; i < sk->slotCount(type); ++i) {
            sgEntHandle ent(sk, i, type);
            moBaseRouteProperty_c* p = ent.isValid() ? map->getProperty(&ent) : nullptr;
            if (!p) continue;
            if (type == sgEntHandle::typeLine) segs.push_back(ordered_json::array({i, p->routeSegmentId()}));
            else segs.push_back(ordered_json::array({i, p->routeSegmentId(), type}));
        }
    if (!segs.empty()) j["routeSegments"] = std::move(segs);
    // A route entity whose property is not the route's default
    // (an olet's branch of its own size) keeps its values:
    // [index, entity type, route property].
    ordered_json own = ordered_json::array();
    const moBaseRouteProperty_c* def = map->getDefaultProperty();
    const ordered_json defJson = def ? routePropertyToJson(*def) : ordered_json();
    for (int type : {sgEntHandle::typeLine, sgEntHandle::typeArc, sgEntHandle::typeSpline})
        for (int i = 0; i < sk->slotCount(type); ++i) {
            sgEntHandle ent(sk, i, type);
            moBaseRouteProperty_c* p = ent.isValid() ? map->getProperty(&ent) : nullptr;
            if (!p) continue;
            ordered_json pj = routePropertyToJson(*p);
            if (pj != defJson) own.push_back(ordered_json::array({i, type, std::move(pj)}));
        }
    if (!own.empty()) j["routeLineProperties"] = std::move(own);
}

// Junctions: [point index, [[branch point, entity type, entity index], ...]].
void putRouteJunctions(moPropertySketchMap_c* map, ordered_json& j) {
    // Junctions: [point index, [[branch point, entity type, entity index], ...]].
    ordered_json junctions = ordered_json::array();
    for (const auto& [index, copy] : map->copyJunctions()) {
        ordered_json members = ordered_json::array();
        for (const auto& m : copy.getComponentList())
            members.push_back(ordered_json::array(
                {m->getBranchPointHandle()->getIndex(), m->getEntity().getType(), m->getEntity().getIndex()}));
        ordered_json entry = ordered_json::array({index, std::move(members)});
        // A splice's junction keeps what makes it one: its name, the
        // splice part and stub, or that it is made of the wires alone.
        if (copy.isSplicePoint()) {
            ordered_json splice = {
                {"name", utf8(copy.getJPName())},       {"component", utf8(copy.getSpliceCompName())},
                {"stubLine", copy.getSpliceStubLine()}, {"withoutComponent", copy.isSpliceWithoutComp()},
                {"bom", copy.getaddToBomFlag()},        {"connectorTable", copy.getaddToconnectorTableFlag()}};
            if (!copy.getAdditionalSpliceAttribs().empty()) {
                ordered_json attribs = ordered_json::object();
                for (const auto& [k, v] : copy.getAdditionalSpliceAttribs()) attribs[toUtf8(k)] = toUtf8(v);
                splice["attributes"] = std::move(attribs);
            }
            entry.push_back(std::move(splice));
        }
        junctions.push_back(std::move(entry));
    }
    if (!junctions.empty()) j["routeJunctions"] = std::move(junctions);
}

// The records the route's subsystems keep: fixed lengths, electrical data,
// routing stream, slopes, olets, ribbons, wires, coverings and the flat
// layout.
void putRouteRecords(moFabricatedRoute_c* route, const moModel_c* m, const std::wstring& path, ordered_json& j) {
    if (!route->getFixedLengthData().empty()) j["fixedLengths"] = fixedLengthsToJson(*route);
    if (ordered_json e = electricalRouteDataToJson(*route); !e.is_null()) {
        if (e.contains("fromToList"))
            e["fromToList"] = fromToListFrom(e["fromToList"].get<std::string>(), m->pathName().str(), path);
        j["electrical"] = std::move(e);
    }
    if (const std::vector<moFromToEntry_s>* ft = route->getRoutingStreamFromTo())
        j["routingStream"] = routingStreamToJson(*ft);
    pipeSlopeDocumentDataToJson(*route, j);
    oletDocumentDataToJson(*route, m, j);
    ribbonDocumentDataToJson(*route, j);
    discreteWireDocumentDataToJson(*route, j);
    segmentCoveringsToJson(*route, j);
    fittingCoveringsToJson(*route, j);
    flattenedRouteDocumentDataToJson(*route, j);
}

ordered_json documentJson(const docData_s& doc, const std::wstring& path) {
    ordered_json j;
    j["type"] = doc.type == 1 ? "part" : doc.type == 2 ? "assembly" : "drawing";
    if (!doc.title.IsEmpty()) j["title"] = utf8(doc.title);
    if (doc.editLDR) j["editLDR"] = true;
    const moModel_c* m = doc.model;
    if (m) {
        if (!m->isReady()) j["ready"] = false;
        if (m->isLocked(0)) j["locked"] = true;
        if (const moLengthUnit_c& u = m->getDefaultLengthUnit();
            u.unitsPerMetre() != moLengthUnit_c().unitsPerMetre() || u.decimals() != moLengthUnit_c().decimals())
            j["lengthUnit"] = {{"perMetre", u.unitsPerMetre()}, {"decimals", u.decimals()}};
        moFabricatedRoute_c* route = putRouteHead(m, j);
        putConnectionPoints(m, j);
        putPartGeometry(m, j);
        if (!m->customProperties().empty())
            j["customProperties"] = properties(m->customProperties(), m->customPropertyNames());
        putConfigurations(m, j);
        putProfileFeatures(m, j);
        putComponents(m, path, j);
        if (ordered_json mates = matesToJson(*m); !mates.is_null()) j["mates"] = std::move(mates);
        if (route && route->getRouteSketch()) {
            putRouteSketch(route, m, path, j);
            if (moPropertySketchMap_c* map = route->getPropertySketchMap()) {
                putRouteSegments(route, map, j);
                putRouteJunctions(map, j);
            }
            putRouteRecords(route, m, path, j);
        }
        if (!m->getFeatureFolders().empty()) j["featureFolders"] = featureFoldersToJson(*m);
        annotationViewsToJson(*m, j);
    }
    if (!doc.storages.empty()) {
        ordered_json s = ordered_json::object();
        for (const auto& [k, v] : doc.storages) s[toUtf8(k)] = v;
        j["storages"] = std::move(s);
    }
    return j;
}

std::string dumped(const ordered_json& j) {
    // Invalid UTF-8 in a storage becomes U+FFFD rather than failing the save.
    return j.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Why the reader would refuse a number of the document, with its place:
// not finite (JSON has none: it would be written as null), beyond the
// model's extent, or a negative diameter or route value. Empty when the
// reader takes every number.
std::string firstUnreadableNumber(const ordered_json& j, const std::string& at) {
    if (j.is_number_float()) {
        const double v = j.get<double>();
        const std::string where = at.empty() ? "/" : at;
        const std::string parent = at.substr(0, at.rfind('/'));
        if (!std::isfinite(v)) return "the value at " + where + " is not a finite number";
        if (std::fabs(v) > kMaxDocumentCoordinate) return "the value at " + where + " is out of range";
        if (v < 0 && (endsWith(at, "/diameter") || endsWith(parent, "/routeValues") ||
                      endsWith(parent, "/routeProperty/values")))
            return "the value at " + where + " is negative";
        return std::string();
    }
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            if (std::string f = firstUnreadableNumber(j[i], at + "/" + std::to_string(i)); !f.empty()) return f;
    } else if (j.is_object()) {
        for (auto& item : j.items())
            if (std::string f = firstUnreadableNumber(item.value(), at + "/" + item.key()); !f.empty()) return f;
    }
    return std::string();
}
// Why the reader would refuse a name, text or list of the document, with
// its place; empty when it takes them all.
std::string firstUnreadableText(const ordered_json& j) {
    auto badName = [](const ordered_json& o, const char* key, bool mayBeEmpty) {
        if (!o.is_object() || !o.contains(key) || !o[key].is_string()) return false;
        const size_t n = o[key].get_ref<const std::string&>().size();
        return (n == 0 && !mayBeEmpty) || n > kMaxDocumentName;
    };
    if (badName(j, "title", true)) return "the text at /title is too long";
    for (const char* list : {"connectionPoints", "routePoints", "referenceAxes", "sketches", "configurations",
                             "profileFeatures", "components"}) {
        if (!j.contains(list) || !j[list].is_array()) continue;
        const ordered_json& items = j[list];
        const std::string at = std::string("/") + list;
        const bool components = std::string(list) == "components";
        if (items.size() > (components ? kMaxDocumentComponents : kMaxDocumentItems))
            return "the list at " + at + " has too many items";
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string item = at + "/" + std::to_string(i);
            if (badName(items[i], "name", false)) return "the text at " + item + "/name is empty or too long";
            if (components && badName(items[i], "file", false))
                return "the text at " + item + "/file is empty or too long";
            if (components && badName(items[i], "configuration", true))
                return "the text at " + item + "/configuration is too long";
            if (components && badName(items[i], "reference", true))
                return "the text at " + item + "/reference is too long";
        }
    }
    if (j.contains("routeJunctions") && j["routeJunctions"].is_array())
        for (size_t i = 0; i < j["routeJunctions"].size(); ++i) {
            const ordered_json& e = j["routeJunctions"][i];
            if (!e.is_array() || e.size() < 3 || !e[2].is_object()) continue;
            const std::string at = "/routeJunctions/" + std::to_string(i) + "/2";
            if (badName(e[2], "name", true)) return "the text at " + at + "/name is too long";
            if (badName(e[2], "component", true)) return "the text at " + at + "/component is too long";
            if (e[2].contains("attributes") && e[2]["attributes"].is_object()) {
                if (e[2]["attributes"].size() > kMaxDocumentItems)
                    return "the list at " + at + "/attributes has too many items";
                for (const auto& item : e[2]["attributes"].items())
                    if (item.key().empty() || item.key().size() > kMaxDocumentName ||
                        (item.value().is_string() &&
                         item.value().get_ref<const std::string&>().size() > kMaxDocumentValue))
                        return "the splice attribute at " + at + "/attributes is empty or too long";
            }
        }
    auto badProperties = [](const ordered_json& o, const std::string& at) -> std::string {
        if (!o.is_object() || !o.contains("customProperties") || !o["customProperties"].is_object()) return {};
        const ordered_json& props = o["customProperties"];
        if (props.size() > kMaxDocumentItems) return "the list at " + at + "/customProperties has too many items";
        for (const auto& item : props.items()) {
            const std::string place = at + "/customProperties/" + item.key();
            if (item.key().empty() || item.key().size() > kMaxDocumentName)
                return "the name at " + place + " is empty or too long";
            if (item.value().is_string() && item.value().get_ref<const std::string&>().size() > kMaxDocumentValue)
                return "the text at " + place + " is too long";
        }
        return {};
    };
    if (std::string bad = badProperties(j, std::string()); !bad.empty()) return bad;
    if (j.contains("configurations") && j["configurations"].is_array())
        for (size_t i = 0; i < j["configurations"].size(); ++i)
            if (std::string bad = badProperties(j["configurations"][i], "/configurations/" + std::to_string(i));
                !bad.empty())
                return bad;
    return std::string();
}
}  // namespace

std::string documentBytes(const docData_s& doc, const std::wstring& path) {
    return dumped(documentJson(doc, path));
}

namespace {
// The bytes to write, or false with *why when the document would not open
// again.
bool checkedBytes(const std::wstring& abs, const docData_s& doc, std::string* bytes, std::string* why) {
    if (!documentTypeOfPath(abs)) {
        if (why) *why = "not a document file name";
        return false;
    }
    const ordered_json j = documentJson(doc, abs);
    std::string bad = firstUnreadableNumber(j, std::string());
    if (bad.empty()) bad = firstUnreadableText(j);
    if (!bad.empty()) {
        if (why) *why = bad;
        return false;
    }
    *bytes = dumped(j);
    // Whatever else the reader refuses, it says so itself.
    std::string refused;
    if (!documentWouldOpen(*bytes, abs, doc.model, &refused)) {
        if (why) *why = "the document would not open again: " + refused;
        return false;
    }
    return true;
}
}  // namespace

bool documentWouldSave(const std::wstring& path, const docData_s& doc, std::string* why) {
    std::string bytes;
    return checkedBytes(winFiles_c::get().absolute(path), doc, &bytes, why);
}

bool saveDocumentFile(const std::wstring& path, const docData_s& doc, std::string* why) {
    std::wstring abs = winFiles_c::get().absolute(path);
    // A document that would not open again is not written: the file keeps
    // what it held.
    std::string bytes;
    if (!checkedBytes(abs, doc, &bytes, why)) return false;
    if (!writeFileAtomic(abs, bytes)) {
        if (why) *why = "file not written";
        return false;
    }
    return true;
}
