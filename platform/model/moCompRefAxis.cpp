#include "model/moCompRefAxis.h"

IMPLEMENT_DYNAMIC(moCompRefAxis_c, CObject)
