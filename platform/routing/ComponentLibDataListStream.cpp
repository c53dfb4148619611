/*
 * Reads an XML component library into a list of components, each with the ids of its pin children
 * in document order. Bytes without a componentLibrary root answer 0 and leave the earlier list as
 * it was.
 */
#include "routing/ComponentLibDataListStream.h"
#include "routing/elecXmlText.h"

#include <libxml/tree.h>

using namespace elecXml;

int ComponentLibDataListStream_c::Read(const std::string& bytes) {
    void* doc = parse(bytes);
    auto* root = static_cast<xmlNodePtr>(rootNamed(doc, "componentLibrary"));
    if (root) {
        m_items.clear();
        for (xmlNodePtr n = root->children; n; n = n->next) {
            if (!isElement(n, "component")) continue;
            item_s it{attrOf(n, "partNumber"), attrOf(n, "kind"), attrOf(n, "file"), attrOf(n, "description"), {}};
            for (xmlNodePtr p = n->children; p; p = p->next)
                if (isElement(p, "pin")) it.pins.push_back(attrOf(p, "id"));
            m_items.push_back(std::move(it));
        }
    }
    freeDoc(doc);
    return root ? 1 : 0;
}
