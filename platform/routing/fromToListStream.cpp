/*
 * Turns a wire list into an XML document and such a document back into wires. Write goes over the
 * list twice: first to gather the connectors and their pins from the wire ends, then to write the
 * wires themselves. Read takes only the wires section, since the connectors section repeats what
 * the wire ends say. Routing is not restored: entries that are read have no segments and length 0.
 */
#include "routing/fromToListStream.h"
#include "routing/XMLFile.h"
#include "routing/elecXmlText.h"

#include <algorithm>
#include <libxml/tree.h>
#include <map>
#include <set>
#include <vector>

using namespace elecXml;

int fromToListStream_c::Write(XMLFile_c& file) const {
    void* w = file.writer();
    if (!begin(w, "fromToList")) return 0;
    attr(w, "units", "mm");
    // Connectors in the order the wires name them, each with its pins.
    std::vector<std::wstring> order;
    // The map sorts by reference, so order keeps the sequence of first use. Wires J2-1 to J1-3 and
    // J2-1 to J1-4 give J2 with pin 1, then J1 with pins 3 and 4.
    std::map<std::wstring, std::vector<std::wstring>> pins;
    auto note = [&](const CString& ref, const CString& pin) {
        // Tested before pins[] below, which creates the entry and would make every connector look
        // already known.
        if (!pins.count(ref.str())) order.push_back(ref.str());
        auto& p = pins[ref.str()];
        if (std::find(p.begin(), p.end(), pin.str()) == p.end()) p.push_back(pin.str());
    };
    if (m_list)
        for (const fromToData_c* wire : *m_list)
            if (wire) {
                note(wire->fromRef, wire->fromPin);
                note(wire->toRef, wire->toPin);
            }
    open(w, "connectors");
    for (const std::wstring& ref : order) {
        open(w, "connector");
        attr(w, "ref", text(ref));
        for (const std::wstring& pin : pins[ref]) {
            open(w, "pin");
            attr(w, "id", text(pin));
            close(w);
        }
        close(w);
    }
    close(w);
    open(w, "wires");
    if (m_list)
        for (const fromToData_c* wire : *m_list) {
            if (!wire) continue;
            open(w, "wire");
            attr(w, "id", text(wire->wireName));
            if (!wire->cableName.IsEmpty()) attr(w, "cable", text(wire->cableName));
            if (!wire->gauge.IsEmpty()) attr(w, "gauge", text(wire->gauge));
            if (wire->diameter > 0.0) attr(w, "diameter", millimetres(wire->diameter));
            if (!wire->colour.IsEmpty()) attr(w, "colour", text(wire->colour));
            // Written for an unrouted wire too, as zero, whereas the optional attributes above are
            // left out when empty or not positive.
            attr(w, "length", millimetres(wire->length));
            open(w, "from");
            attr(w, "connector", text(wire->fromRef));
            attr(w, "pin", text(wire->fromPin));
            close(w);
            open(w, "to");
            attr(w, "connector", text(wire->toRef));
            attr(w, "pin", text(wire->toPin));
            close(w);
            close(w);
        }
    close(w);
    close(w);
    return end(w);
}

int fromToListStream_c::Read(const std::string& bytes, fromToWireList_t* out) {
    if (!out) return 0;
    void* doc = parse(bytes);
    auto* root = static_cast<xmlNodePtr>(rootNamed(doc, "fromToList"));
    int ok = root ? 1 : 0;
    // Any other root leaves out untouched and gives 0; the right root without a single wire still
    // gives 1.
    if (ok)
        for (xmlNodePtr list = root->children; list; list = list->next) {
            if (list->type != XML_ELEMENT_NODE || !xmlStrEqual(list->name, BAD_CAST "wires")) continue;
            for (xmlNodePtr n = list->children; n; n = n->next) {
                if (n->type != XML_ELEMENT_NODE || !xmlStrEqual(n->name, BAD_CAST "wire")) continue;
                auto* wire = new fromToData_c;
                wire->wireName = attrOf(n, "id");
                wire->cableName = attrOf(n, "cable");
                wire->gauge = attrOf(n, "gauge");
                wire->diameter = millimetresOf(n, "diameter");
                wire->colour = attrOf(n, "colour");
                for (xmlNodePtr e = n->children; e; e = e->next) {
                    if (e->type != XML_ELEMENT_NODE) continue;
                    bool from = xmlStrEqual(e->name, BAD_CAST "from");
                    if (!from && !xmlStrEqual(e->name, BAD_CAST "to")) continue;
                    (from ? wire->fromRef : wire->toRef) = attrOf(e, "connector");
                    (from ? wire->fromPin : wire->toPin) = attrOf(e, "pin");
                }
                // The entry passes to the caller with the list; nothing here deletes it.
                out->Add(wire);
            }
        }
    freeDoc(doc);
    return ok;
}
