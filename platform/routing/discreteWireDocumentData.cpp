/*
 * Writes a route's discrete-wire bundles into its document and reads them back, naming sketch
 * entities by slot index. Writing filters out indices that no longer name a live entity, while
 * reading refuses the whole section at the first one that does not. The reader collects everything
 * in local lists and hands them to the route in one call at the end, so the sketch must already be
 * loaded when it runs and a refusal leaves the route's bundles alone.
 */
#include "routing/discreteWireDocumentData.h"
#include "model/documentRead.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {
constexpr const char* kKey = "discreteWires";

// The section this reader's refusals name.
constexpr std::string_view kSection = "discrete wires";

// The bounds are tested before a handle is made from the index. A slot within the count can still
// give an invalid handle, so both tests are needed.
bool isEntity(sgSketch* sk, int index, int type) {
    return index >= 0 && index < sk->slotCount(type) && sgEntHandle(sk, index, type).isValid();
}

// The sketch entity of the type a JSON number names, or -1.
int entityOf(const json& v, sgSketch* sk, int type) {
    // A JSON number written as 3.0 is a float to the library and is refused here, as is the text
    // "3".
    if (!v.is_number_integer()) return -1;
    const int64_t i = v.get<int64_t>();
    // The range is tested on the 64-bit value, before the cast. Cast straight to int, 4294967296
    // would become 0 and pass for the first slot.
    if (i < 0 || i >= sk->slotCount(type)) return -1;
    return isEntity(sk, static_cast<int>(i), type) ? static_cast<int>(i) : -1;
}

// Fills the bundle step by step, so after a false answer it may be half filled and the caller must
// drop it. Presence is tested with contains first, because operator[] on a const json object needs
// the key to exist.
bool readBundle(const json& o, sgSketch* sk, moDiscreteWire_c::bundle_s* b, std::string* why) {
    if (!o.is_object() || !o.contains("spline") || !o.contains("trunkEnds"))
        return documentFail(why, kSection, "a bundle needs its \"spline\" and \"trunkEnds\"");
    b->spline = entityOf(o["spline"], sk, sgEntHandle::typeSpline);
    if (b->spline < 0) return documentFail(why, kSection, "a bundle names no sketch spline");
    const json& ends = o["trunkEnds"];
    if (!ends.is_array() || ends.size() != 2)
        return documentFail(why, kSection, "a bundle's \"trunkEnds\" must be two points");
    for (int e = 0; e < 2; ++e)
        if ((b->trunkEnd[e] = entityOf(ends[static_cast<size_t>(e)], sk, sgEntHandle::typePoint)) < 0)
            return documentFail(why, kSection, "a bundle's trunk end names no sketch point");
    // The wires are optional: without the key the bundle keeps its empty list and is still good.
    if (o.contains("wires")) {
        const json& wires = o["wires"];
        if (!wires.is_array() || wires.size() > static_cast<size_t>(sk->slotCount(sgEntHandle::typePoint)))
            return documentFail(why, kSection, "a bundle's \"wires\" must be a list of point pairs");
        for (const json& w : wires) {
            if (!w.is_array() || w.size() != 2)
                return documentFail(why, kSection, "a bundle's wire must be [from point, to point]");
            const int from = entityOf(w[0], sk, sgEntHandle::typePoint),
                      to = entityOf(w[1], sk, sgEntHandle::typePoint);
            if (from < 0 || to < 0) return documentFail(why, kSection, "a bundle's wire names no sketch point");
            b->wires.emplace_back(from, to);
        }
    }
    return true;
}
}  // namespace

void discreteWireDocumentDataToJson(moFabricatedRoute_c& route, ordered_json& doc) {
    // The discrete wires are asked for only when the route has a sketch, since their indices mean
    // nothing without one.
    moDiscreteWire_c* dw = route.getRouteSketch() ? route.getDiscreteWire() : nullptr;
    if (!dw || (dw->bundles().empty() && dw->lineBundles().empty())) return;
    sgSketch* sk = route.getRouteSketch();
    // Entities gone since (an undone route, a deleted line) are left out:
    // the file must not name what it does not hold.
    ordered_json bundles = ordered_json::array();
    for (const moDiscreteWire_c::bundle_s& b : dw->bundles()) {
        // The spline and both trunk ends are required when reading, so a bundle that lost one of
        // them is left out whole. A wire that lost an end is dropped alone further down, and its
        // bundle stays.
        if (!isEntity(sk, b.spline, sgEntHandle::typeSpline) || !isEntity(sk, b.trunkEnd[0], sgEntHandle::typePoint) ||
            !isEntity(sk, b.trunkEnd[1], sgEntHandle::typePoint))
            continue;
        ordered_json wires = ordered_json::array();
        for (const auto& [from, to] : b.wires)
            if (isEntity(sk, from, sgEntHandle::typePoint) && isEntity(sk, to, sgEntHandle::typePoint))
                wires.push_back(ordered_json::array({from, to}));
        bundles.push_back({{"spline", b.spline},
                           {"trunkEnds", ordered_json::array({b.trunkEnd[0], b.trunkEnd[1]})},
                           {"wires", std::move(wires)}});
    }
    // A line bundle is known by its number: an emptied one stays, so that
    // the ones after it keep theirs.
    ordered_json lineBundles = ordered_json::array();
    for (const std::vector<int>& lines : dw->lineBundles()) {
        ordered_json l = ordered_json::array();
        for (int i : lines)
            if (isEntity(sk, i, sgEntHandle::typeLine)) l.push_back(i);
        lineBundles.push_back(std::move(l));
    }
    // Reached with nothing to write when each spline bundle was left out and there were no line
    // bundles. The key is then not added, which reads back as a route without bundles.
    if (bundles.empty() && lineBundles.empty()) return;
    ordered_json o = ordered_json::object();
    if (!bundles.empty()) o["bundles"] = std::move(bundles);
    if (!lineBundles.empty()) o["lineBundles"] = std::move(lineBundles);
    doc[kKey] = std::move(o);
}

bool readDiscreteWireDocumentData(const json& doc, moFabricatedRoute_c* route, std::string* why) {
    // The missing key is accepted before the route is looked at, so a document without discrete
    // wires opens for a route that cannot have them.
    if (!doc.contains(kKey)) return true;
    moDiscreteWire_c* dw = route && route->getRouteSketch() ? route->getDiscreteWire() : nullptr;
    if (!dw) return documentFail(why, kSection, "only an electrical route with a route sketch has discrete wires");
    const json& o = doc[kKey];
    if (!o.is_object()) return documentFail(why, kSection, "\"discreteWires\" must be an object");
    sgSketch* sk = route->getRouteSketch();
    std::vector<moDiscreteWire_c::bundle_s> bundles;
    if (o.contains("bundles")) {
        const json& list = o["bundles"];
        // One bundle a spline is the rule, so a longer list must hold a repeat or a bad index.
        // Refusing it here also bounds the pairwise search below.
        if (!list.is_array() || list.size() > static_cast<size_t>(sk->slotCount(sgEntHandle::typeSpline)))
            return documentFail(why, kSection, "\"bundles\" must be a list of at most one bundle a sketch spline");
        for (const json& b : list) {
            moDiscreteWire_c::bundle_s read;
            if (!readBundle(b, sk, &read, why)) return false;
            // Compares with the bundles already accepted: splines 2, 5, 2 fail at the third entry
            // with "two bundles on spline 2".
            for (const moDiscreteWire_c::bundle_s& seen : bundles)
                if (seen.spline == read.spline)
                    return documentFail(why, kSection, "two bundles on spline " + std::to_string(read.spline));
            bundles.push_back(std::move(read));
        }
    }
    std::vector<std::vector<int>> lineBundles;
    if (o.contains("lineBundles")) {
        const json& list = o["lineBundles"];
        const size_t lines = static_cast<size_t>(sk->slotCount(sgEntHandle::typeLine));
        if (!list.is_array() || list.size() > lines)
            return documentFail(why, kSection, "\"lineBundles\" must be a list of at most one bundle a sketch line");
        for (const json& l : list) {
            // An empty list is accepted, because the writer leaves one in place of a line bundle
            // whose lines are gone.
            if (!l.is_array() || l.size() > lines)
                return documentFail(why, kSection, "a line bundle must be a list of sketch lines");
            std::vector<int> read;
            for (const json& i : l) {
                const int line = entityOf(i, sk, sgEntHandle::typeLine);
                if (line < 0) return documentFail(why, kSection, "a line bundle names no sketch line");
                read.push_back(line);
            }
            lineBundles.push_back(std::move(read));
        }
    }
    // Only a whole, good record changes the route.
    dw->restoreBundles(bundles, lineBundles);
    return true;
}
