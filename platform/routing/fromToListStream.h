#pragma once
#include "routing/fromToData.h"

#include <string>

class XMLFile_c;

// The from-to list of a wire list as XML: the connectors with the pins the
// wires use, then each wire with its ends, gauge or diameter, colour and
// length (millimetres). Layout: electricalLists.xsd, element fromToList.
class QMLAPI fromToListStream_c {
public:
    explicit fromToListStream_c(const fromToWireList_t* list) : m_list(list) {}
    // Writes one document into the file; 1 when written.
    int Write(XMLFile_c& file) const;
    // Reads a from-to list document into new entries appended to out;
    // 1 when the bytes are such a document (nothing is appended otherwise).
    static int Read(const std::string& bytes, fromToWireList_t* out);

private:
    const fromToWireList_t* m_list;
};
