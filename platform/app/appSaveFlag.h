#pragma once
#include "qmlexport.h"

// The application's save flag: a caller raises it around a save it makes
// while the cloud-connected mode is on; the document save reads it.
QMLAPI int am_GetSaveFlag();
QMLAPI void am_SetSaveFlag(int on);
