#pragma once
#include "qmlexport.h"

#include <map>
#include <string>

// An open node of a document's storage: named streams of bytes (the
// document's storages; written back when the document is saved).
class QMLAPI suFileStorage {
public:
    explicit suFileStorage(std::map<std::wstring, std::string>* streams) : m_streams(streams) {}
    // A sub-storage of the document's storage: its streams are kept as
    // "<node>/<stream>". It reads a stream it does not hold from the
    // document's own storage (where a document written before it had
    // sub-storages kept it).
    suFileStorage(std::map<std::wstring, std::string>* streams, const std::wstring& node)
        : m_streams(streams), m_node(node.empty() ? node : node + L"/") {}
    // The stream's bytes; null when the document has no such stream.
    const std::string* read(const std::wstring& name) const;
    void write(const std::wstring& name, const std::string& bytes);
    // The node's streams take the node's new name (a component renamed
    // keeps its data); what was under the new name before goes.
    static void renameNode(std::map<std::wstring, std::string>* streams, const std::wstring& from,
                           const std::wstring& to);

private:
    std::map<std::wstring, std::string>* m_streams;
    std::wstring m_node;
};
