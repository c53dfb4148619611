/*
 * Defines the runtime class information that IsKindOf needs for drag customisations.
 */
#include "model/moComponentMoveCustomisation.h"

IMPLEMENT_DYNAMIC(moComponentMoveCustomisation_c, CObject)
