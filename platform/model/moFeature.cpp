#include "model/moFeature.h"

IMPLEMENT_DYNAMIC(moFeature_c, CObject)
