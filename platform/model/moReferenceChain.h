#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

#include <vector>

class moComponent_c;
class moModel_c;

// A reference chain: the components from a top model down to one
// occurrence, its tail last. It holds none of them.
class QMLAPI moReferenceChain_c {
public:
    moReferenceChain_c() = default;
    explicit moReferenceChain_c(std::vector<moComponent_c*> links) : m_links(std::move(links)) {}
    // The chain of a component from the top model down (a chain component
    // gives its own links).
    static moReferenceChain_c of(const moComponent_c* comp);

    const std::vector<moComponent_c*>& links() const { return m_links; }
    int isEmpty() const { return m_links.empty() ? 1 : 0; }
    moComponent_c* getTailRef() const { return m_links.empty() ? nullptr : m_links.back(); }
    // A new chain without the tail, the caller's to free; null when the
    // chain has one link or none. The int is the host's.
    moReferenceChain_c* removeTailFromChain(int) const;
    // A new chain with the component added at the tail, the caller's.
    moReferenceChain_c* addTailToChain(moComponent_c* tail) const;
    // The links' names from the top down, joined by "/".
    CString name() const;

private:
    std::vector<moComponent_c*> m_links;
};

// The host's index of reference chains.
class QMLAPI moRefChainMgr_c {
public:
    // The chains of the occurrences of model inside assembly (its
    // components, then theirs, in tree order; an occurrence refers to the
    // model itself or to its file), appended to the list; their number.
    // The int is the host's.
    static int getRefChainsForModel(const moModel_c* assembly, std::vector<moReferenceChain_c>* chains,
                                    const moModel_c* model, int);
};
