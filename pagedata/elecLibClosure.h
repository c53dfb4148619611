#pragma once
#include "afx/CString.h"
#include "pagedata/builderOwnedClosure.h"
#include "routing/CableDataListStream.h"
#include "routing/ComponentLibDataListStream.h"

// The closure of the electrical library pages (9646 library, 9687 wizard);
// its builder frees it when the loader returns, and with it the parsed
// library list. The library kind is "CableWireLibraray" or
// "ComponentLibraray".
class elecLibClosure_c : public builderOwnedClosure_c {
public:
    elecLibClosure_c(const CString& fileName, CableDataListStream_c* cableList,
                     ComponentLibDataListStream_c* componentList, const CString& libraryKind)
        : m_fileName(fileName), m_cableList(cableList), m_componentList(componentList), m_libraryKind(libraryKind) {}
    ~elecLibClosure_c() override {
        delete m_cableList;
        delete m_componentList;
    }
    elecLibClosure_c(const elecLibClosure_c&) = delete;
    elecLibClosure_c& operator=(const elecLibClosure_c&) = delete;
    CString m_fileName;
    CableDataListStream_c* m_cableList;
    ComponentLibDataListStream_c* m_componentList;
    CString m_libraryKind;
};
