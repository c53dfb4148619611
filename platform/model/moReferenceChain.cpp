/*
 * Builds paths of component pointers through an assembly tree, for one component or for the
 * occurrences of a model. The search goes depth first with one shared path vector: a component is
 * pushed before it is looked at and popped after, and a match copies the path as it stands. Chains
 * hold bare pointers, so a chain can be used only while its components live.
 */
#include "model/moReferenceChain.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moModel.h"

#include <memory>

moReferenceChain_c moReferenceChain_c::of(const moComponent_c* comp) {
    std::unique_ptr<moChainComponent_c> chain(moChainComponent_c::chainOf(comp));
    // The chain component is freed on return, so the result takes the links first.
    return chain ? moReferenceChain_c(chain->links()) : moReferenceChain_c();
}

moReferenceChain_c* moReferenceChain_c::removeTailFromChain(int) const {
    if (m_links.size() < 2) return nullptr;
    return new moReferenceChain_c(std::vector<moComponent_c*>(m_links.begin(), m_links.end() - 1));
}

moReferenceChain_c* moReferenceChain_c::addTailToChain(moComponent_c* tail) const {
    auto* chain = new moReferenceChain_c(m_links);
    // A null tail still gives a new chain, a plain copy that the caller must free.
    if (tail) chain->m_links.push_back(tail);
    return chain;
}

CString moReferenceChain_c::name() const {
    std::wstring n;
    for (const moComponent_c* c : m_links) n += (n.empty() ? L"" : L"/") + c->name().str();
    return CString(n);
}

namespace {
bool refersTo(const moComponent_c* c, const moModel_c* model) {
    if (c->getModel(0) == model) return true;
    CString file = model->pathName();
    // A model without a path of its own goes by the file of the component that owns it.
    if (file.IsEmpty() && model->getOwnerComponent()) file = model->getOwnerComponent()->file();
    // Two empty names must not match, or unsaved components would pass for occurrences of an
    // unsaved model.
    return !file.IsEmpty() && c->file().CompareNoCase(file) == 0;
}

void collect(const moModel_c* m, std::vector<moComponent_c*>& path, std::vector<moReferenceChain_c>* out,
             const moModel_c* model, int depth) {
    // A component without a model ends the branch here, and the depth limit ends the recursion
    // should an assembly contain itself.
    if (!m || depth > 32) return;
    for (moComponent_c* c : m->getComponents()) {
        path.push_back(c);
        // A match is not searched further, so the components below it yield no chains.
        if (refersTo(c, model)) out->emplace_back(path);
        else collect(c->getModel(0), path, out, model, depth + 1);
        path.pop_back();
    }
}
}  // namespace

int moRefChainMgr_c::getRefChainsForModel(const moModel_c* assembly, std::vector<moReferenceChain_c>* chains,
                                          const moModel_c* model, int) {
    if (!assembly || !chains || !model) return 0;
    // The list may already hold chains, so the result is the growth: from 3 to 5 entries gives 2.
    const size_t before = chains->size();
    std::vector<moComponent_c*> path;
    collect(assembly, path, chains, model, 0);
    return static_cast<int>(chains->size() - before);
}
