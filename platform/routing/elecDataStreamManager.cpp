#include "routing/elecDataStreamManager.h"
#include "log/hostLog.h"
#include "routing/CableDataListStream.h"
#include "routing/ComponentLibDataListStream.h"
#include "routing/SAXRoutingContentHandler.h"
#include "routing/elecXmlText.h"
#include "routing/fromToListStream.h"
#include "routing/suFileStorage.h"
#include "win/files.h"

#include <libxml/tree.h>

elecDataStreamManager_c::elecDataStreamManager_c() = default;
elecDataStreamManager_c::~elecDataStreamManager_c() = default;

std::wstring elecDataStreamManager_c::streamName(int stream) {
    return L"ElectricalData-" + std::to_wstring(stream);
}
std::wstring elecDataStreamManager_c::externalName(int stream) {
    return L"ElectricalExternal-" + std::to_wstring(stream);
}

namespace {
template <class T> int parseFile(const CString& path, T** out) {
    if (out) *out = nullptr;
    std::string bytes;
    if (!out || path.IsEmpty() || !readFileBytes(path.str(), bytes)) return 0;
    auto* list = new T;
    if (!list->Read(bytes)) {
        delete list;
        return 0;
    }
    *out = list;
    return 1;
}
}  // namespace

int elecDataStreamManager_c::parseDatabase(const CString& path, CableDataListStream_c** out) {
    return parseFile(path, out);
}
int elecDataStreamManager_c::parseDatabase(const CString& path, ComponentLibDataListStream_c** out) {
    return parseFile(path, out);
}

void elecDataStreamManager_c::updatePermanentStoreDataFromThirdPtyStore(int stream, suFileStorage* node, void*) {
    if (!node) return;
    if (const std::string* ext = node->read(externalName(stream))) node->write(streamName(stream), *ext);
    hostLogLine("electrical stream " + std::to_string(stream) + " refreshed");
}

int elecDataStreamManager_c::loadFromNode(int stream, suFileStorage* node, void*, SAXRoutingContentHandler_c** out,
                                          fromToWireList_t* wires, int, int) {
    if (out) *out = nullptr;
    const std::string* bytes = node ? node->read(streamName(stream)) : nullptr;
    auto h = std::make_unique<SAXRoutingContentHandler_c>(stream);
    int ok = 0;
    if (bytes && stream == 8) {
        auto* list = new fromToWireList_t;
        ok = fromToListStream_c::Read(*bytes, list);
        h->setWireList(list);
    } else if (bytes && stream == 4) {
        ok = h->segmentData().Read(*bytes);
    } else if (bytes && stream == 16) {
        void* doc = elecXml::parse(*bytes);
        auto* root = static_cast<xmlNodePtr>(elecXml::rootNamed(doc, "wireRouteList"));
        ok = root ? 1 : 0;
        int matched = 0;
        if (root && wires)
            for (xmlNodePtr n = root->children; n; n = n->next)
                if (elecXml::isElement(n, "wire"))
                    for (fromToData_c* w : *wires)
                        if (w && w->wireName == elecXml::attrOf(n, "id")) ++matched;
        h->setMatchedWires(matched);
        elecXml::freeDoc(doc);
    }
    hostLogLine("electrical stream " + std::to_string(stream) + (ok ? " loaded" : " not loaded"));
    if (!ok) return 0;
    if (out) *out = h.get();
    m_handlers.push_back(std::move(h));
    return 1;
}
