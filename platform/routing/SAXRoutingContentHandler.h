#pragma once
#include "afx/CString.h"
#include "routing/fromToData.h"
#include "routing/segmentDataStream.h"

#include <memory>
#include <vector>

class moPropertySketchMap_c;

// What one electrical stream held once read: a wire list (stream 8), the
// route segment data (stream 4), or the wire routes read against the
// route's wire list (stream 16), or the route component records (stream
// 32).
class QMLAPI SAXRoutingContentHandler_c {
public:
    explicit SAXRoutingContentHandler_c(int stream) : m_stream(stream) {}
    ~SAXRoutingContentHandler_c();
    SAXRoutingContentHandler_c(const SAXRoutingContentHandler_c&) = delete;
    SAXRoutingContentHandler_c& operator=(const SAXRoutingContentHandler_c&) = delete;

    int stream() const { return m_stream; }
    // The wire list read; the caller takes it (null after the first call).
    fromToWireList_t* takeWireList();
    void setWireList(fromToWireList_t* list) { m_wires = list; }
    segmentDataStream_c& segmentData() { return m_segments; }
    // Writes the segment data into the property map.
    void writeToPropertyMap(moPropertySketchMap_c* map) const { m_segments.writeToPropertyMap(map); }
    // Wires of the list the stream knew (stream 16).
    int matchedWires() const { return m_matched; }
    void setMatchedWires(int n) { m_matched = n; }
    // Route component records (stream 32): four texts and two ints each.
    struct routeCompRecord_s {
        CString texts[4];
        int ints[2] = {0, 0};
    };
    std::vector<routeCompRecord_s>& routeComponentRecords() { return m_records; }

private:
    int m_stream;
    fromToWireList_t* m_wires = nullptr;
    segmentDataStream_c m_segments;
    int m_matched = 0;
    std::vector<routeCompRecord_s> m_records;
};
