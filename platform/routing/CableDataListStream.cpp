#include "routing/CableDataListStream.h"
#include "routing/elecXmlText.h"

#include <libxml/tree.h>

using namespace elecXml;

int CableDataListStream_c::Read(const std::string& bytes) {
    void* doc = parse(bytes);
    auto* root = static_cast<xmlNodePtr>(rootNamed(doc, "cableWireLibrary"));
    if (root) {
        m_items.clear();
        for (xmlNodePtr n = root->children; n; n = n->next) {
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
