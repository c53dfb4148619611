#pragma once
#include "qmlexport.h"

#include <map>
#include <string>

// An open node of a document's storage: named streams of bytes (the
// document's storages; written back when the document is saved).
class QMLAPI suFileStorage {
public:
    explicit suFileStorage(std::map<std::wstring, std::string>* streams) : m_streams(streams) {}
    // The stream's bytes; null when the document has no such stream.
    const std::string* read(const std::wstring& name) const;
    void write(const std::wstring& name, const std::string& bytes);

private:
    std::map<std::wstring, std::string>* m_streams;
};
