#pragma once
#include "qmlexport.h"

class moModel_c;

// The host's rebuild of a model (the ints are the host's): its node is
// marked, its configurations are built again and each of its mates is
// solved again on its entities (in error while one cannot be resolved).
// Logged as "model rebuilt <path>". Answers 1, 0 without a model.
QMLAPI int moRebuildModel(moModel_c* model, int, int, int);
