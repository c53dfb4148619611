/*
 * Supplies the runtime class that lets IsKindOf recognise the feature as a kind of moFeature_c.
 */
#include "model/moAnnotationViewFeat.h"

IMPLEMENT_DYNAMIC(moAnnotationViewFeat_c, moFeature_c)
