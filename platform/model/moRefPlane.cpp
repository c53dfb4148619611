#include "model/moRefPlane.h"

IMPLEMENT_DYNAMIC(moRefPlane_c, CObject)
