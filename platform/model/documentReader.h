#pragma once
#include "afx/CString.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class moModel_c;
class PnIDData_c;

// What a document file holds. Documents are JSON; the extension names the
// type (".qmlprt" part, ".qmlasm" assembly, ".qmldrw" drawing).
struct docData_s {
    int type = 0;  // 1 part, 2 assembly, 3 drawing
    CString title;
    moModel_c* model = nullptr;  // owned by the caller after a successful read
    std::map<std::wstring, std::string> storages;
    bool editLDR = false;
    // Host states of the document that the routing commands' guards read
    // (see setHostGuard), applied when it opens.
    std::map<std::string, int> hostStates;
    // The P&ID data of an assembly ("pnid"), null when it has none.
    std::shared_ptr<PnIDData_c> pnid;
    // Components whose file could not be read, as "<component>: <reason>"
    // (those of nested documents as "<component>/<inner component>: ..."):
    // each stays in the model by its reference, unresolved.
    std::vector<std::string> unresolved;
};

// Type of a document path by its extension; 0 when it is none of the three
// (templates: ".prtdot" a part, ".asmdot" an assembly).
QMLAPI int documentTypeOfPath(const std::wstring& path);

// Parses document bytes. On failure answers false, *why says what is wrong
// and nothing is allocated. Components are resolved from their files
// (relative to the document's folder) up to a nesting depth; a component
// whose file is missing or bad stays unresolved.
QMLAPI bool readDocument(const std::string& bytes, const std::wstring& path, docData_s* out, std::string* why,
                         int depth = 0);
// Whether document bytes about to be written from `source` would open
// again: read as an open reads them, each component's document taken from
// `source`'s component of that name as it is now. Nothing is kept; answers
// false with *why as the open would.
QMLAPI bool documentWouldOpen(const std::string& bytes, const std::wstring& path, const moModel_c* source,
                              std::string* why);
// Reads and parses a document file.
QMLAPI bool loadDocumentFile(const std::wstring& path, docData_s* out, std::string* why, int depth = 0);
