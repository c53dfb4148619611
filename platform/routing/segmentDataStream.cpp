/*
 * Gathers the segments of a route from its graph and wire list, writes them as XML, reads them
 * back, and hands their diameters to the sketch entities. populateFromPropMap and Read each
 * replace the whole list in m_segments, while addSplice, Write and writeToPropertyMap work on
 * whatever it holds. Lengths and diameters are kept in metres and become millimetres only in the
 * XML. addSplice relies on the ascending ids that populateFromPropMap leaves.
 */
#include "routing/segmentDataStream.h"
#include "routing/XMLFile.h"
#include "routing/elecXmlText.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteSegmentGraph.h"
#include "sketch/sgEntHandle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <libxml/tree.h>
#include <map>
#include <set>

using namespace elecXml;

namespace {
// Half the step of a diameter as the list writes it (millimetres, three
// decimals).
constexpr double kListedDiameterPrecision = 0.5e-6;
}  // namespace

namespace {
// Shared by all streams and never reset, so the work of one run is the difference between two
// readings.
unsigned long g_wireVisits = 0;
}  // namespace

unsigned long segmentDataStream_c::wireVisits() {
    return g_wireVisits;
}

void segmentDataStream_c::populateFromPropMap(const moPropertySketchMap_c* map) {
    // Cleared before the checks, so a null map or a map without a route leaves an empty list
    // instead of the previous one.
    m_segments.clear();
    moFabricatedRoute_c* r = map ? map->route() : nullptr;
    if (!r) return;
    const auto graph = map->segmentGraph();
    const moRouteSegmentGraph_c& g = *graph;
    // The wires through each segment, gathered in one pass over the wires
    // (in wire-list order, each wire once a segment).
    std::map<unsigned, std::vector<CString>> wiresOf;
    if (const fromToWireList_t* wires = r->getWireList())
        for (const fromToData_c* w : *wires) {
            if (!w) continue;
            // The set drops repeated ids: a wire running through 4, 7 and 4 again is listed once
            // under 4 and once under 7, and counts as two visits.
            for (unsigned id : std::set<unsigned>(w->segments.begin(), w->segments.end())) {
                wiresOf[id].push_back(w->wireName);
                ++g_wireVisits;
            }
        }
    for (const auto& s : g.segments()) {
        segment_s out;
        out.id = s.id;
        out.length = s.length;
        // The first entity speaks for the whole segment. Without an entity or a property the
        // diameter stays 0, which Write leaves out.
        if (!s.entities.empty()) {
            sgEntHandle h(r->getRouteSketch(), s.entities.front().second, s.entities.front().first);
            if (moBaseRouteProperty_c* p = map->getProperty(&h)) out.diameter = p->diameter();
        }
        if (auto it = wiresOf.find(s.id); it != wiresOf.end()) out.wires = it->second;
        m_segments.push_back(std::move(out));
    }
    // The binary search in addSplice needs this order.
    std::sort(m_segments.begin(), m_segments.end(), [](const segment_s& a, const segment_s& b) { return a.id < b.id; });
}

int segmentDataStream_c::addSplice(unsigned segmentId, const CString& name) {
    auto it = std::lower_bound(m_segments.begin(), m_segments.end(), segmentId,
                               [](const segment_s& s, unsigned id) { return s.id < id; });
    // The search stops at the first id that is not smaller, so the id must still be compared: with
    // 2, 5 and 9 in the list, 6 lands on 9 and gives 0.
    if (it == m_segments.end() || it->id != segmentId) return 0;
    it->splices.push_back(name);
    return 1;
}

int segmentDataStream_c::Write(XMLFile_c& file) const {
    void* w = file.writer();
    if (!begin(w, "segmentList")) return 0;
    attr(w, "units", "mm");
    for (const segment_s& s : m_segments) {
        open(w, "segment");
        attr(w, "id", std::to_string(s.id));
        attr(w, "length", millimetres(s.length));
        if (s.diameter > 0.0) attr(w, "diameter", millimetres(s.diameter));
        for (const CString& wire : s.wires) {
            open(w, "wire");
            attr(w, "id", text(wire));
            close(w);
        }
        for (const CString& splice : s.splices) {
            open(w, "splice");
            attr(w, "name", text(splice));
            close(w);
        }
        close(w);
    }
    close(w);
    return end(w);
}

int segmentDataStream_c::Read(const std::string& bytes) {
    m_segments.clear();
    void* doc = parse(bytes);
    auto* root = static_cast<xmlNodePtr>(rootNamed(doc, "segmentList"));
    int ok = root ? 1 : 0;
    if (ok)
        for (xmlNodePtr n = root->children; n; n = n->next) {
            // Skips the text nodes that white space between elements produces, and elements of
            // other names.
            if (n->type != XML_ELEMENT_NODE || !xmlStrEqual(n->name, BAD_CAST "segment")) continue;
            segment_s s;
            s.id = static_cast<unsigned>(std::strtoul(toUtf8(attrOf(n, "id").str()).c_str(), nullptr, 10));
            s.length = millimetresOf(n, "length");
            s.diameter = millimetresOf(n, "diameter");
            for (xmlNodePtr e = n->children; e; e = e->next)
                if (e->type == XML_ELEMENT_NODE && xmlStrEqual(e->name, BAD_CAST "wire"))
                    s.wires.push_back(attrOf(e, "id"));
                else if (e->type == XML_ELEMENT_NODE && xmlStrEqual(e->name, BAD_CAST "splice"))
                    s.splices.push_back(attrOf(e, "name"));
            m_segments.push_back(std::move(s));
        }
    // Reached on success and failure alike, and only after the loop, because root and its children
    // belong to the document.
    freeDoc(doc);
    return ok;
}

void segmentDataStream_c::writeToPropertyMap(moPropertySketchMap_c* map) const {
    moFabricatedRoute_c* r = map ? map->route() : nullptr;
    if (!r) return;
    moRouteSegmentGraph_c g = moRouteSegmentGraph_c::ofRoute(map ? map->route() : nullptr);
    for (const segment_s& s : m_segments) {
        const auto* seg = g.find(s.id);
        // A segment that the route's present graph does not know is passed over, and an unset
        // diameter never overwrites one in the sketch.
        if (!seg || !(s.diameter > 0.0)) continue;
        for (auto& [t, i] : seg->entities) {
            sgEntHandle h(r->getRouteSketch(), i, t);
            moBaseRouteProperty_c* p = map->getProperty(&h);
            // The list holds diameters to the micrometre: an entity that
            // already reads the segment's diameter keeps its own value, and
            // one of the route's default property keeps reading it from
            // there (a property of its own would be a record the route never
            // had).
            const moBaseRouteProperty_c* fallback = map->getDefaultProperty();
            const moBaseRouteProperty_c* reads = p ? p : fallback;
            // For example, 0.0123456 m is listed as 12.346 mm and comes back as 0.012346 m; the
            // difference of 0.0000004 is below the limit, so the finer value survives.
            if (reads && std::fabs(reads->diameter() - s.diameter) < kListedDiameterPrecision) continue;
            if (!p) {
                // Starting from the default property keeps the entity's other values as they read
                // before; only the segment id and the diameter are then set.
                p = fallback ? new moBaseRouteProperty_c(*fallback) : new moBaseRouteProperty_c();
                p->setRouteSegmentId(s.id);
                map->setProperty(h, p);
            }
            p->setValue(moBaseRouteProperty_c::valDiameter, s.diameter);
        }
    }
}
