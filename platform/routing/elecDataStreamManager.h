#pragma once
#include "afx/CString.h"
#include "routing/fromToData.h"

#include <memory>
#include <string>
#include <vector>

class CableDataListStream_c;
class ComponentLibDataListStream_c;
class SAXRoutingContentHandler_c;
class suFileStorage;

// Reader of the electrical libraries and of the electrical data streams of
// a document's storage. Stream n lives in the storage as
// "ElectricalData-<n>"; the external store that the document was last
// brought in line with is "ElectricalExternal-<n>". Streams hold the
// documents of electricalLists.xsd: 8 a fromToList, 4 a segmentList,
// 16 a wireRouteList.
// The electrical streams of a document's storage.
constexpr int kSegmentStream = 4, kFromToStream = 8, kWireRouteStream = 16;

class QMLAPI elecDataStreamManager_c {
public:
    elecDataStreamManager_c();
    ~elecDataStreamManager_c();
    elecDataStreamManager_c(const elecDataStreamManager_c&) = delete;
    elecDataStreamManager_c& operator=(const elecDataStreamManager_c&) = delete;

    static std::wstring streamName(int stream);
    static std::wstring externalName(int stream);

    // Reads the file; non-zero with a new list (the caller owns it) when it
    // is a library of that kind.
    int parseDatabase(const CString& path, CableDataListStream_c** out);
    int parseDatabase(const CString& path, ComponentLibDataListStream_c** out);
    // Copies the external store's stream over the document's own, when the
    // external store has it. Logs "electrical stream <n> refreshed".
    void updatePermanentStoreDataFromThirdPtyStore(int stream, suFileStorage* node, void* context);
    // Reads a stream of the document's own store; non-zero with a handler
    // (owned by the manager) when it was read. Stream 16 is read against
    // the wire list given. Logs "electrical stream <n> loaded" or
    // "electrical stream <n> not loaded".
    int loadFromNode(int stream, suFileStorage* node, void* context, SAXRoutingContentHandler_c** out,
                     fromToWireList_t* wires, int, int);

private:
    std::vector<std::unique_ptr<SAXRoutingContentHandler_c>> m_handlers;
};
