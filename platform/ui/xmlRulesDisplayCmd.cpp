/*
 * Supplies the runtime class definition that the header's DECLARE_DYNAMIC declares.
 */
#include "ui/xmlRulesDisplayCmd.h"

IMPLEMENT_DYNAMIC(xmlRulesDisplayCmd_c, uiBaseCommand_c)
