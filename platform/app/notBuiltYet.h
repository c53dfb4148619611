#pragma once
#include "qmlexport.h"

// The one place where an operation whose subsystem has not landed yet says
// so: it logs "not built yet <name>" and answers the refusal value 0.
QMLAPI int notBuiltYet(const char* name);
