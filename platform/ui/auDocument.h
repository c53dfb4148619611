#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

#include <vector>

class uiModelDoc_c;

// The automation document of a model document: what automation clients
// hold of it between calls. A persistent reference is an id a client was
// given for an entity of the document; it names the entity until the
// document drops its references (a route edit renumbers the route's
// entities, so ids handed out before it would name the wrong ones).
class QMLAPI auDocument_c {
public:
    // The automation document of the document (made on first use, kept
    // until the host forgets the document with forget).
    static auDocument_c* of(const uiModelDoc_c* doc);
    static void forget(const uiModelDoc_c* doc);

    // A client asks for an entity's persistent reference; answers its id.
    int addPersistRef(const CString& entity);
    int persistRefCount() const { return static_cast<int>(m_refs.size()); }
    // Drops every persistent reference; logged as "automation references
    // deleted <n>".
    void deleteAuPersistRefs();

private:
    std::vector<CString> m_refs;
};
