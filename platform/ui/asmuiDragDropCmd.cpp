#include "ui/asmuiDragDropCmd.h"

IMPLEMENT_DYNAMIC(asmuiDragDropCmd_c, uiCommand_c)
