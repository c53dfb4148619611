#include "editing/reuse/reUseExistingInstance.h"
#include "model/moReference.h"
#include "model/moReferenceChain.h"

#include <vector>

moComponent_c* reUseExistingInstance(const moModel_c* assembly, const moModel_c* source) {
    std::vector<moReferenceChain_c> chains;
    if (!moRefChainMgr_c::getRefChainsForModel(assembly, &chains, source, 1)) return nullptr;
    for (const moReferenceChain_c& chain : chains) {
        moComponent_c* tail = chain.getTailRef();
        // A component read with the assembly is placed as much as one
        // inserted by a drop; only a preview being dragged is passed over.
        const bool preview =
            tail && tail->IsKindOf(RUNTIME_CLASS(moReference_c)) && static_cast<moReference_c*>(tail)->m_dragFlag;
        if (tail && !preview) return tail;
    }
    return chains.front().getTailRef();
}
