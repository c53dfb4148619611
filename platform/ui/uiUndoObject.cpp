#include "ui/uiUndoObject.h"

IMPLEMENT_DYNAMIC(uiUndoObject_c, CObject)
