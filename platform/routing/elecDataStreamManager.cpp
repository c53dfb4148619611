/*
 * Loads cable and component libraries from files and electrical data streams from a document's
 * storage. A library goes to the caller as a new object, while a stream is parsed into a handler
 * that the manager keeps. The stream number alone picks the parser: 8, 4, 16 and 32 are known, and
 * another number counts as not loaded. To work on external data, the external copy is first
 * written over the document's own stream, since loading reads only the latter.
 */
#include "routing/elecDataStreamManager.h"
#include "log/hostLog.h"
#include "routing/CableDataListStream.h"
#include "routing/ComponentLibDataListStream.h"
#include "routing/SAXRoutingContentHandler.h"
#include "routing/elecXmlText.h"
#include "routing/fromToListStream.h"
#include "routing/suFileStorage.h"
#include "win/files.h"

#include <cstdint>
#include <libxml/tree.h>
#include <nlohmann/json.hpp>

// Defined here and not in the header because destroying the vector of unique_ptr needs the
// complete handler type, which the header only declares.
elecDataStreamManager_c::elecDataStreamManager_c() = default;
elecDataStreamManager_c::~elecDataStreamManager_c() = default;

std::wstring elecDataStreamManager_c::streamName(int stream) {
    return L"ElectricalData-" + std::to_wstring(stream);
}
std::wstring elecDataStreamManager_c::externalName(int stream) {
    return L"ElectricalExternal-" + std::to_wstring(stream);
}

namespace {
// The type of the out pointer selects the library reader. The result is set to null first and
// filled only after a good read, so a caller never sees a half-read list; a list that fails to
// read is deleted here.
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
    // When the storage has no external stream of this number, the document's own stream keeps its
    // content.
    if (const std::string* ext = node->read(externalName(stream))) node->write(streamName(stream), *ext);
    hostLogLine("electrical stream " + std::to_string(stream) + " refreshed");
}

namespace {
// Stream 32: a JSON list of records {"texts": [four strings], "ints": [two
// ints]}; anything else is not read.
int readRouteComponentRecords(const std::string& bytes,
                              std::vector<SAXRoutingContentHandler_c::routeCompRecord_s>* out) {
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value and is
    // answered with 0.
    nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return 0;
    // Records gather in a local list that replaces the caller's only at the end; one bad record
    // refuses the list and leaves the caller's untouched.
    std::vector<SAXRoutingContentHandler_c::routeCompRecord_s> records;
    for (const nlohmann::json& r : j) {
        if (!r.is_object() || !r.contains("texts") || !r.contains("ints")) return 0;
        const nlohmann::json &t = r["texts"], &n = r["ints"];
        if (!t.is_array() || t.size() != 4 || !n.is_array() || n.size() != 2) return 0;
        SAXRoutingContentHandler_c::routeCompRecord_s rec;
        for (int i = 0; i < 4; ++i) {
            if (!t[i].is_string()) return 0;
            rec.texts[i] = CString(fromUtf8(t[i].get<std::string>()));
        }
        for (int i = 0; i < 2; ++i) {
            // The value is compared as 64 bits before it is narrowed: 3000000000 is refused, not
            // wrapped to a negative int.
            if (!n[i].is_number_integer() || n[i].get<int64_t>() < INT32_MIN || n[i].get<int64_t>() > INT32_MAX)
                return 0;
            rec.ints[i] = static_cast<int>(n[i].get<int64_t>());
        }
        records.push_back(rec);
    }
    *out = std::move(records);
    return 1;
}
}  // namespace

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
        // Bytes that are not XML give a null document, which rootNamed and freeDoc both accept, so
        // no separate branch is needed.
        void* doc = elecXml::parse(*bytes);
        auto* root = static_cast<xmlNodePtr>(elecXml::rootNamed(doc, "wireRouteList"));
        ok = root ? 1 : 0;
        // Counts pairs, not wires: an id that two entries of the wire list share adds 2. Without a
        // wire list the count is 0, and the stream still loads if its root is right.
        int matched = 0;
        if (root && wires)
            for (xmlNodePtr n = root->children; n; n = n->next)
                if (elecXml::isElement(n, "wire"))
                    for (fromToData_c* w : *wires)
                        if (w && w->wireName == elecXml::attrOf(n, "id")) ++matched;
        h->setMatchedWires(matched);
        // The nodes belong to the document, so it is freed only after the walk.
        elecXml::freeDoc(doc);
    } else if (bytes && stream == 32) {
        ok = readRouteComponentRecords(*bytes, &h->routeComponentRecords());
    }
    hostLogLine("electrical stream " + std::to_string(stream) + (ok ? " loaded" : " not loaded"));
    if (!ok) return 0;
    // The plain pointer is taken before the move empties h. It stays valid while the manager
    // lives, as the vector moves only the unique_ptr and no handler is removed earlier.
    if (out) *out = h.get();
    m_handlers.push_back(std::move(h));
    return 1;
}
