/*
 * Supplies the runtime class data that moJunction_c's DECLARE_DYNAMIC declaration calls for.
 */
#include "routing/moJunction.h"

IMPLEMENT_DYNAMIC(moJunction_c, CObject)
