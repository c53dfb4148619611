#pragma once
#include "qmlexport.h"

class moModel_c;

// Whether a model is the wanted one or holds it through its components,
// any level down (the walk gives up below 32 levels, as a cycle would
// never end).
QMLAPI bool moModelHolds(moModel_c* model, const moModel_c* wanted);
