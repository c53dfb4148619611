#include "routing/CableDataListStream.h"
#include "routing/elecXmlText.h"

#include <libxml/tree.h>

using namespace elecXml;

int CableDataListStream_c::Read(const std::string& bytes) {
    void* doc = parse(bytes);
    auto* root = static_cast<xmlNodePtr>(rootNamed(doc, "cableWireLibrary"));
    if (root) {
        m_items.clear();
        m_standard.clear();
        for (xmlNodePtr n = root->children; n; n = n->next) {
            if (isElement(n, "standardCable")) {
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
        if (c.kind == 0 || !(c.length > 0.0)) return 0;
        for (const item_s& w : m_items) {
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
