#include "ui/uiBaseView.h"

IMPLEMENT_DYNAMIC(uiBaseView_c, CObject)
