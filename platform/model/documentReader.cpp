/*
 * Turns the JSON bytes of a part, assembly or drawing into a model, or refuses them with a reason.
 * loadDocumentFile fetches a file and guards against cycles; readDocument checks the sections one
 * after another, then resolveComponents reads each component's document through the same path one
 * level deeper, and last come the sections that name components. documentWouldOpen runs the same
 * read over bytes not yet opened, taking components from a model in memory. The component count,
 * the check source and the list of files being read are shared by the whole recursion, so one
 * outermost read has to finish before another starts.
 */
#include "model/documentReader.h"
#include "afx/suObArray.h"
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "log/qmlAssert.h"
#include "model/annotationViewDocumentData.h"
#include "model/documentFixedLengths.h"
#include "model/documentFolders.h"
#include "model/documentLimits.h"
#include "model/documentMates.h"
#include "model/documentRead.h"
#include "model/documentReaderParts.h"
#include "model/documentSketch.h"
#include "model/documentWriter.h"
#include "model/mo3DProfileFeature.h"
#include "model/moAssembly.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moDrawing.h"
#include "model/moProfileFeature.h"
#include "model/moRefAxis.h"
#include "model/moRouteAssembly.h"
#include "model/moRouteExternalAxes.h"
#include "model/moRoutePoint.h"
#include "routing/PnIDData.h"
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
#include "routing/moPipePartData.h"
#include "routing/moPropertySketchMap.h"
#include "routing/oletDocumentData.h"
#include "routing/pipeSlopeDocumentData.h"
#include "routing/pnidDocumentData.h"
#include "routing/ribbonDocumentData.h"
#include "routing/routePropertyDocumentData.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "win/files.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

using nlohmann::json;
using namespace documentParts;

namespace {
// 64u << 20 is 67108864 bytes. loadDocumentFile tests the file's size before reading it, and
// readDocument tests the bytes again because it can be called without a file.
constexpr size_t kMaxFileBytes = 64u << 20;
// Components read in one open, nested documents included: a few files that
// each hold many components of the next would otherwise multiply the reads.
constexpr size_t kMaxComponentsInTree = 20000;
// Set to zero by readDocument at depth 0 and raised by readComponentList at each level. A
// sub-assembly used twice counts twice, since its document is read for each use: four lists of
// 5000 reach the limit exactly and still pass, one component more is refused.
size_t g_componentsInTree = 0;
// While a check read runs (documentWouldOpen): the model the level being
// read was written from, whose components give their documents.
const moModel_c* g_checkSource = nullptr;
// resolveComponents tells these two refusals from ordinary ones by their text. kTooMany must come
// up unchanged and kCycle must stay at the end of the message; otherwise the failure would count
// as one unresolved component instead of refusing the document.
const char kTooMany[] = "too many components";
const char kCycle[] = "refers to an assembly that contains it";

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Takes an int, while the documents hold wider numbers. Callers therefore also check that the
// value survives the narrowing: 4294967297 would become 1.
bool isKnownRouteType(int t) {
    return t == moRouteTubing || t == moRoutePiping || t == moRouteElectrical || t == moRouteUserDefined;
}

// The routing stream a route document keeps: its from-to entries, each end
// [component reference, connection point].
bool readRoutingStream(const json& o, moFabricatedRoute_c* route, std::string* why) {
    // The route is null when a route assembly gives no "routeType"; there is then nothing to hold
    // the entries.
    if (!route) return documentFail(why, "\"routingStream\" without \"routeType\"");
    if (!o.is_object() || !o.contains("fromTo") || !o["fromTo"].is_array() || o["fromTo"].size() > kMaxComponents)
        return documentFail(why, "routing stream: \"fromTo\" must be a list of from-to entries");
    std::vector<moFromToEntry_s> list;
    for (const json& e : o["fromTo"]) {
        moFromToEntry_s read;
        // End 0 is "from" and end 1 is "to", in both name arrays.
        for (int end = 0; end < 2; ++end) {
            const char* key = end ? "to" : "from";
            // A null v stands for an entry that is no object as well as for a missing key, so the
            // one test below covers both before anything is read through it.
            const json* v = e.is_object() && e.contains(key) ? &e[key] : nullptr;
            if (!v || !v->is_array() || v->size() != 2 || !(*v)[0].is_string() || !(*v)[1].is_string() ||
                (*v)[0].get<std::string>().size() > kMaxName || (*v)[1].get<std::string>().size() > kMaxName)
                return documentFail(why, std::string("routing stream: a from-to entry's \"") + key +
                                             "\" must be [component, connection point]");
            read.refName[end] = CString(fromUtf8((*v)[0].get<std::string>()));
            read.cpointName[end] = CString(fromUtf8((*v)[1].get<std::string>()));
        }
        list.push_back(read);
    }
    // The entries reach the route in one go once the whole list has been checked; a bad one leaves
    // the route's list as it was.
    route->setRoutingStreamFromTo(list);
    return true;
}

// ---- points, properties, configurations and placements -------------------------
constexpr size_t kMaxProperties = kMaxDocumentItems;
constexpr size_t kMaxValue = kMaxDocumentValue;
constexpr double kMaxCoordinate = kMaxDocumentCoordinate;

bool readNumber(const json& j, const char* key, double* out, const std::string& what, std::string* why) {
    // A missing key is not an error: *out keeps the value the caller put there, which is how
    // callers set their defaults.
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) return documentFail(why, what + " \"" + key + "\" must be a number");
    if (!documentNumber(j[key], kMaxDocumentNumber, out))
        return documentFail(why, what + " \"" + key + "\" out of range");
    return true;
}

// Three finite numbers within the model's extent.
bool readTriple(const json& j, const char* key, double v[3], const std::string& what, std::string* why) {
    // The key must be present, since operator[] on a const json does not cope with a missing one.
    // Callers test contains first or wrap the value in an object of their own.
    const json& a = j[key];
    if (!a.is_array() || a.size() != 3)
        return documentFail(why, what + " \"" + key + "\" must be a list of three numbers");
    for (int i = 0; i < 3; ++i) {
        if (!a[i].is_number() || !std::isfinite(a[i].get<double>()))
            return documentFail(why, what + " \"" + key + "\" must be a list of three numbers");
        // The bound of 1e6 holds for directions, normals and rotation rows too, as they are read
        // here as well. v is filled number by number, so after a refusal it may be partly written
        // and must not be used.
        if (!documentNumber(a[i], kMaxCoordinate, &v[i]))
            return documentFail(why, what + " \"" + key + "\" out of range");
    }
    return true;
}

bool readName(const json& o, const std::string& what, std::string* name, std::string* why) {
    if (!o.contains("name") || !o["name"].is_string()) return documentFail(why, what + " without \"name\"");
    *name = o["name"].get<std::string>();
    // The size is counted in bytes of UTF-8, so a letter such as "é" takes two of the 260.
    if (name->empty() || name->size() > kMaxName) return documentFail(why, what + " name empty or too long");
    return true;
}

// Hands each pair to put as soon as it is checked, so pairs before a bad one have already been
// stored when this answers false. That does no harm here because readDocument throws away the
// model it was building. The json type keeps its keys sorted, so put sees them in key order and
// not in the order of the file.
bool readProperties(const json& j, const std::string& what,
                    const std::function<void(const std::string&, const std::string&)>& put, std::string* why) {
    if (!j.is_object()) return documentFail(why, what + " must be an object");
    if (j.size() > kMaxProperties) return documentFail(why, what + ": too many");
    for (auto& [k, v] : j.items()) {
        if (k.empty() || k.size() > kMaxName) return documentFail(why, what + ": bad property name");
        if (!v.is_string() || v.get<std::string>().size() > kMaxValue)
            return documentFail(why, "property " + inQuotes(k) + " must be a short string");
        put(k, v.get<std::string>());
    }
    return true;
}

// Builds a connection point only after its last check: nothing between the new and
// addConnectionPoint can refuse, so no half-made point is left without an owner. Points before a
// bad one are already in the model, which the caller drops.
bool readConnectionPoints(const json& list, moModel_c* model, std::string* why) {
    if (!list.is_array()) return documentFail(why, "\"connectionPoints\" must be a list");
    if (list.size() > kMaxPoints) return documentFail(why, "too many connection points");
    for (const json& c : list) {
        if (!c.is_object()) return documentFail(why, "a connection point must be an object");
        std::string name;
        if (!readName(c, "connection point", &name, why)) return false;
        std::string what = "connection point " + inQuotes(name);
        if (!c.contains("position") || !c.contains("direction"))
            return documentFail(why, what + " needs \"position\" and \"direction\"");
        double p[3], d[3];
        if (!readTriple(c, "position", p, what, why) || !readTriple(c, "direction", d, what, why)) return false;
        mgVector_c dir(d[0], d[1], d[2]);
        // The direction need not have length 1: (0, 0, 5) passes. (0, 0, 1e-10) is refused,
        // because no unit vector can be made of it reliably.
        if (dir.length() < 1e-9) return documentFail(why, what + " has a zero direction");
        double diameter = 0, stub = 0;
        if (!readNumber(c, "diameter", &diameter, what, why) || !readNumber(c, "stubLength", &stub, what, why))
            return false;
        // readNumber lets a number through up to 1e9; a diameter is a length, so it is held to the
        // model's extent of 1e6 here.
        if (diameter < 0 || diameter > kMaxCoordinate) return documentFail(why, what + " has a bad diameter");
        if (stub > kMaxCoordinate) return documentFail(why, what + " has a bad stub length");
        // A point that names no route type is a plain piping point.
        int routeType = moRoutePiping, subType = moRouteSubTypePlain;
        if (c.contains("routeType")) {
            // The integer test has to come first, since get<int64_t> throws on a string or a list.
            // The last comparison catches a number that only looks known after narrowing to int.
            if (!c["routeType"].is_number_integer() ||
                !isKnownRouteType(static_cast<int>(c["routeType"].get<int64_t>())) ||
                c["routeType"].get<int64_t>() != static_cast<int>(c["routeType"].get<int64_t>()))
                return documentFail(why, what + " has an unknown route type");
            routeType = static_cast<int>(c["routeType"].get<int64_t>());
        }
        if (c.contains("subType")) {
            static const int known[] = {moRouteSubTypePlain,   moRouteSubTypeConduit,   moRouteSubTypeRibbon,
                                        moRouteSubTypeDucting, moRouteSubTypeCableTray, moRouteSubTypeRibbonNoExtend};
            bool ok = c["subType"].is_number_integer();
            // The sub-type is compared at its full width, so narrowing cannot turn a large number
            // into a known one. The -1 is only a filler; ok is already false then.
            int64_t st = ok ? c["subType"].get<int64_t>() : -1;
            ok = ok && std::find(std::begin(known), std::end(known), st) != std::end(known);
            if (!ok) return documentFail(why, what + " has an unknown route sub-type");
            subType = static_cast<int>(st);
        }
        bool suppressed = false;
        if (!optBool(c, "suppressed", &suppressed, why)) return false;
        // A point placed on a vertex or an edge end rather than on a sketch
        // point of the part says "onSketchPoint": false.
        bool onSketchPoint = true;
        if (!optBool(c, "onSketchPoint", &onSketchPoint, why)) return false;
        std::string parameter;
        if (c.contains("parameter")) {
            if (!c["parameter"].is_string() || c["parameter"].get<std::string>().size() > kMaxName)
                return documentFail(why, what + " \"parameter\" must be a short string");
            parameter = c["parameter"].get<std::string>();
        }
        // The default applies when the key is missing. An empty name in the document is refused,
        // not replaced by the default.
        std::string diameterDim = "Diameter";
        if (c.contains("diameterDimension")) {
            if (!c["diameterDimension"].is_string() || c["diameterDimension"].get<std::string>().empty() ||
                c["diameterDimension"].get<std::string>().size() > kMaxName)
                return documentFail(why, what + " \"diameterDimension\" must be a short name");
            diameterDim = c["diameterDimension"].get<std::string>();
        }
        // The search runs over the model, so it finds a point added earlier from this same list.
        // It stands before the new, which a refusal would otherwise leak.
        if (model->findConnectionPoint(CString(fromUtf8(name)))) return documentFail(why, what + " named twice");
        auto* cp = new moConnectionPoint_c(CString(fromUtf8(name)), mgPoint_c(p[0], p[1], p[2]), mgUnitVector_c(dir),
                                           diameter, routeType, subType);
        cp->setStubLength(stub);
        cp->setSuppressed(suppressed);
        cp->setOnSketchPoint(onSketchPoint);
        cp->setParameterName(CString(fromUtf8(parameter)));
        cp->setDiameterDimName(CString(fromUtf8(diameterDim)));
        model->addConnectionPoint(cp);
    }
    return true;
}

// Route points hold a name and a position, both required. An empty list is accepted and adds
// nothing.
bool readRoutePoints(const json& list, moModel_c* model, std::string* why) {
    if (!list.is_array()) return documentFail(why, "\"routePoints\" must be a list");
    if (list.size() > kMaxPoints) return documentFail(why, "too many route points");
    for (const json& r : list) {
        if (!r.is_object()) return documentFail(why, "a route point must be an object");
        std::string name;
        if (!readName(r, "route point", &name, why)) return false;
        std::string what = "route point " + inQuotes(name);
        if (!r.contains("position")) return documentFail(why, what + " needs \"position\"");
        double p[3];
        if (!readTriple(r, "position", p, what, why)) return false;
        model->addRoutePoint(new moRoutePoint_c(CString(fromUtf8(name)), mgPoint_c(p[0], p[1], p[2])));
    }
    return true;
}

bool readRefAxes(const json& list, moModel_c* model, std::string* why) {
    if (!list.is_array()) return documentFail(why, "\"referenceAxes\" must be a list");
    if (list.size() > kMaxPoints) return documentFail(why, "too many reference axes");
    for (const json& r : list) {
        if (!r.is_object()) return documentFail(why, "a reference axis must be an object");
        std::string name;
        if (!readName(r, "reference axis", &name, why)) return false;
        std::string what = "reference axis " + inQuotes(name);
        if (!r.contains("start") || !r.contains("end")) return documentFail(why, what + " needs \"start\" and \"end\"");
        double a[3], b[3];
        if (!readTriple(r, "start", a, what, why) || !readTriple(r, "end", b, what, why)) return false;
        mgPoint_c s(a[0], a[1], a[2]), e(b[0], b[1], b[2]);
        // An axis takes its direction from its two ends, so they must lie more than 1e-9 apart:
        // (0, 0, 0) to (0, 0, 0.001) is an axis, (0, 0, 0) to (0, 0, 1e-10) is not.
        if (s.distance(e) <= 1e-9) return documentFail(why, what + " has the same start and end");
        model->addRefAxis(new moRefAxis_c(CString(fromUtf8(name)), s, e));
    }
    return true;
}

// Named sketch features of a part (a clip's opening, say): each a plane and
// a sketch in the part's coordinates.
bool readPartSketches(const json& list, moModel_c* model, std::string* why) {
    if (!list.is_array()) return documentFail(why, "\"sketches\" must be a list");
    if (list.size() > kMaxPoints) return documentFail(why, "too many sketches");
    for (const json& f : list) {
        if (!f.is_object()) return documentFail(why, "a sketch feature must be an object");
        std::string name;
        if (!readName(f, "sketch feature", &name, why)) return false;
        std::string what = "sketch feature " + inQuotes(name);
        if (!f.contains("origin") || !f.contains("normal") || !f.contains("sketch"))
            return documentFail(why, what + " needs \"origin\", \"normal\" and \"sketch\"");
        double o[3], n[3];
        if (!readTriple(f, "origin", o, what, why) || !readTriple(f, "normal", n, what, why)) return false;
        mgVector_c normal(n[0], n[1], n[2]);
        if (normal.isZero()) return documentFail(why, what + " has a zero normal");
        // The feature belongs to the unique_ptr while its sketch is read, so a refused sketch
        // frees it; it is released only to the model.
        auto feature = std::make_unique<mo3DProfileFeature_c>(mgPlane_c(mgPoint_c(o[0], o[1], o[2]), normal));
        std::string inner;
        // The sketch reader gives its reason into a text of its own, so that the feature's name
        // can be put before it.
        if (!sketchFromJson(f["sketch"], feature.get(), &inner)) return documentFail(why, what + ": " + inner);
        model->addProfileFeature(CString(fromUtf8(name)), feature.release());
    }
    return true;
}

// The centre line of a tube or pipe part: its path as points in order.
bool readCentreLine(const json& list, moModel_c* model, std::string* why) {
    if (!list.is_array()) return documentFail(why, "\"centreLine\" must be a list");
    if (list.size() > kMaxPoints) return documentFail(why, "too many centre-line points");
    std::vector<mgPoint_c> pts;
    for (const json& p : list) {
        // readTriple looks its value up by key, but a path point is a bare list. Wrapping it in an
        // object with one key lets the same checks serve both.
        json holder = {{"point", p}};
        double v[3];
        if (!readTriple(holder, "point", v, "centre line", why)) return false;
        pts.emplace_back(v[0], v[1], v[2]);
    }
    // The path is set whole after the last point has been checked. An empty list is accepted and
    // sets an empty path.
    model->setCentreLine(pts);
    return true;
}

// The names of one suppression list of a configuration, each handed to
// `set`.
template <class F> bool readSuppressedNames(const json& c, const char* key, const char* kind, const std::string& name,
                                            std::string* why, F set) {
    // Without the key the configuration suppresses nothing of this kind. The kind text serves only
    // the message.
    if (!c.contains(key)) return true;
    const std::string what = "configuration " + inQuotes(name) + " \"" + key + "\"";
    const json& list = c[key];
    if (!list.is_array()) return documentFail(why, what + " must be a list");
    if (list.size() > kMaxPoints) return documentFail(why, what + ": too many");
    for (const json& n : list) {
        if (!n.is_string() || n.get<std::string>().empty() || n.get<std::string>().size() > kMaxName)
            return documentFail(why, what + " must hold " + kind + " names");
        set(CString(fromUtf8(n.get<std::string>())));
    }
    return true;
}

// The components and mates suppressed in the configuration at the index.
bool readSuppression(const json& c, moConfigurationMgr_c* mgr, int index, const std::string& name, std::string* why) {
    // The two setters count in opposite senses: 0 marks a component as suppressed, 1 marks a mate
    // as suppressed. The mates are read only if the component list was accepted.
    return readSuppressedNames(c, "suppressedComponents", "component", name, why,
                               [&](const CString& n) { mgr->setSuppressionState(index, n, 0); }) &&
           readSuppressedNames(c, "suppressedMates", "mate", name, why,
                               [&](const CString& n) { mgr->setMateSuppressed(index, n, 1); });
}

// Declared ahead because readPlacements needs it, while its body follows readConfigurations.
bool readTransform(const json& t, const std::string& what, mgXform_c* out, std::string* why);

// Where components sit in the configuration at the index.
bool readPlacements(const json& c, moConfigurationMgr_c* mgr, int index, const std::string& name, std::string* why) {
    // Placements are optional, and as with suppressed names the component is not looked up, since
    // the component list is read later.
    if (!c.contains("placements")) return true;
    const std::string what = "configuration " + inQuotes(name) + " \"placements\"";
    const json& list = c["placements"];
    if (!list.is_array() || list.size() > kMaxComponents) return documentFail(why, what + " must be a list");
    for (const json& p : list) {
        if (!p.is_object() || !p.contains("component") || !p["component"].is_string() ||
            p["component"].get<std::string>().empty() || p["component"].get<std::string>().size() > kMaxName ||
            !p.contains("transform"))
            return documentFail(why, what + " must hold components with their transforms");
        mgXform_c x;
        if (!readTransform(p["transform"], what, &x, why)) return false;
        mgr->setComponentPlacement(index, CString(fromUtf8(p["component"].get<std::string>())), x);
    }
    return true;
}

// Goes over the list twice: the first pass adds the configurations with their contents, the second
// sets the parents. For [{"name": "B", "parent": "A"}, {"name": "A"}] a single pass would refuse
// B, because A is not there yet. The active configuration comes last for the same reason.
bool readConfigurations(const json& j, moModel_c* model, std::string* why) {
    moConfigurationMgr_c* mgr = model->configurationMgr();
    if (j.contains("configurations")) {
        const json& list = j["configurations"];
        if (!list.is_array()) return documentFail(why, "\"configurations\" must be a list");
        if (list.size() > kMaxPoints) return documentFail(why, "too many configurations");
        for (const json& c : list) {
            if (!c.is_object()) return documentFail(why, "a configuration must be an object");
            std::string name;
            if (!readName(c, "configuration", &name, why)) return false;
            CString cname(fromUtf8(name));
            // The configuration has to exist before anything below, since the setters find it by
            // name or by index. A false answer is taken to mean that the name is already there.
            if (!mgr->addConfiguration(cname))
                return documentFail(why, "configuration " + inQuotes(name) + " named twice");
            if (c.contains("alternateName")) {
                if (!c["alternateName"].is_string() || c["alternateName"].get<std::string>().size() > kMaxName)
                    return documentFail(
                        why, "configuration " + inQuotes(name) + " \"alternateName\" must be a short string");
                mgr->setAlternateName(cname, CString(fromUtf8(c["alternateName"].get<std::string>())));
            }
            if (c.contains("flags")) {
                // Takes 0 to 2147483647. A number past the int64 range turns negative in the
                // conversion and is refused by the first comparison, so the cast to int below
                // loses nothing.
                if (!c["flags"].is_number_integer() || c["flags"].get<int64_t>() < 0 ||
                    c["flags"].get<int64_t>() > INT32_MAX)
                    return documentFail(why, "configuration " + inQuotes(name) + " \"flags\" must be a flag word");
                mgr->setConfigFlags(cname, static_cast<int>(c["flags"].get<int64_t>()));
            }
            if (c.contains("excludedFromBOM")) {
                const json& ex = c["excludedFromBOM"];
                if (!ex.is_array() || ex.size() > kMaxPoints)
                    return documentFail(
                        why, "configuration " + inQuotes(name) + " \"excludedFromBOM\" must be a list of names");
                // The index is fetched after addConfiguration has succeeded for this name; asked
                // for earlier, the lookup would find no entry.
                const int index = mgr->getConfigFromList(cname);
                for (const json& n : ex) {
                    if (!n.is_string() || n.get<std::string>().empty() || n.get<std::string>().size() > kMaxName)
                        return documentFail(
                            why, "configuration " + inQuotes(name) + " \"excludedFromBOM\" must be a list of names");
                    mgr->setExcludeFromBOM(index, CString(fromUtf8(n.get<std::string>())), 1);
                }
            }
            if (c.contains("customProperties") &&
                !readProperties(
                    c["customProperties"], "configuration " + inQuotes(name) + " \"customProperties\"",
                    [&](const std::string& k, const std::string& v) {
                        mgr->setConfigProperty(cname, CString(fromUtf8(k)), CString(fromUtf8(v)));
                    },
                    why))
                return false;
            // Parameters go through the same reader as custom properties and so are texts too,
            // with the same bounds: 1000 entries, 260 bytes for a name and 4096 for a value.
            if (c.contains("parameters") && !readProperties(
                                                c["parameters"], "configuration " + inQuotes(name) + " \"parameters\"",
                                                [&](const std::string& k, const std::string& v) {
                                                    mgr->setConfigParameter(cname, CString(fromUtf8(k)),
                                                                            CString(fromUtf8(v)));
                                                },
                                                why))
                return false;
            if (!readSuppression(c, mgr, mgr->getConfigFromList(cname), name, why)) return false;
            if (!readPlacements(c, mgr, mgr->getConfigFromList(cname), name, why)) return false;
        }
        // A derived configuration names the one it derives from, which may
        // come later in the list.
        for (const json& c : list) {
            if (!c.contains("parent")) continue;
            // The first pass has gone over the whole list and refused any entry without a proper
            // name, so this lookup needs no check.
            const std::string name = c["name"].get<std::string>();
            // getConfigFromList answers below 0 for a name it does not hold. The string test
            // before it keeps get<std::string> from throwing on another type.
            if (!c["parent"].is_string() ||
                mgr->getConfigFromList(CString(fromUtf8(c["parent"].get<std::string>()))) < 0)
                return documentFail(why, "configuration " + inQuotes(name) + " \"parent\" must name a configuration");
            mgr->setParentConfiguration(CString(fromUtf8(name)), CString(fromUtf8(c["parent"].get<std::string>())));
        }
    }
    // Stands outside the block above, so a document without a "configurations" list can still
    // choose one that the new model already has. A name the manager does not accept refuses the
    // document.
    if (j.contains("activeConfiguration")) {
        if (!j["activeConfiguration"].is_string()) return documentFail(why, "\"activeConfiguration\" must be a string");
        std::string a = j["activeConfiguration"].get<std::string>();
        if (!mgr->setCurConfig(CString(fromUtf8(a)))) return documentFail(why, "no configuration " + inQuotes(a));
    }
    return true;
}

// A placement: "rotation" rows (orthonormal, right-handed) and "translation".
bool readTransform(const json& t, const std::string& what, mgXform_c* out, std::string* why) {
    if (!t.is_object()) return documentFail(why, what + " \"transform\" must be an object");
    // Without "rotation" the rows stay the identity. *out is written once, at the end, so a
    // refused placement leaves the caller's transform untouched.
    mgVector_c rows[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (t.contains("rotation")) {
        const json& r = t["rotation"];
        if (!r.is_array() || r.size() != 3)
            return documentFail(why, what + " \"rotation\" must be three rows of three numbers");
        for (int i = 0; i < 3; ++i) {
            // Wraps the row under a key of its own so that readTriple can read it; an object built
            // in steps, as r[i] may be of any type.
            json row = json::object();
            row["row"] = r[i];
            double v[3];
            // readTriple has already given a reason that speaks of "row"; the next call overwrites
            // it with one that names the key found in the document.
            if (!readTriple(row, "row", v, what, why))
                return documentFail(why, what + " \"rotation\" must be three rows of three numbers");
            rows[i] = mgVector_c(v[0], v[1], v[2]);
        }
        // The rows must have length 1 and be at right angles within this tolerance. A first row of
        // (0.9999995, 0, 0) is 5e-7 short and passes, (0.99, 0, 0) is refused. The inner loop
        // compares the pairs 0-1, 0-2 and 1-2.
        const double tol = 1e-6;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(rows[i].length() - 1) > tol)
                return documentFail(why, what + " \"rotation\" is not a rotation");
            for (int k = i + 1; k < 3; ++k)
                if (std::fabs(rows[i].dot(rows[k])) > tol)
                    return documentFail(why, what + " \"rotation\" is not a rotation");
        }
        // Orthonormal rows give a triple product near 1 or near -1, so the sign is enough. Rows
        // (1, 0, 0), (0, 1, 0), (0, 0, -1) pass the tests above, but their product is -1. The test
        // has to follow those checks to mean anything.
        if (rows[0].cross(rows[1]).dot(rows[2]) < 0) return documentFail(why, what + " \"rotation\" is a mirror");
    }
    // A placement without "translation" stays at the origin.
    double tr[3] = {0, 0, 0};
    if (t.contains("translation") && !readTriple(t, "translation", tr, what, why)) return false;
    *out = mgXform_c(rows[0], rows[1], rows[2], mgVector_c(tr[0], tr[1], tr[2]));
    return true;
}
// Sketch features of a part: name, sketch, optional transform, and named
// dimensions with values per configuration.
bool readProfileFeatures(const json& list, moModel_c* model, std::string* why) {
    if (!list.is_array()) return documentFail(why, "\"profileFeatures\" must be a list");
    if (list.size() > kMaxPoints) return documentFail(why, "too many profile features");
    for (const json& f : list) {
        if (!f.is_object()) return documentFail(why, "a profile feature must be an object");
        std::string name;
        if (!readName(f, "profile feature", &name, why)) return false;
        // Owned here until the last dimension is read, so that any refusal on the way frees it;
        // the release at the end hands it to the model.
        auto feature = std::make_unique<moProfileFeature_c>(CString(fromUtf8(name)));
        const std::string what = "profile feature " + inQuotes(name);
        if (f.contains("transform")) {
            mgXform_c x;
            if (!readTransform(f["transform"], what, &x, why)) return false;
            feature->setXform(x);
        }
        if (f.contains("sketch") && !sketchFromJson(f["sketch"], feature->getSketch(), why)) return false;
        // Reads one set of dimensions. The plain "dimensions" pass an empty configuration name,
        // and each entry of "configurationDimensions" passes its key, so both go by the same
        // rules.
        auto readDims = [&](const json& d, const CString& config) {
            if (!d.is_object()) return documentFail(why, what + " dimensions must be an object");
            for (auto& item : d.items()) {
                const std::string& k = item.key();
                // The number test comes before get<double>, which throws on other types. The
                // message cuts the key to 40 bytes, because an overlong key is one of the things
                // refused here.
                if (k.empty() || k.size() > kMaxName || !item.value().is_number() ||
                    !std::isfinite(item.value().get<double>()))
                    return documentFail(why, what + " dimension " + inQuotes(k.substr(0, 40)) + " must be a number");
                feature->setDimension(CString(fromUtf8(k)), item.value().get<double>(), config);
            }
            return true;
        };
        if (f.contains("dimensions") && !readDims(f["dimensions"], CString())) return false;
        if (f.contains("configurationDimensions")) {
            const json& c = f["configurationDimensions"];
            if (!c.is_object()) return documentFail(why, what + " \"configurationDimensions\" must be an object");
            // The configuration names are not looked up: readModelSections reads the
            // configurations only after the profile features.
            for (auto& item : c.items())
                if (!readDims(item.value(), CString(fromUtf8(item.key())))) return false;
        }
        model->addProfileFeature(feature.release());
    }
    return true;
}
}  // namespace

namespace {
// A route object as a route sub-assembly file gives it: its route sketch
// (empty until the route is drawn), its property map whose default property
// carries the route's kind and values.
// Places of the route values in a route sub-assembly file's triple.
enum routeValue_e { rvStubLength = 0, rvBendRadius = 1, rvPipeDiameter = 2 };

// The three values go into both the route and its default property, which must agree at the start.
// The objects are handed on as raw pointers, and the caller takes over the route itself.
moFabricatedRoute_c* newRouteModel(int type, int subType, const double values[3]) {
    auto* r = new moFabricatedRoute_c(type);
    r->setRouteSubType(subType);
    r->setRouteValues(values[rvStubLength], values[rvBendRadius], values[rvPipeDiameter]);
    r->setRouteSketch(new mo3DProfileFeature_c());
    auto* map = new moPropertySketchMap_c(r);
    auto* p = new moBaseRouteProperty_c();
    p->setRouteType(type);
    p->setSubType(subType);
    p->setValue(moBaseRouteProperty_c::valStubLength, values[rvStubLength]);
    p->setValue(moBaseRouteProperty_c::valBendRadius, values[rvBendRadius]);
    p->setValue(moBaseRouteProperty_c::valDiameter, values[rvPipeDiameter]);
    // The default property has to be there before the route is used: readRouteLibrary writes
    // through getDefaultProperty without testing it.
    map->setDefaultProperty(p);
    r->setPropertySketchMap(map);
    return r;
}
}  // namespace

namespace {
// The library parts of a route: its pipe part and elbow and coupling
// folders (relative to the routing library), and whether it makes custom
// (local) elbows.
bool readRouteLibrary(const json& j, moFabricatedRoute_c* route, std::string* why) {
    // Needs the route that "routeType" makes; without one there is no property to write to.
    if (!route) return documentFail(why, "\"routeLibrary\" without \"routeType\"");
    if (!j.is_object()) return documentFail(why, "\"routeLibrary\" must be an object");
    moBaseRouteProperty_c* p = route->getPropertySketchMap()->getDefaultProperty();
    for (auto& item : j.items()) {
        const std::string& k = item.key();
        const json& v = item.value();
        // The one entry that is a boolean, so it is dealt with before the text checks that the
        // other three share.
        if (k == "localFittings") {
            if (!v.is_boolean()) return documentFail(why, "\"localFittings\" must be true or false");
            route->setCanCreateLocalFittings(v.get<bool>() ? 1 : 0);
            continue;
        }
        // An unknown key is an error, so that a misspelt "elbowfolder" is reported and not
        // silently passed over.
        if (k != "pipe" && k != "elbowFolder" && k != "couplingFolder")
            return documentFail(why, "unknown route library entry " + inQuotes(k));
        if (!v.is_string() || v.get<std::string>().size() > kMaxName)
            return documentFail(why, "route library entry " + inQuotes(k) + " must be a short string");
        CString text(fromUtf8(v.get<std::string>()));
        if (k == "pipe") p->setPartFileName(text);
        else if (k == "elbowFolder") p->setElbowFolder(text);
        else p->setCouplingFolder(text);
    }
    return true;
}
}  // namespace

// Gives the document's kind from its extension, or 0 for a name that is none. The numbers must
// match the kinds of moModel_c, because readDocumentHead compares the two directly.
int documentTypeOfPath(const std::wstring& path) {
    std::wstring p = lowerW(path);
    auto ends = [&](const wchar_t* e) {
        std::wstring s = e;
        // The name must be longer than the extension: "a.qmlprt" is a part, a bare ".qmlprt" is
        // nothing. The path was put in lower case first, so "A.QMLPRT" counts as well.
        return p.size() > s.size() && p.compare(p.size() - s.size(), s.size(), s) == 0;
    };
    if (ends(L".qmlprt")) return 1;
    if (ends(L".qmlasm")) return 2;
    // Templates of new documents: a part template and an assembly template.
    if (ends(L".prtdot")) return 1;
    if (ends(L".asmdot")) return 2;
    if (ends(L".qmldrw")) return 3;
    return 0;
}

namespace {
// What the head of a document says: its kind, its state flags and, for a
// route assembly, the route it makes.
struct docHead_s {
    // These values hold for a document that says nothing on the matter: ready, not locked and no
    // route assembly.
    bool ready = true, locked = false, routeAssembly = false;
    // 0 stands for no route type given. newDocumentModel then makes a route assembly without a
    // route.
    int routeType = 0;
    // The route's own sub-type and route values of index 0 (metres).
    int routeSubType = moRouteSubTypePlain;
    double routeValues[3] = {0.0, 0.0, 0.0};  // stub length, bend radius, pipe diameter
    int flattenItemsState = 0;
};

// The document's kind (which must agree with the file's extension), title,
// state flags and route fields.
bool readDocumentHead(json& j, const std::wstring& path, docData_s& d, docHead_s& h, std::string* why) {
    if (!j.contains("type") || !j["type"].is_string()) return documentFail(why, "missing \"type\"");
    std::string type = j["type"].get<std::string>();
    // 0 marks a word that is none of the three kinds.
    int t = type == "part"       ? moModel_c::kindPart
            : type == "assembly" ? moModel_c::kindAssembly
            : type == "drawing"  ? moModel_c::kindDrawing
                                 : 0;
    if (!t) return documentFail(why, "unknown type \"" + type.substr(0, 40) + "\"");
    // An extension that tells nothing gives 0 and is not held against the document.
    // loadDocumentFile refuses such names beforehand, but bytes can also be read under another
    // path.
    int byExt = documentTypeOfPath(path);
    if (byExt && byExt != t) return documentFail(why, "type \"" + type + "\" does not match the file extension");
    d.type = t;
    if (j.contains("title")) {
        if (!j["title"].is_string() || j["title"].get<std::string>().size() > kMaxName)
            return documentFail(why, "\"title\" must be a short string");
        d.title = CString(fromUtf8(j["title"].get<std::string>()));
    }
    if (!optBool(j, "editLDR", &d.editLDR, why) || !optBool(j, "ready", &h.ready, why) ||
        !optBool(j, "locked", &h.locked, why) || !optBool(j, "routeAssembly", &h.routeAssembly, why))
        return false;
    // The route fields build on each other: "routeAssembly" needs an assembly, "routeType" needs
    // "routeAssembly", and the sub-type and values need "routeType". Testing in this order makes
    // the reason name the first link that is missing.
    if (h.routeAssembly && t != moModel_c::kindAssembly)
        return documentFail(why, "only an assembly can be a route assembly");
    if (j.contains("routeType")) {
        if (!h.routeAssembly) return documentFail(why, "\"routeType\" without \"routeAssembly\"");
        if (!j["routeType"].is_number_integer()) return documentFail(why, "\"routeType\" must be an integer");
        auto rt = j["routeType"].get<int64_t>();
        // The second half refuses a number that becomes a known type only by losing its upper bits
        // in the cast. The message prints the number as the document gave it.
        if (!isKnownRouteType(static_cast<int>(rt)) || rt != static_cast<int>(rt))
            return documentFail(why, "unknown route type " + std::to_string(rt));
        h.routeType = static_cast<int>(rt);
    }
    if (j.contains("routeSubType") || j.contains("routeValues")) {
        if (!h.routeType) return documentFail(why, "route fields without \"routeType\"");
        if (j.contains("routeSubType")) {
            static const int known[] = {moRouteSubTypePlain,   moRouteSubTypeConduit,   moRouteSubTypeRibbon,
                                        moRouteSubTypeDucting, moRouteSubTypeCableTray, moRouteSubTypeRibbonNoExtend};
            bool ok = j["routeSubType"].is_number_integer();
            int64_t st = ok ? j["routeSubType"].get<int64_t>() : -1;
            if (!ok || std::find(std::begin(known), std::end(known), st) == std::end(known))
                return documentFail(why, "unknown route sub-type");
            h.routeSubType = static_cast<int>(st);
        }
        if (j.contains("routeValues")) {
            const json& rv = j["routeValues"];
            if (!rv.is_object()) return documentFail(why, "\"routeValues\" must be an object");
            const char* keys[] = {"stubLength", "bendRadius", "pipeDiameter"};
            // Goes over the keys that are there before reading the three known ones. Otherwise a
            // misspelt "bendradius" would go unnoticed and the bend radius would stay 0.
            for (auto& item : rv.items()) {
                // clang 14 (the fuzz build) cannot capture a structured binding.
                const std::string& k = item.key();
                if (std::find_if(std::begin(keys), std::end(keys), [&](const char* x) { return k == x; }) ==
                    std::end(keys))
                    return documentFail(why, "unknown route value " + inQuotes(k));
            }
            for (int i = 0; i < 3; ++i) {
                if (!readNumber(rv, keys[i], &h.routeValues[i], "route value", why)) return false;
                // These are lengths, so the range is tighter than readNumber's: 0 to 1e6. A value
                // the document leaves out keeps its 0.0 and passes.
                if (h.routeValues[i] < 0 || h.routeValues[i] > kMaxCoordinate)
                    return documentFail(why, std::string("route value \"") + keys[i] + "\" out of range");
            }
        }
    }
    return true;
}

// The host's own records a document keeps: its storages, host states,
// P&ID data and a drawing's flatten items state.
bool readHostSections(json& j, int t, docData_s& d, docHead_s& h, std::string* why) {
    if (j.contains("storages")) {
        if (!j["storages"].is_object()) return documentFail(why, "\"storages\" must be an object");
        for (auto& [k, v] : j["storages"].items()) {
            if (!v.is_string()) return documentFail(why, "storage \"" + k.substr(0, 40) + "\" must be a string");
            if (k.empty() || k.size() > kMaxName) return documentFail(why, "bad storage name");
            // The key is turned into wide text, while the value is kept as the string of the
            // document, without looking inside it.
            d.storages[fromUtf8(k)] = v.get<std::string>();
        }
    }
    if (j.contains("hostState")) {
        if (!j["hostState"].is_object()) return documentFail(why, "\"hostState\" must be an object");
        for (auto& item : j["hostState"].items()) {
            const std::string& k = item.key();
            if (k.empty() || k.size() > kMaxName || !item.value().is_number_integer())
                return documentFail(why, "host state " + inQuotes(k.substr(0, 40)) + " must be an integer");
            auto v = item.value().get<int64_t>();
            // Host states are kept as int, so a number outside -2147483648 to 2147483647 is
            // refused before the cast.
            if (v < INT32_MIN || v > INT32_MAX) return documentFail(why, "host state " + inQuotes(k) + " out of range");
            d.hostStates[k] = static_cast<int>(v);
        }
    }
    if (j.contains("pnid")) {
        if (t != moModel_c::kindAssembly) return documentFail(why, "only an assembly has \"pnid\"");
        // Filled while it is still apart from d, and put there only when the whole section was
        // accepted.
        auto pnid = std::make_shared<PnIDData_c>();
        if (!readPnIDDocumentData(j["pnid"], pnid.get(), why)) return false;
        d.pnid = pnid;
    }
    if (j.contains("flattenItemsState")) {
        if (t != moModel_c::kindDrawing) return documentFail(why, "only a drawing has \"flattenItemsState\"");
        const json& v = j["flattenItemsState"];
        // The states are not a plain range: 2 is refused although 3 is accepted.
        if (!v.is_number_integer() || (v.get<int64_t>() != 0 && v.get<int64_t>() != 1 && v.get<int64_t>() != 3))
            return documentFail(why, "\"flattenItemsState\" must be 0, 1 or 3");
        h.flattenItemsState = static_cast<int>(v.get<int64_t>());
    }
    return true;
}

// The model of the document's kind; a route assembly's with its route and
// the route's own records.
bool newDocumentModel(json& j, int t, const docHead_s& h, const std::wstring& path, std::unique_ptr<moModel_c>& model,
                      std::string* why) {
    if (t == moModel_c::kindDrawing) {
        auto* dm = new moDrawing_c();
        // The head was read before there was a model, so the state waited in docHead_s until now.
        dm->getFlattenAnnotations()->setShowHideState(h.flattenItemsState);
        model.reset(dm);
    } else if (t == moModel_c::kindAssembly) {
        if (h.routeAssembly) {
            auto* ra = new moRouteAssembly_c();
            if (h.routeType) ra->setRoute(newRouteModel(h.routeType, h.routeSubType, h.routeValues));
            // The unique_ptr takes the route assembly before its sections are read, so a refusal
            // below frees it; ra stays usable as a plain pointer to it.
            model.reset(ra);
            // These sections are read for a route assembly alone. Without "routeType" getRoute has
            // no route to give, and readers that need one answer with a refusal.
            if (j.contains("electrical") && !readElectricalRouteData(j["electrical"], ra->getRoute(), path, why))
                return false;
            if (j.contains("routingStream") && !readRoutingStream(j["routingStream"], ra->getRoute(), why))
                return false;
            if (j.contains("routeLibrary") && !readRouteLibrary(j["routeLibrary"], ra->getRoute(), why)) return false;
            if (j.contains("routeProperty")) {
                if (!ra->getRoute()) return documentFail(why, "\"routeProperty\" without \"routeType\"");
                // Read into an object of its own, so a refused section never reaches the route. It
                // becomes the default property in place of the one newRouteModel made, and it
                // comes after "routeLibrary", which writes into that earlier one; changing the
                // order would change which values stand.
                auto p = std::make_unique<moBaseRouteProperty_c>();
                if (!routePropertyFromJson(j["routeProperty"], p.get(), why)) return false;
                ra->getRoute()->getPropertySketchMap()->setDefaultProperty(p.release());
            }
        } else {
            model = std::make_unique<moAssembly_c>();
        }
    } else {
        model = std::make_unique<moModel_c>(t);
    }
    // Common to the three kinds, and set before any component is read.
    model->setPathName(CString(path));
    model->setReady(h.ready);
    model->setLocked(h.locked);
    return true;
}

// The model's own sections: its length unit, a part's points, axes,
// sketches, centre line and profile features, its custom properties and
// configurations.
bool readModelSections(json& j, int t, moModel_c* model, std::string* why) {
    if (j.contains("lengthUnit")) {
        // {"perMetre": units in a metre, "decimals": shown}: 1000 and 2 is mm
        // with two decimals.
        const json& u = j["lengthUnit"];
        // Written as !(x > 0.0), so that a value that does not compare at all fails along with
        // zero and negative ones. The type tests come first because get throws on a wrong type.
        if (!u.is_object() || !u.contains("perMetre") || !u["perMetre"].is_number() || !u.contains("decimals") ||
            !u["decimals"].is_number_integer() || !(u["perMetre"].get<double>() > 0.0) ||
            u["perMetre"].get<double>() > 1e6 || u["decimals"].get<int64_t>() < 0 || u["decimals"].get<int64_t>() > 8)
            return documentFail(why, "\"lengthUnit\" needs \"perMetre\" (above 0) and \"decimals\" (0 to 8)");
        model->setDefaultLengthUnit(
            moLengthUnit_c(u["perMetre"].get<double>(), static_cast<int>(u["decimals"].get<int64_t>())));
    }

    // A section that belongs to another kind of document refuses it, here and in the blocks below,
    // so a misplaced section does not vanish without a word.
    if (j.contains("connectionPoints") || j.contains("routePoints")) {
        if (t != moModel_c::kindPart) return documentFail(why, "only a part has connection points and route points");
        if (j.contains("connectionPoints") && !readConnectionPoints(j["connectionPoints"], model, why)) return false;
        if (j.contains("routePoints") && !readRoutePoints(j["routePoints"], model, why)) return false;
    }
    if (j.contains("referenceAxes")) {
        if (t != moModel_c::kindPart) return documentFail(why, "only a part has reference axes");
        if (!readRefAxes(j["referenceAxes"], model, why)) return false;
    }
    if (j.contains("sketches")) {
        if (t != moModel_c::kindPart) return documentFail(why, "only a part has sketch features");
        if (!readPartSketches(j["sketches"], model, why)) return false;
    }
    if (j.contains("centreLine")) {
        if (t != moModel_c::kindPart) return documentFail(why, "only a part has a centre line");
        if (!readCentreLine(j["centreLine"], model, why)) return false;
    }
    // Custom properties are allowed for any kind of document, unlike the sections around them.
    if (j.contains("customProperties") && !readProperties(
                                              j["customProperties"], "\"customProperties\"",
                                              [&](const std::string& k, const std::string& v) {
                                                  model->setCustomProperty(CString(fromUtf8(k)), CString(fromUtf8(v)));
                                              },
                                              why))
        return false;
    if (j.contains("profileFeatures")) {
        if (t != moModel_c::kindPart) return documentFail(why, "only a part has profile features");
        if (!readProfileFeatures(j["profileFeatures"], model, why)) return false;
    }
    // Called even when the document has neither key, in which case it changes nothing.
    if (!readConfigurations(j, model, why)) return false;
    return true;
}

// An assembly's components, each by its name, file, placement and
// references; their documents are read once the whole document is checked.
bool readComponentList(json& j, int t, const std::wstring& path, moModel_c* model, std::string* why) {
    // Makes the components without opening their files. That keeps a document with a fault further
    // down from costing the reading of its whole tree.
    if (!j.contains("components")) return true;
    if (t != moModel_c::kindAssembly) return documentFail(why, "only an assembly has components");
    const json& cs = j["components"];
    if (!cs.is_array()) return documentFail(why, "\"components\" must be a list");
    // The whole list is counted before its first component is made, so a list that goes past the
    // tree's limit is refused at once.
    g_componentsInTree += cs.size();
    if (cs.size() > kMaxComponents || g_componentsInTree > kMaxComponentsInTree) return documentFail(why, kTooMany);
    for (const json& c : cs) {
        if (!c.is_object()) return documentFail(why, "a component must be an object");
        if (!c.contains("name") || !c["name"].is_string()) return documentFail(why, "component without \"name\"");
        if (!c.contains("file") || !c["file"].is_string()) return documentFail(why, "component without \"file\"");
        std::string name = c["name"].get<std::string>(), file = c["file"].get<std::string>();
        if (name.empty() || name.size() > kMaxName || file.empty() || file.size() > kMaxName)
            return documentFail(why, "component name or file empty or too long");
        std::wstring wfile = fromUtf8(file);
        // A name with a colon in second place counts as a full path; others are taken from the
        // folder of this document. "parts\elbow.qmlprt" in "C:\plant\a.qmlasm" becomes
        // "C:\plant\parts\elbow.qmlprt". folderOf has to keep the closing separator, as the two
        // are simply joined.
        bool absolute = wfile.size() >= 2 && wfile[1] == L':';
        // A drive path is saved in its full form ("C:name" as "C:\name"):
        // refuse one whose full form would be too long to read back.
        if (absolute && toUtf8(winFiles_c::get().absolute(wfile)).size() > kMaxName)
            return documentFail(why, "component name or file empty or too long");
        // The component names its file in the folded form the document is
        // saved with ("sub.qmlasm/" is "sub.qmlasm"): read under the raw name
        // it would be another file than the one the saved copy names.
        std::wstring full = winFiles_c::get().absolute(absolute ? wfile : folderOf(path) + wfile);
        mgXform_c placement;
        if (c.contains("transform") && !readTransform(c["transform"], "component " + inQuotes(name), &placement, why))
            return false;
        // Left empty when the component names no configuration. Whether the configuration exists
        // is not asked here, because the component's own document has not been read.
        std::string configuration;
        if (c.contains("configuration")) {
            if (!c["configuration"].is_string())
                return documentFail(why, "a component's \"configuration\" must be a text");
            configuration = c["configuration"].get<std::string>();
            if (configuration.size() > kMaxName)
                return documentFail(why, "a component's configuration name is too long");
        }
        std::string reference;
        if (c.contains("reference")) {
            if (!c["reference"].is_string()) return documentFail(why, "a component's \"reference\" must be a text");
            reference = c["reference"].get<std::string>();
            if (reference.size() > kMaxName) return documentFail(why, "a component's reference name is too long");
        }
        bool aligned = false;
        if (!optBool(c, "alignedWithSketch", &aligned, why)) return false;
        bool editable = false;
        if (!optBool(c, "referenceEditable", &editable, why)) return false;
        // Nothing after this line can refuse, so the raw pointer always reaches the model. The
        // component's own model stays unset until resolveComponents.
        auto* comp = new moComponent_c(CString(fromUtf8(name)), CString(full));
        comp->setTransform(placement);
        comp->setReferencedConfiguration(CString(fromUtf8(configuration)));
        comp->setComponentReference(CString(fromUtf8(reference)));
        comp->setAlignedWithSketch(aligned ? 1 : 0);
        comp->setCanEditReferenceName(editable ? 1 : 0);
        model->addComponent(comp);
    }
    return true;
}

// The components' documents, read after the whole document was checked: a
// check read takes each from the model it was written from.
bool resolveComponents(moModel_c* model, int depth, docData_s& d, std::string* why) {
    // Kept in a local because each nested check read moves g_checkSource to a deeper model; the
    // next component at this level needs this one again.
    const moModel_c* source = g_checkSource;
    for (moComponent_c* comp : model->getComponents()) {
        docData_s sub;
        std::string subWhy;
        const std::string compName = toUtf8(comp->name().str());
        if (source) {
            // A check read takes the component's document as it is now (it
            // may be written only after this one); one that has none, or
            // that would not open, stays unresolved as on a real open.
            const moComponent_c* from = source->findComponentByName(comp->name());
            const moModel_c* m = from ? from->getModel(0) : nullptr;
            // Skipped without a log line: the component has no document in memory, which does not
            // stop the one being checked from opening.
            if (!m) continue;
            docData_s now;
            now.type = m->kind();
            // Borrowed just for documentBytes, which takes the model through a docData_s; the cast
            // is needed because that field is not const. It is cleared right after, so that "now"
            // does not keep a model it does not own.
            now.model = const_cast<moModel_c*>(m);
            const std::wstring at = winFiles_c::get().absolute(comp->file().str());
            const std::string bytes = documentBytes(now, at);
            now.model = nullptr;
            // The level below was written from this component's model, so its components must be
            // looked up there. The source is put back straight after the read, before its result
            // is judged.
            g_checkSource = m;
            const bool read = readDocument(bytes, at, &sub, &subWhy, depth + 1);
            g_checkSource = source;
            if (read) comp->setModel(sub.model);
            else if (subWhy == kTooMany) return documentFail(why, kTooMany);
            continue;
        }
        // On success the component takes over sub.model. Exceeding the nesting depth is not among
        // the refusals passed on below, so a component that lies too deep is just left unresolved.
        if (loadDocumentFile(comp->file().str(), &sub, &subWhy, depth + 1)) {
            comp->setModel(sub.model);
            // Each level puts its component's name in front: "elbow-2: file not found" inside
            // "sub-1" becomes "sub-1/elbow-2: file not found" one level up.
            for (const std::string& inner : sub.unresolved) d.unresolved.push_back(compName + "/" + inner);
        }
        // A missing or bad component file leaves that component unresolved;
        // a tree that contains itself or is too big is no document at all.
        else if (endsWith(subWhy, kCycle))
            return documentFail(why, "component \"" + toUtf8(comp->name().str()) + "\" " + kCycle);
        else if (subWhy == kTooMany) return documentFail(why, kTooMany);
        else {
            // The assembly still opens without this component. The reason goes to the log and into
            // the list that the caller gets with the document.
            hostLogLine("component unresolved " + compName + ": " + subWhy);
            d.unresolved.push_back(compName + ": " + subWhy);
        }
    }
    return true;
}

// The sections that name the tree's components, read once those are: mates,
// folders, annotation views, ribbons, wires and the flat layout.
bool readTreeSections(json& j, int t, moModel_c* model, moFabricatedRoute_c* route, std::string* why) {
    // Mates name the tree's components too.
    if (j.contains("mates")) {
        if (t != moModel_c::kindAssembly) return documentFail(why, "only an assembly has mates");
        // matesFromJson goes down through the components' models. Read before resolveComponents, a
        // mate that reaches into a sub-assembly would find nothing there and be left out.
        if (!matesFromJson(j["mates"], model, why)) return false;
    }
    // Folders name the tree's components, so they come once those are read.
    if (j.contains("featureFolders") && !featureFoldersFromJson(j["featureFolders"], model, why)) return false;
    // This reader and those after it take the whole document, not one section, and are called for
    // each kind of document; the route may be null.
    if (!readAnnotationViews(j, model, why)) return false;
    if (!readRibbonDocumentData(j, route, why)) return false;
    if (!readDiscreteWireDocumentData(j, route, why)) return false;
    // The flat layout names the route assembly's components.
    if (!readSegmentCoverings(j, route, why) || !readFittingCoverings(j, route, why) ||
        !readFlattenedRouteDocumentData(j, route, model, why))
        return false;
    return true;
}
}  // namespace

// Runs the stages in a fixed order, each relying on the one before: the head gives the kind, the
// kind gives the model, the model takes its sections, and the components' documents follow only
// when the document's own sections have passed. *out is filled at the very end, so a refusal
// leaves the caller's data as it was.
bool readDocument(const std::string& bytes, const std::wstring& path, docData_s* out, std::string* why, int depth) {
    if (depth > kMaxDepth) return documentFail(why, "components nested too deeply");
    // Only the outermost read starts the count again. A nested one must keep adding to it, or the
    // limit would hold for each file and not for the tree.
    if (depth == 0) g_componentsInTree = 0;
    if (bytes.size() > kMaxFileBytes) return documentFail(why, "file too large");
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next line
    // turns into a refusal.
    json j = json::parse(bytes, nullptr, false);
    if (j.is_discarded()) return documentFail(why, "not a JSON document");
    if (!j.is_object()) return documentFail(why, "not a JSON object");
    docData_s d;
    docHead_s h;
    if (!readDocumentHead(j, path, d, h, why) || !readHostSections(j, d.type, d, h, why)) return false;
    std::unique_ptr<moModel_c> model;
    if (!newDocumentModel(j, d.type, h, path, model, why) || !readModelSections(j, d.type, model.get(), why) ||
        !readComponentList(j, d.type, path, model.get(), why))
        return false;
    // Points into the model and owns nothing. It is null for a document without a route, and the
    // section readers are called with it all the same.
    moFabricatedRoute_c* route = routeOfModel(model.get());
    // Collected while the route sketch is read and used by tieOwnRouteParts, which has to wait
    // until the components are resolved.
    std::vector<pinnedFitting_s> pinned;
    if (!readRouteSketchSections(j, path, model.get(), route, &pinned, why) ||
        !readRouteSegmentSections(j, route, why) || !resolveComponents(model.get(), depth, d, why))
        return false;
    // The ties come after resolveComponents, when the components have their models, and before the
    // sections that name parts of the finished tree.
    tieOwnRouteParts(model.get(), pinned);
    tieParentFittings(model.get(), d);
    tieExternalAxes(model.get(), depth, d);
    if (!readTreeSections(j, d.type, model.get(), route, why)) return false;
    // Until this release a refusal frees the model together with its components. From here on the
    // raw pointer is the caller's: resolveComponents gives it to a component, documentWouldOpen
    // deletes it.
    d.model = model.release();
    *out = std::move(d);
    return true;
}

// Answers by really reading the bytes, so the check cannot drift away from what an open accepts.
// With a null source the components come from their files, as on an open.
bool documentWouldOpen(const std::string& bytes, const std::wstring& path, const moModel_c* source, std::string* why) {
    // The earlier source is put back at the end whatever the result. If it stayed set, the next
    // real open would take its components from this model and not from disk.
    const moModel_c* was = g_checkSource;
    g_checkSource = source;
    docData_s d;
    const bool ok = readDocument(bytes, winFiles_c::get().absolute(path), &d, why, 0);
    // A document refused says why: the save that asked would otherwise
    // report a failure without its reason.
    QML_ASSERT(ok || !why || !why->empty(), "a refused document says why");
    g_checkSource = was;
    // The model was built only to be checked; the caller gets the answer and, on a refusal, the
    // reason.
    delete d.model;
    return ok;
}

bool loadDocumentFile(const std::wstring& path, docData_s* out, std::string* why, int depth) {
    // Tested here as well as in readDocument, so that a file nested too deeply is not even read
    // from disk.
    if (depth > kMaxDepth) return documentFail(why, "components nested too deeply");
    if (!documentTypeOfPath(path)) return documentFail(why, "not a document file name");
    // Documents being read now, outermost first: a component that refers to
    // one of them would never end.
    static std::vector<std::wstring> reading;
    // Full path in lower case, so that two spellings of one file compare equal. With A holding B
    // and B holding A, the list is [A, B] when A comes up again. B is refused for it, and A then
    // reports its component B as the one that refers back.
    std::wstring abs = lowerW(winFiles_c::get().absolute(path));
    for (const auto& r : reading)
        if (r == abs) return documentFail(why, kCycle);
    std::error_code ec;
    auto size = std::filesystem::file_size(winFiles_c::get().hostPath(path), ec);
    // When the size cannot be found out, the error is passed over here and readFileBytes decides
    // whether the file is there.
    if (!ec && size > kMaxFileBytes) return documentFail(why, "file too large");
    std::string bytes;
    if (!readFileBytes(path, bytes)) return documentFail(why, "file not found");
    // The path is on the list only while its document is being read, so one file used by two
    // components side by side is no cycle. There must be no return between the push and the pop: a
    // path left behind would make later opens of that file fail as a cycle.
    reading.push_back(abs);
    bool ok = readDocument(bytes, winFiles_c::get().absolute(path), out, why, depth);
    reading.pop_back();
    return ok;
}
