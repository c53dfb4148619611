#include "routing/moPipeSketchMap.h"

IMPLEMENT_DYNAMIC(moPipeSketchMap_c, CObject)
