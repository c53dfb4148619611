/*
 * Registers the edge's runtime class, with CObject as its base.
 */
#include "model/moEdge.h"

IMPLEMENT_DYNAMIC(moEdge_c, CObject)
