/*
 * Builds chains of components and cuts them into shorter ones. chainOf collects links by climbing
 * from a component to its parent model and on to that model's owner component, while removeTop and
 * parentChain copy part of an existing list. Each result goes through the constructor, which
 * derives name, file, model, transform and parent from the links it is given.
 */
#include "model/moChainComponent.h"
#include "model/moContextChainComponent.h"
#include "model/moModel.h"

IMPLEMENT_DYNAMIC(moChainComponent_c, moComponent_c)
IMPLEMENT_DYNAMIC(moContextChainComponent_c, moChainComponent_c)

namespace {
CString linkName(const std::vector<moComponent_c*>& links) {
    return links.empty() ? CString() : links.back()->name();
}
CString linkFile(const std::vector<moComponent_c*>& links) {
    return links.empty() ? CString() : links.back()->file();
}
}  // namespace

moChainComponent_c::moChainComponent_c(const std::vector<moComponent_c*>& links)
    : moComponent_c(linkName(links), linkFile(links)), m_links(links) {
    // The model set below belongs to the last link, so the chain must not own it.
    setOwnsModel(false);
    if (m_links.empty()) return;
    setModel(m_links.back()->getModel(0));
    mgXform_c x;
    // Multiplies from the innermost link outwards: links A, B, C give C * B * A.
    for (auto it = m_links.rbegin(); it != m_links.rend(); ++it) x = x * (*it)->getTransform();
    setTransform(x);
    // The model holding the first link places the chain further up.
    setParent(m_links.front()->parent());
}

moChainComponent_c* moChainComponent_c::chainOf(const moComponent_c* comp) {
    if (!comp) return nullptr;
    // copy is virtual, so a derived chain can answer with its own kind.
    if (comp->IsKindOf(RUNTIME_CLASS(moChainComponent_c))) return static_cast<const moChainComponent_c*>(comp)->copy();
    std::vector<moComponent_c*> links;
    moComponent_c* c = const_cast<moComponent_c*>(comp);
    int guard = 0;
    // Stops after 64 links, so models that own each other in a circle cannot loop forever.
    while (c && guard++ < 64) {
        links.insert(links.begin(), c);
        moModel_c* parent = c->parent();
        c = parent ? parent->getOwnerComponent() : nullptr;
    }
    return new moChainComponent_c(links);
}

// Compares link pointers from the front: A, B, C contains A, B but not B, C, and an empty chain is
// contained in any chain.
int moChainComponent_c::contains(const moChainComponent_c* other) const {
    if (!other || other->m_links.size() > m_links.size()) return 0;
    for (size_t i = 0; i < other->m_links.size(); ++i)
        if (other->m_links[i] != m_links[i]) return 0;
    return 1;
}

moChainComponent_c* moChainComponent_c::removeTop(const moChainComponent_c* chain, const moChainComponent_c* top, int) {
    // With chain A, B, C and top A, B the result is C; equal chains leave nothing and answer null.
    if (!chain || !top || !chain->contains(top) || chain->m_links.size() == top->m_links.size()) return nullptr;
    return new moChainComponent_c(std::vector<moComponent_c*>(
        chain->m_links.begin() + static_cast<long>(top->m_links.size()), chain->m_links.end()));
}

moChainComponent_c* moChainComponent_c::parentChain() const {
    if (m_links.size() < 2) return nullptr;
    return new moChainComponent_c(std::vector<moComponent_c*>(m_links.begin(), m_links.end() - 1));
}

// A null chain is taken as an empty list of links.
moContextChainComponent_c::moContextChainComponent_c(const moChainComponent_c* chain, moModel_c* context, int)
    : moChainComponent_c(chain ? chain->links() : std::vector<moComponent_c*>()), m_context(context) {}

moContextChainComponent_c::moContextChainComponent_c(const std::vector<moComponent_c*>& links, moModel_c* context)
    : moChainComponent_c(links), m_context(context) {}
