#pragma once
#include "routing/fromToData.h"

class XMLFile_c;

// The wire-route list: each wire with its ends and the route segments it
// runs through, in order from its first end. Layout: electricalLists.xsd,
// element wireRouteList.
class QMLAPI wireListStream_c {
public:
    explicit wireListStream_c(const fromToWireList_t* list) : m_list(list) {}
    int Write(XMLFile_c& file) const;

private:
    const fromToWireList_t* m_list;
};
