/*
 * Writes the wires as one XML document, skipping null entries and keeping the order of the list
 * and of each wire's segments. A null list still gives a document, with an empty root. The list is
 * only pointed to and must outlive the stream.
 */
#include "routing/wireListStream.h"
#include "routing/XMLFile.h"
#include "routing/elecXmlText.h"

using namespace elecXml;

int wireListStream_c::Write(XMLFile_c& file) const {
    void* w = file.writer();
    if (!begin(w, "wireRouteList")) return 0;
    attr(w, "units", "mm");
    if (m_list)
        for (const fromToData_c* wire : *m_list) {
            if (!wire) continue;
            open(w, "wire");
            attr(w, "id", text(wire->wireName));
            // Each end is reference and pin joined by a colon, such as X1:3.
            attr(w, "from", text(wire->fromRef) + ":" + text(wire->fromPin));
            attr(w, "to", text(wire->toRef) + ":" + text(wire->toPin));
            attr(w, "routed", wire->isRouted() ? "true" : "false");
            attr(w, "length", millimetres(wire->length));
            for (unsigned id : wire->segments) {
                open(w, "segment");
                attr(w, "id", std::to_string(id));
                close(w);
            }
            close(w);
        }
    close(w);
    return end(w);
}
