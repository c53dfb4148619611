/*
 * Turns a reference into its chain component, passing null through.
 */
#include "model/moReference.h"
#include "model/moChainComponent.h"

IMPLEMENT_DYNAMIC(moReference_c, moComponent_c)

moComponent_c* moComponent_c::createComponent(moReference_c* ref, int) {
    return ref ? moChainComponent_c::chainOf(ref) : nullptr;
}
