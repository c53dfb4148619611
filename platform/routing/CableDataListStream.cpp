/*
 * Reads a cable and wire library from XML into three lists and answers lookups by name from them.
 * Read sorts the root's children by element name; wires and cables share one list. A standard
 * cable names its wire by text alone, and getStandardCable looks that wire up when asked, so the
 * order of elements in the library does not matter. Read keeps entries with unusable values, and
 * the two lookups refuse them.
 */
#include "routing/CableDataListStream.h"
#include "routing/elecXmlText.h"

#include <cmath>
#include <cstdlib>
#include <libxml/tree.h>

using namespace elecXml;

int CableDataListStream_c::Read(const std::string& bytes) {
    void* doc = parse(bytes);
    auto* root = static_cast<xmlNodePtr>(rootNamed(doc, "cableWireLibrary"));
    // The lists are cleared only once the root has matched, so bytes of another kind leave the
    // earlier library in place and answer 0.
    if (root) {
        m_items.clear();
        m_standard.clear();
        m_ribbons.clear();
        for (xmlNodePtr n = root->children; n; n = n->next) {
            if (isElement(n, "ribbonCable")) {
                ribbon_s r;
                r.name = attrOf(n, "name");
                r.partNumber = attrOf(n, "partNumber");
                r.gauge = attrOf(n, "gauge");
                r.colour = attrOf(n, "colour");
                // Held in range here (strtol answers LONG_MAX on overflow);
                // a count out of range finds no cable below.
                const long ways = std::strtol(toUtf8(attrOf(n, "ways").str()).c_str(), nullptr, 10);
                // Clamping to one step outside the range keeps the cast to int from turning a bad
                // count into a good one: -5 becomes -1, 1000 stays 1000 and 5000 becomes 1001.
                // Text without a number gives 0, which getRibbonCable accepts.
                r.ways = ways < 0                      ? -1
                         : ways > kMaxRibbonConductors ? kMaxRibbonConductors + 1
                                                       : static_cast<int>(ways);
                r.pitch = millimetresOf(n, "pitch");
                r.width = millimetresOf(n, "width");
                r.thickness = millimetresOf(n, "thickness");
                r.bendRadius = millimetresOf(n, "bendRadius");
                m_ribbons.push_back(std::move(r));
                continue;
            }
            if (isElement(n, "standardCable")) {
                // A kind other than exactly 1 or 2 becomes 0, which getStandardCable refuses.
                const int kind = attrOf(n, "kind") == CString(L"1") ? 1 : attrOf(n, "kind") == CString(L"2") ? 2 : 0;
                m_standard.push_back(
                    {kind, attrOf(n, "name"), attrOf(n, "partNumber"), attrOf(n, "wire"), millimetresOf(n, "length")});
                continue;
            }
            if (!isElement(n, "wire") && !isElement(n, "cable")) continue;
            item_s it;
            it.isCable = isElement(n, "cable");
            it.name = attrOf(n, "name");
            it.gauge = attrOf(n, "gauge");
            it.colour = attrOf(n, "colour");
            it.diameter = millimetresOf(n, "diameter");
            it.bendRadius = millimetresOf(n, "bendRadius");
            for (xmlNodePtr c = n->children; c; c = c->next)
                if (isElement(c, "core"))
                    it.cores.push_back(
                        {attrOf(c, "id"), attrOf(c, "gauge"), attrOf(c, "colour"), millimetresOf(c, "diameter")});
            m_items.push_back(std::move(it));
        }
    }
    freeDoc(doc);
    return root ? 1 : 0;
}

int CableDataListStream_c::getStandardCable(const CString& name, StdCableData_c* out) const {
    for (const standard_s& c : m_standard) {
        if (c.name != name) continue;
        // The first cable of the name decides, even if a later one of the same name would do. The
        // negated test also refuses a NaN length, which a plain length <= 0.0 would let through.
        if (c.kind == 0 || !(c.length > 0.0)) return 0;
        for (const item_s& w : m_items) {
            // A wire without a diameter is passed over, so a later wire of the same name can still
            // serve. Nothing is written to out before a wire fits.
            if (w.isCable || w.name != c.wire || !(w.diameter > 0.0)) continue;
            out->m_kind = c.kind;
            out->m_name = c.name;
            out->m_partNumber = c.partNumber;
            out->m_length = c.length;
            out->m_diameter = w.diameter;
            return 1;
        }
        return 0;
    }
    return 0;
}

int CableDataListStream_c::getRibbonCable(const CString& name, ribbon_s* out) const {
    for (const ribbon_s& r : m_ribbons) {
        if (r.name != name) continue;
        // An infinite size would pass the test against 0.0, hence the separate isfinite checks.
        if (!std::isfinite(r.width) || !(r.width > 0.0) || !std::isfinite(r.thickness) || !(r.thickness > 0.0))
            return 0;
        // A count no route could keep is no cable: the route would save and
        // then not open.
        if (r.ways < 0 || r.ways > kMaxRibbonConductors) return 0;
        // With a null out the call only tests whether a usable ribbon cable of that name exists.
        if (out) *out = r;
        return 1;
    }
    return 0;
}
