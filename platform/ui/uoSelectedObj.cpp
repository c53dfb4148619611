#include "ui/uoSelectedObj.h"

IMPLEMENT_DYNAMIC(uoSelectedObj_c, CObject)
