#pragma once
#include "qmlexport.h"

class moConfigurationMgr_c;

// The host's rebuild of a model's active configuration (the ints are the
// host's): the configuration is built, its build state 0, and "active
// configuration rebuilt NAME" is logged. 0 without configurations.
QMLAPI int moRebuildActiveConfiguration(moConfigurationMgr_c* mgr, int, int, int, int, int, int, int, int, int);
