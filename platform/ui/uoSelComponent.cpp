/*
 * Makes a selection item from a component chain, handing the chain's reference to the base as its
 * object.
 */
#include "ui/uoSelComponent.h"
#include "model/moChainComponent.h"
#include "ui/uiSelResult.h"

IMPLEMENT_DYNAMIC(uoSelComponent_c, uoSelectedObj_c)

uoSelComponent_c::uoSelComponent_c(int selType, std::unique_ptr<moChainComponent_c> chain, uiBaseView_c* view)
    : uoSelectedObj_c(selType, chain ? chain->getReference() : nullptr, view), m_chain(std::move(chain)) {
    // The base is initialized before m_chain, so it reads the chain before the move; here only
    // m_chain still holds it.
    if (m_chain) setComponents(m_chain.get(), m_chain->getReference());
}

uoSelComponent_c::~uoSelComponent_c() = default;

uoSelComponent_c* uoSelComponent_c::createSelObj(const uiSelResult_c& result, std::unique_ptr<moChainComponent_c> chain,
                                                 int, int) {
    return new uoSelComponent_c(result.getSelKind(), std::move(chain), result.getView());
}
