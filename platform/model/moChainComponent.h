#pragma once
#include "model/moComponent.h"

#include <vector>

// An occurrence of a component seen through the chain of components that
// leads to it: the links from the outermost component down to the component
// itself, whose last link is the occurrence's reference. The chain owns
// none of its links; its model is the last link's, and its transform places
// the occurrence in the model that holds the first link.
class QMLAPI moChainComponent_c : public moComponent_c {
    DECLARE_DYNAMIC(moChainComponent_c)
public:
    // At least one link; an empty list makes a chain without reference.
    explicit moChainComponent_c(const std::vector<moComponent_c*>& links);

    // The component's own chain form, a new object the caller deletes: a
    // copy for a chain component, else the chain from the top model down to
    // the component. Null for null.
    static moChainComponent_c* chainOf(const moComponent_c* comp);
    // The chain below top: the links of chain after top's leading links, a
    // new object; null when top does not lead chain or nothing is left.
    // The int is the host's and not used.
    static moChainComponent_c* removeTop(const moChainComponent_c* chain, const moChainComponent_c* top, int);

    const std::vector<moComponent_c*>& links() const { return m_links; }
    // The last link (the component in the assembly that holds it), or null.
    moComponent_c* getReference() const { return m_links.empty() ? nullptr : m_links.back(); }
    // More than one link.
    int isNested() const { return m_links.size() > 1 ? 1 : 0; }
    // Containment test: other's links lead this chain (a chain contains itself).
    int contains(const moChainComponent_c* other) const;
    // The chain of the links but the last; null for a chain of one link.
    moChainComponent_c* parentChain() const;
    // Seen from the context of a model other than the first link's.
    virtual int isPositionedInContext() const { return 0; }
    virtual moChainComponent_c* copy() const { return new moChainComponent_c(m_links); }

private:
    std::vector<moComponent_c*> m_links;
};
