#pragma once
#include "afx/CString.h"
#include "pagedata/builderOwnedClosure.h"

// The closure of the electrical library pages (9646 library, 9687 wizard);
// its builder frees it when the loader returns. The library kind is
// "CableWireLibraray" or "ComponentLibraray".
class elecLibClosure_c : public builderOwnedClosure_c {
public:
    elecLibClosure_c(const CString& fileName, void* cableList, void* componentList, const CString& libraryKind)
        : m_fileName(fileName), m_cableList(cableList), m_componentList(componentList), m_libraryKind(libraryKind) {}
    CString m_fileName;
    void* m_cableList;
    void* m_componentList;
    CString m_libraryKind;
};
