/*
 * Frees a wire list and its wires unless takeWireList handed them over, which clears the pointer.
 */
#include "routing/SAXRoutingContentHandler.h"

SAXRoutingContentHandler_c::~SAXRoutingContentHandler_c() {
    if (!m_wires) return;
    for (fromToData_c* w : *m_wires) delete w;
    delete m_wires;
}

fromToWireList_t* SAXRoutingContentHandler_c::takeWireList() {
    fromToWireList_t* w = m_wires;
    m_wires = nullptr;
    return w;
}
